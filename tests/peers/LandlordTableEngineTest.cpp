/*
 * Drives CLandlordTableEngine directly through a recording host rather than a server. The test
 * calls the engine's entry points (game start, game message, auto-play, seat left and returned)
 * and reads back what the engine sent. Every message the host records also goes to one SeatReplay
 * per seat, so all three seats' views check each test's steps against the rules. A seat whose user
 * is 0 is free and played by the computer. With no pause configured, those moves happen inside the
 * calling entry point, so a whole hand can finish within one call.
 */
#include "peers/landlord/LandlordTableEngine.h"

#include "peers/landlord/LandlordBot.h"
#include "tests/peers/LandlordReplay.h"
#include "tests/peers/RecordingTableHost.h"
#include "tests/support/EventLoopWait.h"

#include <gtest/gtest.h>

using namespace Landlord;
using LandlordTest::SeatReplay;

namespace {
// A table host that records what the engine sends, seat by seat.
class FakeTable : public RecordingTableHost<kSeats> {
public:
    // Users 11, 12 and 13 hold the seats at first, so the engine waits for their moves unless a
    // test frees a seat by setting its user to 0.
    FakeTable() { users = { 11, 12, 13 }; }

    // Keeps each hand's scores and still passes them on to the base host.
    void SettleGame(const std::vector<SeatScore>& hand) override
    {
        scores.push_back(hand);
        ITableHost::SettleGame(hand);
    }

    std::vector<std::vector<SeatScore>> scores;
    std::array<SeatReplay, kSeats> replays { SeatReplay(0), SeatReplay(1), SeatReplay(2) };

private:
    // Runs after the base class has stored the message. A seat of -1 is a message to the whole
    // table, so every replay sees it; otherwise only the named seat's replay does.
    void Record(const Sent& s) override
    {
        RecordingTableHost::Record(s);
        for (int seat = 0; seat < kSeats; ++seat)
            if (s.seat == -1 || s.seat == seat)
                replays[std::size_t(seat)].OnMessage(s.id, s.body);
    }
};

QByteArray BidBody(int bid)
{
    return ClientBidBody { std::int16_t(bid) }.Encode();
}

int ActSeat(const CLandlordTableEngine& e)
{
    return e.Game().State().m_nActSeat;
}
} // namespace

TEST(LandlordTableEngine, ComputerPlayersPlayWholeSeededHands)
{
    FakeTable host;
    host.users = { 0, 0, 0 }; // every seat free: the computer plays them all
    // Both engines built with this seed below must send the very same messages.
    CLandlordTableEngine engine(LandlordEngineConfig { 20240601 });
    constexpr int kHands = 30;
    for (int hand = 0; hand < kHands; ++hand) {
        engine.OnGameStart(host);
        // OnGameStart returns only once the computer has played the hand through, so the count
        // rises by one with each call.
        ASSERT_EQ(engine.HandsPlayed(), hand + 1);
    }
    EXPECT_EQ(engine.RefusedMoves(), 0);
    EXPECT_GE(engine.Deals(), kHands); // a hand nobody bids on is dealt again
    EXPECT_EQ(host.ends.size(), std::size_t(kHands));
    for (const SeatReplay& r : host.replays) {
        EXPECT_EQ(r.results, kHands);
        // Each seat saw every deal, redeals included.
        EXPECT_EQ(r.deals, engine.Deals());
        EXPECT_EQ(r.restores, 0);
    }
    // Seats 0 and 2 record the same points, so both got the same result messages.
    EXPECT_EQ(host.replays[0].points, host.replays[2].points);
    EXPECT_EQ(host.scores.size(), std::size_t(kHands));

    // The same seed deals and plays the same hands.
    FakeTable again;
    again.users = { 0, 0, 0 };
    CLandlordTableEngine twin(LandlordEngineConfig { 20240601 });
    for (int hand = 0; hand < kHands; ++hand)
        twin.OnGameStart(again);
    // The same count, ids and bodies in the same order: the deal, bids and plays all follow from
    // the seed alone.
    ASSERT_EQ(again.sent.size(), host.sent.size());
    for (std::size_t i = 0; i < host.sent.size(); ++i) {
        EXPECT_EQ(again.sent[i].id, host.sent[i].id);
        EXPECT_EQ(again.sent[i].body, host.sent[i].body);
    }
}

TEST(LandlordTableEngine, DealShowsEachSeatOnlyItsOwnHand)
{
    FakeTable host;
    CLandlordTableEngine engine(LandlordEngineConfig { 5 });
    engine.OnGameStart(host);
    // One game-start message goes to each seat, each built for that seat.
    ASSERT_EQ(host.Count(LLM_GAME_START), 3);
    std::set<CardId> seen;
    for (int seat = 0; seat < kSeats; ++seat) {
        const auto b = GameStartBody::Decode(host.Last(LLM_GAME_START, seat)->body.constData(), 192);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->actSeat, ActSeat(engine));
        EXPECT_EQ(b->bidSeconds, 20);
        for (int o = 0; o < kSeats; ++o) {
            const CardRow& cards = b->hands[std::size_t(o)].cards;
            EXPECT_EQ(CountCards(cards), 17);
            // Own cards must be new to the set. Another seat's cards are placeholders counting
            // down from -64 * o - 11; for seat 1 that is -75 down to -91.
            for (int i = 0; i < 17; ++i) {
                if (o == seat)
                    EXPECT_TRUE(seen.insert(cards[std::size_t(i)]).second);
                else
                    EXPECT_EQ(cards[std::size_t(i)], CardId(-64 * o - 11 - i));
            }
        }
    }
    // The three own hands give 51 distinct cards, and the 3 bottom cards make the full 54.
    EXPECT_EQ(seen.size(), 51u);
    for (CardId c : engine.Game().State().m_BottomCards)
        EXPECT_TRUE(seen.insert(c).second);
    EXPECT_EQ(seen.size(), 54u);
}

TEST(LandlordTableEngine, MovesAreCheckedAndARefusedOneGetsTheTableStateAgain)
{
    FakeTable host;
    CLandlordTableEngine engine(LandlordEngineConfig { 77 });
    engine.OnGameStart(host);
    const int first = ActSeat(engine);
    const int other = CLandlordGame::NextSeat(first);

    struct Refusal {
        const char* what;
        int seat;
        std::uint32_t id;
        QByteArray body;
    };
    // A refused move must leave the state exactly as it was and send one restore, to the mover
    // only, with refusedMove 1 and that seat's hand unchanged.
    const auto expectRefused = [&](const Refusal& r) {
        SCOPED_TRACE(r.what);
        const LandlordState before = engine.Game().State();
        const std::size_t restores = std::size_t(host.Count(LLM_RESTORE));
        engine.OnGameMessage(host, r.seat, r.id, r.body);
        EXPECT_EQ(engine.Game().State(), before);
        ASSERT_EQ(std::size_t(host.Count(LLM_RESTORE)), restores + 1);
        const FakeTable::Sent& sent = host.sent.back();
        EXPECT_EQ(sent.seat, r.seat);
        const auto restore = RestoreBody::Decode(sent.body.constData(), sent.body.size());
        ASSERT_TRUE(restore);
        EXPECT_EQ(restore->refusedMove, 1) << "the seat never left: no return to announce";
        EXPECT_EQ(restore->state.m_nActSeat, before.m_nActSeat);
        EXPECT_EQ(
            restore->state.m_Hands[std::size_t(r.seat)].cards, before.m_Hands[std::size_t(r.seat)].cards);
    };
    expectRefused({ "a bid out of turn", other, LLM_C_BID, BidBody(1) });
    expectRefused({ "a bid of four points", first, LLM_C_BID, BidBody(4) });
    expectRefused({ "a play while bidding", first, LLM_C_PLAY, ClientPlayBody {}.Encode() });
    // A body of the wrong size is not a move at all.
    engine.OnGameMessage(host, first, LLM_C_BID, QByteArray(3, '\1'));
    engine.OnGameMessage(host, first, 9999, QByteArray());
    // Only the three refusals count; the short body and the unknown id 9999 are not counted as
    // refused moves.
    EXPECT_EQ(engine.RefusedMoves(), 3);

    // A valid bid of 2 from the first seat passes the turn to the next seat, which then must bid
    // above 2.
    engine.OnGameMessage(host, first, LLM_C_BID, BidBody(2));
    ASSERT_EQ(host.Count(LLM_BID_STATE), 1);
    EXPECT_EQ(ActSeat(engine), other);
    expectRefused({ "a bid not above the highest", other, LLM_C_BID, BidBody(2) });
    engine.OnGameMessage(host, other, LLM_C_BID, BidBody(3));
    // Three points end the bidding: the bottom cards go to the landlord.
    ASSERT_EQ(host.Count(LLM_LANDLORD), 3);
    EXPECT_EQ(engine.Game().State().m_nLandlordSeat, other);
    EXPECT_EQ(engine.Game().CardCount(other), 20);
    for (int seat = 0; seat < kSeats; ++seat) {
        const auto b = LandlordChosenBody::Decode(host.Last(LLM_LANDLORD, seat)->body.constData(), 64);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->bottom, engine.Game().State().m_BottomCards);
        EXPECT_EQ(CountCards(b->landlordHand), 20);
        // Only the landlord's own copy shows real cards in landlordHand; the other two copies get
        // values below zero.
        EXPECT_EQ(b->landlordHand[0] >= 0, seat == other);
    }

    const int landlord = other;
    const CardRow hand = engine.Game().State().m_Hands[std::size_t(landlord)].cards;
    const CardRow foreign = engine.Game().State().m_Hands[std::size_t(first)].cards;
    // The landlord now leads freely, so a pass is refused, as are a card from another hand, one
    // card twice, an empty play and a placeholder value.
    expectRefused({ "a pass on a free lead", landlord, LLM_C_PASS, ClientPassBody { 0 }.Encode() });
    expectRefused({ "a card of another hand", landlord, LLM_C_PLAY,
        ClientPlayBody { MakeRow(std::span(foreign).first(1)) }.Encode() });
    CardRow twice = EmptyRow();
    twice[0] = twice[1] = hand[0];
    expectRefused({ "one card played twice", landlord, LLM_C_PLAY, ClientPlayBody { twice }.Encode() });
    expectRefused({ "nothing", landlord, LLM_C_PLAY, ClientPlayBody {}.Encode() });
    CardRow hidden = EmptyRow();
    hidden[0] = -11;
    expectRefused({ "a placeholder", landlord, LLM_C_PLAY, ClientPlayBody { hidden }.Encode() });

    // The lowest single card leads; the next seat passes, whatever seat its
    // body names.
    CLandlordGame probe;
    // A copy of the state lets the bot choose a legal lead without moving the engine's game.
    probe.State() = engine.Game().State();
    const CardRow lead = *LandlordBot::ChoosePlay(probe, landlord);
    engine.OnGameMessage(host, landlord, LLM_C_PLAY, ClientPlayBody { lead }.Encode());
    ASSERT_EQ(host.Count(LLM_PLAY), 1);
    const auto play = PlayBody::Decode(host.Last(LLM_PLAY)->body.constData(), 48);
    EXPECT_EQ(play->seat, landlord);
    EXPECT_EQ(play->cards, lead);
    const int next = ActSeat(engine);
    EXPECT_EQ(next, CLandlordGame::NextSeat(landlord));
    expectRefused(
        { "the same cards again, out of turn", landlord, LLM_C_PLAY, ClientPlayBody { lead }.Encode() });
    // The body names seat 7, but the pass is taken as the sending seat's.
    engine.OnGameMessage(host, next, LLM_C_PASS, ClientPassBody { 7 }.Encode());
    EXPECT_EQ(host.Count(LLM_PASS), 1);
    EXPECT_EQ(ActSeat(engine), CLandlordGame::NextSeat(next));
    // Three refusals while bidding, one low bid, five on the free lead and the repeated lead make
    // 10.
    EXPECT_EQ(engine.RefusedMoves(), 10);
    // Each seat's replay saw the one lead.
    for (const SeatReplay& r : host.replays)
        EXPECT_EQ(r.plays, 1);
}

TEST(LandlordTableEngine, SeatsOnAutoPlayOrLeftAreMovedByTheComputer)
{
    FakeTable host;
    CLandlordTableEngine engine(LandlordEngineConfig { 9 });
    engine.OnGameStart(host);
    const int first = ActSeat(engine);
    EXPECT_FALSE(engine.IsComputerSeat(first));
    // Turning auto-play on for the seat to act lets the computer bid for it at once.
    engine.OnAutoPlay(host, first, true);
    ASSERT_GE(host.Count(MSG_AUTOPLAY_STATE), 1);
    // The first message after the three game-start messages is the auto-play state for that seat.
    EXPECT_EQ(host.sent[std::size_t(host.Count(LLM_GAME_START))].body,
        (AutoPlayStateBody { std::uint8_t(first), 1 }.Encode()));
    // The computer bid for the seat, and the table waits for the next one.
    EXPECT_GE(host.Count(LLM_BID_STATE), 1);
    EXPECT_NE(engine.Game().State().m_Bids.flags[std::size_t(first)], kNotAsked);
    const int second = ActSeat(engine);
    ASSERT_NE(second, first);
    // A seat that left is played by the computer, and the turn moves past it.
    engine.OnSeatLeft(host, second);
    host.users[std::size_t(second)] = 0;
    EXPECT_TRUE(engine.IsComputerSeat(second));
    EXPECT_NE(ActSeat(engine), second);
    // Switching on every seat still held by a user leaves no seat waiting, so the hand finishes
    // within this loop.
    for (int seat = 0; seat < kSeats; ++seat)
        if (!engine.IsComputerSeat(seat))
            engine.OnAutoPlay(host, seat, true);
    // Every seat is played now: the hand runs to its end.
    EXPECT_EQ(engine.HandsPlayed(), 1);
    ASSERT_EQ(host.ends.size(), 1u);
    EXPECT_EQ(engine.RefusedMoves(), 0);
    // Every seat's result goes to the host, the left seat's too (the server
    // books it on the user who left).
    const auto result = GameOverBody::Decode(host.Last(LLM_GAME_OVER)->body.constData(), 232);
    ASSERT_TRUE(result);
    ASSERT_EQ(host.scores.size(), 1u);
    ASSERT_EQ(host.scores[0].size(), std::size_t(kSeats));
    int winners = 0;
    for (int seat = 0; seat < kSeats; ++seat) {
        const auto i = std::size_t(seat);
        const SeatScore& score = host.scores[0][i];
        EXPECT_EQ(score.gold, result->coins[i]);
        EXPECT_EQ(score.points, result->points[i]);
        EXPECT_EQ(score.outcome, result->hands[i].won ? SeatScore::Won : SeatScore::Lost);
        winners += score.outcome == SeatScore::Won;
    }
    // Either the landlord wins alone or both farmers win.
    EXPECT_TRUE(winners == 1 || winners == 2);

    // Auto-play lasts one hand, as it does on the client.
    host.users = { 11, 12, 13 };
    engine.OnGameStart(host);
    for (int seat = 0; seat < kSeats; ++seat)
        EXPECT_FALSE(engine.IsComputerSeat(seat));
    // A seat switched off again waits for its user.
    const int bidder = ActSeat(engine);
    const int later = CLandlordGame::NextSeat(bidder);
    // On and then off again: the seat is still not asked, and after the bidder's 0 it waits for
    // its user.
    engine.OnAutoPlay(host, later, true);
    engine.OnAutoPlay(host, later, false);
    engine.OnGameMessage(host, bidder, LLM_C_BID, BidBody(0));
    EXPECT_EQ(ActSeat(engine), later);
    EXPECT_FALSE(engine.IsComputerSeat(later));
    EXPECT_EQ(engine.Game().State().m_Bids.flags[std::size_t(later)], kNotAsked);
    // Each hand reports its own result; the totals are the server's.
    for (int seat = 0; seat < kSeats; ++seat)
        engine.OnAutoPlay(host, seat, true);
    // Auto-play on every seat ran the second hand to its end, so there are now two sets of scores.
    ASSERT_EQ(host.scores.size(), 2u);
    const auto next = GameOverBody::Decode(host.Last(LLM_GAME_OVER)->body.constData(), 232);
    ASSERT_TRUE(next);
    // The second hand's gold matches its own result message, not a running total.
    for (std::size_t i = 0; i < std::size_t(kSeats); ++i)
        EXPECT_EQ(host.scores[1][i].gold, next->coins[i]);
}

TEST(LandlordTableEngine, ReturningUserGetsTheHandBackAsItsSeatMaySeeIt)
{
    FakeTable host;
    CLandlordTableEngine engine(LandlordEngineConfig { 31 });
    engine.OnGameStart(host);
    const int first = ActSeat(engine);
    // A bid of 3 ends the bidding at once, so the first bidder is the landlord.
    engine.OnGameMessage(host, first, LLM_C_BID, BidBody(3));
    const int landlord = first;
    const int away = CLandlordGame::NextSeat(landlord);
    const CardRow ownHand = engine.Game().State().m_Hands[std::size_t(away)].cards;
    engine.OnSeatLeft(host, away);
    host.users[std::size_t(away)] = 0;
    engine.OnAutoPlay(host, landlord, true); // leads, then the computer plays the seat that left
    EXPECT_NE(ActSeat(engine), away);
    // The cards left in the away seat after the computer played for it.
    const int awayCount = engine.Game().CardCount(away);

    host.users[std::size_t(away)] = 12;
    const std::size_t before = host.sent.size();
    // The first message after the return is the restore to that seat, with refusedMove 0 since no
    // move was refused.
    engine.OnSeatReturned(host, away);
    ASSERT_GT(host.sent.size(), before);
    const FakeTable::Sent& restore = host.sent[before];
    EXPECT_EQ(restore.seat, away);
    ASSERT_EQ(restore.id, LLM_RESTORE);
    const auto r = RestoreBody::Decode(restore.body.constData(), restore.body.size());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->refusedMove, 0);
    const LandlordState& s = r->state;
    EXPECT_EQ(s.m_byPhase, kPhasePlaying);
    EXPECT_EQ(s.m_nLandlordSeat, landlord);
    EXPECT_EQ(s.m_nActSeat, engine.Game().State().m_nActSeat);
    EXPECT_EQ(s.m_nMultiplier, engine.Game().State().m_nMultiplier);
    EXPECT_EQ(s.m_Played, engine.Game().State().m_Played);
    EXPECT_EQ(CountCards(s.m_Hands[std::size_t(away)].cards), awayCount);
    // Every card restored to the returning seat was in its hand before it left.
    for (CardId c : s.m_Hands[std::size_t(away)].cards) {
        if (c != -1) {
            EXPECT_NE(std::find(ownHand.begin(), ownHand.end(), c), ownHand.end());
        }
    }
    for (int o = 0; o < kSeats; ++o) {
        if (o == away)
            continue;
        // Other seats stay hidden: placeholders starting at -64 * o - 11, with counts that match
        // the engine's.
        EXPECT_EQ(s.m_Hands[std::size_t(o)].cards[0], CardId(-64 * o - 11));
        EXPECT_EQ(CountCards(s.m_Hands[std::size_t(o)].cards), engine.Game().CardCount(o));
    }
    // The landlord's auto-play mark comes along.
    EXPECT_EQ(host.sent.back().id, MSG_AUTOPLAY_STATE);
    EXPECT_EQ(host.sent.back().seat, away);
    // The seat is its user's again: nothing moves for it.
    EXPECT_FALSE(engine.IsComputerSeat(away));

    // While bidding, the restore keeps the bottom cards hidden.
    FakeTable bidding;
    CLandlordTableEngine fresh(LandlordEngineConfig { 32 });
    fresh.OnGameStart(bidding);
    // A restore built for seat 0 during bidding shows the bottom cards only as values at or below
    // -10.
    const auto hiddenBottom = fresh.RestoreFor(0).state.m_BottomCards;
    for (CardId c : hiddenBottom)
        EXPECT_LE(c, -10);
}

TEST(LandlordTableEngine, PausedComputerGivesWayToItsUsersOwnMove)
{
    FakeTable host;
    // The second config value is the computer's pause, here 60000, long enough that the computer
    // makes no move during the test.
    CLandlordTableEngine engine(LandlordEngineConfig { 3, 60000 });
    engine.OnGameStart(host);
    const int first = ActSeat(engine);
    engine.OnAutoPlay(host, first, true);
    // The computer waits its pause; the user's own bid comes first and stands.
    EXPECT_EQ(host.Count(LLM_BID_STATE), 0);
    engine.OnGameMessage(host, first, LLM_C_BID, BidBody(0));
    EXPECT_EQ(host.Count(LLM_BID_STATE), 1);
    EXPECT_EQ(engine.RefusedMoves(), 0);

    // With a short pause the computer plays every seat to the end.
    FakeTable quick;
    quick.users = { 0, 0, 0 };
    CLandlordTableEngine paced(LandlordEngineConfig { 4, 1 });
    paced.OnGameStart(quick);
    // With a pause of 1 the hand does not finish inside OnGameStart; it runs on once the event
    // loop is pumped.
    EXPECT_EQ(paced.HandsPlayed(), 0);
    EXPECT_TRUE(TestSupport::PumpUntil([&] { return paced.HandsPlayed() == 1; }, 20000));
    EXPECT_EQ(paced.RefusedMoves(), 0);
    EXPECT_EQ(quick.replays[1].results, 1);
}
