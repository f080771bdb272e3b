/*
 * Checks the byte layout of each climbing message body against hand-built golden bytes, and that
 * the message table accepts each body only at its listed size. Golden starts from a zeroed buffer
 * and writes values at fixed offsets. Examples pairs each record's Encode() output with such bytes
 * and a closure that decodes bytes and compares them with the record. The tests require equal hex,
 * round-trip decoding, refusal of seat bytes outside their range, and a quick chat decoder that
 * reads any body length.
 */
#include "games/climb/rules/ClimbMessages.h"

#include "foundation/core/ByteIo.h"
#include "foundation/core/GbkCodec.h"

#include <functional>
#include <gtest/gtest.h>

using namespace Climb;

namespace {
// A zero body of size with values poked in at their offsets, little-endian.
class Golden {
public:
    // Size in bytes. Every byte not written stays zero, which is how unset record fields are
    // expected to encode.
    explicit Golden(qsizetype size)
        : m_bytes(size, '\0')
    {
    }
    Golden& U8(qsizetype at, std::uint8_t v)
    {
        m_bytes[at] = char(v);
        return *this;
    }
    // Offsets must lie within the size given to the constructor, since the write goes straight
    // into the buffer.
    Golden& U16(qsizetype at, std::uint16_t v)
    {
        Wire::PutU16(m_bytes.data() + at, v);
        return *this;
    }
    Golden& U32(qsizetype at, std::uint32_t v)
    {
        Wire::PutU32(m_bytes.data() + at, v);
        return *this;
    }
    // 52 card places, the given cards first, the rest 0xFFFF.
    Golden& Row(qsizetype at, std::initializer_list<CardId> cards)
    {
        // A row spans 52 two-byte places, 104 bytes in all. Every place is first set to 0xFFFF,
        // then the given ids overwrite the leading places, so negative ids land as their 16-bit
        // two's-complement value.
        for (int i = 0; i < kHandPlaces; ++i)
            U16(at + 2 * i, 0xFFFF);
        int i = 0;
        for (CardId c : cards)
            U16(at + 2 * i++, std::uint16_t(c));
        return *this;
    }
    Golden& Text(qsizetype at, const QByteArray& gbk)
    {
        // Copies the bytes as they are without adding a terminator; the zeros already in the
        // buffer end the text.
        std::copy(gbk.begin(), gbk.end(), m_bytes.begin() + at);
        return *this;
    }
    QByteArray bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// Builds a record row from the listed ids through MakeClimbRow, for comparison with the golden Row
// bytes.
ClimbCardRow Row(std::initializer_list<CardId> cards)
{
    return MakeClimbRow(std::span<const CardId>(cards.begin(), cards.size()));
}

// A seat record at `at` as the golden bytes hold it.
void SeatAt(Golden& g, qsizetype at, std::uint8_t won, std::int8_t rank, std::uint16_t bonus,
    std::uint16_t points, std::initializer_list<CardId> hand)
{
    // Seat records sit 114 bytes apart: won at 0, rank at 1, bonus at 4, points at 6 and the hand
    // row from 8 to 111. Bytes 2, 3, 112 and 113 stay zero.
    g.U8(at, won).U8(at + 1, std::uint8_t(rank)).U16(at + 4, bonus).U16(at + 6, points).Row(at + 8, hand);
}

ClimbSeat Seat(std::uint8_t won, std::int8_t rank, std::uint16_t bonus, std::uint16_t points,
    std::initializer_list<CardId> hand)
{
    ClimbSeat s;
    s.m_bWon = won;
    s.m_nRank = rank;
    s.m_nBonus = bonus;
    s.m_nPoints = points;
    s.m_Hand = Row(hand);
    return s;
}

struct RecordCase {
    std::uint32_t id;
    QByteArray encoded; // the record's Encode()
    QByteArray golden; // written by hand, offset by offset
    // Decodes the given bytes and compares the result with the case's record, so it can also be
    // run on shortened or padded bodies.
    std::function<bool(const QByteArray&)> decodesBack; // decodes to the same record
};

template <class R> RecordCase Case(std::uint32_t id, const R& record, const QByteArray& golden)
{
    // The lambda captures record by value, so each case owns its record after Examples returns.
    return { id, record.Encode(), golden, [record](const QByteArray& b) {
                const auto d = R::Decode(b.constData(), b.size());
                return d && *d == record;
            } };
}

std::vector<RecordCase> Examples()
{
    std::vector<RecordCase> cases;
    cases.push_back(
        Case(CLM_PLAY_BEGIN, ClimbPlayBeginBody { 3, 25 }, Golden(4).U8(0, 3).U16(2, 25).bytes()));
    cases.push_back(Case(CLM_PLAY, ClimbPlayBody { 1, 0, Row({ 6, 106, 206 }) },
        Golden(106).U8(0, 1).U8(1, 0).Row(2, { 6, 106, 206 }).bytes()));
    cases.push_back(Case(CLM_PASS, ClimbPassBody { 2 }, Golden(1).U8(0, 2).bytes()));
    cases.push_back(Case(CLM_TRICK_OVER, ClimbTrickOverBody { 0, 3, Row({ 2, 10, 26 }) },
        Golden(106).U8(0, 0).U8(1, 3).Row(2, { 2, 10, 26 }).bytes()));

    ClimbDealBody deal;
    deal.state = kStateDeclaring;
    deal.reserved2 = 0x12;
    deal.reserved3 = 0x34;
    deal.actSeat = 3;
    deal.mayDeclare = 1;
    deal.reserved8 = 0x01020304;
    deal.reserved12 = 0x05060708;
    deal.sortMode = 2;
    deal.seats[0] = Seat(0, -1, 2, 0, { 0, 100 });
    // The golden row below writes -203 and -204 as their 16-bit forms.
    deal.seats[3] = Seat(0, -1, 0, 0, { -203, -204 });
    deal.turnSeconds = 30;
    deal.baseStake = 10;
    // 484 bytes: header fields up to offset 16, four seat records from 18 in 114-byte steps (18 to
    // 473), turn seconds at 476 and the stake at 480. Seats 1 and 2 are default records, which the
    // golden bytes give rank -1 and an empty row.
    Golden dealBytes(484);
    dealBytes.U8(0, 1)
        .U8(2, 0x12)
        .U8(3, 0x34)
        .U8(4, 3)
        .U8(7, 1)
        .U32(8, 0x01020304)
        .U32(12, 0x05060708)
        .U8(16, 2);
    SeatAt(dealBytes, 18, 0, -1, 2, 0, { 0, 100 });
    SeatAt(dealBytes, 18 + 114, 0, -1, 0, 0, {});
    SeatAt(dealBytes, 18 + 228, 0, -1, 0, 0, {});
    SeatAt(dealBytes, 18 + 342, 0, -1, 0, 0, { -203, -204 });
    dealBytes.U16(476, 30).U32(480, 10);
    cases.push_back(Case(CLM_DEAL, deal, dealBytes.bytes()));

    cases.push_back(Case(CLM_BONUS, ClimbBonusBody { 2, 3 }, Golden(4).U8(0, 2).U16(2, 3).bytes()));

    ClimbRestoreBody restore;
    restore.scene.m_nActSeat = 1;
    restore.scene.m_byState = kStatePlaying;
    restore.scene.m_bySortMode = 255;
    restore.scene.m_Seats[1] = Seat(0, 0, 1, 25, { 12 });
    restore.scene.m_nBaseStake = 5;
    restore.scene.m_Declared = { 1, 0, 0, 1 };
    restore.play.m_nLastPlayer = 2;
    restore.play.m_nTurnSeconds = 20;
    restore.play.m_Played[2].cards = Row({ 7, 33 });
    restore.play.m_nTrickSeat = 2;
    restore.play.m_TrickPoints = Row({ 7, 33 });
    restore.play.m_Taken[3].cards = Row({ 10 });
    restore.play.m_bFreeLead = 0;
    Golden restoreBytes(1484);
    // The scene block is 524 bytes at 8 and the play block starts at 532. Inside the scene, the
    // act seat is at 2, the state at 10, the sort mode at 11, the seats from 12 in 114-byte steps,
    // the stake at 508 and the four declare flags from 512.
    const qsizetype scene = 8, play = 8 + 524;
    restoreBytes.U8(scene + 2, 1).U8(scene + 10, 2).U8(scene + 11, 255);
    for (int s = 0; s < 4; ++s)
        SeatAt(restoreBytes, scene + 12 + 114 * s, 0, s == 1 ? 0 : -1, s == 1 ? 1 : 0, s == 1 ? 25 : 0, {});
    restoreBytes.Row(scene + 12 + 114 + 8, { 12 });
    restoreBytes.U32(scene + 508, 5).U8(scene + 512, 1).U8(scene + 515, 1);
    restoreBytes.U8(play + 3, 2).U16(play + 4, 20);
    // Played rows lie at play+8 and taken rows at play+530, in 104-byte steps, and all are first
    // filled with empty places. Seat 2's play, the trick seat at 424 with its points row at 426,
    // and seat 3's taken row are then written over them.
    for (int s = 0; s < 4; ++s) {
        restoreBytes.Row(play + 8 + 104 * s, {});
        restoreBytes.Row(play + 530 + 104 * s, {});
    }
    restoreBytes.Row(play + 8 + 208, { 7, 33 }).U8(play + 424, 2).Row(play + 426, { 7, 33 });
    restoreBytes.Row(play + 530 + 312, { 10 });
    cases.push_back(Case(CLM_RESTORE, restore, restoreBytes.bytes()));

    ClimbResult result;
    result.seats[0] = Seat(1, 0, 0, 300, {});
    result.seats[1] = Seat(0, 2, 1, 100, { 5 });
    result.seats[2] = Seat(1, 1, 0, 200, {});
    result.seats[3] = Seat(0, -1, 0, 0, { 9, 22 });
    result.extra = QByteArray(32, '\x07');
    result.text = QStringLiteral("南北胜");
    result.coins = { 10, -10, 10, -10 };
    result.scores = { 15, -15, 15, -15 };
    // 588 bytes: four seats from 2, 32 extra bytes at 460 and the GBK text at 492. Four 32-bit
    // coin values follow at 556 and four scores at 572.
    Golden resultBytes(588);
    SeatAt(resultBytes, 2, 1, 0, 0, 300, {});
    SeatAt(resultBytes, 2 + 114, 0, 2, 1, 100, { 5 });
    SeatAt(resultBytes, 2 + 228, 1, 1, 0, 200, {});
    SeatAt(resultBytes, 2 + 342, 0, -1, 0, 0, { 9, 22 });
    resultBytes.Text(460, QByteArray(32, '\x07')).Text(492, Gbk::Encode(QStringLiteral("南北胜")));
    for (int s = 0; s < 4; ++s) {
        // Negative amounts are written as their 32-bit two's-complement value.
        resultBytes.U32(556 + 4 * s, std::uint32_t(s % 2 ? -10 : 10));
        resultBytes.U32(572 + 4 * s, std::uint32_t(s % 2 ? -15 : 15));
    }
    cases.push_back(Case(CLM_RESULT, result, resultBytes.bytes()));

    cases.push_back(Case(CLM_DECLARE_RESULT, ClimbDeclareResultBody { 3, 1, 2, Row({ 6, 19 }) },
        Golden(108).U8(0, 3).U8(1, 1).U16(2, 2).Row(4, { 6, 19 }).bytes()));
    cases.push_back(Case(CLM_FINISH_RANK, ClimbFinishRankBody { 1, 2 }, Golden(2).U8(0, 1).U8(1, 2).bytes()));
    cases.push_back(
        Case(MSG_AUTOPLAY_STATE, ClimbAutoPlayStateBody { 3, 1 }, Golden(8).U8(0, 3).U32(4, 1).bytes()));
    cases.push_back(
        Case(CLM_C_PLAY, ClimbClientPlayBody { Row({ 1, 101 }) }, Golden(104).Row(0, { 1, 101 }).bytes()));
    cases.push_back(Case(CLM_C_PASS, ClimbClientPassBody { 2 }, Golden(1).U8(0, 2).bytes()));
    cases.push_back(
        Case(CLM_C_DECLARE, ClimbClientDeclareBody { 1, 1 }, Golden(2).U8(0, 1).U8(1, 1).bytes()));

    // The client quick chat holds the user id at 0, the GBK nickname at 8, the phrase length at 36
    // (9 for "hello.wav") and the phrase at 40, in 544 bytes.
    ClimbClientQuickChatBody chat { 4711, QStringLiteral("小明"), QByteArray("hello.wav") };
    cases.push_back(Case(CLM_C_QUICK_CHAT, chat,
        Golden(544)
            .U32(0, 4711)
            .Text(8, Gbk::Encode(QStringLiteral("小明")))
            .U32(36, 9)
            .Text(40, "hello.wav")
            .bytes()));
    return cases;
}
} // namespace

TEST(ClimbMessages, RecordsEncodeToTheirGoldenBytesAndBack)
{
    // Comparing hex makes a mismatch show the differing bytes. The decode check starts from the
    // golden bytes, not the encoded ones.
    for (const RecordCase& c : Examples()) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(c.encoded.toHex(), c.golden.toHex());
        EXPECT_TRUE(c.decodesBack(c.golden));
    }
}

TEST(ClimbMessages, TableTakesEachBodyAtItsSizeOnly)
{
    const Wire::CMessageTable& table = ClimbWire::Table();
    for (const RecordCase& c : Examples()) {
        SCOPED_TRACE(c.id);
        // Ids from 2000 to 2999 are looked up as sent to the server, all others as sent to the
        // client.
        const auto toward = c.id >= 2000 && c.id < 3000 ? Wire::Flow::ToServer : Wire::Flow::ToClient;
        const Wire::MessageEntry* entry = table.Find(c.id, toward);
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(table.BodyFits(c.id, std::size_t(c.golden.size()), toward));
        ASSERT_NE(entry->decode, nullptr);
        EXPECT_TRUE(entry->decode(c.golden.constData(), std::size_t(c.golden.size())));
        // A body one byte short and one a zero byte longer must both fail the table's size check
        // and the record's own decoder.
        for (const QByteArray& off : { c.golden.left(c.golden.size() - 1), c.golden + QByteArray(1, '\0') }) {
            EXPECT_FALSE(table.BodyFits(c.id, std::size_t(off.size()), toward));
            EXPECT_FALSE(c.decodesBack(off));
        }
    }
    // Expected sizes of server-to-client bodies, matching the golden sizes above, for example 484
    // for 1008 and 1484 for 1010.
    const std::pair<std::uint32_t, std::uint32_t> sizes[]
        = { { 1001, 4 }, { 1002, 106 }, { 1003, 1 }, { 1004, 106 }, { 1008, 484 }, { 1009, 4 },
              { 1010, 1484 }, { 1011, 588 }, { 1012, 108 }, { 1013, 2 }, { 560033, 8 } };
    for (const auto& [id, size] : sizes) {
        const Wire::MessageEntry* entry = table.Find(id, Wire::Flow::ToClient);
        ASSERT_NE(entry, nullptr) << id;
        EXPECT_EQ(entry->size, size) << id;
    }
}

TEST(ClimbMessages, SeatBytesOutsideTheTableAreRefused)
{
    struct Case {
        const char* what;
        QByteArray body;
        std::function<bool(const QByteArray&)> decodes;
    };
    auto decoder = [](auto tag) {
        using R = decltype(tag);
        // The tag is a default-constructed value whose type alone picks the record; the closure
        // reports whether Decode gave a value.
        return [](const QByteArray& b) { return R::Decode(b.constData(), b.size()).has_value(); };
    };
    Golden restore(1484);
    // A restore in the playing state (scene+10) with act seat 1, and with last player and trick
    // seat both 255. It must be accepted, and each refused copy below changes one of these bytes.
    restore.U8(8 + 10, kStatePlaying).U8(8 + 2, 1).U8(532 + 3, 0xFF).U8(532 + 424, 255);
    // 255 is accepted where it stands for no seat: the trick winner, the last player and the trick
    // seat. The act seat may be 255 only while the state byte is left at zero.
    const Case accepted[] = {
        { "1004 winner none", Golden(106).U8(0, 1).U8(1, 255).bytes(), decoder(ClimbTrickOverBody {}) },
        { "1010 without a last player", restore.bytes(), decoder(ClimbRestoreBody {}) },
        { "1010 outside a hand", Golden(1484).U8(8 + 2, 255).U8(532 + 3, 0xFF).U8(532 + 424, 255).bytes(),
            decoder(ClimbRestoreBody {}) },
    };
    for (const Case& c : accepted)
        EXPECT_TRUE(c.decodes(c.body)) << c.what;
    Golden badLast = restore;
    badLast.U8(532 + 3, 4);
    Golden badTrick = restore;
    badTrick.U8(532 + 424, 7);
    Golden badAct = restore;
    badAct.U8(8 + 2, 255);
    // Each row puts a value outside the accepted range into one field, such as 4 or 255 for a
    // seat, 9 in the first declare-result byte and 0x80 in the first bonus byte.
    const Case refused[] = {
        { "1001", Golden(4).U8(0, 4).bytes(), decoder(ClimbPlayBeginBody {}) },
        { "1002 seat", Golden(106).U8(0, 0xFF).bytes(), decoder(ClimbPlayBody {}) },
        { "1002 next", Golden(106).U8(1, 4).bytes(), decoder(ClimbPlayBody {}) },
        { "1003", Golden(1).U8(0, 255).bytes(), decoder(ClimbPassBody {}) },
        { "1004 leader", Golden(106).U8(0, 255).bytes(), decoder(ClimbTrickOverBody {}) },
        { "1004 winner", Golden(106).U8(1, 4).bytes(), decoder(ClimbTrickOverBody {}) },
        { "1008", Golden(484).U8(4, 4).bytes(), decoder(ClimbDealBody {}) },
        { "1009", Golden(4).U8(0, 0x80).bytes(), decoder(ClimbBonusBody {}) },
        { "1010 last player", badLast.bytes(), decoder(ClimbRestoreBody {}) },
        { "1010 trick seat", badTrick.bytes(), decoder(ClimbRestoreBody {}) },
        { "1010 seat to act in a hand", badAct.bytes(), decoder(ClimbRestoreBody {}) },
        { "1012", Golden(108).U8(0, 9).bytes(), decoder(ClimbDeclareResultBody {}) },
        { "1013", Golden(2).U8(0, 4).bytes(), decoder(ClimbFinishRankBody {}) },
        { "560033", Golden(8).U8(0, 4).bytes(), decoder(ClimbAutoPlayStateBody {}) },
    };
    for (const Case& c : refused)
        EXPECT_FALSE(c.decodes(c.body)) << c.what;
}

TEST(ClimbMessages, QuickChatReadsWithinItsFieldsAndTheBody)
{
    // The relayed form adds a flag at 32 between the 24-byte nickname at 8 and the phrase length
    // at 36; the phrase field runs from 40 to 299.
    ClimbQuickChatBody sent { 900001, QStringLiteral("电脑1"), 0, QByteArray("/:05good.wav") };
    const QByteArray full = sent.Encode();
    ASSERT_EQ(full.size(), 544);
    EXPECT_EQ(Wire::GetU32(full.constData() + 36), 12u);
    const Wire::CMessageTable& table = ClimbWire::Table();
    // Every prefix length from 0 to 544 must decode, with fields past the end read as empty. The
    // user id appears from 4 bytes on, and the phrase grows one byte at a time from 41 to 52
    // bytes.
    for (qsizetype n = 0; n <= full.size(); ++n) {
        // A copy of exactly n bytes: reading past it would show under the
        // address sanitizer.
        const QByteArray body = full.left(n);
        // A zero length passes a null pointer, which Decode must accept.
        const auto got = ClimbQuickChatBody::Decode(n ? body.constData() : nullptr, n);
        ASSERT_TRUE(got.has_value()) << n;
        EXPECT_TRUE(table.BodyFits(CLM_QUICK_CHAT, std::size_t(n), Wire::Flow::ToClient)) << n;
        EXPECT_EQ(got->userId, n >= 4 ? 900001u : 0u) << n;
        if (n >= 52)
            EXPECT_EQ(got->phrase, QByteArray("/:05good.wav"));
        else
            EXPECT_EQ(got->phrase, QByteArray("/:05good.wav").left(std::max<qsizetype>(0, n - 40))) << n;
    }
    // A longer body is taken too: its fields are read, the rest left.
    for (qsizetype n : { 545, 600, 4096 }) {
        // Bodies longer than 544 bytes are accepted, and the trailing 'a' bytes do not reach the
        // decoded fields.
        const QByteArray longer = full + QByteArray(n - full.size(), 'a');
        EXPECT_TRUE(table.BodyFits(CLM_QUICK_CHAT, std::size_t(n), Wire::Flow::ToClient)) << n;
        const auto got = ClimbQuickChatBody::Decode(longer.constData(), n);
        ASSERT_TRUE(got.has_value()) << n;
        EXPECT_EQ(got->userId, 900001u);
        EXPECT_EQ(got->phrase, QByteArray("/:05good.wav"));
    }

    // A nickname and a phrase without their zeros stop at the end of their
    // fields: the flag is not part of the name, byte 300 not of the phrase.
    QByteArray crowded(544, 'x');
    // Every byte except the user id and the flag is 'x', so the length word at 36 holds 'x' bytes
    // too. The decoded nickname must still stop at 24 characters and the phrase at 260.
    Wire::PutU32(crowded.data(), 7);
    Wire::PutU32(crowded.data() + 32, 1);
    const auto got = ClimbQuickChatBody::Decode(crowded.constData(), crowded.size());
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->nickname, QString(24, QLatin1Char('x')));
    EXPECT_EQ(got->noBubble, 1u);
    EXPECT_EQ(got->phrase, QByteArray(260, 'x'));

    // The relayed form keeps the flag clear of a long nickname.
    ClimbQuickChatBody longName { 1, QString(40, QLatin1Char('n')), 1, QByteArray("a") };
    // A 40-character nickname comes back as 23 characters, and the flag at 32 decodes unchanged.
    const auto back = ClimbQuickChatBody::Decode(longName.Encode().constData(), 544);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->nickname, QString(23, QLatin1Char('n')));
    EXPECT_EQ(back->noBubble, 1u);
}
