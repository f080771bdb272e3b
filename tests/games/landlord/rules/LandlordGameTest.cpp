#include "games/landlord/rules/LandlordGame.h"

#include <gtest/gtest.h>

using namespace Landlord;

namespace {
CardRow Row(std::initializer_list<CardId> cards)
{
    return MakeRow(std::span<const CardId>(cards.begin(), cards.size()));
}

CardRow Hidden(int seat, int count)
{
    CardRow r = EmptyRow();
    for (int i = 0; i < count; ++i)
        r[std::size_t(i)] = CardId(-64 * seat - 11 - i);
    return r;
}

// Card ids: suit * 13 + step, steps 0..12 for 3..2; 52, 53 the jokers.
constexpr CardId C3[] = { 0, 13, 26, 39 };
constexpr CardId C4 = 1, C5 = 2, C6 = 3, CK = 10;
constexpr CardId C7[] = { 4, 17, 30 };
constexpr CardId kSmallJoker = 52, kBigJoker = 53;

// A short hand that exercises the whole road: seat 0 holds four 3s and a 5,
// seat 1 the two jokers and a 4, seat 2 a king and a 6; the bottom cards
// are three 7s. Turn order is 0, 2, 1.
struct ShortHand {
    std::array<CardRow, kSeats> hands { Row({ C3[0], C3[1], C3[2], C3[3], C5 }),
        Row({ kSmallJoker, kBigJoker, C4 }), Row({ CK, C6 }) };
    BottomRow bottom { C7[0], C7[1], C7[2] };

    GameStartBody StartFor(int viewer) const
    {
        GameStartBody b;
        b.actSeat = 0;
        b.bidSeconds = 15;
        for (int s = 0; s < kSeats; ++s)
            b.hands[std::size_t(s)].cards = viewer < 0 || viewer == s
                ? hands[std::size_t(s)]
                : Hidden(s, CountCards(hands[std::size_t(s)]));
        b.bottom = viewer < 0 ? bottom : BottomRow { -203, -204, -205 };
        return b;
    }
    LandlordChosenBody ChosenFor(int viewer, int landlord) const
    {
        LandlordChosenBody b;
        b.landlordSeat = std::int8_t(landlord);
        b.turnSeconds = { 30, 30, 30 };
        b.firstTurnSeconds = 40;
        b.bottom = bottom;
        CardRow all = hands[std::size_t(landlord)];
        int n = CountCards(all);
        for (CardId c : bottom)
            all[std::size_t(n++)] = c;
        b.landlordHand = viewer < 0 || viewer == landlord ? all : Hidden(landlord, n);
        return b;
    }
};

// The server's table and the three clients' tables, fed the same road.
struct Table {
    ShortHand deal;
    CLandlordGame server;
    std::array<CLandlordGame, kSeats> clients;

    Table()
    {
        server.SetViewer(-1, false);
        for (int s = 0; s < kSeats; ++s)
            clients[std::size_t(s)].SetViewer(s, false);
        server.ApplyGameStart(deal.StartFor(-1));
        for (int s = 0; s < kSeats; ++s)
            clients[std::size_t(s)].ApplyGameStart(deal.StartFor(s));
    }
    CLandlordGame::BidOutcome Bid(int seat, int bid)
    {
        const auto out = server.MakeBid(seat, bid);
        server.ApplyBidState(out.state);
        for (auto& c : clients)
            c.ApplyBidState(out.state);
        return out;
    }
    void Choose(int landlord)
    {
        server.ApplyLandlordChosen(deal.ChosenFor(-1, landlord));
        for (int s = 0; s < kSeats; ++s)
            clients[std::size_t(s)].ApplyLandlordChosen(deal.ChosenFor(s, landlord));
    }
    PlayBody Play(int seat, const CardRow& cards)
    {
        EXPECT_TRUE(server.IsTurnOf(seat));
        EXPECT_EQ(server.CheckCandidate(cards).status, 0);
        const PlayBody b = server.MakePlay(seat, cards);
        server.ApplyPlay(b);
        for (auto& c : clients)
            c.ApplyPlay(b);
        return b;
    }
    void Pass(int seat)
    {
        const auto step = server.MakePass(seat);
        if (const auto* p = std::get_if<PassBody>(&step)) {
            server.ApplyPass(*p);
            for (auto& c : clients)
                c.ApplyPass(*p);
        } else {
            server.ApplyNewRound(std::get<NewRoundBody>(step));
            for (auto& c : clients)
                c.ApplyNewRound(std::get<NewRoundBody>(step));
        }
    }
    void ExpectCounts(int a, int b, int c)
    {
        for (const CLandlordGame* g : { &server, &clients[0], &clients[1], &clients[2] }) {
            EXPECT_EQ(g->CardCount(0), a);
            EXPECT_EQ(g->CardCount(1), b);
            EXPECT_EQ(g->CardCount(2), c);
        }
    }
};
} // namespace

TEST(LandlordGame, WholeHandWithBombAndRocketDoublesTheStakeAndScoresZeroSum)
{
    Table t;
    EXPECT_EQ(t.server.State().m_byPhase, kPhaseBidding);
    EXPECT_EQ(t.server.State().m_Bids.bidSeconds, 15);

    // Bidding in turn order 0, 2, 1: 1 point, no bid, 2 points.
    auto out = t.Bid(0, 1);
    EXPECT_EQ(out.landlord, -1);
    EXPECT_EQ(out.state.actSeat, 2);
    EXPECT_FALSE(t.clients[2].BidAllowed(1));
    EXPECT_TRUE(t.clients[2].BidAllowed(2));
    out = t.Bid(2, 0);
    EXPECT_EQ(out.state.bids.prevHighestBid, out.state.bids.highestBid);
    EXPECT_EQ(out.state.actSeat, 1);
    out = t.Bid(1, 2);
    EXPECT_EQ(out.landlord, 1);
    EXPECT_EQ(out.state.bids.bidOver, 1);
    EXPECT_EQ(out.state.bids.highestBid, 2);
    EXPECT_EQ(out.state.bids.prevHighestBid, 1);
    EXPECT_EQ(out.state.bids.flags, (std::array<std::uint8_t, 3> { 1, 2, 0 }));

    t.Choose(1);
    t.ExpectCounts(5, 6, 2);
    EXPECT_EQ(
        t.clients[1].State().m_Hands[1].cards, Row({ kSmallJoker, kBigJoker, C4, C7[0], C7[1], C7[2] }));
    EXPECT_EQ(t.clients[0].State().m_BottomCards, t.deal.bottom);
    EXPECT_TRUE(t.server.State().m_bFreeLead);
    EXPECT_TRUE(t.server.IsTurnOf(1));

    // The landlord leads a 4; seat 0 bombs it with four 3s.
    EXPECT_EQ(t.Play(1, Row({ C4 })).multiplier, 1);
    EXPECT_EQ(t.server.CheckCandidate(Row({ C5 })).status, 0);
    const PlayBody bomb = t.Play(0, Row({ C3[0], C3[1], C3[2], C3[3] }));
    EXPECT_EQ(bomb.multiplier, 2);
    EXPECT_EQ(bomb.nextSeat, 2);
    t.ExpectCounts(1, 5, 2);
    EXPECT_EQ(t.server.CheckCandidate(Row({ CK })).text, "比不过");
    t.Pass(2);
    EXPECT_TRUE(t.server.IsTurnOf(1));
    // The rocket beats the bomb and doubles again.
    EXPECT_EQ(t.Play(1, Row({ kSmallJoker, kBigJoker })).multiplier, 4);
    t.Pass(0);
    t.Pass(2);
    // The turn came back to the rocket: a new trick, led freely.
    EXPECT_TRUE(t.server.IsTurnOf(1));
    EXPECT_TRUE(t.clients[0].State().m_bFreeLead);
    EXPECT_EQ(t.clients[0].State().m_Played[1], EmptyRow());
    EXPECT_EQ(t.server.Winner(), -1);
    t.Play(1, Row({ C7[0], C7[1], C7[2] }));
    t.ExpectCounts(1, 0, 2);
    EXPECT_EQ(t.server.Winner(), 1);

    const GameOverBody result = t.server.MakeGameOver();
    // Stake: bid 2 times multiplier 4; the landlord takes it from both farmers.
    EXPECT_EQ(result.points, (std::array<std::int32_t, 3> { -8, 16, -8 }));
    EXPECT_EQ(result.coins, result.points);
    EXPECT_EQ(result.matchPoints, result.points);
    EXPECT_EQ(result.hands[1].won, 1);
    EXPECT_EQ(result.hands[0].won, 0);
    EXPECT_EQ(MakeRow(result.hands[0].cards), Row({ C5 })); // played places stay empty
    for (auto& c : t.clients) {
        c.ApplyGameOver(result);
        EXPECT_EQ(c.State().m_byPhase, kPhaseNone);
        EXPECT_EQ(c.State().m_Hands[2].cards, Row({ CK, C6 }));
    }
}

TEST(LandlordGame, FarmersWinningTakeTheStakeFromTheLandlord)
{
    Table t;
    t.Bid(0, 3); // three points end the bidding at once
    t.Choose(0);
    EXPECT_EQ(t.server.State().m_nMultiplier, 1);
    t.Play(0, Row({ C5 }));
    t.Play(2, Row({ CK }));
    t.Pass(1);
    t.Pass(0);
    t.Play(2, Row({ C6 }));
    const GameOverBody r = t.server.MakeGameOver();
    EXPECT_EQ(r.points, (std::array<std::int32_t, 3> { -6, 3, 3 }));
    EXPECT_EQ(r.hands[1].won, 1);
    EXPECT_EQ(r.hands[2].won, 1);
    EXPECT_EQ(r.hands[0].won, 0);
}

TEST(LandlordGame, BiddingEndsByThreePointsByEveryoneAskedOrWithNoBid)
{
    struct BidCase {
        std::vector<int> bids; // in turn order from seat 0
        int landlord;
        bool allPassed;
    };
    for (const BidCase& c : { BidCase { { 3 }, 0, false }, BidCase { { 1, 3 }, 2, false },
             BidCase { { 1, 0, 0 }, 0, false }, BidCase { { 0, 2, 0 }, 2, false },
             BidCase { { 0, 0, 1 }, 1, false }, BidCase { { 0, 0, 0 }, -1, true } }) {
        Table t;
        CLandlordGame::BidOutcome out;
        int seat = 0;
        for (std::size_t i = 0; i < c.bids.size(); ++i) {
            EXPECT_EQ(out.state.bids.bidOver, 0);
            ASSERT_TRUE(t.server.IsTurnOf(seat));
            out = t.Bid(seat, c.bids[i]);
            seat = CLandlordGame::NextSeat(seat);
        }
        EXPECT_EQ(out.state.bids.bidOver, 1);
        EXPECT_EQ(out.landlord, c.landlord);
        EXPECT_EQ(out.allPassed, c.allPassed);
    }
    // With a highest bid of 2, only no bid and 3 points stay open.
    Table t;
    t.Bid(0, 2);
    for (const auto& [bid, allowed] : std::vector<std::pair<int, bool>> {
             { 0, true }, { 1, false }, { 2, false }, { 3, true }, { 4, false } })
        EXPECT_EQ(t.server.BidAllowed(bid), allowed) << bid;
}

TEST(LandlordGame, OwnPlayAppliedAtOnceThenTheEchoRemovesNothingMore)
{
    Table t;
    t.Bid(0, 3);
    t.Choose(0);
    CLandlordGame& own = t.clients[0];
    const PlayBody local = own.MakePlay(0, Row({ C3[0], C3[1], C3[2], C3[3] }));
    EXPECT_EQ(local.multiplier, 2); // a bomb doubles locally before the server answers
    EXPECT_EQ(own.ApplyPlay(local), 4);
    EXPECT_EQ(own.CardCount(0), 4);
    // The server's own 1006 for the same play finds the cards gone.
    EXPECT_EQ(own.ApplyPlay(local), 0);
    EXPECT_EQ(own.CardCount(0), 4);
    EXPECT_EQ(own.State().m_nMultiplier, 2);
    EXPECT_EQ(own.State().m_Played[0], local.cards);

    // An opponent's placeholders shrink by exactly the cards played.
    CLandlordGame& other = t.clients[1];
    EXPECT_EQ(other.ApplyPlay(local), 4);
    EXPECT_EQ(other.CardCount(0), 4);
}

// When an opponent's hand is face up (the server's view, or after the
// result), a played card leaves it once, not once more as "the first
// occupied place".
TEST(LandlordGame, FaceUpOpponentLosesEachPlayedCardOnce)
{
    CLandlordGame g;
    g.SetViewer(2, false);
    GameStartBody start;
    start.actSeat = 0;
    start.hands[0].cards = Row({ C3[0], C5, CK, C6 });
    g.ApplyGameStart(start);
    EXPECT_EQ(g.ApplyPlay(PlayBody { 0, Row({ CK }), 2, 1 }), 1);
    EXPECT_EQ(MakeRow(g.State().m_Hands[0].cards), Row({ C3[0], C5, C6 }));
    // A card the face-up hand does not hold still takes one place.
    EXPECT_EQ(g.ApplyPlay(PlayBody { 0, Row({ C4 }), 2, 1 }), 1);
    EXPECT_EQ(g.CardCount(0), 2);

    // A watcher of a seat whose cards it holds as placeholders loses them
    // from the end of the hand.
    CLandlordGame watcher;
    watcher.SetViewer(1, true);
    GameStartBody hidden;
    hidden.hands[1].cards = Hidden(1, 3);
    watcher.ApplyGameStart(hidden);
    EXPECT_EQ(watcher.ApplyPlay(PlayBody { 1, Row({ C4 }), 0, 1 }), 1);
    EXPECT_EQ(watcher.State().m_Hands[1].cards, Hidden(1, 2));
}

TEST(LandlordGame, TurnOrderAfterPasses)
{
    Table t;
    t.Bid(0, 3);
    t.Choose(0);
    EXPECT_EQ(CLandlordGame::NextSeat(0), 2);
    EXPECT_EQ(CLandlordGame::NextSeat(2), 1);
    EXPECT_EQ(CLandlordGame::NextSeat(1), 0);
    t.Play(0, Row({ C5 }));
    auto step = t.server.NextActorAfterPass(2);
    EXPECT_EQ(step.seat, 1);
    EXPECT_FALSE(step.newTrick);
    step = t.server.NextActorAfterPass(1);
    EXPECT_EQ(step.seat, 0);
    EXPECT_TRUE(step.newTrick);
    EXPECT_TRUE(std::holds_alternative<NewRoundBody>(t.server.MakePass(1)));
    EXPECT_TRUE(std::holds_alternative<PassBody>(t.server.MakePass(2)));
    EXPECT_EQ(t.server.NextSeatWithCards(0), 2);
    EXPECT_EQ(t.server.NextSeatWithCards(7), -1);
}

// A restore may name no last player and no landlord: there is then no row
// to beat and no landlord, and nothing indexes outside the table.
TEST(LandlordGame, RestoreWithoutLastPlayerOrLandlord)
{
    CLandlordGame g;
    g.SetViewer(0, false);
    RestoreBody r;
    r.state.m_byPhase = kPhasePlaying;
    r.state.m_nActSeat = 0;
    r.state.m_nLastPlayer = -1;
    r.state.m_nLandlordSeat = -1;
    r.state.m_bFreeLead = 0;
    r.state.m_Hands[0].cards = Row({ C5, CK });
    g.ApplyRestore(r);
    EXPECT_EQ(g.LastPlayRow(), nullptr);
    EXPECT_EQ(g.CheckCandidate(Row({ C5 })).status, 0);
    PatternResults hints;
    g.BuildHints(0, hints);
    EXPECT_TRUE(hints.empty());
    EXPECT_EQ(g.MakeGameOver().points, (std::array<std::int32_t, 3> {}));
    // A landlord seat outside the table leaves every hand as it was.
    g.ApplyLandlordChosen(LandlordChosenBody { 5, 0, { 30, 30, 30 }, 30, { 1, 2, 3 }, Row({ 9 }) });
    EXPECT_EQ(g.State().m_Hands[0].cards, Row({ C5, CK }));
    g.ApplyTurnTime(TurnTimeBody { 9, 99 });
    EXPECT_EQ(g.State().m_TurnSeconds, (std::array<std::int16_t, 3> { 30, 30, 30 }));
}

TEST(LandlordGame, HintsLeadFreelyOrBeatTheLastPlay)
{
    Table t;
    t.Bid(0, 3);
    t.Choose(0);
    // Seat 0 leads: four 3s and a 5 and the bottom 7s; triples with a single
    // come first.
    PatternResults lead;
    t.server.BuildHints(0, lead);
    ASSERT_FALSE(lead.empty());
    EXPECT_EQ(lead[0].kind, PatternKind::TripleWithSingle);
    t.Play(0, Row({ C5 }));
    PatternResults follow;
    t.server.BuildHints(2, follow);
    ASSERT_EQ(follow.size(), 1u);
    EXPECT_EQ(MakeRow(follow[0].cards), Row({ C6 }));
    EXPECT_TRUE(t.server.IsBombOrRocket(Row({ kSmallJoker, kBigJoker })));
    EXPECT_FALSE(t.server.IsBombOrRocket(Row({ C7[0], C7[1], C7[2] })));
}
