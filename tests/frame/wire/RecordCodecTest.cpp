/*
 * Tests the field-list record codec: each record type lists its members through the Wire field
 * kinds, and EncodeRecord and DecodeRecord walk that list in order. Integers are written
 * little-endian. GBK texts are cut at a character boundary so that at least one zero byte remains
 * in their field, and raw bytes are cut to their width. Nested records are laid out inline.
 * Decoding accepts only the exact record width. The Filler builds values from each record's own
 * field list, so every fixed record in the message set can be round-tripped without per-type test
 * data.
 */
#include "frame/wire/RecordCodec.h"

#include "foundation/core/GbkCodec.h"
#include "frame/wire/Bodies.h"
#include "frame/wire/UserRecords.h"

#include <gtest/gtest.h>

namespace {

// One field of every kind, so that the byte layout of each kind shows.
struct Inner {
    std::uint16_t code = 0;
    QString tag; // char[5]
    static constexpr auto Fields()
    {
        using namespace Wire;
        return std::tuple { Int<&Inner::code>, Text<&Inner::tag, 5> };
    }
    bool operator==(const Inner&) const = default;
};

struct Probe {
    // Ints 1+2+4+8, the 6-byte name, two 2-byte texts, 3 raw bytes, 1 flag byte, then one Inner of
    // 2+5 and two more of 7 each, 50 bytes in all; Pad<0> adds nothing, which the static_assert
    // below confirms.
    static constexpr qsizetype kSize = 1 + 2 + 4 + 8 + 6 + 4 + 3 + 1 + 7 + 14;
    std::uint8_t small = 0;
    std::uint16_t middle = 0;
    std::int32_t negative = 0;
    std::int64_t wide = 0;
    QString name; // char[6]
    std::array<QString, 2> pair; // char[2] each
    QByteArray raw; // 3 bytes
    std::array<std::uint8_t, 1> flags {};
    Inner inner;
    std::array<Inner, 2> inners;

    static constexpr auto Fields()
    {
        using namespace Wire;
        using R = Probe;
        return std::tuple { Int<&R::small>, Int<&R::middle>, Int<&R::negative>, Int<&R::wide>,
            Text<&R::name, 6>, Text<&R::pair, 2>, Raw<&R::raw, 3>, Int<&R::flags>, Pad<0>, Nested<&R::inner>,
            Nested<&R::inners> };
    }
    bool operator==(const Probe&) const = default;
};
static_assert(Wire::RecordWidth<Probe>() == Probe::kSize);

TEST(RecordCodec, EachFieldKindHasItsByteLayout)
{
    Probe p;
    p.small = 0xAB;
    p.middle = 0x1234;
    p.negative = -2;
    p.wide = 0x0102030405060708;
    p.name = QStringLiteral("ab张三"); // 6 GBK bytes: cut before 三 to keep the zero
    p.pair = { QStringLiteral("x"), QStringLiteral("yz") };
    p.raw = QByteArray("\x01\x00\x02\x03", 4); // one byte too many: cut
    p.flags = { 9 };
    p.inner = { 0xBEEF, QStringLiteral("in") };
    p.inners = { Inner { 1, QStringLiteral("a") }, Inner { 2, QStringLiteral("bcdefg") } };

    const QByteArray bytes = Wire::EncodeRecord(p);
    // Traced: 0x1234 becomes 34 12 and -2 becomes fe ff ff ff; "yz" in a 2-byte field keeps only
    // "y" and its zero; "bcdefg" in 5 bytes becomes "bcde" plus a zero.
    const QByteArray want = QByteArray::fromHex("ab"
                                                "3412"
                                                "feffffff"
                                                "0807060504030201")
        + QByteArray("ab", 2) + Gbk::Encode(QStringLiteral("张")) + QByteArray(2, '\0') // name
        + QByteArray("x\0y\0", 4) // each text of the pair keeps its zero
        + QByteArray::fromHex("010002") + QByteArray::fromHex("09") // raw, flags
        + QByteArray::fromHex("efbe") + QByteArray("in\0\0\0", 5) // inner
        + QByteArray::fromHex("0100") + QByteArray("a\0\0\0\0", 5) + QByteArray::fromHex("0200")
        + QByteArray("bcde\0", 5);
    EXPECT_EQ(bytes.toHex(), want.toHex());

    Probe back = *Wire::DecodeRecord<Probe>(bytes.constData(), bytes.size());
    EXPECT_EQ(back.name, QStringLiteral("ab张"));
    EXPECT_EQ(back.pair[1], "y");
    EXPECT_EQ(back.raw, QByteArray("\x01\x00\x02", 3));
    EXPECT_EQ(back.inners[1].tag, "bcde");
    // The four fields that lost bytes on encoding are put back to their inputs, so the defaulted
    // == can check that every remaining field survived unchanged.
    back.name = p.name;
    back.pair[1] = p.pair[1];
    back.raw = p.raw;
    back.inners[1].tag = p.inners[1].tag;
    EXPECT_EQ(back, p) << "every other field comes back as it went";
}

// A text that fills its whole field without a zero still decodes to its full width and does not
// run into the next field; 0x7171 is two 'q' bytes read as a little-endian integer.
TEST(RecordCodec, DecodingReadsTextsWithinTheirFieldAndTakesOnlyTheExactSize)
{
    // No zero in the texts: each reads its own bytes and stops at its end.
    QByteArray bytes(Probe::kSize, 'q');
    const Probe p = *Wire::DecodeRecord<Probe>(bytes.constData(), bytes.size());
    EXPECT_EQ(p.name, "qqqqqq");
    EXPECT_EQ(p.pair[0], "qq");
    EXPECT_EQ(p.pair[1], "qq");
    EXPECT_EQ(p.inner.tag, "qqqqq");
    EXPECT_EQ(p.inners[1].code, 0x7171);

    // A size one short, a size one long and a null pointer all give an empty optional, because
    // decoding accepts only the exact width.
    EXPECT_FALSE(Wire::DecodeRecord<Probe>(bytes.constData(), bytes.size() - 1));
    EXPECT_FALSE(Wire::DecodeRecord<Probe>((bytes + 'q').constData(), bytes.size() + 1));
    EXPECT_FALSE(Wire::DecodeRecord<Probe>(nullptr, bytes.size()));
}

TEST(RecordCodec, ListsTakeWholeEntriesBehindTheirHead)
{
    const QList<Inner> list { { 1, QStringLiteral("a") }, { 2, QStringLiteral("b") } };
    // A 4-byte head is written as zeros, then whole 7-byte Inner entries: 4 + 2 * 7 = 18.
    const QByteArray bytes = Wire::EncodeRecordList(list, 4);
    ASSERT_EQ(bytes.size(), 4 + 2 * 7);
    EXPECT_EQ(bytes.left(4), QByteArray(4, '\0'));
    // With 21 bytes, 17 remain after the head; they hold two whole entries, and the 3 leftover
    // bytes cannot form a third entry.
    EXPECT_EQ(Wire::DecodeRecordList<Inner>((bytes + "xyz").constData(), bytes.size() + 3, 4), list)
        << "a remainder is ignored";
    EXPECT_TRUE(Wire::DecodeRecordList<Inner>(bytes.constData(), 3, 4).isEmpty()) << "shorter than the head";
    EXPECT_TRUE(Wire::DecodeRecordList<Inner>(nullptr, 18, 4).isEmpty());
}

// A value for every listed field, each different from its default and from
// the other fields, derived from the field list itself.
class Filler {
public:
    // Calls FillField once per field descriptor in R::Fields(), in order, through a fold over the
    // tuple.
    template <class R> void Fill(R& record)
    {
        std::apply([&](auto... field) { (FillField(record, field), ...); }, R::Fields());
    }

private:
    // Worked number: with m_next at 1 a 64-bit value becomes 0x8E7D6C5B4A392817, and a uint16_t
    // keeps only 0x2817; each call raises m_next, so no two integers share a value.
    template <class T> void Value(T& v)
    {
        if constexpr (std::is_integral_v<T>)
            v = T(0x8D7C6B5A49382716ull + 0x0101010101010101ull * m_next++);
        else
            Fill(v);
    }
    template <class R, auto M> void FillField(R& record, Wire::IntField<M>) { Each(record.*M); }
    template <class R, auto M> void FillField(R& record, Wire::NestedField<M>) { Each(record.*M); }
    template <class R, auto M, qsizetype N> void FillField(R& record, Wire::TextField<M, N>)
    {
        Wire::Detail::ForEach(record.*M, [&](QString& s) {
            // A letter, then double-byte characters up to the last byte the
            // field can hold.
            s = QChar(u'A' + m_next++ % 26);
            // Grows the text two GBK bytes at a time while the result still leaves the zero byte
            // free. For N = 6: "A" is 1 byte, then 3, then 5; adding another character would make
            // 7 > 5, so the loop stops at "A汉汉".
            while (Gbk::Encode(s).size() + 2 <= N - 1)
                s += QChar(u'汉');
        });
    }
    template <class R, auto M, qsizetype N> void FillField(R& record, Wire::RawField<M, N>)
    {
        QByteArray& b = record.*M;
        // Fills exactly N bytes, so nothing is cut on encoding; one m_next step per field keeps
        // raw fields apart.
        b.resize(N);
        for (qsizetype i = 0; i < N; ++i)
            b[i] = char(i * 7 + m_next);
        ++m_next;
    }
    // Padding carries no value and is left alone.
    template <class R, qsizetype N> void FillField(R&, Wire::PadField<N>) { }
    template <class T> void Each(T& member)
    {
        Wire::Detail::ForEach(member, [&](auto& v) { Value(v); });
    }

    // A single counter across the whole record, nested ones included, makes every field distinct.
    unsigned m_next = 1;
};

// Checks that a filled record differs from the default and encodes to exactly kSize bytes. It must
// decode back equal, and re-encoding must reproduce the same bytes. This is lossless only because
// the Filler keeps texts inside their fields and raw data at full width.
template <class R> void ExpectRoundTrip(const char* name)
{
    SCOPED_TRACE(name);
    R record;
    Filler().Fill(record);
    ASSERT_NE(record, R {}) << "the filler sets the fields";
    const QByteArray bytes = record.Encode();
    ASSERT_EQ(bytes.size(), R::kSize);
    const std::optional<R> back = R::Decode(bytes.constData(), bytes.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, record);
    EXPECT_EQ(back->Encode(), bytes);
}

TEST(RecordCodec, EveryFixedRecordComesBackAsItWent)
{
    ExpectRoundTrip<LoginRequest>("LoginRequest");
    ExpectRoundTrip<ReadyRequest>("ReadyRequest");
    ExpectRoundTrip<RoomSetup>("RoomSetup");
    ExpectRoundTrip<MatchInfo>("MatchInfo");
    ExpectRoundTrip<MatchEnd>("MatchEnd");
    ExpectRoundTrip<AwardList>("AwardList");
    ExpectRoundTrip<UserStateBody>("UserStateBody");
    ExpectRoundTrip<GameEndBlock>("GameEndBlock");
    ExpectRoundTrip<ScoreDelta>("ScoreDelta");
    ExpectRoundTrip<LobbyNoticeRecord>("LobbyNoticeRecord");
    ExpectRoundTrip<FriendNotice>("FriendNotice");
    ExpectRoundTrip<LobbyFlagReply>("LobbyFlagReply");
    ExpectRoundTrip<UserRecord>("UserRecord");
    ExpectRoundTrip<CompactUser>("CompactUser");
    ExpectRoundTrip<RoomEvent>("RoomEvent");
}

// These records end in a variable tail after their fixed part. LobbyReady's payload starts with a
// zero byte and still comes back whole, so a raw tail is not cut at a zero; its 8-byte head plus 8
// payload bytes gives 16.
TEST(RecordCodec, RecordsWithATailComeBackAsTheyWent)
{
    const SystemNotice notice { 1, 3, QStringLiteral("通知 text") };
    const QByteArray nb = notice.Encode();
    EXPECT_EQ(SystemNotice::Decode(nb.constData(), nb.size()), notice);

    const ChatMessage chat { 0x01020304, QStringLiteral("名字"), QByteArray("line\x81\x40", 6) };
    const QByteArray cb = chat.Encode();
    EXPECT_EQ(ChatMessage::Decode(cb.constData(), cb.size()), chat);

    const SpeechRecord speech { 0xA0B0C0D0, QStringLiteral("说话人"), 7, QByteArray("words") };
    const QByteArray sb = speech.Encode();
    EXPECT_EQ(SpeechRecord::Decode(sb.constData(), sb.size()), speech);

    const LobbyReady ready { -1, 77, QByteArray("\0payload", 8) };
    const QByteArray rb = ready.Encode();
    ASSERT_EQ(rb.size(), 16);
    EXPECT_EQ(LobbyReady::Decode(rb.constData(), rb.size()), ready);
}

} // namespace
