// The mahjong messages: every record takes exactly its size, keeps its
// reserved bytes from decoding to encoding, puts its fields at their
// offsets, and refuses seat bytes that name no seat.
#include "games/mahjong/rules/MahjongMessages.h"

#include "foundation/core/ByteIo.h"
#include "foundation/core/GbkCodec.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

using namespace Mahjong;

namespace {
// Fills the bytes from a Mersenne Twister seeded with `seed`, so a given seed yields the same body
// on every run and a failing case can be reproduced.
QByteArray Noise(qsizetype size, unsigned seed)
{
    std::mt19937 rng(seed);
    QByteArray b(size, '\0');
    for (char& c : b)
        c = char(rng() & 0xFF);
    return b;
}

// Stores the low 8 bits of `v`, so 255 lands as 0xFF and 4 as 0x04.
void PutU8(QByteArray& b, qsizetype at, int v)
{
    b[at] = char(v);
}

// Reads a little-endian signed 16-bit value: low byte at `at`, high byte at `at + 1`. Bytes ED 03
// give 1005, and FF FF give -1.
std::int16_t GetI16(const QByteArray& b, qsizetype at)
{
    return std::int16_t(std::uint8_t(b[at]) | (std::uint8_t(b[at + 1]) << 8));
}

// One message: its id, its size, the offsets of its seat bytes (with
// whether 255 is allowed there), and a decode-then-encode round trip.
struct MessageCase {
    std::uint32_t id;
    qsizetype size;
    std::vector<std::pair<qsizetype, bool>> seats; // offset, 255 allowed
    // Gives nullopt when decoding refuses the bytes, otherwise the bytes the decoded record
    // encodes back to.
    std::function<std::optional<QByteArray>(const QByteArray&)> roundTrip;
};

// Adapts any record type with a static Decode(data, size) and an Encode() to the one round-trip
// signature that Cases stores. That lets every message be driven by the same loop.
template <class R> std::function<std::optional<QByteArray>(const QByteArray&)> Via()
{
    return [](const QByteArray& b) -> std::optional<QByteArray> {
        const auto r = R::Decode(b.constData(), b.size());
        if (!r)
            return std::nullopt;
        return r->Encode();
    };
}

// Name fields of the result hold texts: noise there would not come back.
void CleanResultNames(QByteArray& b, qsizetype at)
{
    // 80 fields of 22 bytes: 4 seats of 20 items, one seat every 440 bytes. Each field holds 20
    // name bytes and then a 16-bit count. Only the name bytes are zeroed, so the counts stay
    // noise. Every third field gets a real GBK name so text also makes the round trip.
    for (int i = 0; i < 80; ++i) {
        const qsizetype field = at + i * 22;
        for (int j = 0; j < 20; ++j)
            b[field + j] = 0;
        if (i % 3 == 0) {
            const QByteArray name = Gbk::Encode(QStringLiteral("自摸"));
            for (qsizetype j = 0; j < name.size(); ++j)
                b[field + j] = name[j];
        }
    }
}

// Per message: wire id, exact body size, seat-byte offsets with whether 255 (no seat) may stand
// there, and the round trip through the record type.
std::vector<MessageCase> Cases()
{
    return {
        { MJM_ACTION, 1282, { { 1, false }, { 2, false } }, Via<MahjongActionBody>() },
        { MJM_ANNOUNCE, 680, { { 0, false } }, Via<MahjongAnnounceBody>() },
        { MJM_REFRESH, 1098, {}, Via<MahjongRefreshBody>() },
        { MJM_NEW_HAND, 1200, { { 2, false }, { 3, false }, { 1168, false } }, Via<MahjongNewHandBody>() },
        { MJM_STEP, 442, { { 1, false }, { 4, false } }, Via<MahjongStepBody>() },
        { MJM_THREE_CHOWS, 1122, { { 1, false }, { 666, false }, { 1120, false } },
            Via<MahjongThreeChowsBody>() },
        { MJM_DISCARD, 446, { { 1, false }, { 2, false } }, Via<MahjongDiscardOptionsBody>() },
        { MJM_RESULT, 2624, { { 0, true }, { 2528, true }, { 2529, true }, { 2530, true }, { 2531, true } },
            Via<MahjongResultBody>() },
        { MJM_THINK_TIME, 8, { { 0, false } }, Via<MahjongThinkTimeBody>() },
        { MJM_RESTORE, 3696,
            { { 15, true }, { 22, true }, { 23, true }, { 1438, true }, { 3664, true }, { 3665, true },
                { 3666, true }, { 3667, true } },
            Via<MahjongRestoreBody>() },
        { MJM_DRAW, 436, { { 0, false }, { 1, true } }, Via<MahjongDrawBody>() },
        { MJM_SUIT_DONE, 1, { { 0, false } }, Via<MahjongSuitDoneBody>() },
        { MJM_PLAY_BEGIN, 12, { { 1, false } }, Via<MahjongPlayBeginBody>() },
        { MJM_HU, 450, { { 0, false }, { 442, true } }, Via<MahjongHuBody>() },
        { MSG_AUTOPLAY_STATE, 8, { { 0, false } }, Via<MahjongAutoPlayBody>() },
        { MJM_C_CHOICE, 22, { { 0, false } }, Via<MahjongChoiceBody>() },
        { MJM_C_DISCARD, 4, { { 0, false } }, Via<MahjongDiscardBody>() },
        { MJM_C_MISSING_SUIT, 4, { { 0, false } }, Via<MahjongMissingSuitBody>() },
    };
}

QByteArray ValidNoise(const MessageCase& c, unsigned seed)
{
    QByteArray b = Noise(c.size, seed);
    for (const auto& [at, noneAllowed] : c.seats)
        PutU8(b, at, int(seed + at) % 4);
    // The auto-play seat is a 32-bit word at bytes 0..3, so bytes 1..3 must be zero for that word
    // to name a seat.
    if (c.id == MSG_AUTOPLAY_STATE) {
        PutU8(b, 1, 0);
        PutU8(b, 2, 0);
        PutU8(b, 3, 0);
    }
    if (c.id == MJM_RESULT)
        CleanResultNames(b, 764);
    return b;
}

TEST(MahjongMessages, EveryRecordTakesItsExactSizeAndKeepsEveryByte)
{
    for (const MessageCase& c : Cases()) {
        SCOPED_TRACE(c.id);
        // Seeding with the id gives each message different noise.
        const QByteArray body = ValidNoise(c, c.id);
        const auto again = c.roundTrip(body);
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(*again, body);
        // A body one byte short is refused for every message.
        EXPECT_FALSE(c.roundTrip(body.left(c.size - 1)).has_value());
        // For the discard message, trailing lengths are checked in
        // ClaimOptionsFollowTheDiscardHeadInWholeRecords.
        if (c.id != MJM_DISCARD) {
            EXPECT_FALSE(c.roundTrip(body + '\0').has_value());
        }
        // Ids below 2000 are looked up as client-to-server, the rest as server-to-client. The wire
        // table's size must equal the case's size, and its decoder must accept the noise body.
        const Wire::MessageEntry* entry
            = MahjongWire::Table().Find(c.id, c.id < 2000 ? Wire::Flow::ToServer : Wire::Flow::ToClient);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->size, std::uint32_t(c.size));
        EXPECT_TRUE(entry->decode(body.constData(), std::size_t(body.size())));
    }
}

TEST(MahjongMessages, SeatBytesThatNameNoSeatAreRefused)
{
    for (const MessageCase& c : Cases()) {
        for (const auto& [at, noneAllowed] : c.seats) {
            SCOPED_TRACE(testing::Message() << c.id << " at " << at);
            // A fresh valid body for each offset, so exactly one seat byte is wrong at a time.
            QByteArray body = ValidNoise(c, 7);
            for (int bad : { 4, 200, 254 }) {
                PutU8(body, at, bad);
                EXPECT_FALSE(c.roundTrip(body).has_value()) << bad;
            }
            PutU8(body, at, 255);
            // 255 decodes only where the case marks it allowed, as with the result's and restore's
            // seat bytes.
            EXPECT_EQ(c.roundTrip(body).has_value(), noneAllowed);
        }
    }
    // The auto-play seat is a whole 32-bit word.
    MahjongAutoPlayBody on { 3, 1 };
    QByteArray body = on.Encode();
    // Byte 2 lies inside the seat word, which now reads 3 + (1 << 16) = 65539 and names no seat
    // even though byte 0 is valid.
    PutU8(body, 2, 1);
    EXPECT_FALSE(MahjongAutoPlayBody::Decode(body.constData(), body.size()).has_value());
}

TEST(MahjongMessages, ClaimOptionsFollowTheDiscardHeadInWholeRecords)
{
    MahjongDiscardOptionsBody d;
    d.currentSeat = 1;
    d.discardSeat = 2;
    d.discarded = 40;
    d.drawn = -1;
    d.choicePending = { 0, 1, 0, 0 };
    ChoiceOption pung;
    pung.action = kActPung;
    pung.tiles = { 40, 67, 94, -1, -1, -1, -1, -1 };
    pung.claimedTile = 40;
    d.options = { pung, ChoiceOption::Pass() };
    const QByteArray b = d.Encode();
    // A 446-byte head and then one 20-byte record per option: two options give 486.
    ASSERT_EQ(b.size(), 446 + 40);
    // In the head, the discarded tile is at offset 4, the drawn tile at 6, and pending flag 1 at
    // 10.
    EXPECT_EQ(GetI16(b, 4), 40);
    EXPECT_EQ(GetI16(b, 6), -1);
    EXPECT_EQ(b[10], 1);
    // The first option record starts at 446. Its tiles start at 448, so tile 1 is at 450, and the
    // claimed tile sits at 446 + 18.
    EXPECT_EQ(std::uint8_t(b[446]), kActPung);
    EXPECT_EQ(GetI16(b, 448 + 2), 67);
    EXPECT_EQ(GetI16(b, 446 + 18), 40);
    // The pass record has action 255 and zeros in all 19 bytes after it.
    EXPECT_EQ(std::uint8_t(b[466]), 255);
    EXPECT_EQ(b.mid(467), QByteArray(19, '\0'));
    const auto back = MahjongDiscardOptionsBody::Decode(b.constData(), b.size());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, d);
    // Lengths that are not the head plus whole 20-byte records are refused.
    for (qsizetype size : { 445, 447, 465, 467 })
        EXPECT_FALSE(MahjongDiscardOptionsBody::Decode(b.constData(), size).has_value()) << size;
    // The head alone decodes with no options; one whole record gives one option.
    EXPECT_EQ(MahjongDiscardOptionsBody::Decode(b.constData(), 446)->options.size(), 0);
    EXPECT_EQ(MahjongDiscardOptionsBody::Decode(b.constData(), 466)->options.size(), 1);
}

TEST(MahjongMessages, FieldsSitAtTheirOffsets)
{
    MahjongNewHandBody n;
    n.currentSeat = 2;
    n.dealer = 3;
    n.seats[1].tiles.hand[0] = 1005;
    n.wall[107].tile = 77;
    n.die1 = 5;
    n.die2 = 6;
    n.diceSeat = 1;
    n.wildTile = 33;
    n.wildIndicator = 34;
    n.wildPos = 100;
    n.thinkTime = { 11, 12, 13, 14 };
    n.suitSeconds = 9;
    n.baseScore = 0x01020304;
    const QByteArray b = n.Encode();
    EXPECT_EQ(b[2], 2);
    EXPECT_EQ(b[3], 3);
    // Seat records start at offset 6 and take 182 bytes each. Seat 1's first hand tile is at 6 +
    // 182 + 16.
    EXPECT_EQ(GetI16(b, 6 + 182 + 16), 1005);
    // Wall entries take 4 bytes from offset 734. The encoder writes each entry's position byte as
    // its index (107 here, though the field was left unset), and the tile is at +2.
    EXPECT_EQ(std::uint8_t(b[734 + 107 * 4]), 107);
    EXPECT_EQ(GetI16(b, 734 + 107 * 4 + 2), 77);
    EXPECT_EQ(b[1166], 5);
    EXPECT_EQ(b[1167], 6);
    EXPECT_EQ(b[1168], 1);
    EXPECT_EQ(GetI16(b, 1172), 33);
    EXPECT_EQ(GetI16(b, 1174), 34);
    EXPECT_EQ(GetI16(b, 1176), 100);
    EXPECT_EQ(GetI16(b, 1184), 11);
    EXPECT_EQ(GetI16(b, 1190), 14);
    EXPECT_EQ(GetI16(b, 1192), 9);
    // The base score is a little-endian 32-bit value at offset 1196: 0x01020304 gives bytes 04 03
    // 02 01.
    EXPECT_EQ(b.mid(1196), QByteArray::fromHex("04030201"));

    MahjongTableState s;
    s.m_byState = 3;
    s.m_nWildIndicator = 20;
    s.m_nLastDiscard = 8;
    s.m_byStatus[3] = 9;
    s.m_nBaseScore = 7;
    s.m_nMissingSuit[2] = 1;
    s.m_LyingTiles[1].tiles[17] = 99;
    s.m_bLying[3] = 1;
    s.m_nRainCount[3] = 2;
    const QByteArray t = s.Encode();
    // The table state encodes to a fixed 1416 bytes, whichever fields are set.
    ASSERT_EQ(t.size(), 1416);
    EXPECT_EQ(t[9], 3);
    EXPECT_EQ(GetI16(t, 774), 20);
    EXPECT_EQ(GetI16(t, 780), 8);
    EXPECT_EQ(t[1222], 9);
    EXPECT_EQ(t[1228], 7);
    EXPECT_EQ(GetI16(t, 1242), 1);
    EXPECT_EQ(GetI16(t, 1250 + 36 + 34), 99);
    EXPECT_EQ(t[1397], 1);
    EXPECT_EQ(GetI16(t, 1412), 2);

    MahjongRestoreBody r;
    r.dice.die1 = 4;
    r.dice.diceSeat = 2;
    r.state = s;
    r.turn.lastDiscardSeat = 1;
    r.turn.thinkTime[3] = 20;
    r.turn.choicePending[0] = 1;
    r.turn.questionPending[3] = 1;
    r.options[21].action = kActKong;
    r.huSupplier[1] = 255;
    r.huSupplier[2] = 0;
    r.huTile[3] = 1010;
    r.huKind[0] = 2;
    const QByteArray rb = r.Encode();
    EXPECT_EQ(rb[13], 4);
    EXPECT_EQ(rb[15], 2);
    // The restore message embeds the state's encoding unchanged at offset 20.
    EXPECT_EQ(rb.mid(20, 1416), t);
    EXPECT_EQ(rb[1438], 1);
    EXPECT_EQ(GetI16(rb, 1446), 20);
    EXPECT_EQ(rb[1452], 1);
    EXPECT_EQ(rb[1459], 1);
    // Restore's options are 20-byte records from offset 1460, so option 21's action is at 1880.
    EXPECT_EQ(rb[1460 + 21 * 20], kActKong);
    // Supplier 255 (none) is kept as a byte here, which the seat check allows at 3665.
    EXPECT_EQ(std::uint8_t(rb[3665]), 255);
    EXPECT_EQ(rb[3666], 0);
    EXPECT_EQ(GetI16(rb, 3674), 1010);
    EXPECT_EQ(rb[3677], 2);

    MahjongActionBody a;
    a.newLieTile = 1033;
    a.lyingLieTile = 12;
    a.lyingTiles[3].tiles[0] = 55;
    a.lying[2] = 1;
    a.windCount[1] = 3;
    a.rainCount[3] = 4;
    const QByteArray ab = a.Encode();
    EXPECT_EQ(GetI16(ab, 14), 1033);
    EXPECT_EQ(GetI16(ab, 18), 12);
    EXPECT_EQ(GetI16(ab, 1118 + 3 * 36), 55);
    EXPECT_EQ(ab[1264], 1);
    EXPECT_EQ(GetI16(ab, 1268), 3);
    EXPECT_EQ(GetI16(ab, 1280), 4);

    MahjongHuBody h { 2, {}, 1, 0, 1044, 1, {} };
    const QByteArray hb = h.Encode();
    // The hu body places the seat at 0, the supplier at 442, the tile at 444 and the hu kind at
    // 446.
    EXPECT_EQ(hb[0], 2);
    EXPECT_EQ(hb[442], 1);
    EXPECT_EQ(GetI16(hb, 444), 1044);
    EXPECT_EQ(hb[446], 1);
}

TEST(MahjongMessages, ClientRecordsByteForByte)
{
    MahjongChoiceBody choice;
    choice.seat = 2;
    choice.option.action = kActChow;
    choice.option.tiles = { 3, 4, 5, -1, -1, -1, -1, -1 };
    choice.option.claimedTile = 5;
    // 22 bytes: seat byte and pad, action byte and pad, eight little-endian tiles (unused ones
    // -1), then the claimed tile.
    EXPECT_EQ(choice.Encode().toHex(),
        QByteArray("0200"
                   "0100"
                   "030004000500ffffffffffffffffffff"
                   "0500"));
    MahjongChoiceBody pass { 1, 0, ChoiceOption::Pass() };
    // A pass encodes action 255, with zeros for all 18 bytes after the action's pad byte.
    EXPECT_EQ(pass.Encode().toHex(), QByteArray("0100ff00") + QByteArray(36, '0'));
    // Tile 1026 is 0x0402 and goes out little-endian as 02 04.
    EXPECT_EQ((MahjongDiscardBody { 3, 0, 1026 }).Encode().toHex(), QByteArray("03000204"));
    EXPECT_EQ((MahjongMissingSuitBody { 0, 0, 2 }).Encode().toHex(), QByteArray("00000200"));
    EXPECT_EQ((MahjongAutoPlayBody { 3, 1 }).Encode().toHex(), QByteArray("0300000001000000"));
    // MJM_C_TIME_LOW has an empty body: size 0 fits, and its decoder refuses a one-byte body.
    EXPECT_TRUE(MahjongWire::Table().BodyFits(MJM_C_TIME_LOW, 0, Wire::Flow::ToServer));
    EXPECT_FALSE(MahjongWire::Table().Find(MJM_C_TIME_LOW, Wire::Flow::ToServer)->decode("x", 1));
}

TEST(MahjongMessages, ScoreItemNamesStayInsideTheirTwentyBytes)
{
    MahjongResultBody r;
    r.result.scoreItems[0].items[0] = ScoreItem { QStringLiteral("清一色"), 2 };
    r.result.scoreItems[3].items[19] = ScoreItem { QString(30, QChar(u'杠')), 5 };
    QByteArray b = r.Encode();
    ASSERT_EQ(b.size(), 2624);
    // 清一色 is 6 GBK bytes and fits, so item 0's count still sits at 764 + 20.
    EXPECT_EQ(GetI16(b, 764 + 20), 2);
    // A name cut to fit keeps its terminating zero and whole characters.
    const qsizetype last = 764 + 3 * 440 + 19 * 22;
    EXPECT_EQ(b[last + 19], '\0');
    EXPECT_EQ(GetI16(b, last + 20), 5);
    // A field without any zero is read within its 20 bytes, never into the
    // count behind it.
    for (int j = 0; j < 20; ++j)
        b[764 + j] = 'A';
    const auto back = MahjongResultBody::Decode(b.constData(), b.size());
    ASSERT_TRUE(back.has_value());
    // All 20 'A' bytes come back as 20 characters, and the count behind them is still read as 2.
    EXPECT_EQ(back->result.scoreItems[0].items[0].name, QString(20, QChar(u'A')));
    EXPECT_EQ(back->result.scoreItems[0].items[0].count, 2);
    EXPECT_EQ(back->result.scoreItems[3].items[19].name, QString(9, QChar(u'杠')));
}
} // namespace
