// The landlord messages from the server as the main dialog takes them: each
// at its exact size changes the table state and the table, a byte more or
// less changes nothing; seats outside the table are dropped with a log
// line; and what each handler shows.
#include "tests/games/landlord/LandlordTestTable.h"
#include "tests/support/ModalQuestion.h"

#include <functional>

using namespace LandlordTest;
using namespace Landlord;

namespace {

// Everything a message could change: the state's bytes and which run-time
// and named elements are shown with which texts.
struct Snapshot {
    // Bytes of the whole table state as LandlordState::Encode writes them, so a change to any
    // encoded field makes two snapshots differ.
    QByteArray state;
    // One "name=text" entry per element that is neither free nor hidden, so showing, hiding or
    // retexting an element changes the list.
    QStringList shown;
    // The defaulted comparison checks both fields, so two snapshots are equal only when the state
    // bytes and the shown set both match.
    bool operator==(const Snapshot&) const = default;
};

// Builds the snapshot that every "changes nothing" check compares: the encoded state, then a walk
// over every slot of the layout map.
Snapshot Take(LandlordTable& t)
{
    Snapshot s;
    // The buffer is zero-filled and sized to LandlordState::kSize first, because Encode writes
    // through a raw pointer and is given no length.
    s.state = QByteArray(LandlordState::kSize, '\0');
    t.State().Encode(reinterpret_cast<std::uint8_t*>(s.state.data()));
    for (int i = 0; i < t.Layout().Map().Count(); ++i) {
        const LayoutElement* e = t.Layout().Map().GetElement(i);
        // Null slots, free slots and hidden elements are skipped; only what is on the table
        // counts.
        if (e && !e->m_bFree && !e->m_bHidden)
            s.shown << Gbk::Decode(e->Name()) + QLatin1Char('=') + Gbk::Decode(e->Text());
    }
    // Sorting makes the comparison depend only on which elements are shown with which texts, not
    // on their slot order in the map.
    s.shown.sort();
    return s;
}

// One server message under test: a name for failure output, the message id, and a step that
// readies the table and returns the exact body.
struct MessageCase {
    const char* name;
    std::uint32_t id;
    // Brings the table to where the message makes sense and gives its body.
    std::function<QByteArray(LandlordTable&)> prepare;
};

// The own hand shared by every case and test below, built once.
const CardRow kHand = OwnHand();

// The order of this list is the test parameter: index i of the parameterized suite runs entry i,
// so adding a case adds one instance.
std::vector<MessageCase> Cases()
{
    return {
        { "bid state", LLM_BID_STATE,
            [](LandlordTable& t) {
                // A deal first, so a bid state arrives while bidding is under way.
                t.Deliver(LLM_GAME_START, t.Deal(kHand, 0).Encode());
                BidStateBody b;
                b.actSeat = 2;
                // Seat 0 has bid 1 and seats 1 and 2 are not yet asked; with actSeat 2 the turn
                // goes to seat 2.
                b.bids.flags = { 1, kNotAsked, kNotAsked };
                b.bids.lastBidder = 0;
                b.bids.highestBid = 1;
                b.voiceBid = 1;
                return b.Encode();
            } },
        { "game over", LLM_GAME_OVER,
            [](LandlordTable& t) {
                // Landlord seat 0 with the bottom cards C(4,1), C(5,1), C(6,1), so the game is in
                // play before the game-over body arrives.
                t.DealAndChoose(kHand, 0, { C(4, 1), C(5, 1), C(6, 1) });
                GameOverBody g;
                g.hands[0].cards = kHand;
                g.hands[0].won = 1;
                // The coins sum to zero: 40 for the winning landlord against 20 from each of the
                // two others.
                g.coins = { 40, -20, -20 };
                return g.Encode();
            } },
        { "landlord chosen", LLM_LANDLORD,
            [](LandlordTable& t) {
                t.Deliver(LLM_GAME_START, t.Deal(kHand, 0).Encode());
                LandlordChosenBody c;
                c.landlordSeat = 1;
                c.turnSeconds = { 30, 30, 30 };
                c.firstTurnSeconds = 30;
                c.bottom = { C(4, 1), C(5, 1), C(6, 1) };
                // Twenty face-down cards, the landlord's 17 plus the three bottom cards.
                for (int i = 0; i < 20; ++i)
                    c.landlordHand[std::size_t(i)] = Hidden(1, i);
                return c.Encode();
            } },
        { "play", LLM_PLAY,
            [](LandlordTable& t) {
                // Seat 1 is the landlord here, so the play below comes from that seat and hands
                // the turn to the own seat 0.
                t.DealAndChoose(kHand, 1, { C(4, 1), C(5, 1), C(6, 1) });
                PlayBody p;
                p.seat = 1;
                p.cards = Row({ C(3, 3) });
                p.nextSeat = 0;
                p.multiplier = 1;
                return p.Encode();
            } },
        { "pass", LLM_PASS,
            [](LandlordTable& t) {
                t.DealAndChoose(kHand, 1, { C(4, 1), C(5, 1), C(6, 1) });
                PlayBody p;
                p.seat = 1;
                p.cards = Row({ C(3, 3) });
                p.nextSeat = 0;
                // A play goes in first so that the pass that follows has a trick to pass on.
                t.Deliver(LLM_PLAY, p.Encode());
                return PassBody { 2 }.Encode();
            } },
        { "new round", LLM_NEW_ROUND,
            [](LandlordTable& t) {
                t.DealAndChoose(kHand, 1, { C(4, 1), C(5, 1), C(6, 1) });
                PlayBody p;
                p.seat = 1;
                p.cards = Row({ C(3, 3) });
                p.nextSeat = 0;
                t.Deliver(LLM_PLAY, p.Encode());
                // A play and a pass are delivered first so the new round has a trick to clear.
                t.Deliver(LLM_PASS, PassBody { 2 }.Encode());
                return NewRoundBody { 1 }.Encode();
            } },
        { "game start", LLM_GAME_START, [](LandlordTable& t) { return t.Deal(kHand, 2).Encode(); } },
        { "turn time", LLM_TURN_TIME,
            [](LandlordTable& t) {
                t.DealAndChoose(kHand, 1, { C(4, 1), C(5, 1), C(6, 1) });
                // Seat 2 is inside the table; the same body with seat 9 is what gets dropped
                // further down.
                return TurnTimeBody { 2, 12 }.Encode();
            } },
        { "restore", LLM_RESTORE,
            [](LandlordTable& t) {
                // Needs no earlier message: the body carries a whole state, with seats 1 and 2
                // holding 10 face-down cards each.
                RestoreBody r;
                LandlordState& s = r.state;
                s.m_byPhase = kPhasePlaying;
                s.m_nActSeat = 0;
                s.m_nLandlordSeat = 2;
                s.m_nLastPlayer = 2;
                s.m_Hands[0].cards = kHand;
                for (int i = 0; i < 10; ++i) {
                    s.m_Hands[1].cards[std::size_t(i)] = Hidden(1, i);
                    s.m_Hands[2].cards[std::size_t(i)] = Hidden(2, i);
                }
                s.m_Played[2] = Row({ C(1, 3) });
                s.m_TurnSeconds = { 30, 30, 30 };
                return r.Encode();
            } },
        { "auto-play state", MSG_AUTOPLAY_STATE,
            [](LandlordTable& t) {
                t.DealAndChoose(kHand, 1, { C(4, 1), C(5, 1), C(6, 1) });
                // Seat 2 goes on auto-play; the second field is the on/off flag, as the later
                // tests with 1 and then 0 show.
                return AutoPlayStateBody { 2, 1 }.Encode();
            } },
    };
}

// The int parameter is an index into Cases().
class MessageSizes : public ::testing::TestWithParam<int> { };

} // namespace

TEST_P(MessageSizes, OnlyTheExactSizeChangesTheTable)
{
    // Cases() is rebuilt for every instance, so no state captured in one case can leak into
    // another.
    const MessageCase c = Cases()[std::size_t(GetParam())];
    LandlordTable t;
    ASSERT_TRUE(t.Start());
    // Preparation happens before the baseline is taken, so only the effects of the message under
    // test are compared.
    const QByteArray body = c.prepare(t);
    const Snapshot before = Take(t);
    // One byte more (a trailing zero) and one byte less than the exact body.
    QByteArray longer = body + QByteArray(1, '\0');
    QByteArray shorter = body.left(body.size() - 1);
    // Deliver reports the message as handled even when its size makes the dialog ignore it.
    EXPECT_TRUE(t.Deliver(c.id, longer)) << c.name;
    EXPECT_TRUE(t.Deliver(c.id, shorter)) << c.name;
    // Both off-size bodies must leave the state bytes and the shown elements exactly as they were.
    EXPECT_EQ(Take(t), before) << c.name << ": a body one byte off is ignored";
    EXPECT_TRUE(t.Deliver(c.id, body));
    // Each prepare step sets the table up so the exact body has a visible effect; a case where it
    // changed nothing would fail here.
    EXPECT_NE(Take(t), before) << c.name << ": the exact body changes the table";
}

// Range excludes its end, so the ten cases run as instances 0 to 9.
INSTANTIATE_TEST_SUITE_P(EveryMessage, MessageSizes, ::testing::Range(0, int(Cases().size())));

TEST(LandlordDlgMessages, AnUnknownIdIsAcceptedAndChangesNothing)
{
    LandlordTable t;
    ASSERT_TRUE(t.Start());
    t.DealAndChoose(kHand, 0, { C(4, 1), C(5, 1), C(6, 1) });
    const Snapshot before = Take(t);
    // An id the dialog has no handler for, and the id of a move the client sends, are both
    // accepted without effect.
    EXPECT_TRUE(t.Deliver(1099, QByteArray(12, '\x01')));
    EXPECT_TRUE(t.Deliver(LLM_C_PLAY, QByteArray(44, '\x01')));
    EXPECT_EQ(Take(t), before);
}

TEST(LandlordDlgMessages, SeatsOutsideTheTableAreDroppedWithALogLine)
{
    LandlordTable t;
    ASSERT_TRUE(t.Start());
    t.DealAndChoose(kHand, 1, { C(4, 1), C(5, 1), C(6, 1) });
    const Snapshot before = Take(t);

    PlayBody play;
    // Seat 3 is one past the last seat of a three-seat table.
    play.seat = 3;
    play.cards = Row({ C(3, 3) });
    play.nextSeat = 0;
    PlayBody next = play;
    next.seat = 1;
    // The player is valid but the next seat, 9, is not.
    next.nextSeat = 9;
    GameStartBody start = t.Deal(kHand, 0);
    // The deal is fine except for a first bidder of 7.
    start.actSeat = 7;
    // Every entry carries one seat outside 0 to 2: -2 on a pass, 5 on a new round, 200 on
    // auto-play and 9 on a turn time.
    const std::vector<std::pair<std::uint32_t, QByteArray>> bad {
        { LLM_PLAY, play.Encode() },
        { LLM_PLAY, next.Encode() },
        { LLM_PASS, PassBody { -2 }.Encode() },
        { LLM_NEW_ROUND, NewRoundBody { 5 }.Encode() },
        { MSG_AUTOPLAY_STATE, AutoPlayStateBody { 200, 1 }.Encode() },
        { LLM_GAME_START, start.Encode() },
        { LLM_TURN_TIME, TurnTimeBody { 9, 15 }.Encode() },
    };
    for (const auto& [id, body] : bad)
        EXPECT_TRUE(t.Deliver(id, body)) << id;
    // None of the bad bodies may change the state or the table.
    EXPECT_EQ(Take(t), before);
    const QString log = t.LogText();
    // The expected log lines pair with the entries of the list above in order, one each.
    for (const char* what : { "1006 dropped: player 3", "1006 dropped: next seat 9", "1007 dropped",
             "1008 dropped", "560033 dropped", "1012 dropped: first bidder 7", "1013: seat 9" })
        EXPECT_TRUE(log.contains(QString::fromUtf8(what))) << what << "\n" << log.toStdString();
}

TEST(LandlordDlgMessages, GameStartDealsTheHandsAndOffersTheFirstBidderTheBids)
{
    LandlordTable t;
    ASSERT_TRUE(t.Start());
    // Seat 0 is the own seat and the first bidder.
    t.Deliver(LLM_GAME_START, t.Deal(kHand, 0).Encode());
    const LandlordState& s = t.State();
    EXPECT_EQ(s.m_byPhase, kPhaseBidding);
    EXPECT_EQ(s.m_Bids.flags, (std::array<std::uint8_t, 3> { kNotAsked, kNotAsked, kNotAsked }));
    EXPECT_EQ(s.m_Bids.lastBidder, kNoSeatByte);
    // 17 cards in each hand, the three bottom cards face down, the deck gone.
    EXPECT_EQ(t.Shown(QStringLiteral("new_发2_")).size(), 17);
    EXPECT_EQ(t.Shown(QStringLiteral("new_发0_")).size(), 17);
    EXPECT_EQ(t.Shown(QStringLiteral("new_发1_")).size(), 17);
    EXPECT_EQ(t.Shown(QStringLiteral("new_底")).size(), 3);
    EXPECT_TRUE(t.Shown(QStringLiteral("new_中间牌")).isEmpty());
    EXPECT_EQ(t.TextOf(QStringLiteral("位置张数-02")), QStringLiteral("（17张）"));
    // The bid buttons have consecutive ids from IDC_NO_BID to IDC_BID3, so one loop covers them
    // all.
    for (int id = CLandlordView::IDC_NO_BID; id <= CLandlordView::IDC_BID3; ++id) {
        EXPECT_TRUE(t.Button(id).isVisible()) << id;
        EXPECT_TRUE(t.Button(id).isEnabled()) << id;
    }
    // The own clock runs for the bidding time.
    EXPECT_EQ(t.View().Clock().m_nViewPos, 2);
    EXPECT_EQ(t.View().Clock().m_nSeconds, 19);
    EXPECT_TRUE(t.View().Timers().IsTimerActive(CLandlordView::TIMER_CLOCK));
    EXPECT_TRUE(t.app.sounds.contains(QStringLiteral("pia.wav")));
    EXPECT_EQ(t.app.sounds.count(QStringLiteral("发牌.wav")), 22);
    // The music is one of the two pieces from the root's sound folder.
    EXPECT_TRUE(t.View().MusicFile().endsWith(QStringLiteral("/Sound/背景1.ogg"))
        || t.View().MusicFile().endsWith(QStringLiteral("/Sound/背景2.ogg")))
        << t.View().MusicFile().toStdString();
}

TEST(LandlordDlgMessages, GameStartWithoutADealStartsNoMusic)
{
    LandlordTable t;
    ASSERT_TRUE(t.Start());
    GameStartBody b = t.Deal(kHand, 1);
    // Seat 1 bids first and noDeal is set, so there is neither music nor a bid offer for the own
    // seat.
    b.noDeal = 1;
    t.Deliver(LLM_GAME_START, b.Encode());
    EXPECT_TRUE(t.View().MusicFile().isEmpty());
    EXPECT_FALSE(t.Button(CLandlordView::IDC_NO_BID).isVisible()) << "not the own turn";
}

TEST(LandlordDlgMessages, BidStateShowsMarksAndTheBidsAboveTheHighest)
{
    LandlordTable t;
    ASSERT_TRUE(t.Start());
    t.Deliver(LLM_GAME_START, t.Deal(kHand, 1).Encode());
    // Seat 1 (left) passed, seat 2 (right) bid 2; the own seat is next.
    BidStateBody b;
    b.actSeat = 0;
    // Flags are per seat: the own seat 0 not yet asked, seat 1 passed, seat 2 bid 2.
    b.bids.flags = { kNotAsked, kNoBid, 2 };
    b.bids.lastBidder = 2;
    b.bids.highestBid = 2;
    b.bids.prevHighestBid = 0;
    b.bids.bidSeconds = 15;
    b.voiceBid = 2;
    t.Deliver(LLM_BID_STATE, b.Encode());
    EXPECT_TRUE(t.IsShown(QStringLiteral("图片不叫-00")));
    EXPECT_FALSE(t.IsShown(QStringLiteral("图片不叫-01")));
    ASSERT_TRUE(t.IsShown(QStringLiteral("new_叫分")));
    // Seat 2's mark lands on the element 位置叫分-10.
    EXPECT_EQ(t.Element(QStringLiteral("new_叫分"))->m_rcPos.TopLeft(),
        t.Element(QStringLiteral("位置叫分-10"))->m_rcPos.TopLeft());
    EXPECT_TRUE(t.Button(CLandlordView::IDC_NO_BID).isEnabled());
    // With the highest bid at 2, bids 1 and 2 stay visible but disabled; only 3 and no bid can be
    // chosen.
    EXPECT_FALSE(t.Button(CLandlordView::IDC_BID1).isEnabled());
    EXPECT_FALSE(t.Button(CLandlordView::IDC_BID2).isEnabled());
    EXPECT_TRUE(t.Button(CLandlordView::IDC_BID3).isEnabled());
    for (int id = CLandlordView::IDC_NO_BID; id <= CLandlordView::IDC_BID3; ++id)
        EXPECT_TRUE(t.Button(id).isVisible());
    // The clock shows one second less than the time given, 15 to 14, as with 25 to 24, 150 to 149
    // and 12 to 11 below.
    EXPECT_EQ(t.View().Clock().m_nSeconds, 14);
    // The voice is the seat to act's, by its user's sex.
    EXPECT_EQ(t.app.sounds.last(), QStringLiteral("叫2分.wav"));

    // The same highest bid again draws no new mark; bidding over hides the
    // buttons and stops the clock.
    t.Layout().RemoveElements(QStringLiteral("new_叫分"), false);
    // The mark is removed first and prevHighestBid now equals highestBid, so no mark may reappear.
    b.bids.prevHighestBid = 2;
    b.bids.bidOver = 1;
    t.Deliver(LLM_BID_STATE, b.Encode());
    EXPECT_FALSE(t.IsShown(QStringLiteral("new_叫分")));
    EXPECT_FALSE(t.Button(CLandlordView::IDC_NO_BID).isVisible());
    EXPECT_FALSE(t.View().Timers().IsTimerActive(CLandlordView::TIMER_CLOCK));
}

TEST(LandlordDlgMessages, LandlordChosenHandsTheBottomCardsOverAndOpensThePlay)
{
    LandlordTable t;
    ASSERT_TRUE(t.Start());
    // The fourth argument is the turn time; the clock then shows 24.
    t.DealAndChoose(kHand, 0, { C(4, 1), C(5, 1), C(6, 1) }, 25);
    const LandlordState& s = t.State();
    EXPECT_EQ(s.m_byPhase, kPhasePlaying);
    EXPECT_EQ(s.m_nLandlordSeat, 0);
    EXPECT_EQ(s.m_bFreeLead, 1);
    // 17 dealt cards plus the three bottom cards make 20.
    EXPECT_EQ(CountCards(s.m_Hands[0].cards), 20);
    EXPECT_EQ(t.Shown(QStringLiteral("new_发2_")).size(), 20);
    EXPECT_EQ(t.TextOf(QStringLiteral("位置张数-02")), QStringLiteral("（20张）"));
    // The bottom cards face up, the landlord mark at the own seat.
    EXPECT_TRUE(t.IsShown(QStringLiteral("new_底_0")));
    // m_nTag holds the card the element shows.
    EXPECT_EQ(t.Element(QStringLiteral("new_底_0"))->m_nTag, C(4, 1));
    ASSERT_TRUE(t.IsShown(QStringLiteral("new_地主")));
    EXPECT_EQ(t.Element(QStringLiteral("new_地主"))->m_rcPos.TopLeft(),
        t.Element(QStringLiteral("地主位-02"))->m_rcPos.TopLeft());
    // A free lead: 出牌 and 提示 shown, 不出 shown but disabled.
    EXPECT_TRUE(t.Button(CLandlordView::IDC_PLAY).isVisible());
    EXPECT_TRUE(t.Button(CLandlordView::IDC_HINT).isVisible());
    EXPECT_TRUE(t.Button(CLandlordView::IDC_PASS).isVisible());
    EXPECT_FALSE(t.Button(CLandlordView::IDC_PASS).isEnabled());
    // Playing stays disabled until cards are raised.
    EXPECT_FALSE(t.Button(CLandlordView::IDC_PLAY).isEnabled()) << "nothing raised yet";
    EXPECT_EQ(t.View().Clock().m_nSeconds, 24);
}

TEST(LandlordDlgMessages, AnOpponentsPlayShrinksItsFaceDownHandByTheCardsPlayed)
{
    LandlordTable t;
    ASSERT_TRUE(t.Start());
    t.DealAndChoose(kHand, 1, { C(4, 1), C(5, 1), C(6, 1) });
    PlayBody p;
    p.seat = 1;
    // Seat 1, the landlord, plays three nines: its 20 face-down cards drop to 17.
    p.cards = Row({ C(9, 0), C(9, 1), C(9, 3) });
    p.nextSeat = 0;
    p.multiplier = 1;
    t.Deliver(LLM_PLAY, p.Encode());
    EXPECT_EQ(CountCards(t.State().m_Hands[1].cards), 17);
    EXPECT_EQ(t.Shown(QStringLiteral("new_出_0_")).size(), 3);
    EXPECT_EQ(t.TextOf(QStringLiteral("位置张数-00")), QStringLiteral("（17张）"));
    EXPECT_EQ(t.State().m_nActSeat, 0);
    // Following a play, passing is allowed.
    EXPECT_TRUE(t.Button(CLandlordView::IDC_PASS).isEnabled()) << "the own turn, following";
    EXPECT_EQ(t.app.sounds.last(), QStringLiteral("throw.wav"));
}

TEST(LandlordDlgMessages, OwnTurnWithTooFewCardsPassesByItselfUnlessTheyBeatThePlay)
{
    // Each case replaces the own hand before seat 1's three nines arrive and says whether the
    // client must answer with a pass by itself.
    struct {
        const char* name;
        CardRow hand;
        bool passes;
    } cases[] = {
        { "two low cards", Row({ C(0, 0), C(1, 0) }), true },
        { "one card", Row({ C(12, 0) }), true },
        { "a pair, too low", Row({ C(2, 0), C(2, 1) }), true },
        { "the rocket", Row({ kSmallJoker, kBigJoker }), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LandlordTable t;
        ASSERT_TRUE(t.Start());
        t.DealAndChoose(kHand, 1, { C(4, 1), C(5, 1), C(6, 1) });
        // The own hand is overwritten after the deal, so only these cards decide whether the nines
        // can be beaten.
        t.State().m_Hands[0].cards = c.hand;
        // Earlier waits are cleared, so only a wait caused by this play is counted.
        t.waits.clear();
        PlayBody p;
        p.seat = 1;
        p.cards = Row({ C(9, 0), C(9, 1), C(9, 3) });
        p.nextSeat = 0;
        t.Deliver(LLM_PLAY, p.Encode());
        if (c.passes) {
            EXPECT_EQ(t.Dlg().Bodies(LLM_C_PASS).size(), 1u);
            // An automatic pass sends exactly one pass and records a single wait of 1000.
            EXPECT_EQ(t.waits, std::vector<int> { 1000 });
        } else {
            // The turn stays with the player, the clicks are not held up.
            EXPECT_TRUE(t.Dlg().Bodies(LLM_C_PASS).empty());
            EXPECT_TRUE(t.waits.empty());
            // The rocket beats three nines, so the turn stays with the own seat.
            EXPECT_EQ(t.State().m_nActSeat, 0);
            EXPECT_TRUE(t.Button(CLandlordView::IDC_PLAY).isVisible());
        }
    }
}

TEST(LandlordDlgMessages, ARocketIsPassedByItselfUnlessOnAutoPlay)
{
    // The same rocket sequence runs once without and once with the own seat on auto-play.
    for (bool autoPlay : { false, true }) {
        LandlordTable t;
        ASSERT_TRUE(t.Start());
        t.DealAndChoose(kHand, 1, { C(4, 1), C(5, 1), C(6, 1) });
        PlayBody p;
        p.seat = 1;
        p.cards = Row({ kSmallJoker, kBigJoker });
        // The rocket is followed by a pass that brings the turn round to the own seat.
        p.nextSeat = 2;
        t.Deliver(LLM_PLAY, p.Encode());
        if (autoPlay)
            t.Deliver(MSG_AUTOPLAY_STATE, AutoPlayStateBody { 0, 1 }.Encode());
        // Sent bodies are cleared so that only a pass caused by the delivery below is counted.
        t.Dlg().sent.clear();
        t.Deliver(LLM_PASS, PassBody { 0 }.Encode());
        // On auto-play the client itself sends no pass.
        EXPECT_EQ(t.Dlg().Bodies(LLM_C_PASS).size(), autoPlay ? 0u : 1u) << autoPlay;
    }
}

TEST(LandlordDlgMessages, NewRoundBeforeAnyPlayOnlyResetsTheTrick)
{
    LandlordTable t;
    ASSERT_TRUE(t.Start());
    t.Deliver(LLM_GAME_START, t.Deal(kHand, 1).Encode());
    // No last player yet, but a card lies in seat 1's played row.
    t.State().m_nLastPlayer = -1;
    t.State().m_Played[1] = Row({ C(3, 3) });
    t.Deliver(LLM_NEW_ROUND, NewRoundBody { 2 }.Encode());
    EXPECT_EQ(t.State().m_nActSeat, 2);
    EXPECT_EQ(t.State().m_bFreeLead, 1);
    // The played row is emptied and no pass sound plays, since nobody had played.
    EXPECT_EQ(t.State().m_Played[1], EmptyRow());
    EXPECT_FALSE(t.app.sounds.contains(QStringLiteral("过牌.wav")));
}

TEST(LandlordDlgMessages, RestoreRebuildsThePlayWithoutTheTrickAndCopesWithoutLandlordOrLastPlay)
{
    LandlordTable t;
    ASSERT_TRUE(t.Start());
    RestoreBody r;
    LandlordState& s = r.state;
    s.m_byPhase = kPhasePlaying;
    s.m_nActSeat = 0;
    // No landlord and no last play: the restore must not draw a landlord mark or a trick to beat.
    s.m_nLandlordSeat = -1;
    s.m_nLastPlayer = -1;
    s.m_nMultiplier = 2;
    s.m_Hands[0].cards = kHand;
    // Seats 1 and 2 hold five face-down cards each; seat 1's show at view position 0.
    for (int i = 0; i < 5; ++i) {
        s.m_Hands[1].cards[std::size_t(i)] = Hidden(1, i);
        s.m_Hands[2].cards[std::size_t(i)] = Hidden(2, i);
    }
    s.m_Played[2] = Row({ C(1, 3) });
    s.m_bFreeLead = 0;
    // A turn time of 150 is shown as the digits 1, 5 and 0 and the clock holds 149.
    s.m_TurnSeconds = { 150, 30, 30 };
    t.Deliver(LLM_RESTORE, r.Encode());

    const LandlordState& now = t.State();
    EXPECT_EQ(now.m_byPhase, kPhasePlaying);
    EXPECT_EQ(now.m_nLandlordSeat, -1);
    EXPECT_EQ(now.m_nLastPlayer, -1);
    EXPECT_EQ(now.m_nMultiplier, 2);
    EXPECT_EQ(now.m_Played, s.m_Played);
    EXPECT_EQ(t.Shown(QStringLiteral("new_发2_")).size(), 17);
    EXPECT_EQ(t.Shown(QStringLiteral("new_发0_")).size(), 5);
    EXPECT_TRUE(t.Shown(QStringLiteral("new_出")).isEmpty()) << "the trick is not shown again";
    EXPECT_FALSE(t.IsShown(QStringLiteral("new_地主"))) << "no landlord, no mark";
    EXPECT_TRUE(t.Dlg().ChatText().contains(QStringLiteral("系统消息：您回到游戏中")));
    // With no last play to beat, any pattern may be played.
    t.Raise({ C(0, 0) });
    EXPECT_TRUE(t.Button(CLandlordView::IDC_PLAY).isEnabled());
    // The server's long turn time shows in three digits.
    EXPECT_EQ(t.Shown(QStringLiteral("new_时间")),
        (QStringList { QStringLiteral("new_时间_0_1"), QStringLiteral("new_时间_1_5"),
            QStringLiteral("new_时间_2_0") }));
    EXPECT_EQ(t.View().Clock().m_nSeconds, 149);
}

// The server answers a refused move with the table state as well: that
// puts the table back but does not tell the player they came back.
TEST(LandlordDlgMessages, OnlyAReturnIsAnnouncedNotTheAnswerToARefusedMove)
{
    const QString line = QStringLiteral("系统消息：您回到游戏中");
    for (const bool refused : { true, false }) {
        SCOPED_TRACE(refused);
        LandlordTable t;
        ASSERT_TRUE(t.Start());
        t.DealAndChoose(kHand, 0, { C(4, 1), C(5, 1), C(6, 1) });
        // The restore body is a copy of the table state before the own play.
        RestoreBody r { t.State() };
        r.refusedMove = refused ? 1 : 0;
        // The own play shows at once; the server refuses it.
        t.Raise({ C(0, 0), C(0, 1) });
        t.Button(CLandlordView::IDC_PLAY).click();
        ASSERT_EQ(CountCards(t.State().m_Hands[0].cards), 18);
        t.Deliver(LLM_RESTORE, r.Encode());

        // The restore puts the copied state back, so the hand shows 20 cards again.
        EXPECT_EQ(t.State(), r.state);
        EXPECT_EQ(t.Shown(QStringLiteral("new_发2_")).size(), 20);
        EXPECT_TRUE(t.Button(CLandlordView::IDC_PLAY).isVisible()) << "the own turn again";
        // The return line appears only when refusedMove is 0.
        EXPECT_EQ(t.Dlg().ChatText().contains(line), !refused);
    }
}

TEST(LandlordDlgMessages, RestoreInBiddingOffersTheBidsAboveTheHighest)
{
    LandlordTable t;
    ASSERT_TRUE(t.Start());
    RestoreBody r;
    LandlordState& s = r.state;
    s.m_byPhase = kPhaseBidding;
    s.m_nActSeat = 0;
    s.m_Hands[0].cards = kHand;
    // Seat 1 bid 1, so the own seat may bid 2 or 3 but not 1.
    s.m_Bids.flags = { kNotAsked, 1, kNotAsked };
    s.m_Bids.lastBidder = 1;
    s.m_Bids.highestBid = 1;
    s.m_Bids.bidSeconds = 12;
    t.Deliver(LLM_RESTORE, r.Encode());
    EXPECT_TRUE(t.Button(CLandlordView::IDC_NO_BID).isVisible());
    EXPECT_FALSE(t.Button(CLandlordView::IDC_BID1).isEnabled());
    EXPECT_TRUE(t.Button(CLandlordView::IDC_BID2).isEnabled());
    EXPECT_TRUE(t.IsShown(QStringLiteral("new_叫分")));
    // Bid seconds 12 give a clock of 11.
    EXPECT_EQ(t.View().Clock().m_nSeconds, 11);
}

TEST(LandlordDlgMessages, GameOverShowsEveryHandTheResultAndTheSummary)
{
    LandlordTable t;
    ASSERT_TRUE(t.Start());
    t.DealAndChoose(kHand, 0, { C(4, 1), C(5, 1), C(6, 1) });
    // Seat 1 goes on auto-play, so there is a mark for game over to remove.
    t.Deliver(MSG_AUTOPLAY_STATE, AutoPlayStateBody { 1, 1 }.Encode());
    ASSERT_TRUE(t.IsShown(QStringLiteral("new_机器_00")));
    GameOverBody g;
    g.hands[0].cards = Row({ C(2, 1) });
    g.hands[1].cards = Row({ C(2, 2), C(3, 2) });
    // Seat 2 has emptied its hand; seats 1 and 2 win and the own seat pays 40.
    g.hands[2].cards = Row({});
    g.hands[2].won = 1;
    g.hands[1].won = 1;
    g.coins = { -40, 20, 20 };
    t.Deliver(LLM_GAME_OVER, g.Encode());

    EXPECT_EQ(t.State().m_byPhase, kPhaseNone);
    // The dialog keeps the game-over body byte for byte.
    EXPECT_EQ(t.Dlg().LastResult(), g.Encode());
    // The other hands are face up now.
    EXPECT_EQ(t.Shown(QStringLiteral("new_发0_")),
        (QStringList { QStringLiteral("new_发0_左侧小牌-28_28"), QStringLiteral("new_发0_左侧小牌-29_29") }));
    EXPECT_FALSE(t.IsShown(QStringLiteral("new_机器_00"))) << "every auto-play mark goes";
    EXPECT_FALSE(t.Button(CLandlordView::IDC_PLAY).isVisible());
    EXPECT_FALSE(t.View().Timers().IsTimerActive(CLandlordView::TIMER_CLOCK));
    ASSERT_NE(t.Dlg().ResultDlg(), nullptr);
    EXPECT_TRUE(t.Dlg().ResultDlg()->isVisible());
    const QString chat = t.Dlg().ChatText();
    EXPECT_TRUE(chat.contains(QStringLiteral("本局游戏结果：")));
    // " 我自己" takes 7 of the 20 places, 13 blanks fill them, one parts the value.
    const QString own = QStringLiteral(" 我自己") + QString(14, QLatin1Char(' ')) + QStringLiteral("-40");
    EXPECT_TRUE(chat.contains(own)) << chat.toStdString();
}

// The hand ends while the player's own 托管 question stands, nobody answering
// it: the result sheet's 继续 takes its click at once, and no 托管 goes out
// for the hand that is over.
TEST(LandlordResultSheet, ContinueTakesTheClickWhenTheHandEndsUnderTheAutoPlayQuestion)
{
    LandlordTable t;
    ASSERT_TRUE(t.Start());
    // The whole table on the screen: every button is where a pointer reaches it.
    t.Dlg().resize(1280, 800);
    t.DealAndChoose(kHand, 0, { C(4, 1), C(5, 1), C(6, 1) });
    CSkinRgnButton& autoPlay = t.Button(CLandlordView::IDC_AUTOPLAY);
    ASSERT_TRUE(autoPlay.isVisible());
    SetModalBoxHook(nullptr);
    bool sheetClicked = false;
    std::size_t readies = 0;
    // Inside the lambda the hand ends, the sheet's 继续 is clicked and the ready messages are
    // counted, all while the 托管 click's box is still open.
    TestSupport::WhileTheBoxOfTheClickStands(autoPlay, [&] {
        GameOverBody g;
        g.hands[0].won = 1;
        g.coins = { 40, -20, -20 };
        t.DeliverByLobby(LLM_GAME_OVER, g.Encode());
        if (CLandlordResultDlg* sheet = t.Dlg().ResultDlg(); sheet && sheet->isVisible()) {
            TestSupport::ClickThroughTheWindow(sheet->ContinueButton());
            sheetClicked = true;
        }
        // Counted before the question is answered, so a ready sent later would not count.
        readies = t.Dlg().Bodies(MsgId::ReadyLobby).size();
    });
    ASSERT_TRUE(sheetClicked);
    EXPECT_EQ(readies, 1u) << "继续 went unheard under the question of a hand that is over";
    // After its click 继续 is disabled until the next hand.
    EXPECT_FALSE(t.Dlg().ResultDlg()->ContinueButton().isEnabled());
    EXPECT_TRUE(t.Dlg().Bodies(MsgId::AutoPlay).empty()) << "no 托管 for a hand that is over";
}

TEST(LandlordDlgMessages, OneResultSheetServesEveryHand)
{
    LandlordTable t;
    ASSERT_TRUE(t.Start());
    // The sheet exists and is hidden as soon as the client has started.
    CLandlordResultDlg* sheet = t.Dlg().ResultDlg();
    ASSERT_NE(sheet, nullptr) << "made with the main dialog";
    EXPECT_FALSE(sheet->isVisible());

    GameOverBody first;
    first.hands[0].won = 1;
    first.coins = { 40, -20, -20 };
    t.DealAndChoose(kHand, 0, { C(4, 1), C(5, 1), C(6, 1) });
    t.Deliver(LLM_GAME_OVER, first.Encode());
    ASSERT_EQ(t.Dlg().ResultDlg(), sheet);
    EXPECT_TRUE(sheet->isVisible());
    // Clicking 继续 disables it.
    sheet->ContinueButton().click();
    EXPECT_FALSE(sheet->ContinueButton().isEnabled());

    // The next hand opens the same sheet with its own record, ready to go on.
    GameOverBody second;
    second.hands[1].won = 1;
    second.hands[2].won = 1;
    second.coins = { -40, 20, 20 };
    t.DealAndChoose(kHand, 1, { C(4, 1), C(5, 1), C(6, 1) });
    t.Deliver(LLM_GAME_OVER, second.Encode());
    ASSERT_EQ(t.Dlg().ResultDlg(), sheet);
    EXPECT_TRUE(sheet->isVisible());
    // The same sheet now carries the second hand's record, 继续 is enabled again and its countdown
    // timer runs.
    EXPECT_EQ(sheet->Record(), second.Encode());
    EXPECT_TRUE(sheet->ContinueButton().isEnabled());
    EXPECT_TRUE(t.View().Timers().IsTimerActive(CLandlordResultDlg::kCountdownTimer));
}

TEST(LandlordDlgMessages, AutoPlayStateMarksTheSeatAndWritesTheNameAsPlainText)
{
    LandlordTable t;
    ASSERT_TRUE(t.Start());
    // The name holds a markup-like tag and a slash code.
    t.SeatUser(1, 12, QStringLiteral("<c=255>假系统/:01"), 0);
    t.Deliver(MSG_AUTOPLAY_STATE, AutoPlayStateBody { 1, 1 }.Encode());
    EXPECT_TRUE(t.IsShown(QStringLiteral("new_机器_00")));
    EXPECT_EQ(t.Element(QStringLiteral("new_机器_00"))->m_rcPos.TopLeft(),
        t.Element(QStringLiteral("位置托管-00"))->m_rcPos.TopLeft());
    EXPECT_TRUE(t.View().IsAutoPlay(1));
    // The name's tag and emote code are shown as they are written.
    EXPECT_TRUE(t.Dlg().ChatText().contains(QStringLiteral("＜c=255>假系统／:01 已托管")))
        << t.Dlg().ChatText().toStdString();
    t.Deliver(MSG_AUTOPLAY_STATE, AutoPlayStateBody { 1, 0 }.Encode());
    EXPECT_FALSE(t.IsShown(QStringLiteral("new_机器_00")));
    EXPECT_TRUE(t.Dlg().ChatText().contains(QStringLiteral("取消托管")));
}
