/*
 * Tests the Climb card game engine by driving it through a recording table host, then tests the
 * computer player, chat phrase filtering and scoring on their own. The fake host's Record hook
 * decodes each message the engine sends. It keeps each seat's hand as dealt minus the cards later
 * played, and counts in problems any message that fails to decode and any play of a card never
 * dealt. A zero problems count therefore checks the whole message stream. Engine tests start a
 * hand with OnGameStart and then move it on through OnGameMessage, ExpireTurnClock, OnAutoPlay,
 * OnSeatLeft and OnSeatReturned, checking the messages the engine sends back.
 */
#include "peers/climb/ClimbTableEngine.h"

#include "foundation/core/GbkCodec.h"
#include "peers/climb/ClimbBot.h"
#include "peers/climb/ClimbChat.h"
#include "peers/climb/ClimbScoring.h"
#include "tests/peers/RecordingTableHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace Climb;

namespace {
// A four-seat table host that records what the engine sends and keeps, per
// seat, the hand that seat was dealt minus the cards reported played.
class FakeClimbTable : public RecordingTableHost<kSeats> {
public:
    // Seat s gets user id 11 + s, so seat 2 is user 13, as the chat test expects; tests that set
    // these to 0 leave every seat free.
    FakeClimbTable() { users = { 11, 12, 13, 14 }; }

    QString NicknameAtSeat(int seat) const override
    {
        // An empty nickname marks a free seat, which the result text shows as the computer;
        // occupied seats read 玩家 plus the seat number, so seat 2 is 玩家2.
        return UserAtSeat(seat) ? QStringLiteral("玩家%1").arg(seat) : QString();
    }

    // A multiset, because erasing through an iterator removes a single copy and leaves any other
    // copy of the same id.
    std::array<std::multiset<CardId>, kSeats> hands; // as the seat itself saw them
    int problems = 0; // messages a client could not follow

private:
    // The base class logs the message before any decoding, so even a message that fails to decode
    // stays in sent.
    void Record(const Sent& s) override
    {
        RecordingTableHost::Record(s);
        // A deal goes to one seat only, so only that seat's own row is read here; negative ids in
        // the row are empty places and are skipped.
        if (s.id == CLM_DEAL && IsSeat(s.seat)) {
            const auto deal = ClimbDealBody::Decode(s.body.constData(), s.body.size());
            problems += deal ? 0 : 1;
            // The hand is cleared even when decoding fails, so a bad deal leaves the seat with
            // nothing rather than the previous hand.
            hands[std::size_t(s.seat)].clear();
            if (deal)
                for (CardId c : deal->seats[std::size_t(s.seat)].m_Hand)
                    if (c >= 0)
                        hands[std::size_t(s.seat)].insert(c);
        } else if (s.id == CLM_PLAY) {
            const auto play = ClimbPlayBody::Decode(s.body.constData(), s.body.size());
            // Plays must be broadcast to the whole table (seat -1); a play addressed to one seat,
            // or one that fails to decode, is counted and its cards are not removed.
            if (!play || s.seat != -1) {
                ++problems;
                return;
            }
            auto& hand = hands[std::size_t(play->seat)];
            for (CardId c : play->cards) {
                // -1 fills the unused places of a play row.
                if (c == -1)
                    continue;
                const auto it = hand.find(c);
                if (it == hand.end())
                    ++problems; // a card the seat was never dealt
                else
                    hand.erase(it);
            }
        } else if (ClimbWire::Table().Find(s.id, Wire::Flow::ToClient)) {
            // Any other id that the wire table lists as going to clients is checked with its own
            // decoder; ids the table does not list pass unchecked.
            const Wire::MessageEntry* e = ClimbWire::Table().Find(s.id, Wire::Flow::ToClient);
            if (!e->decode(s.body.constData(), std::size_t(s.body.size())))
                ++problems;
        }
    }
};

// Sends what the seat's computer player would, through the message path.
void SendBotMove(CClimbTableEngine& engine, FakeClimbTable& host, const CClimbHand& view, int seat)
{
    // Encodes the computer's choice as a client message rather than acting on the hand, so the
    // engine's parsing and checks are exercised too; a declaration carries the seat and a 1/0
    // flag.
    if (view.State() == kStateDeclaring) {
        engine.OnGameMessage(host, seat, CLM_C_DECLARE,
            ClimbClientDeclareBody {
                std::uint8_t(seat), ClimbBot::ChooseDeclare(view, seat) ? std::uint8_t(1) : std::uint8_t(0) }
                .Encode());
    } else if (const auto cards = ClimbBot::ChoosePlay(view, seat)) {
        // ChoosePlay returns nothing when the computer would pass, which becomes a pass message.
        engine.OnGameMessage(host, seat, CLM_C_PLAY, ClimbClientPlayBody { *cards }.Encode());
    } else {
        engine.OnGameMessage(host, seat, CLM_C_PASS, ClimbClientPassBody { std::uint8_t(seat) }.Encode());
    }
}

// Sums the card points still in a row, skipping empty places; used to account for points no trick
// took.
int PointsHeld(CClimbCardLogic& rules, const ClimbCardRow& hand)
{
    int points = 0;
    for (CardId c : hand)
        points += c >= 0 ? rules.CardPoints(c) : 0;
    return points;
}

ClimbEngineConfig Config(unsigned seed, bool declarations = true)
{
    ClimbEngineConfig c;
    c.seed = seed;
    c.declarations = declarations;
    return c;
}
} // namespace

// With every seat free, each OnGameStart call plays one whole hand, so HandsPlayed rises by one
// per call and the last message sent is the result.
TEST(ClimbTableEngine, FourComputerPlayersPlayWholeSeededHands)
{
    for (const bool declarations : { true, false }) {
        SCOPED_TRACE(declarations);
        FakeClimbTable host;
        host.users = { 0, 0, 0, 0 };
        CClimbTableEngine engine(Config(20241215, declarations));
        constexpr int kHands = 12;
        for (int hand = 0; hand < kHands; ++hand) {
            engine.OnGameStart(host);
            ASSERT_EQ(engine.HandsPlayed(), hand + 1);
            ASSERT_EQ(host.sent.back().id, CLM_RESULT);
            const auto result
                = ClimbResult::Decode(host.sent.back().body.constData(), host.sent.back().body.size());
            ASSERT_TRUE(result);
            // Every point card is either taken in a trick or still in a hand.
            CClimbCardLogic& rules = engine.Hand().Rules();
            int points = 0;
            std::int32_t sum = 0;
            int winners = 0;
            for (int s = 0; s < kSeats; ++s) {
                const ClimbSeat& seat = result->seats[std::size_t(s)];
                points += seat.m_nPoints + PointsHeld(rules, seat.m_Hand);
                sum += result->scores[std::size_t(s)];
                winners += seat.m_bWon;
                // Partners share one outcome.
                EXPECT_EQ(seat.m_bWon, result->seats[std::size_t(PartnerOf(s))].m_bWon);
            }
            // Points taken in tricks plus points left in hands must add up to the deck's 800 in
            // every hand.
            EXPECT_EQ(points, 800);
            // Scores are zero-sum across the four seats.
            EXPECT_EQ(sum, 0);
            EXPECT_EQ(winners, 2);
            // The hand ends once a side is out: both winners ranked, at
            // most one loser.
            int losersOut = 0;
            for (int s = 0; s < kSeats; ++s) {
                const ClimbSeat& seat = result->seats[std::size_t(s)];
                if (seat.m_bWon) {
                    EXPECT_GE(seat.m_nRank, 0);
                    EXPECT_EQ(CountClimbCards(seat.m_Hand), 0);
                } else {
                    losersOut += seat.m_nRank >= 0 ? 1 : 0;
                }
            }
            // Once both winners are out the hand stops, so at most one loser can have a rank.
            EXPECT_LE(losersOut, 1);
        }
        EXPECT_EQ(engine.RefusedMoves(), 0);
        EXPECT_EQ(host.problems, 0);
        EXPECT_EQ(host.ends.size(), std::size_t(kHands));
        // One deal per seat per hand, 4 × 12 = 48; the play-begin message and the per-seat
        // declaration results exist only when declarations are on.
        EXPECT_EQ(host.Count(CLM_DEAL), 4 * kHands);
        EXPECT_EQ(host.Count(CLM_PLAY_BEGIN), declarations ? kHands : 0);
        EXPECT_EQ(host.Count(CLM_DECLARE_RESULT), declarations ? 4 * kHands : 0);
        // Each hand ranks at least both winners, so at least 24 finish-rank messages.
        EXPECT_GE(host.Count(CLM_FINISH_RANK), 2 * kHands);
        // Some dealt hands hold 喜, and the computer declares them.
        EXPECT_EQ(host.Count(CLM_BONUS) > 0, declarations);

        // The same seed deals and plays the same hands.
        FakeClimbTable again;
        again.users = { 0, 0, 0, 0 };
        // A second engine with the same seed must send the same bodies in the same order, which
        // checks that dealing and play depend only on the seed.
        CClimbTableEngine twin(Config(20241215, declarations));
        for (int hand = 0; hand < kHands; ++hand)
            twin.OnGameStart(again);
        ASSERT_EQ(again.sent.size(), host.sent.size());
        for (std::size_t i = 0; i < host.sent.size(); ++i)
            ASSERT_EQ(again.sent[i].body, host.sent[i].body) << i;
    }
}

// Users 11 to 14 sit at every seat, so the engine deals and then waits for their messages instead
// of playing the hand itself.
TEST(ClimbTableEngine, PeopleMoveThroughTheMessagesAndTheTableHearsEveryMove)
{
    FakeClimbTable host;
    CClimbTableEngine engine(Config(99));
    engine.OnGameStart(host);
    // Each seat sees its own 52 cards and the others as placeholders.
    ASSERT_EQ(host.Count(CLM_DEAL), 4);
    // The four deals are the first four messages sent, in seat order; only the receiving seat's
    // own row holds real cards.
    for (int seat = 0; seat < kSeats; ++seat) {
        const auto& sent = host.sent[std::size_t(seat)];
        const auto deal = ClimbDealBody::Decode(sent.body.constData(), sent.body.size());
        ASSERT_TRUE(deal);
        EXPECT_EQ(sent.seat, seat);
        EXPECT_EQ(deal->state, kStateDeclaring);
        EXPECT_EQ(deal->mayDeclare, engine.Hand().MayDeclare(seat) ? 1 : 0);
        for (int o = 0; o < kSeats; ++o)
            EXPECT_EQ(deal->seats[std::size_t(o)].m_Hand,
                o == seat ? engine.Hand().Hand(o) : ClimbPlaceholders(o, 52));
    }
    // The clock runs while the engine waits for declarations.
    EXPECT_TRUE(engine.TurnClockArmed());

    // A repeated declaration is ignored: the first answer stands.
    engine.OnGameMessage(host, 1, CLM_C_DECLARE, ClimbClientDeclareBody { 1, 0 }.Encode());
    // Seat 1's second answer produces no second result and is not counted as refused; it is simply
    // ignored.
    engine.OnGameMessage(host, 1, CLM_C_DECLARE, ClimbClientDeclareBody { 1, 1 }.Encode());
    EXPECT_EQ(host.Count(CLM_DECLARE_RESULT), 1);
    EXPECT_EQ(engine.RefusedMoves(), 0);

    const CClimbHand& view = engine.Hand();
    // The guard caps the loop at 2000 moves, so an engine that stops moving fails the test instead
    // of hanging it.
    int guard = 0;
    while (engine.Running() && guard++ < 2000) {
        // While declaring, every seat that has not answered answers, and the loop then checks the
        // state again before anyone plays.
        if (view.State() == kStateDeclaring) {
            for (int s = 0; s < kSeats; ++s)
                if (!view.Answered(s))
                    SendBotMove(engine, host, view, s);
            continue;
        }
        SendBotMove(engine, host, view, view.ActSeat());
    }
    EXPECT_FALSE(engine.Running());
    EXPECT_EQ(engine.RefusedMoves(), 0);
    EXPECT_EQ(host.problems, 0);
    ASSERT_EQ(host.ends.size(), 1u);
    // Table messages go to every seat, the actor's own included.
    for (const auto& s : host.sent) {
        // Only deals are addressed to one seat; every other message goes to the whole table.
        if (s.id != CLM_DEAL) {
            EXPECT_EQ(s.seat, -1) << s.id;
        }
    }
    // The totals follow the result.
    const auto result = ClimbResult::Decode(host.Last(CLM_RESULT)->body.constData(), ClimbResult::kSize);
    ASSERT_TRUE(result);
    // The totals the engine reports in host.ends match the scores in the result message seat for
    // seat.
    for (int s = 0; s < kSeats; ++s)
        EXPECT_EQ(host.ends[0].gameValue[std::size_t(s)], result->scores[std::size_t(s)]);
}

TEST(ClimbTableEngine, RefusedMovesChangeNothingAndResendTheTable)
{
    FakeClimbTable host;
    // Declarations are off, so the hand opens straight into play with the leader to act.
    CClimbTableEngine engine(Config(4242, false));
    engine.OnGameStart(host);
    const CClimbHand& hand = engine.Hand();
    ASSERT_EQ(hand.State(), kStatePlaying);
    const int leader = hand.ActSeat();
    // The leader's partner is never the next to act, since play passes through PrevSeat, so a play
    // from it is out of turn.
    const int other = PartnerOf(leader);
    const ClimbCardRow foreign = hand.Hand(other);
    ClimbCardRow own = EmptyClimbRow();
    // A single card from the leader's own hand, with every other place empty, makes a lead that
    // must be accepted.
    own[0] = hand.Hand(leader)[0];

    struct Refusal {
        const char* what;
        int seat;
        std::uint32_t id;
        QByteArray body;
    };
    // Each case must be counted as refused, must leave the scene and play state as they were, and
    // must send a restore only to the seat that moved.
    const Refusal refusals[] = {
        { "a pass on a lead", leader, CLM_C_PASS, ClimbClientPassBody { std::uint8_t(leader) }.Encode() },
        { "a play out of turn", other, CLM_C_PLAY,
            ClimbClientPlayBody { MakeClimbRow(std::span(foreign).first(1)) }.Encode() },
        { "cards of another seat", leader, CLM_C_PLAY,
            ClimbClientPlayBody { MakeClimbRow(std::span(foreign).first(1)) }.Encode() },
        { "no cards", leader, CLM_C_PLAY, ClimbClientPlayBody {}.Encode() },
        { "a declaration in the play", leader, CLM_C_DECLARE,
            ClimbClientDeclareBody { std::uint8_t(leader), 1 }.Encode() },
    };
    int refused = 0;
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        // Snapshots taken before the message, compared afterwards to show the refusal changed
        // nothing.
        const ClimbScene scene = hand.Scene();
        const ClimbPlayState play = hand.PlayState();
        engine.OnGameMessage(host, r.seat, r.id, r.body);
        EXPECT_EQ(engine.RefusedMoves(), ++refused);
        EXPECT_EQ(hand.Scene(), scene);
        EXPECT_EQ(hand.PlayState(), play);
        ASSERT_EQ(host.sent.back().id, CLM_RESTORE);
        EXPECT_EQ(host.sent.back().seat, r.seat);
        const auto restore
            = ClimbRestoreBody::Decode(host.sent.back().body.constData(), ClimbRestoreBody::kSize);
        ASSERT_TRUE(restore);
        EXPECT_EQ(restore->scene.m_Seats[std::size_t(r.seat)].m_Hand, hand.Hand(r.seat));
        EXPECT_EQ(restore->scene.m_Seats[std::size_t(PartnerOf(r.seat))].m_Hand,
            ClimbPlaceholders(PartnerOf(r.seat), hand.CardCount(PartnerOf(r.seat))));
    }
    // Bodies of another size, and ids that are not the game's, are no moves.
    engine.OnGameMessage(host, leader, CLM_C_PLAY, QByteArray(103, '\0'));
    // A 103-byte play body of the wrong size and the unknown id 9999 are dropped without counting
    // as refusals.
    engine.OnGameMessage(host, leader, 9999, QByteArray());
    EXPECT_EQ(engine.RefusedMoves(), refused);

    // A play that does not beat the standing one is refused.
    engine.OnGameMessage(host, leader, CLM_C_PLAY, ClimbClientPlayBody { own }.Encode());
    // The lead is broadcast as a play and the turn passes to the leader's PrevSeat.
    ASSERT_EQ(host.sent.back().id, CLM_PLAY);
    const int next = hand.ActSeat();
    EXPECT_EQ(next, int(hand.Rules().PrevSeat(std::uint8_t(leader))));
    CClimbCardLogic& rules = hand.Rules();
    // Looks for a card of the next seat scoring no higher than the led card; played alone it
    // cannot beat the lead and must be refused. If no such card exists, nothing is checked.
    for (CardId c : hand.Hand(next)) {
        if (c < 0 || rules.ScoreOf(c) > rules.ScoreOf(own[0]))
            continue;
        ClimbCardRow low = EmptyClimbRow();
        low[0] = c;
        engine.OnGameMessage(host, next, CLM_C_PLAY, ClimbClientPlayBody { low }.Encode());
        EXPECT_EQ(engine.RefusedMoves(), refused + 1);
        break;
    }
}

TEST(ClimbTableEngine, SilentSeatIsPlayedForAfterItsClock)
{
    FakeClimbTable host;
    CClimbTableEngine engine(Config(7, false));
    engine.OnGameStart(host);
    const int leader = engine.Hand().ActSeat();
    ASSERT_TRUE(engine.TurnClockArmed());
    // Another seat's chat moves nobody and leaves the clock running.
    engine.OnGameMessage(host, PartnerOf(leader), CLM_C_QUICK_CHAT,
        ClimbClientQuickChatBody { 0, QString(), QByteArray("hi.wav") }.Encode());
    // A chat from a seat not on turn neither moves the turn nor stops the clock.
    EXPECT_EQ(engine.Hand().ActSeat(), leader);
    ASSERT_TRUE(engine.TurnClockArmed());
    const std::size_t before = host.sent.size();
    // Expiry makes the engine play for the silent leader: the first message it sends is that
    // seat's play.
    engine.ExpireTurnClock();
    ASSERT_GT(host.sent.size(), before);
    EXPECT_EQ(host.sent[before].id, CLM_PLAY);
    const auto play = ClimbPlayBody::Decode(host.sent[before].body.constData(), ClimbPlayBody::kSize);
    ASSERT_TRUE(play);
    EXPECT_EQ(play->seat, leader);
    // The next person's clock runs.
    EXPECT_NE(engine.Hand().ActSeat(), leader);
    EXPECT_TRUE(engine.TurnClockArmed());
    EXPECT_EQ(engine.RefusedMoves(), 0);

    // Declarations: the silent seats are answered for together.
    FakeClimbTable declaring;
    // With declarations on, seat 2 answers and the other three stay silent.
    CClimbTableEngine other(Config(7, true));
    other.OnGameStart(declaring);
    other.OnGameMessage(declaring, 2, CLM_C_DECLARE, ClimbClientDeclareBody { 2, 0 }.Encode());
    ASSERT_TRUE(other.TurnClockArmed());
    // One expiry answers all three at once, giving four results in total, and starts play.
    other.ExpireTurnClock();
    EXPECT_EQ(declaring.Count(CLM_DECLARE_RESULT), 4);
    EXPECT_EQ(declaring.Count(CLM_PLAY_BEGIN), 1);
    EXPECT_EQ(other.Hand().State(), kStatePlaying);
}

TEST(ClimbTableEngine, AutoPlayLeavingAndComingBack)
{
    FakeClimbTable host;
    CClimbTableEngine engine(Config(31, false));
    engine.OnGameStart(host);
    const int leader = engine.Hand().ActSeat();
    // Turning auto-play on for the seat to act broadcasts that seat's flag and lets the computer
    // move for it at once.
    engine.OnAutoPlay(host, leader, true);
    // Keeps the last auto-play state message sent.
    const FakeClimbTable::Sent* mark = nullptr;
    for (const auto& s : host.sent)
        if (s.id == MSG_AUTOPLAY_STATE)
            mark = &s;
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->seat, -1);
    EXPECT_EQ(mark->body, (ClimbAutoPlayStateBody { std::uint8_t(leader), 1 }.Encode()));
    // The computer moved for the seat on auto-play; the next person waits.
    EXPECT_NE(engine.Hand().ActSeat(), leader);

    const int gone = engine.Hand().ActSeat();
    // When the seat to act leaves, the engine moves for it, so the turn moves on.
    engine.OnSeatLeft(host, gone);
    EXPECT_NE(engine.Hand().ActSeat(), gone);
    // On return, exactly two messages go to that seat alone: first a restore of the table with its
    // own cards, then the leader's auto-play flag, which is still on.
    engine.OnSeatReturned(host, gone);
    std::vector<const FakeClimbTable::Sent*> back;
    for (const auto& s : host.sent)
        if (s.seat == gone && (s.id == CLM_RESTORE || s.id == MSG_AUTOPLAY_STATE))
            back.push_back(&s);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0]->id, CLM_RESTORE);
    const auto restore = ClimbRestoreBody::Decode(back[0]->body.constData(), ClimbRestoreBody::kSize);
    ASSERT_TRUE(restore);
    EXPECT_EQ(restore->scene.m_byState, kStatePlaying);
    EXPECT_EQ(restore->scene.m_Seats[std::size_t(gone)].m_Hand, engine.Hand().Hand(gone));
    EXPECT_EQ(back[1]->body, (ClimbAutoPlayStateBody { std::uint8_t(leader), 1 }.Encode()));
}

TEST(ClimbTableEngine, QuickChatIsRelayedWithTheSessionsIdentity)
{
    FakeClimbTable host;
    CClimbTableEngine engine(Config(3));
    engine.OnGameStart(host);
    // The client claims user 999 and another nickname, and puts a colour tag before its phrase.
    ClimbClientQuickChatBody chat { 999, QStringLiteral("冒名"), QByteArray("<c=255>/:05good.wav") };
    engine.OnGameMessage(host, 2, CLM_C_QUICK_CHAT, chat.Encode());
    const FakeClimbTable::Sent* relayed = host.Last(CLM_QUICK_CHAT);
    ASSERT_NE(relayed, nullptr);
    EXPECT_EQ(relayed->seat, -1);
    // The relayed body has a fixed size of 544 bytes.
    EXPECT_EQ(relayed->body.size(), 544);
    const auto got = ClimbQuickChatBody::Decode(relayed->body.constData(), relayed->body.size());
    ASSERT_TRUE(got);
    // The identity comes from the sending seat, user 13 and 玩家2, not from the body, and the
    // leading tag is removed from the phrase.
    EXPECT_EQ(got->userId, 13u);
    EXPECT_EQ(got->nickname, QStringLiteral("玩家2"));
    EXPECT_EQ(got->noBubble, 0u);
    EXPECT_EQ(got->phrase, QByteArray("/:05good.wav"));

    // A phrase holding path separators is dropped without a relay, so the count stays at one.
    chat.phrase = "..\\..\\secret.wav";
    engine.OnGameMessage(host, 2, CLM_C_QUICK_CHAT, chat.Encode());
    EXPECT_EQ(host.Count(CLM_QUICK_CHAT), 1);
}

TEST(ClimbBot, LeadsItsLowestFaceFollowsWithTheHintAndLeavesItsPartnersPlay)
{
    // Seed 55 fixes the deal, so the leader and the hands are the same on every run.
    CClimbHand hand(ClimbHandConfig { false, 30, 10 });
    hand.Rules().SeedRandom(55);
    ClimbOutbox out;
    hand.Deal(out);
    CClimbCardLogic& rules = hand.Rules();
    const int leader = hand.ActSeat();
    const auto lead = ClimbBot::ChoosePlay(hand, leader);
    ASSERT_TRUE(lead);
    // Every card of the lowest face held, and nothing else.
    int lowest = 99;
    // The leader's lead must hold every card of its lowest score and no others.
    for (CardId c : hand.Hand(leader))
        if (c >= 0)
            lowest = std::min(lowest, rules.ScoreOf(c));
    int held = 0;
    for (CardId c : hand.Hand(leader))
        held += c >= 0 && rules.ScoreOf(c) == lowest ? 1 : 0;
    EXPECT_EQ(CountClimbCards(*lead), held);
    for (CardId c : *lead) {
        if (c >= 0) {
            EXPECT_EQ(rules.ScoreOf(c), lowest);
        }
    }
    ASSERT_EQ(hand.Play(leader, *lead, out), nullptr);

    // The opponent follows with the hint, or passes without one.
    const int opponent = hand.ActSeat();
    // The engine's own hint for the opponent is found by analysing the lead into patterns and
    // searching the opponent's hand against the first pattern.
    PatternResults last;
    rules.Analyse(lead->data(), kHandPlaces, last);
    PatternResults hint;
    rules.FindHint(hand.Hand(opponent).data(), kHandPlaces, last.front(), hint);
    const auto follow = ClimbBot::ChoosePlay(hand, opponent);
    // The computer follows with exactly the first hint, and passes only when there is none.
    ASSERT_EQ(follow.has_value(), !hint.empty());
    if (follow) {
        EXPECT_EQ(*follow, MakeClimbRow(hint.front().cards));
    }
    // Play and Pass return null when they accept the move.
    ASSERT_EQ(hand.Pass(opponent, out), nullptr);

    // The partner leaves the leader's play standing.
    ASSERT_EQ(hand.ActSeat(), PartnerOf(leader));
    // After the opponent passes, the partner acts and does not try to beat the leader's standing
    // play.
    EXPECT_FALSE(ClimbBot::ChoosePlay(hand, PartnerOf(leader)).has_value());
}

TEST(ClimbChat, BarePhrase)
{
    struct Case {
        QByteArray in;
        std::optional<QByteArray> out;
    };
    const Case cases[] = {
        { "hello.MP3", QByteArray("hello.MP3") },
        { "/:05good.wav", QByteArray("/:05good.wav") },
        { "<c=255>hi.wav", QByteArray("hi.wav") },
        { "a/b.wav", std::nullopt },
        { "a\\b.wav", std::nullopt },
        { "..\\x.wav", std::nullopt },
        { "c:x.wav", std::nullopt },
        { "/:5x.wav", std::nullopt },
        { "a\tb", std::nullopt },
        { "", std::nullopt },
        { "<b>", std::nullopt },
        // A double-byte character whose second byte is a backslash.
        { QByteArray("\x95\x5c.wav"), QByteArray("\x95\x5c.wav") },
    };
    // Streams the input after the check so a failing case shows which phrase it was.
    for (const Case& c : cases)
        EXPECT_EQ(ClimbChat::BarePhrase(c.in), c.out) << c.in.toStdString();
}

TEST(ClimbScoring, WinnersLosersDeclarationsAndPoints)
{
    // Side 0+2 holds 300 points and side 1+3 holds 500; seat 3 has declared 2 喜, and seat 1 has 5
    // that were never declared.
    ClimbScene scene;
    scene.m_Seats[0].m_nPoints = 300;
    scene.m_Seats[1].m_nPoints = 100;
    scene.m_Seats[2].m_nPoints = 0;
    scene.m_Seats[3].m_nPoints = 400;
    scene.m_Seats[3].m_nBonus = 2;
    scene.m_Declared[3] = 1;
    scene.m_Seats[1].m_nBonus = 5; // not declared: worth nothing
    struct Case {
        std::vector<int> order;
        std::array<std::int32_t, 4> scores;
        std::array<std::uint8_t, 4> won;
    };
    // Side 0+2: 300 points, side 1+3: 500 and two 喜. The winners get the
    // stake (twice for 双下) plus what their 喜 and points come out ahead
    // by; the losers being ahead never makes the winners pay.
    const Case cases[] = {
        { { 0, 2 }, { 20, -20, 20, -20 }, { 1, 0, 1, 0 } },
        { { 0, 1, 2 }, { 10, -10, 10, -10 }, { 1, 0, 1, 0 } },
        { { 3, 2, 1 }, { -10 - 20 - 20, 10 + 20 + 20, -10 - 20 - 20, 10 + 20 + 20 }, { 0, 1, 0, 1 } },
        { { 1, 3 }, { -20 - 20 - 20, 20 + 20 + 20, -20 - 20 - 20, 20 + 20 + 20 }, { 0, 1, 0, 1 } },
    };
    // Order is the finishing order with a stake of 10. With {3,2,1}, seats 1 and 3 win with a
    // stake of 10, 20 for 2 喜 and 20 for being 200 points ahead, 50 in all. With {1,3} the 双下
    // doubles the stake to 20, making 60. Coins always equal scores.
    for (const Case& c : cases) {
        const ClimbResult r = ClimbScoring::Score(scene, c.order, 10, {});
        EXPECT_EQ(r.scores, c.scores);
        EXPECT_EQ(r.coins, c.scores);
        for (int s = 0; s < 4; ++s)
            EXPECT_EQ(r.seats[std::size_t(s)].m_bWon, c.won[std::size_t(s)]);
        EXPECT_FALSE(r.text.isEmpty());
    }

    // Points the losers are ahead by cancel the winners' 喜, no more.
    ClimbScene close;
    // Seat 0 declared one 喜, while seat 1's 250 points put the losers ahead.
    close.m_Seats[0].m_nBonus = 1;
    close.m_Declared[0] = 1;
    close.m_Seats[1].m_nPoints = 250;
    // The losers' lead in points cancels the one 喜 but not the stake, so the winners still take 10
    // each.
    const ClimbResult r = ClimbScoring::Score(close, { 0, 1, 2 }, 10, {});
    EXPECT_EQ(r.coins, (std::array<std::int32_t, 4> { 10, -10, 10, -10 }));
}

TEST(ClimbScoring, ResultTextNamesTheWinnersAndFitsItsField)
{
    // Seat 0 holds 300 points and seat 3 holds 200; the text gives the winners' side first.
    ClimbScene scene;
    scene.m_Seats[0].m_nPoints = 300;
    scene.m_Seats[3].m_nPoints = 200;
    const QString fifteen = QStringLiteral("一二三四五六七八九十壹贰叁肆伍"); // 30 bytes
    struct Case {
        std::vector<int> order;
        std::array<QString, kSeats> nicknames;
        QString text; // empty: too long to stand whole
    };
    const QString zhang = QStringLiteral("张三");
    const QString li = QStringLiteral("李四");
    const QString wang = QStringLiteral("王五");
    // With {3,0,1}, the winners are seats 1 and 3 without a 双下, since a loser went out second;
    // seat 3 is free, so it is named 电脑.
    const Case cases[] = {
        { { 0, 2 }, { zhang, li, wang, QStringLiteral("赵六") },
            QStringLiteral("张三、王五胜 双下  分 300 : 200") },
        // A free seat is the computer's.
        { { 3, 0, 1 }, { zhang, li, wang, QString() }, QStringLiteral("李四、电脑胜  分 200 : 300") },
        // Names of any length: each gives way at a whole character, a
        // shorter one lending the other what it leaves, and what follows
        // them stays whole.
        { { 1, 3 }, { QString(), fifteen, QString(), fifteen }, {} },
        { { 1, 3 }, { QString(), QStringLiteral("a") + fifteen + fifteen, QString(), li }, {} },
        { { 1, 3 }, { QString(), li, QString(), QStringLiteral("ab") + fifteen + fifteen }, {} },
    };
    for (const Case& c : cases) {
        // Each result is encoded and decoded again, which shows the text still fits its fixed
        // field.
        const ClimbResult r = ClimbScoring::Score(scene, c.order, 10, c.nicknames);
        SCOPED_TRACE(r.text.toStdString());
        const auto sent = ClimbResult::Decode(r.Encode().constData(), ClimbResult::kSize);
        ASSERT_TRUE(sent);
        EXPECT_EQ(sent->text, r.text) << "the field cut the text";
        if (!c.text.isEmpty()) {
            EXPECT_EQ(r.text, c.text);
            continue;
        }
        // For the long names only the outcome is fixed; the names before it are split at 、.
        const QString outcome = QStringLiteral("胜 双下  分 200 : 300");
        ASSERT_TRUE(r.text.endsWith(outcome));
        const QStringList names = r.text.chopped(outcome.size()).split(QStringLiteral("、"));
        ASSERT_EQ(names.size(), 2);
        // Cut names must fill the field to within one character, at least 62 GBK bytes.
        EXPECT_GE(Gbk::Encode(r.text).size(), 62) << "the room is used up to a character";
        for (int k = 0; k < 2; ++k) {
            EXPECT_TRUE(c.nicknames[std::size_t(1 + 2 * k)].startsWith(names[k]));
            // Each name is a prefix of its nickname and keeps at least 8 characters, or the whole
            // nickname if that is shorter.
            EXPECT_GE(names[k].size(), std::min<qsizetype>(c.nicknames[std::size_t(1 + 2 * k)].size(), 8));
        }
    }
}
