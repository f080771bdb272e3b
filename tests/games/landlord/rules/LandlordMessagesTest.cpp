/*
 * Checks the landlord game's message records against the wire table and against fixed bytes.
 * Examples() builds one filled record per message and pairs it with its own decoder through
 * Decoder<T>. The first test looks each record up in LandlordWire::Table() by id and direction,
 * then holds the table's exact size, its decode hook and the record's Decode to that length,
 * refusing one byte more and one less. The golden and restore tests pin field offsets and
 * little-endian byte order, and the round-trip test shows Decode returns what Encode wrote. The
 * seat test overwrites one seat byte at a time to show which values a decoder drops.
 */
#include "games/landlord/rules/LandlordState.h"

#include "foundation/core/ByteIo.h"
#include "frame/wire/MessageIds.h"

#include <functional>
#include <gtest/gtest.h>

using namespace Landlord;

namespace {
// Spaces are removed before fromHex so the golden strings below can be grouped by field; "0100 ff"
// gives the three bytes 01 00 ff.
QByteArray Hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Builds a CardRow from a braced list so tests can write Row({ 52, 53 }); the golden bytes below
// show a row written as 44 bytes, its unused slots as ffff.
CardRow Row(std::initializer_list<CardId> cards)
{
    return MakeRow(std::span<const CardId>(cards.begin(), cards.size()));
}

// Every record's encoder with a filled-in example, and its decoder.
struct RecordCase {
    std::uint32_t id;
    // Picks the table direction: true looks under Flow::ToClient, false under Flow::ToServer.
    bool fromServer;
    QByteArray bytes;
    // The record type's own Decode, run on raw bytes without the table.
    std::function<bool(const QByteArray&)> decodes;
};

// Wraps T::Decode into a yes/no check so records of different types fit in one vector of
// RecordCase; the check is true when Decode returns a value.
template <typename T> std::function<bool(const QByteArray&)> Decoder()
{
    return [](const QByteArray& b) { return T::Decode(b.constData(), b.size()).has_value(); };
}

// Each example keeps its seat bytes inside the three-seat range so its decoder accepts it; the
// seat test further down shows a byte such as 3 would be refused.
std::vector<RecordCase> Examples()
{
    BidStateBody bid;
    bid.actSeat = 2;
    // kNotAsked marks a seat not yet asked to bid; in the golden bytes it is written as ff.
    bid.bids.flags = { 1, 0, kNotAsked };
    bid.bids.lastBidder = 0;
    bid.bids.highestBid = 1;
    PlayBody play { 1, Row({ 52, 53 }), 0, 2 };
    LandlordChosenBody chosen;
    chosen.landlordSeat = 0;
    GameStartBody start;
    start.actSeat = 1;
    RestoreBody restore;
    // A restore in the playing phase must name a seat to act, so it gets one here; an idle restore
    // needs none.
    restore.state.m_byPhase = kPhasePlaying;
    restore.state.m_nActSeat = 1;
    // Ten records travel toward the client and three toward the server.
    return {
        { LLM_BID_STATE, true, bid.Encode(), Decoder<BidStateBody>() },
        { LLM_GAME_OVER, true, GameOverBody {}.Encode(), Decoder<GameOverBody>() },
        { LLM_LANDLORD, true, chosen.Encode(), Decoder<LandlordChosenBody>() },
        { LLM_PLAY, true, play.Encode(), Decoder<PlayBody>() },
        { LLM_PASS, true, PassBody { 2 }.Encode(), Decoder<PassBody>() },
        { LLM_NEW_ROUND, true, NewRoundBody { 1 }.Encode(), Decoder<NewRoundBody>() },
        { LLM_GAME_START, true, start.Encode(), Decoder<GameStartBody>() },
        { LLM_TURN_TIME, true, TurnTimeBody { 1, 15 }.Encode(), Decoder<TurnTimeBody>() },
        { LLM_RESTORE, true, restore.Encode(), Decoder<RestoreBody>() },
        { MSG_AUTOPLAY_STATE, true, AutoPlayStateBody { 2, 1 }.Encode(), Decoder<AutoPlayStateBody>() },
        { LLM_C_BID, false, ClientBidBody { 3 }.Encode(), Decoder<ClientBidBody>() },
        { LLM_C_PLAY, false, ClientPlayBody { Row({ 3, 16 }) }.Encode(), Decoder<ClientPlayBody>() },
        { LLM_C_PASS, false, ClientPassBody { 2 }.Encode(), Decoder<ClientPassBody>() },
    };
}
} // namespace

TEST(LandlordMessages, EveryRecordHasItsTableSizeAndRefusesOneByteOff)
{
    // For each example the table entry must agree with what the encoder wrote: same size, an exact
    // body rule, and both the table's decode hook and the record's Decode accepting that length
    // only.
    for (const RecordCase& c : Examples()) {
        SCOPED_TRACE(c.id);
        const Wire::MessageEntry* entry
            = LandlordWire::Table().Find(c.id, c.fromServer ? Wire::Flow::ToClient : Wire::Flow::ToServer);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->rule, Wire::BodyRule::Exact);
        EXPECT_FALSE(entry->frameworkTcp);
        EXPECT_EQ(std::uint32_t(c.bytes.size()), entry->size);
        EXPECT_TRUE(Wire::BodyFits(*entry, std::size_t(c.bytes.size())));
        EXPECT_FALSE(Wire::BodyFits(*entry, std::size_t(c.bytes.size()) + 1));
        ASSERT_NE(entry->decode, nullptr);
        EXPECT_TRUE(entry->decode(c.bytes.constData(), std::size_t(c.bytes.size())));
        // Reading one byte past the body stays inside the buffer, because QByteArray keeps a
        // terminating zero after its data.
        EXPECT_FALSE(entry->decode(c.bytes.constData(), std::size_t(c.bytes.size()) + 1));
        EXPECT_TRUE(c.decodes(c.bytes));
        // Appending a zero byte checks that Decode refuses a longer body even when the extra byte
        // looks harmless.
        EXPECT_FALSE(c.decodes(c.bytes + '\0'));
        // Bodies of one byte, such as PassBody's, are shortened to nothing instead.
        if (c.bytes.size() > 1)
            EXPECT_FALSE(c.decodes(c.bytes.left(c.bytes.size() - 1)));
        else
            EXPECT_FALSE(c.decodes(QByteArray()));
    }
    // Toward the server 560033 is the frame's login and 560032 the frame's
    // auto-play switch: the framework's table has them, this one does not.
    const Wire::CMessageTable& table = LandlordWire::Table();
    EXPECT_EQ(table.Find(MSG_AUTOPLAY_STATE, Wire::Flow::ToServer), nullptr);
    EXPECT_EQ(table.Find(MSG_AUTOPLAY, Wire::Flow::ToServer), nullptr);
    ASSERT_NE(Wire::FindMessage(MSG_AUTOPLAY, Wire::Flow::ToServer), nullptr);
    EXPECT_EQ(Wire::FindMessage(MSG_AUTOPLAY_STATE), nullptr); // the game's, toward the client
    // 3024 has no body.
    ASSERT_NE(table.Find(LLM_C_TIME_LOW, Wire::Flow::ToServer), nullptr);
    // An exact rule with size 0: an empty body fits and a single byte does not.
    EXPECT_TRUE(table.BodyFits(LLM_C_TIME_LOW, 0, Wire::Flow::ToServer));
    EXPECT_FALSE(table.BodyFits(LLM_C_TIME_LOW, 1, Wire::Flow::ToServer));
    // No landlord id is one the frame keeps for itself.
    for (const Wire::MessageEntry& m : table.Entries())
        EXPECT_FALSE(MsgId::IsFrameworkTcp(m.id) && m.flow == Wire::Flow::ToClient) << m.id;
    // The thirteen examples plus the bodiless 3024 make up the fourteen entries.
    EXPECT_EQ(table.Entries().size(), 14u);
}

TEST(LandlordMessages, GoldenBytes)
{
    BidStateBody bid;
    bid.actSeat = 2;
    bid.bids.flags = { 1, 0, kNotAsked };
    bid.bids.lastBidder = 0;
    bid.bids.highestBid = 1;
    bid.bids.prevHighestBid = 1;
    bid.bids.bidSeconds = 20;
    bid.bids.bidDelayMs = 300;
    bid.voiceBid = 0;
    bid.phase = kPhaseBidding;
    // Each group of hex is one field written little-endian: 20 seconds becomes 1400, 300
    // milliseconds 2c01, and the act seat fills four bytes.
    EXPECT_EQ(bid.Encode(), Hex("02000000 0100ff 00 0100 0000 0100 1400 2c01 00 00 00000000 03000000"));

    const PlayBody play { 1, Row({ 52, 53 }), 0, 4 };
    // Two bytes before the row, two cards in four bytes, the row's other 40 bytes left ff, and two
    // bytes after: 2 + 44 + 2 = 48 bytes.
    EXPECT_EQ(play.Encode(), Hex("01 00 3400 3500") + QByteArray(40, char(0xff)) + Hex("00 04"));

    EXPECT_EQ(PassBody { 2 }.Encode(), Hex("02"));
    EXPECT_EQ(NewRoundBody { 0 }.Encode(), Hex("00"));
    // Seat as four bytes, 15 seconds as 0f00, then two zero bytes.
    EXPECT_EQ((TurnTimeBody { 1, 15 }.Encode()), Hex("01000000 0f00 0000"));
    EXPECT_EQ((AutoPlayStateBody { 2, 1 }.Encode()), Hex("02000000 01000000"));
    EXPECT_EQ(ClientBidBody { 3 }.Encode(), Hex("0300"));
    EXPECT_EQ(ClientPassBody { 2 }.Encode(), Hex("02"));
    // Card ids are written as given: 116 becomes 7400.
    EXPECT_EQ(ClientPlayBody { Row({ 3, 116 }) }.Encode(), Hex("0300 7400") + QByteArray(40, char(0xff)));

    LandlordChosenBody chosen;
    chosen.landlordSeat = 2;
    chosen.byte2 = 9;
    chosen.turnSeconds = { 30, 31, 32 };
    chosen.firstTurnSeconds = 40;
    chosen.bottom = { 5, 18, 53 };
    chosen.landlordHand = Row({ 7 });
    const QByteArray c = chosen.Encode();
    // The seat sits at byte 1 after a zero byte; the turn times, the first-turn time, two zero
    // bytes and the three bottom cards fill bytes 4 to 19, and the landlord's hand starts at 20.
    EXPECT_EQ(c.left(20), Hex("00 02 09 00 1e00 1f00 2000 2800 0000 0500 1200 3500"));
    EXPECT_EQ(c.mid(20, 4), Hex("0700 ffff"));

    GameStartBody start;
    start.phase = 3;
    start.noDeal = 1;
    start.byte2 = 0xaa;
    start.byte3 = 0xbb;
    start.actSeat = 1;
    start.word8 = 0x01020304;
    start.sortMode = 255;
    // Negative card ids are written as 16-bit two's complement: -75 is 0xffb5, stored b5ff.
    start.hands[1].cards = Row({ -75, -76 });
    start.bottom = { -203, -204, -205 };
    start.bidSeconds = 20;
    const QByteArray s = start.Encode();
    EXPECT_EQ(s.left(14), Hex("03 01 aa bb 01 000000 04030201 ff 00"));
    // The header takes 14 bytes and each hand record 54, 10 bytes before its 44-byte row, so seat
    // 1's cards start at 14 + 54 + 10 = 78.
    EXPECT_EQ(s.mid(14 + 54 + 10, 6), Hex("b5ff b4ff ffff")); // seat 1's cards
    // Bottom cards follow the three hands at 14 + 3 × 54 = 176: -203 becomes 35ff, then two zero
    // bytes and the 20 bid seconds as 1400.
    EXPECT_EQ(s.mid(176, 10), Hex("35ff 34ff 33ff 0000 1400"));

    GameOverBody over;
    over.hands[0].won = 1;
    over.hands[2].cards = Row({ 0 });
    over.coins = { -2, 4, -2 };
    over.points = { 1, 2, 3 };
    over.matchPoints = { 7, 8, 9 };
    const QByteArray o = over.Encode();
    // Game-over hands begin at byte 10, and a hand's first byte is its won flag.
    EXPECT_EQ(o.at(10), 1);
    EXPECT_EQ(o.mid(10 + 2 * 54 + 10, 4), Hex("0000 ffff"));
    // Coins, points and match points follow as nine signed 32-bit values, -2 written feffffff.
    EXPECT_EQ(o.mid(196, 36),
        Hex("feffffff 04000000 feffffff 01000000 02000000 03000000 07000000 08000000 09000000"));
}

TEST(LandlordMessages, RestoreCarriesTheWholeStateAtItsOffsets)
{
    RestoreBody r;
    LandlordState& s = r.state;
    s.m_byPhase = kPhasePlaying;
    s.m_byReserved1 = 0x11;
    s.m_nActSeat = 2;
    s.m_dwReserved4 = 0xdeadbeef;
    s.m_bySortMode = 255;
    s.m_Hands[1].won = 1;
    s.m_Hands[2].cards = Row({ 40, 41 });
    s.m_BottomCards = { 1, 2, 3 };
    s.m_nMultiplier = 8;
    s.m_nLandlordSeat = 1;
    s.m_byReserved218 = 0x5a;
    s.m_nLastPlayer = 0;
    s.m_TurnSeconds = { 30, 30, 15 };
    s.m_nFirstTurnSeconds = 45;
    s.m_Played[0] = Row({ 12, 25 });
    s.m_Reserved362[261] = 0x77;
    s.m_bFreeLead = 0;
    s.m_Bids.flags = { 0, 3, 0 };
    s.m_Bids.lastBidder = 1;
    s.m_Bids.highestBid = 3;
    s.m_Bids.bidOver = 1;
    const QByteArray b = r.Encode();
    // An 8-byte header comes before the state, 652 bytes in all.
    ASSERT_EQ(b.size(), 652);
    // Reads a byte by its offset inside the state, skipping the 8-byte header.
    const auto at = [&](int stateOffset) { return std::uint8_t(b.at(8 + stateOffset)); };
    EXPECT_EQ(b.left(8), QByteArray(8, '\0'));
    EXPECT_EQ(at(0), 2);
    EXPECT_EQ(at(1), 0x11);
    EXPECT_EQ(at(3), 2);
    EXPECT_EQ(Wire::GetU32(b.constData() + 8 + 4), 0xdeadbeefu);
    EXPECT_EQ(at(14), 255);
    // Hands start at 16 and take 54 bytes each, so hand 1's won flag is at 70 and hand 2's first
    // card at 16 + 108 + 10.
    EXPECT_EQ(at(16 + 54), 1);
    EXPECT_EQ(Wire::GetU16(b.constData() + 8 + 16 + 108 + 10), 40);
    // The bottom cards start after the three hands, at 16 + 3 × 54 = 178.
    EXPECT_EQ(Wire::GetU16(b.constData() + 8 + 178), 1);
    EXPECT_EQ(at(212), 8);
    EXPECT_EQ(at(213), 1);
    EXPECT_EQ(at(218), 0x5a);
    EXPECT_EQ(at(219), 0);
    // Turn times are 16-bit values from 220, so seat 2's 15 lies at 224.
    EXPECT_EQ(Wire::GetU16(b.constData() + 8 + 224), 15);
    EXPECT_EQ(Wire::GetU16(b.constData() + 8 + 226), 45);
    EXPECT_EQ(Wire::GetU16(b.constData() + 8 + 232), 25);
    // m_Reserved362 starts at 362, so its element 261 lies at 623.
    EXPECT_EQ(at(623), 0x77);
    EXPECT_EQ(at(625), 0);
    // The bid block starts at 626: flags 00 03 00, last bidder 01, highest bid 0300.
    EXPECT_EQ(b.mid(8 + 626, 8), Hex("00 03 00 01 0300 0000"));
    EXPECT_EQ(at(640), 1);
    EXPECT_EQ(b.right(2), QByteArray(2, '\0'));

    const auto back = RestoreBody::Decode(b.constData(), b.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->state, s);
    EXPECT_EQ(back->refusedMove, 0);

    // The answer to a refused move says so in the first reserved byte.
    r.refusedMove = 1;
    const QByteArray refused = r.Encode();
    EXPECT_EQ(refused.left(8), Hex("01 00 00 00 00 00 00 00"));
    // Only the header's first byte changes; the state bytes stay as they were.
    EXPECT_EQ(refused.mid(1), b.mid(1));
    const auto answer = RestoreBody::Decode(refused.constData(), refused.size());
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->refusedMove, 1);
}

TEST(LandlordMessages, RecordsComeBackAsEncoded)
{
    BidStateBody bid;
    bid.actSeat = 0;
    bid.bids = BidBlock { { 2, kNotAsked, 0 }, 0, 2, 7, 1, 25, 500, 0, 9 };
    bid.voiceBid = 2;
    EXPECT_EQ(*BidStateBody::Decode(bid.Encode().constData(), BidStateBody::kSize), bid);

    LandlordChosenBody chosen { 1, 4, { 10, 20, 30 }, 40, { 1, 2, 3 }, Row({ 1, 2, 3, 53 }) };
    EXPECT_EQ(*LandlordChosenBody::Decode(chosen.Encode().constData(), LandlordChosenBody::kSize), chosen);

    GameStartBody start;
    start.actSeat = 2;
    start.word8 = 77;
    start.hands[0].cards = Row({ 0, 1, 2 });
    start.hands[0].reserved[8] = 5;
    start.bottom = { 50, 51, 52 };
    start.bidSeconds = 12;
    EXPECT_EQ(*GameStartBody::Decode(start.Encode().constData(), GameStartBody::kSize), start);

    GameOverBody over;
    over.hands[1] = HandRecord { 1, {}, Row({ 9 }) };
    over.points = { -4, 2, 2 };
    EXPECT_EQ(*GameOverBody::Decode(over.Encode().constData(), GameOverBody::kSize), over);

    const PlayBody play { 2, Row({ 3, 16, 29, 42 }), 1, 2 };
    EXPECT_EQ(*PlayBody::Decode(play.Encode().constData(), PlayBody::kSize), play);
    EXPECT_EQ(
        ClientPlayBody::Decode(ClientPlayBody { Row({ 8 }) }.Encode().constData(), 44)->cards, Row({ 8 }));
    EXPECT_EQ(ClientBidBody::Decode("\xff\xff", 2)->bid, -1);
}

// Seat bytes index per-seat arrays on the client: a seat outside the table
// drops the message.
TEST(LandlordMessages, SeatBytesOutsideTheTableDropTheMessage)
{
    // make builds a valid body, offset names the one byte to overwrite, and values pairs each byte
    // with whether the decoder must accept it.
    struct SeatCase {
        const char* what;
        std::function<QByteArray()> make;
        std::function<bool(const QByteArray&)> decodes;
        int offset; // the seat byte
        std::vector<std::pair<std::uint8_t, bool>> values; // value, accepted
    };
    const auto playBytes = [] { return PlayBody { 0, Row({ 3 }), 1, 1 }.Encode(); };
    const auto bidBytes = [] {
        BidStateBody b;
        b.actSeat = 1;
        return b.Encode();
    };
    const auto bidOverBytes = [] {
        BidStateBody b;
        b.actSeat = 1;
        b.bids.bidOver = 1;
        return b.Encode();
    };
    const auto restoreBytes = [] {
        RestoreBody r;
        r.state.m_byPhase = kPhasePlaying;
        r.state.m_nActSeat = 0;
        r.state.m_nLandlordSeat = 0;
        r.state.m_nLastPlayer = 0;
        return r.Encode();
    };
    // Restore offsets add the 8-byte header to the state offsets; PlayBody's byte 46 follows two
    // leading bytes and the 44-byte row. Among these cases 0xff is accepted for the last bidder,
    // the restore's landlord and last player, and the act seat once bidding is over.
    const std::vector<SeatCase> cases = {
        { "1006 player", playBytes, Decoder<PlayBody>(), 0, { { 2, true }, { 3, false }, { 0xff, false } } },
        { "1006 next seat", playBytes, Decoder<PlayBody>(), 46,
            { { 0, true }, { 3, false }, { 0x80, false } } },
        { "1007 next seat", [] { return PassBody { 0 }.Encode(); }, Decoder<PassBody>(), 0,
            { { 2, true }, { 3, false }, { 0xff, false } } },
        { "1008 leading seat", [] { return NewRoundBody { 0 }.Encode(); }, Decoder<NewRoundBody>(), 0,
            { { 1, true }, { 7, false }, { 0xff, false } } },
        { "1001 seat to act", bidBytes, Decoder<BidStateBody>(), 0,
            { { 2, true }, { 3, false }, { 0xff, false } } },
        { "1001 seat to act, bidding over", bidOverBytes, Decoder<BidStateBody>(), 0,
            { { 0xff, true }, { 0xfe, false } } },
        { "1001 last bidder", bidBytes, Decoder<BidStateBody>(), 7,
            { { 0xff, true }, { 2, true }, { 3, false } } },
        { "560033 seat",
            [] {
                return AutoPlayStateBody { 0, 1 }.Encode();
            },
            Decoder<AutoPlayStateBody>(), 0, { { 2, true }, { 3, false }, { 0xff, false } } },
        { "1014 seat to act", restoreBytes, Decoder<RestoreBody>(), 8 + 3,
            { { 2, true }, { 3, false }, { 0xff, false } } },
        { "1014 landlord", restoreBytes, Decoder<RestoreBody>(), 8 + 213,
            { { 2, true }, { 0xff, true }, { 3, false }, { 0x80, false } } },
        { "1014 last player", restoreBytes, Decoder<RestoreBody>(), 8 + 219,
            { { 1, true }, { 0xff, true }, { 3, false } } },
        { "1014 last bidder", restoreBytes, Decoder<RestoreBody>(), 8 + 629,
            { { 0xff, true }, { 0, true }, { 3, false }, { 0xfe, false } } },
    };
    for (const SeatCase& c : cases) {
        for (const auto& [value, accepted] : c.values) {
            SCOPED_TRACE(::testing::Message() << c.what << " = " << int(value));
            QByteArray b = c.make();
            // Only one byte changes, so a refusal comes from that seat value and not from the rest
            // of the body.
            b[c.offset] = char(value);
            EXPECT_EQ(c.decodes(b), accepted);
        }
    }
    // With no hand running a restore may name no seat to act.
    RestoreBody idle;
    // A default restore, with no hand running, decodes with its default seats.
    EXPECT_TRUE(Decoder<RestoreBody>()(idle.Encode()));
    // The seats the state ignores by itself are carried as they come.
    EXPECT_EQ(TurnTimeBody::Decode("\x05\0\0\0\x0f\0\0\0", 8)->seat, 5);
    LandlordChosenBody far;
    far.landlordSeat = 5;
    EXPECT_EQ(LandlordChosenBody::Decode(far.Encode().constData(), 64)->landlordSeat, 5);
}
