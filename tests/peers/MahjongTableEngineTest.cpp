// The game server's mahjong table: whole seeded hands of computer players,
// a person's seat driven through its messages, claims, refused discards,
// late declarations and a seat that comes back.
#include "peers/mahjong/MahjongTableEngine.h"

#include "games/mahjong/rules/MahjongAutoPlay.h"
#include "peers/mahjong/MahjongBot.h"
#include "tests/peers/RecordingTableHost.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

using namespace Mahjong;

namespace {
class FakeTable : public RecordingTableHost<kSeats> {
public:
    void SettleGame(const std::vector<SeatScore>& scores) override
    {
        settled.push_back(scores);
        ITableHost::SettleGame(scores);
    }

    std::vector<std::vector<SeatScore>> settled;
    int undecodable = 0;

private:
    void Record(const Sent& s) override
    {
        // Every body must be one the client's table accepts.
        const Wire::MessageEntry* e = MahjongWire::Table().Find(s.id, Wire::Flow::ToClient);
        if (!e || !Wire::BodyFits(*e, std::size_t(s.body.size()))
            || !e->decode(s.body.constData(), std::size_t(s.body.size())))
            ++undecodable;
        RecordingTableHost::Record(s);
    }
};

// Tiles the seat may see of another seat's hand: none; each hidden tile has
// a face-down value of its own, or the table would draw them as one.
bool HidesOthers(const std::array<SeatTiles, kSeats>& seats, int viewer)
{
    for (int o = 0; o < kSeats; ++o) {
        if (o == viewer)
            continue;
        std::set<TileId> faceDown;
        int hidden = 0;
        for (TileId t : seats[std::size_t(o)].hand) {
            if (t != kEmpty && !IsFaceDown(t) && t != kHiddenDraw)
                return false;
            if (IsFaceDown(t)) {
                faceDown.insert(t);
                ++hidden;
            }
        }
        if (int(faceDown.size()) != hidden)
            return false;
    }
    return true;
}

// Every tile is somewhere: in a hand, a meld, a discard row (claimed ones
// counted in their meld or the winner's record) or the wall.
int CountTiles(const CMahjongTableEngine& e, int wallLeft)
{
    const MahjongTableState& s = e.State();
    int n = wallLeft;
    for (const MahjongSeat& seat : s.m_Seats) {
        for (TileId t : seat.tiles.hand)
            n += t >= 0 ? 1 : 0;
        for (TileId t : seat.tiles.discards)
            n += t >= 0 && t < kClaimedMark ? 1 : 0;
        for (const Meld& m : seat.tiles.melds)
            for (TileId t : m.tiles)
                n += t >= 0 ? 1 : 0;
    }
    return n;
}

int WallLeft(const MahjongTableState& s)
{
    int n = 0;
    for (const WallEntry& w : s.m_Wall)
        n += w.position != kNoSeat ? 1 : 0;
    return n;
}

TEST(MahjongTableEngine, SeededHandsOfComputerPlayersRunToTheirResult)
{
    int wins = 0, kongs = 0, chows = 0, lies = 0, drawn = 0;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        FakeTable table;
        CMahjongTableEngine engine(MahjongEngineConfig { seed });
        engine.OnGameStart(table);
        ASSERT_EQ(table.ends.size(), 1u);
        EXPECT_EQ(table.undecodable, 0);
        EXPECT_EQ(engine.RefusedMoves(), 0);
        ASSERT_EQ(table.To(0, MJM_RESULT).size(), 1u);
        const auto result
            = MahjongResultBody::Decode(table.sent.back().body.constData(), table.sent.back().body.size());
        ASSERT_TRUE(result.has_value());
        std::int64_t sum = 0;
        for (std::int64_t a : result->result.amount)
            sum += a;
        EXPECT_EQ(sum, 0);
        EXPECT_EQ(result->result.total, result->result.amount);
        // The hand is settled with the server: each seat's coins move by its score.
        ASSERT_EQ(table.settled.size(), 1u);
        ASSERT_EQ(table.settled[0].size(), std::size_t(kSeats));
        for (int s = 0; s < kSeats; ++s) {
            const SeatScore& score = table.settled[0][std::size_t(s)];
            const std::int64_t amount = result->result.amount[std::size_t(s)];
            EXPECT_EQ(score.gold, amount);
            EXPECT_EQ(score.points, amount);
            EXPECT_EQ(score.outcome,
                amount > 0       ? SeatScore::Won
                    : amount < 0 ? SeatScore::Lost
                                 : SeatScore::Drawn);
        }
        // Only a win's items carry 台, which the client multiplies out: a
        // winner's add up to at least 1, everybody else's to nothing.
        for (int s = 0; s < kSeats; ++s) {
            int tai = 0;
            for (const ScoreItem& item : result->result.scoreItems[std::size_t(s)].items)
                tai += item.count;
            if (result->result.huKind[std::size_t(s)] != 0) {
                EXPECT_GE(tai, 1) << "seat " << s;
            } else {
                EXPECT_EQ(tai, 0) << "seat " << s;
            }
        }
        // The result sheet lists a seat's items by name: a seat whose coins
        // moved (if only to pay for another seat's kong) has one to show.
        for (int s = 0; s < kSeats; ++s) {
            const auto& items = result->result.scoreItems[std::size_t(s)].items;
            if (result->result.amount[std::size_t(s)] != 0) {
                EXPECT_TRUE(
                    std::any_of(items.begin(), items.end(), [](const ScoreItem& i) { return i.IsUsed(); }))
                    << "seat " << s << " moved " << result->result.amount[std::size_t(s)]
                    << " without a reason";
            }
        }
        // Winning tiles from discards sit in the claimed discard rows, and
        // in the result the winner holds it as its drawn tile; two seats
        // winning on one discard share the tile.
        std::set<TileId> claimedWins;
        for (int s = 0; s < kSeats; ++s) {
            if (result->result.supplier[std::size_t(s)] == kNoSeat)
                continue;
            for (TileId t : result->result.seats[std::size_t(s)].tiles.hand)
                if (t >= kDrawnMark && t < kDrawnMark + kTiles)
                    claimedWins.insert(TileId(t - kDrawnMark));
        }
        EXPECT_EQ(CountTiles(engine, WallLeft(engine.State())) + int(claimedWins.size()), 108);
        // Every turn given carries the playing state; each seat sees only its own hand.
        for (const FakeTable::Sent& s : table.sent) {
            if (s.id == MJM_STEP) {
                EXPECT_EQ(s.body[0], kStatePlaying);
            }
            if (s.id == MJM_ACTION) {
                const auto a = MahjongActionBody::Decode(s.body.constData(), s.body.size());
                EXPECT_EQ(a->state, kStatePlaying);
                EXPECT_TRUE(HidesOthers(a->seats, s.seat));
            }
            if (s.id == MJM_NEW_HAND) {
                const auto n = MahjongNewHandBody::Decode(s.body.constData(), s.body.size());
                std::array<SeatTiles, kSeats> seen;
                for (int o = 0; o < kSeats; ++o)
                    seen[std::size_t(o)] = n->seats[std::size_t(o)].tiles;
                EXPECT_TRUE(HidesOthers(seen, s.seat));
            }
        }
        wins += engine.Wins();
        kongs += engine.Kongs();
        chows += engine.ThreeChows();
        lies += engine.LieDowns();
        drawn += result->result.drawnHand;
    }
    // Over sixty hands the computer wins, kongs and lies down.
    EXPECT_GT(wins, 60);
    EXPECT_GT(kongs, 0);
    EXPECT_GT(lies, 0);
    EXPECT_LT(drawn, 60);
}

TEST(MahjongBot, WinsAndKongsAlwaysPungsAndChowsAsTheRollSays)
{
    auto offer = [](std::uint8_t action) {
        ChoiceOption o;
        o.action = action;
        o.claimedTile = 5;
        return o;
    };
    const ChoiceOption pung = offer(kActPung), chow = offer(kActChow), kong = offer(kActKong),
                       hu = offer(kActHu), lie = offer(kActLieDown);
    struct Case {
        QList<ChoiceOption> offers;
        bool mayLieDown;
        int roll;
        std::uint8_t answer; // 0: pass
    } cases[] = {
        { { pung, hu }, false, 0, kActHu },
        { { chow, pung, kong }, false, 0, kActKong },
        { { pung, lie }, true, 0, kActLieDown },
        { { pung, lie }, false, 0, kActPung },
        { { pung }, false, 2, kActPung },
        { { pung }, false, 3, 0 },
        { { chow }, false, 3, kActChow },
        { { chow }, false, 2, 0 },
        { { chow, pung }, false, 1, 0 },
        { { chow, pung }, false, -1, 0 },
        { {}, true, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "roll " << c.roll << " offers " << c.offers.size());
        const ChoiceOption a = MahjongBot::ChooseAnswer(c.offers, c.mayLieDown, c.roll);
        EXPECT_EQ(a.IsPass() ? 0 : a.action, c.answer);
    }
}

// One person at seat 0 against three computer players, answering through
// messages as a client on automatic play would.
struct MahjongPersonTable : ::testing::Test {
    void Start(unsigned seed)
    {
        table.users = { 11, 0, 0, 0 };
        engine = std::make_unique<CMahjongTableEngine>(MahjongEngineConfig { seed });
        engine->OnGameStart(table);
    }
    void Send(std::uint32_t id, const QByteArray& body) { engine->OnGameMessage(table, 0, id, body); }
    // One step of the person; false when there is nothing to do.
    bool Step()
    {
        const MahjongTableState& s = engine->State();
        if (s.m_byState == kStateDeclaring && s.m_nMissingSuit[0] == -1) {
            const int suit = MahjongAutoPlay::ChooseMissingSuit(s.m_Seats[0].tiles.hand.data(), kHandSlots);
            Send(MJM_C_MISSING_SUIT, MahjongMissingSuitBody { 0, 0, std::int16_t(suit) }.Encode());
            return true;
        }
        const QList<ChoiceOption> offers = engine->OffersOf(0);
        if (!offers.isEmpty()) {
            ++offered;
            ChoiceOption pick = ChoiceOption::Pass();
            for (const ChoiceOption& o : offers)
                if (o.action == kActPung || o.action == kActChow || o.action == kActLieDown)
                    pick = o;
            for (const ChoiceOption& o : offers)
                if (o.action == kActHu)
                    pick = o;
            Send(MJM_C_CHOICE, MahjongChoiceBody { 0, 0, pick }.Encode());
            return true;
        }
        if (s.m_byState == kStateQuestion && engine->RestoreFor(0).turn.questionPending[0]) {
            Send(MJM_C_INSIST, MahjongChoiceBody { 0, 0, ChoiceOption::Pass() }.Encode());
            return true;
        }
        if (s.m_byState == kStatePlaying && s.m_nCurrentSeat == 0 && !s.m_bHu[0]) {
            int tile = MahjongAutoPlay::ChooseAutoDiscard(
                engine->Rules(), s.m_Seats[0].tiles.hand, s.m_nMissingSuit[0], s.m_byStatus[0]);
            if (s.m_bLying[0])
                for (TileId t : s.m_Seats[0].tiles.hand)
                    if (t >= kDrawnMark)
                        tile = t;
            Send(MJM_C_DISCARD, MahjongDiscardBody { 0, 0, TileId(tile) }.Encode());
            return true;
        }
        return false;
    }
    FakeTable table;
    std::unique_ptr<CMahjongTableEngine> engine;
    int offered = 0;
};

TEST_F(MahjongPersonTable, APersonPlaysWholeHandsThroughMessages)
{
    int offers = 0, questions = 0, ownOptions = 0, lies = 0;
    for (unsigned seed = 100; seed < 130; ++seed) {
        SCOPED_TRACE(seed);
        table = FakeTable {};
        table.users = { 11, 0, 0, 0 };
        Start(seed);
        int steps = 0;
        while (table.ends.empty() && steps < 400 && Step())
            ++steps;
        ASSERT_EQ(table.ends.size(), 1u) << "stuck in state " << int(engine->State().m_byState);
        EXPECT_EQ(engine->RefusedMoves(), 0);
        EXPECT_EQ(table.undecodable, 0);
        offers += offered;
        offered = 0;
        questions += int(table.To(0, MJM_THREE_CHOWS).size());
        for (const FakeTable::Sent& m : table.To(0, MJM_DISCARD))
            ownOptions += m.body.size() > 446
                    && std::int16_t(std::uint8_t(m.body[6]) | (std::uint8_t(m.body[7]) << 8)) >= kDrawnMark
                ? 1
                : 0;
        lies += engine->State().m_bLying[0];
    }
    // Claims on discards, offers after the own draw, the three-chows
    // question and lying down all came through the messages.
    EXPECT_GT(offers, 0);
    EXPECT_GT(questions, 0);
    EXPECT_GT(ownOptions, 0);
    EXPECT_GT(lies, 0);
}

TEST_F(MahjongPersonTable, IllegalDiscardsAreRefusedWithTheTableState)
{
    for (unsigned seed = 200;; ++seed) {
        table = FakeTable {};
        Start(seed);
        Step(); // declare; the dealer may not be seat 0
        if (engine->State().m_nCurrentSeat == 0 && engine->State().m_byState == kStatePlaying)
            break;
        ASSERT_LT(seed, 260u);
    }
    const MahjongTableState& s = engine->State();
    const HandSlots hand = s.m_Seats[0].tiles.hand;
    const int missing = s.m_nMissingSuit[0];
    TileId notHeld = 0;
    while (std::find_if(hand.begin(), hand.end(), [&](TileId t) {
        return t >= 0 && StripDrawn(t) == notHeld;
    }) != hand.end())
        ++notHeld;
    TileId outsideSuit = -1;
    for (TileId t : hand)
        if (t >= 0 && TileSuit(t) != missing)
            outsideSuit = t;
    const bool holdsMissing = !engine->Rules().HasNoTileOfSuit(hand.data(), kHandSlots, missing);
    struct Case {
        const char* what;
        std::uint32_t id;
        QByteArray body;
    };
    std::vector<Case> cases = {
        { "a tile not held", MJM_C_DISCARD, MahjongDiscardBody { 0, 0, notHeld }.Encode() },
        { "no tile", MJM_C_DISCARD, MahjongDiscardBody { 0, 0, -1 }.Encode() },
        { "a face-down value", MJM_C_DISCARD, MahjongDiscardBody { 0, 0, kHiddenDraw }.Encode() },
        { "a second suit declaration", MJM_C_MISSING_SUIT, MahjongMissingSuitBody { 0, 0, 1 }.Encode() },
    };
    if (holdsMissing && outsideSuit >= 0)
        cases.push_back(
            { "outside the missing suit", MJM_C_DISCARD, MahjongDiscardBody { 0, 0, outsideSuit }.Encode() });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int refused = engine->RefusedMoves();
        const std::size_t before = table.sent.size();
        Send(c.id, c.body);
        EXPECT_EQ(engine->RefusedMoves(), refused + 1);
        ASSERT_EQ(table.sent.size(), before + 1);
        EXPECT_EQ(table.sent.back().id, MJM_RESTORE);
        EXPECT_EQ(table.sent.back().seat, 0);
        EXPECT_EQ(engine->State().m_Seats[0].tiles.hand, hand);
    }
    // A body one byte short never reaches the table.
    const std::size_t before = table.sent.size();
    Send(MJM_C_DISCARD, MahjongDiscardBody { 0, 0, hand[0] }.Encode().left(3));
    EXPECT_EQ(table.sent.size(), before);
    EXPECT_EQ(engine->State().m_Seats[0].tiles.hand, hand);
}

TEST_F(MahjongPersonTable, AnswersFromSeatsWithoutAnOfferAreIgnored)
{
    // Play until the person is offered a claim; the computer seats answer at
    // once, so the offer waits for the person alone.
    for (unsigned seed = 300; seed < 340 && offered == 0; ++seed) {
        table = FakeTable {};
        Start(seed);
        for (int steps = 0; steps < 400 && table.ends.empty() && engine->OffersOf(0).isEmpty(); ++steps)
            if (!Step())
                break;
        if (!engine->OffersOf(0).isEmpty())
            offered = 1;
    }
    ASSERT_EQ(offered, 1);
    const std::uint8_t state = engine->State().m_byState;
    EXPECT_EQ(state, kStateChoice);
    // Another seat's pass, and an option that was never offered.
    const std::size_t before = table.sent.size();
    engine->OnGameMessage(table, 2, MJM_C_CHOICE, MahjongChoiceBody { 2, 0, ChoiceOption::Pass() }.Encode());
    EXPECT_EQ(table.sent.size(), before);
    EXPECT_EQ(engine->State().m_byState, state);
    ChoiceOption bogus;
    bogus.action = kActKong;
    bogus.tiles = { 1, 28, 55, 82, -1, -1, -1, -1 };
    Send(MJM_C_CHOICE, MahjongChoiceBody { 0, 0, bogus }.Encode());
    EXPECT_EQ(table.sent.back().id, MJM_RESTORE);
    EXPECT_FALSE(engine->OffersOf(0).isEmpty());
    // The restore carries the pending offer.
    const MahjongRestoreBody r = engine->RestoreFor(0);
    EXPECT_EQ(r.turn.choicePending[0], 1);
    EXPECT_EQ(r.options[0], engine->OffersOf(0)[0]);
    // The pass counts; the table moves on.
    Send(MJM_C_CHOICE, MahjongChoiceBody { 0, 0, ChoiceOption::Pass() }.Encode());
    EXPECT_TRUE(engine->OffersOf(0).isEmpty());
    EXPECT_NE(engine->State().m_byState, kStateChoice);
}

TEST_F(MahjongPersonTable, TheServerDeclaresForALateSeatAndAReturningSeatGetsTheTable)
{
    Start(400);
    EXPECT_EQ(engine->State().m_byState, kStateDeclaring);
    EXPECT_EQ(table.To(0, MJM_SUIT_DONE).size(), 3u);
    engine->DeclareForLateSeats();
    EXPECT_EQ(table.To(0, MJM_SUIT_DONE).size(), 4u);
    ASSERT_EQ(table.To(0, MJM_PLAY_BEGIN).size(), 1u);
    EXPECT_NE(engine->State().m_nMissingSuit[0], -1);

    engine->OnSeatLeft(table, 0);
    // The computer plays the seat while its user is away; the hand may end.
    if (!table.ends.empty())
        return;
    table.users[0] = 11;
    const std::size_t before = table.sent.size();
    engine->OnSeatReturned(table, 0);
    ASSERT_GT(table.sent.size(), before);
    const FakeTable::Sent& back = table.sent[before];
    EXPECT_EQ(back.seat, 0);
    ASSERT_EQ(back.id, MJM_RESTORE);
    const auto r = MahjongRestoreBody::Decode(back.body.constData(), back.body.size());
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->state.m_Seats[0].tiles.hand, engine->State().m_Seats[0].tiles.hand);
    std::array<SeatTiles, kSeats> seen;
    for (int o = 0; o < kSeats; ++o)
        seen[std::size_t(o)] = r->state.m_Seats[std::size_t(o)].tiles;
    EXPECT_TRUE(HidesOthers(seen, 0));
    EXPECT_EQ(r->state.m_nMissingSuit, engine->State().m_nMissingSuit);
    EXPECT_EQ(r->state.m_Wall, engine->State().m_Wall);
}
} // namespace
