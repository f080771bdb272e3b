// What the local player does at the landlord table: the bytes of every
// message the client sends, the own play and pass shown at once and the
// server's echo taken without a second removal, the rules of the play and
// bid buttons, the hint cycle, the automatic move, and nothing of it once
// the hand is over.
#include "tests/games/landlord/HandOverActions.h"
#include "tests/games/landlord/LandlordTestTable.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

using namespace LandlordTest;
using namespace Landlord;

namespace {

const CardRow kHand = OwnHand();
const BottomRow kBottom { C(4, 1), C(5, 1), C(6, 1) };

QByteArray Bytes(std::initializer_list<int> bytes)
{
    QByteArray out;
    for (int b : bytes)
        out.append(char(b));
    return out;
}

QByteArray RowBytes(std::initializer_list<CardId> cards)
{
    QByteArray out;
    CardRow row = Row(cards);
    for (CardId c : row) {
        out.append(char(std::uint16_t(c) & 0xFF));
        out.append(char(std::uint16_t(c) >> 8));
    }
    return out;
}

// Seat 1 (left) leads with `cards`, the own seat (0) follows.
void OpponentLeads(LandlordTable& t, std::initializer_list<CardId> cards)
{
    PlayBody p;
    p.seat = 1;
    p.cards = Row(cards);
    p.nextSeat = 0;
    p.multiplier = t.State().m_nMultiplier;
    t.Deliver(LLM_PLAY, p.Encode());
}

} // namespace

TEST(LandlordSends, BidsCarryTheirValueAndOnlyOnTheOwnTurn)
{
    LandlordTable t;
    ASSERT_TRUE(t.Start());
    t.Deliver(LLM_GAME_START, t.Deal(kHand, 0).Encode());
    t.Button(CLandlordView::IDC_BID3).click();
    // The buttons stay until the server answers; a second click sends nothing,
    // which the server would take as a bid out of turn.
    t.Button(CLandlordView::IDC_NO_BID).click();
    ASSERT_EQ(t.Dlg().Bodies(LLM_C_BID), (std::vector<QByteArray> { Bytes({ 3, 0 }) }));
    EXPECT_EQ(t.State().m_Bids.highestBid, 3) << "the own bid counts at once";

    // The server's next bid state opens the next bid.
    BidStateBody again;
    again.actSeat = 0;
    again.bids.highestBid = 3;
    t.Deliver(LLM_BID_STATE, again.Encode());
    ASSERT_EQ(t.State().m_nActSeat, 0);
    t.Button(CLandlordView::IDC_NO_BID).click();
    EXPECT_EQ(t.Dlg().Bodies(LLM_C_BID).size(), 2u);

    // Off turn nothing goes out.
    t.State().m_nActSeat = 2;
    t.View().OnBid(CLandlordView::IDC_BID2);
    EXPECT_EQ(t.Dlg().Bodies(LLM_C_BID).size(), 2u);
}

TEST(LandlordSends, PlayPassAutoPlayAndTheLowTimeCall)
{
    LandlordTable t;
    ASSERT_TRUE(t.Start());
    t.DealAndChoose(kHand, 1, kBottom);
    OpponentLeads(t, { C(1, 3) });

    // 出牌 sends the raised cards in hand order, -1 padded (44 bytes).
    t.Raise({ C(7, 2), C(3, 0) });
    t.Raise({ C(7, 2) });
    t.Button(CLandlordView::IDC_PLAY).click();
    ASSERT_EQ(t.Dlg().Bodies(LLM_C_PLAY), std::vector<QByteArray> { RowBytes({ C(7, 2) }) });

    // Back on the own turn: 不出 sends the own seat.
    OpponentLeads(t, { C(9, 3) });
    t.Button(CLandlordView::IDC_PASS).click();
    EXPECT_EQ(t.Dlg().Bodies(LLM_C_PASS), std::vector<QByteArray> { Bytes({ 0 }) });

    // 托管 asks first, then sends 1; pressing it while on sends 0.
    t.answer = IDYES;
    t.Button(CLandlordView::IDC_AUTOPLAY).click();
    EXPECT_EQ(t.boxes, QStringList { QStringLiteral("是否确认托管?") });
    t.Deliver(MSG_AUTOPLAY_STATE, AutoPlayStateBody { 0, 1 }.Encode());
    t.Button(CLandlordView::IDC_AUTOPLAY).click();
    EXPECT_EQ(t.Dlg().Bodies(MsgId::AutoPlay),
        (std::vector<QByteArray> { Bytes({ 1, 0, 0, 0 }), Bytes({ 0, 0, 0, 0 }) }));
    t.answer = IDNO;
    t.Button(CLandlordView::IDC_AUTOPLAY).click();
    EXPECT_EQ(t.Dlg().Bodies(MsgId::AutoPlay).size(), 2u) << "a no sends nothing";
}

TEST(LandlordSends, TheOwnClockAskedForTimeAtFiveSecondsOnlyWithEnoughTurnTime)
{
    for (std::int16_t turn : { 30, 4 }) {
        LandlordTable t;
        ASSERT_TRUE(t.Start());
        t.DealAndChoose(kHand, 0, kBottom, turn);
        while (
            t.View().Clock().m_nSeconds >= 0 && t.View().Timers().IsTimerActive(CLandlordView::TIMER_CLOCK)) {
            if (t.View().Clock().m_nSeconds == 4)
                break;
            t.View().Timers().Fire(CLandlordView::TIMER_CLOCK);
        }
        const auto calls = t.Dlg().Bodies(LLM_C_TIME_LOW);
        if (turn >= 5) {
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_TRUE(calls[0].isEmpty());
        } else {
            EXPECT_TRUE(calls.empty());
        }
    }
}

TEST(LandlordOwnPlay, ShowsAtOnceAndTheEchoRemovesNothingMore)
{
    LandlordTable t;
    ASSERT_TRUE(t.Start());
    t.DealAndChoose(kHand, 0, kBottom);
    t.Raise({ C(0, 0), C(0, 1) });
    t.Button(CLandlordView::IDC_PLAY).click();

    const LandlordState& s = t.State();
    EXPECT_EQ(CountCards(s.m_Hands[0].cards), 18);
    EXPECT_EQ(s.m_nLastPlayer, 0);
    EXPECT_EQ(s.m_nActSeat, 2) << "the seat after the own one acts";
    EXPECT_EQ(t.Shown(QStringLiteral("new_出_2_")).size(), 2);
    EXPECT_EQ(t.Shown(QStringLiteral("new_发2_")).size(), 18);
    EXPECT_FALSE(t.Button(CLandlordView::IDC_PLAY).isVisible());

    // The server's copy of the same play.
    PlayBody echo;
    echo.seat = 0;
    echo.cards = Row({ C(0, 0), C(0, 1) });
    echo.nextSeat = 2;
    echo.multiplier = 1;
    t.Deliver(LLM_PLAY, echo.Encode());
    EXPECT_EQ(CountCards(s.m_Hands[0].cards), 18);
    EXPECT_EQ(t.Shown(QStringLiteral("new_发2_")).size(), 18);
    EXPECT_EQ(t.Shown(QStringLiteral("new_出_2_")).size(), 2);
    EXPECT_EQ(t.Shown(QStringLiteral("new_发1_")).size(), 17) << "no opponent loses a card";
}

TEST(LandlordOwnPlay, ABombDoublesTheStakeAtOnce)
{
    LandlordTable t;
    ASSERT_TRUE(t.Start());
    t.DealAndChoose(kHand, 0, kBottom);
    t.Raise({ kSmallJoker, kBigJoker });
    t.Button(CLandlordView::IDC_PLAY).click();
    EXPECT_EQ(t.State().m_nMultiplier, 2);
    EXPECT_EQ(t.TextOf(QStringLiteral("左上角倍数-00")), QStringLiteral("×2"));
    EXPECT_TRUE(t.app.sounds.contains(QStringLiteral("炸弹678.wav")));
}

TEST(LandlordOwnPlay, APassGoesOnOrGivesTheTrickBackToItsLeader)
{
    // Seat 1 leads, the own seat passes: seat 2 follows in the same trick.
    {
        LandlordTable t;
        ASSERT_TRUE(t.Start());
        t.DealAndChoose(kHand, 1, kBottom);
        OpponentLeads(t, { C(11, 3) });
        t.Button(CLandlordView::IDC_PASS).click();
        EXPECT_EQ(t.State().m_nActSeat, 2);
        EXPECT_EQ(t.State().m_bFreeLead, 0);
        EXPECT_EQ(t.State().m_Played[1], Row({ C(11, 3) }));
        EXPECT_FALSE(t.Button(CLandlordView::IDC_PASS).isVisible());
        // The server's copy changes nothing more.
        t.Deliver(LLM_PASS, PassBody { 2 }.Encode());
        EXPECT_EQ(t.State().m_nActSeat, 2);
        EXPECT_EQ(t.Shown(QStringLiteral("new_出_0_")).size(), 1);
    }
    // Seat 2 leads, seat 1 passes, the own seat passes: seat 2 leads anew.
    {
        LandlordTable t;
        ASSERT_TRUE(t.Start());
        t.DealAndChoose(kHand, 2, kBottom);
        PlayBody p;
        p.seat = 2;
        p.cards = Row({ C(11, 3) });
        p.nextSeat = 1;
        t.Deliver(LLM_PLAY, p.Encode());
        t.Deliver(LLM_PASS, PassBody { 0 }.Encode());
        t.Button(CLandlordView::IDC_PASS).click();
        EXPECT_EQ(t.Dlg().Bodies(LLM_C_PASS), std::vector<QByteArray> { Bytes({ 0 }) });
        EXPECT_EQ(t.State().m_nActSeat, 2);
        EXPECT_EQ(t.State().m_bFreeLead, 1) << "the turn came back to the last player";
        EXPECT_EQ(t.State().m_Played[2], EmptyRow());
        EXPECT_TRUE(t.Shown(QStringLiteral("new_出")).isEmpty());
        t.Deliver(LLM_NEW_ROUND, NewRoundBody { 2 }.Encode());
        EXPECT_EQ(t.State().m_nActSeat, 2);
        EXPECT_EQ(t.State().m_bFreeLead, 1);
    }
}

// The own move is checked as the server's copy would be: when no seat
// follows it, nothing is applied, no clock starts for a seat that is not
// there and nothing is taken off the table; the server's answer decides.
TEST(LandlordOwnPlay, WithNoSeatToFollowNothingIsAppliedNorCleared)
{
    // A landlord named before any deal: the other seats hold no card.
    LandlordTable t;
    ASSERT_TRUE(t.Start());
    LandlordChosenBody c;
    c.landlordSeat = 0;
    c.turnSeconds = { 30, 30, 30 };
    c.firstTurnSeconds = 30;
    c.bottom = kBottom;
    c.landlordHand = kHand;
    t.Deliver(LLM_LANDLORD, c.Encode());
    const LandlordState before = t.State();
    const int clockPos = t.View().Clock().m_nViewPos;
    const int clockSeconds = t.View().Clock().m_nSeconds;

    t.Raise({ C(0, 0), C(0, 1) });
    t.Button(CLandlordView::IDC_PLAY).click();
    EXPECT_EQ(t.Dlg().Bodies(LLM_C_PLAY).size(), 1u) << "the server still hears the play";
    EXPECT_EQ(t.State(), before);
    EXPECT_EQ(t.View().Clock().m_nViewPos, clockPos);
    EXPECT_EQ(t.View().Clock().m_nSeconds, clockSeconds);
    EXPECT_TRUE(t.Shown(QStringLiteral("new_出")).isEmpty());
    EXPECT_TRUE(t.LogText().contains(QStringLiteral("next seat -1 is not a seat of the table")));
}

TEST(LandlordOwnPass, WithNoSeatToFollowNothingIsAppliedNorCleared)
{
    // A restore in the play whose hands are all empty: whoever the pass goes
    // to, no seat holds a card.
    struct Case {
        const char* name;
        int lastPlayer;
        const char* log;
    } cases[] = {
        { "back to the last player", 1, "1008 dropped: leading seat -1" },
        { "no last player", -1, "1007 dropped: next seat -1" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LandlordTable t;
        ASSERT_TRUE(t.Start());
        RestoreBody r;
        r.state.m_byPhase = kPhasePlaying;
        r.state.m_nActSeat = 0;
        r.state.m_nLandlordSeat = 1;
        r.state.m_nLastPlayer = std::int8_t(c.lastPlayer);
        r.state.m_bFreeLead = 0;
        r.state.m_TurnSeconds = { 25, 30, 30 };
        r.state.m_Played[1] = Row({ C(11, 3) });
        t.Deliver(LLM_RESTORE, r.Encode());
        const LandlordState before = t.State();
        const int clockPos = t.View().Clock().m_nViewPos;

        t.View().OnPass();
        EXPECT_EQ(t.Dlg().Bodies(LLM_C_PASS), std::vector<QByteArray> { Bytes({ 0 }) });
        EXPECT_EQ(t.State(), before) << "the trick stays, the turn stays";
        EXPECT_EQ(t.View().Clock().m_nViewPos, clockPos);
        EXPECT_EQ(t.View().Clock().m_nSeconds, 24);
        EXPECT_TRUE(t.LogText().contains(QString::fromUtf8(c.log)));
    }
}

TEST(LandlordButtons, PlayIsEnabledExactlyWhenTheSelectionMayBePlayed)
{
    struct Case {
        const char* what;
        std::initializer_list<CardId> raised;
        bool enabled;
    };
    const Case cases[] = {
        { "nothing raised", {}, false },
        { "a higher single", { C(7, 2) }, true },
        { "a lower single", { C(0, 0) }, false },
        { "a pair against a single", { C(0, 0), C(0, 1) }, false },
        { "the rocket beats anything", { kSmallJoker, kBigJoker }, true },
        { "no pattern", { C(0, 0), C(4, 0) }, false },
    };
    LandlordTable t;
    ASSERT_TRUE(t.Start());
    t.DealAndChoose(kHand, 1, kBottom);
    OpponentLeads(t, { C(5, 3) });
    for (const Case& c : cases) {
        t.Raise(c.raised);
        EXPECT_EQ(t.Button(CLandlordView::IDC_PLAY).isEnabled(), c.enabled) << c.what;
        EXPECT_TRUE(t.Button(CLandlordView::IDC_PASS).isEnabled()) << "following, 不出 may be pressed";
    }
    // In the bidding the play buttons stay as they are.
    t.State().m_byPhase = kPhaseBidding;
    t.Dlg().RefreshPlayButtons(true);
    EXPECT_TRUE(t.Button(CLandlordView::IDC_PLAY).isVisible());
    // Off turn they go.
    t.State().m_byPhase = kPhasePlaying;
    t.State().m_nActSeat = 2;
    t.Dlg().RefreshPlayButtons(true);
    EXPECT_FALSE(t.Button(CLandlordView::IDC_PLAY).isVisible());
    EXPECT_FALSE(t.Button(CLandlordView::IDC_PASS).isVisible());
}

TEST(LandlordButtons, PlayingWithNothingRaisedOnlyComplainsInTheChat)
{
    LandlordTable t;
    ASSERT_TRUE(t.Start());
    t.DealAndChoose(kHand, 0, kBottom);
    t.View().OnPlayCards();
    EXPECT_TRUE(t.Dlg().Bodies(LLM_C_PLAY).empty());
    EXPECT_TRUE(t.Dlg().ChatText().contains(QStringLiteral("系统消息：请选择你要出的牌！")));
}

TEST(LandlordHints, CycleThroughEveryCandidateAndStartAgain)
{
    LandlordTable t;
    ASSERT_TRUE(t.Start());
    t.DealAndChoose(kHand, 0, kBottom); // a free lead: many candidates
    auto press = [&t] {
        t.Button(CLandlordView::IDC_HINT).click();
        CardRow raised = EmptyRow();
        t.View().GetRaisedCards(0, raised.data(), kRowSlots);
        EXPECT_TRUE(t.Button(CLandlordView::IDC_PLAY).isEnabled()) << "a hint may always be played";
        return raised;
    };
    std::vector<CardRow> seen { press() };
    int candidates = 0;
    for (const PatternResult& r : t.View().Hints())
        candidates += r.kind != PatternKind::None;
    ASSERT_GE(candidates, 2);
    for (int i = 0; i < candidates + 1; ++i)
        seen.push_back(press());
    EXPECT_NE(seen[0], seen[1]);
    EXPECT_EQ(seen[std::size_t(candidates)], seen[0]) << "the cycle starts again at the first";
    EXPECT_EQ(seen[std::size_t(candidates) + 1], seen[1]);
    EXPECT_TRUE(t.Dlg().Bodies(LLM_C_PASS).empty());
    EXPECT_TRUE(t.Dlg().Bodies(LLM_C_PLAY).empty());
}

TEST(LandlordHints, NothingToBeatTheLastPlayPasses)
{
    LandlordTable t;
    ASSERT_TRUE(t.Start());
    t.DealAndChoose(kHand, 1, kBottom);
    t.State().m_Hands[0].cards = Row({ C(0, 0), C(1, 0), C(2, 0) });
    t.View().DrawAllHands(false);
    OpponentLeads(t, { C(12, 0), C(12, 1) });
    t.Button(CLandlordView::IDC_HINT).click();
    EXPECT_EQ(t.Dlg().Bodies(LLM_C_PASS).size(), 1u);
}

TEST(LandlordAutoMove, LeadsTheFirstHintFollowsOrPasses)
{
    // A free lead: the first hint is played after a short pause.
    {
        LandlordTable t;
        ASSERT_TRUE(t.Start());
        t.DealAndChoose(kHand, 0, kBottom);
        t.waits.clear();
        t.Dlg().AutoPlayMove();
        ASSERT_EQ(t.Dlg().Bodies(LLM_C_PLAY).size(), 1u);
        EXPECT_EQ(t.waits, std::vector<int> { 200 });
    }
    // Following a farmer as a farmer: the play is followed when it can be.
    {
        LandlordTable t;
        ASSERT_TRUE(t.Start());
        t.DealAndChoose(kHand, 2, kBottom);
        OpponentLeads(t, { C(5, 3) });
        t.Dlg().AutoPlayMove();
        EXPECT_EQ(t.Dlg().Bodies(LLM_C_PLAY).size(), 1u);
    }
    // Nothing beats the play: a pass after the pause.
    {
        LandlordTable t;
        ASSERT_TRUE(t.Start());
        t.DealAndChoose(kHand, 1, kBottom);
        t.State().m_Hands[0].cards = Row({ C(0, 0), C(1, 0), C(2, 0) });
        OpponentLeads(t, { C(12, 0), C(12, 1) });
        t.Dlg().sent.clear();
        t.waits.clear();
        t.Dlg().AutoPlayMove();
        EXPECT_EQ(t.Dlg().Bodies(LLM_C_PASS).size(), 1u);
        EXPECT_TRUE(t.Dlg().Bodies(LLM_C_PLAY).empty());
    }
}

// ---- The hand is over --------------------------------------------------------------

namespace {

CardRow Sorted(CardRow row)
{
    std::sort(row.begin(), row.end());
    return row;
}

// The landlord (seat 2) leads, and the seat before the own one (1) covers
// it with its last cards, naming the own seat next as every play does: the
// hand ends where the own turn would come. The last play comes as the lobby
// road delivers it, through the frame.
void SeatBeforeOwnPlaysOut(LandlordTable& t, const CardRow& ownHand, const CardRow& lastPlay,
    const std::function<void()>& beforeLastPlay = {})
{
    t.DealAndChoose(ownHand, 2, kBottom);
    PlayBody lead;
    lead.seat = 2;
    lead.cards = Row({ C(0, 2) });
    lead.nextSeat = 1;
    lead.multiplier = 1;
    t.Deliver(LLM_PLAY, lead.Encode());
    t.State().m_Hands[1].cards = EmptyRow();
    for (int i = 0; i < CountCards(lastPlay); ++i)
        t.State().m_Hands[1].cards[std::size_t(i)] = Hidden(1, i);
    PlayBody last = lead;
    last.seat = 1;
    last.cards = lastPlay;
    last.nextSeat = 0;
    if (beforeLastPlay)
        beforeLastPlay();
    t.DeliverByLobby(LLM_PLAY, last.Encode());
}

// The result the server sends next: the farmers won.
GameOverBody FarmersWin(LandlordTable& t)
{
    GameOverBody g;
    g.hands[0].cards = t.State().m_Hands[0].cards;
    g.hands[0].won = 1;
    g.hands[1].cards = EmptyRow();
    g.hands[1].won = 1;
    g.hands[2].cards = Row({ C(2, 2), C(3, 2) });
    g.coins = { 20, 20, -40 };
    return g;
}

// What the table shows once the hand is over, whatever was pressed since:
// nothing went out, no play button and no turn clock, and the own hand is
// the result's, none of it laid on the table.
void ExpectTheHandStaysOver(LandlordTable& t, const GameOverBody& g)
{
    EXPECT_TRUE(t.Dlg().Bodies(LLM_C_PLAY).empty());
    EXPECT_TRUE(t.Dlg().Bodies(LLM_C_PASS).empty());
    for (int id : { CLandlordView::IDC_PLAY, CLandlordView::IDC_PASS, CLandlordView::IDC_HINT })
        EXPECT_FALSE(t.Button(id).isVisible()) << "button " << id;
    // The one clock left is the result sheet's ready countdown at the own
    // place: no turn clock took its place.
    EXPECT_FALSE(t.View().Timers().IsTimerActive(CLandlordView::TIMER_CLOCK));
    EXPECT_EQ(t.View().Clock().m_nTimerId, int(CLandlordResultDlg::kCountdownTimer));
    EXPECT_EQ(t.Shown(QStringLiteral("时间方向")), QStringList { QStringLiteral("时间方向-02") });
    EXPECT_EQ(Sorted(t.State().m_Hands[0].cards), Sorted(g.hands[0].cards));
    EXPECT_EQ(t.Shown(QStringLiteral("new_发2_")).size(), CountCards(g.hands[0].cards));
    EXPECT_TRUE(t.Shown(QStringLiteral("new_出_2_")).isEmpty());
    EXPECT_TRUE(t.boxes.isEmpty());
    EXPECT_FALSE(theMsgBox().isVisible()) << theMsgBox().Text().toStdString();
}

} // namespace

// The hand ends with the play that leaves a seat without cards: no own turn
// opens, and nothing the player does goes out, before its result or after.
TEST(LandlordHandOver, NothingIsPlayedPassedOrHintedIntoAFinishedHand)
{
    for (const bool resultFirst : { false, true }) {
        for (const auto& c : LandlordTest::HandOverActions<LandlordTable>(C(7, 2), &OnOwnCard)) {
            SCOPED_TRACE(std::string(c.what) + (resultFirst ? ", after the result" : ", before the result"));
            LandlordTable t;
            ASSERT_TRUE(t.Start());
            SeatBeforeOwnPlaysOut(t, kHand, Row({ C(1, 2) }));
            ASSERT_EQ(t.State().m_nActSeat, 0) << "the last play names the own seat";
            EXPECT_FALSE(t.Button(CLandlordView::IDC_PLAY).isVisible());
            EXPECT_FALSE(t.View().Timers().IsTimerActive(CLandlordView::TIMER_CLOCK));
            EXPECT_TRUE(t.Shown(QStringLiteral("时间方向")).isEmpty());
            const GameOverBody g = FarmersWin(t);
            const auto result = [&] { t.DeliverByLobby(LLM_GAME_OVER, g.Encode()); };
            if (resultFirst)
                result();
            const std::vector<CardId> raised = RaisedCards(t);

            theMsgBox().hide();
            c.act(t);
            if (!c.selects) {
                EXPECT_EQ(RaisedCards(t), raised);
            }
            if (!resultFirst)
                result();
            ExpectTheHandStaysOver(t, g);
        }
    }
}

// Holding too few cards to follow, the own seat would pass by itself after
// a pause. The server sends the result right after the play that ends the
// hand: it arrives as soon as the table's events run (in such a pause, or
// after the play's handler), and the frame holds it until that handler has
// returned. The hand ended with the play: no pause, no pass, no pass sound.
TEST(LandlordHandOver, ThePlayThatEndsTheHandMakesNoAutomaticPassWhileTheFrameHoldsTheResult)
{
    LandlordTable t;
    ASSERT_TRUE(t.Start());
    GameOverBody g;
    QByteArray pending;
    const auto arrives = [&] {
        if (!pending.isEmpty())
            t.DeliverByLobby(LLM_GAME_OVER, std::exchange(pending, QByteArray()));
    };
    // One card left against a pair.
    SeatBeforeOwnPlaysOut(t, Row({ C(0, 0) }), Row({ C(12, 0), C(12, 1) }), [&] {
        g = FarmersWin(t);
        pending = g.Encode();
        t.View().SetWaitForTests([&](int) { arrives(); });
    });
    arrives();
    EXPECT_FALSE(t.app.sounds.contains(QStringLiteral("过牌.wav")));
    ExpectTheHandStaysOver(t, g);
}

// The own last card ends the hand too: no clock starts for the next seat,
// neither with the play shown at once nor with the server's copy of it.
TEST(LandlordHandOver, TheOwnLastPlayStartsNoClock)
{
    LandlordTable t;
    ASSERT_TRUE(t.Start());
    t.DealAndChoose(Row({ C(9, 3) }), 1, kBottom);
    OpponentLeads(t, { C(1, 3) });
    t.Raise({ C(9, 3) });
    t.Button(CLandlordView::IDC_PLAY).click();
    PlayBody echo;
    echo.seat = 0;
    echo.cards = Row({ C(9, 3) });
    echo.nextSeat = 2;
    echo.multiplier = 1;
    for (const bool echoed : { false, true }) {
        SCOPED_TRACE(echoed ? "the server's copy" : "the play shown at once");
        if (echoed)
            t.DeliverByLobby(LLM_PLAY, echo.Encode());
        EXPECT_EQ(t.Shown(QStringLiteral("new_出_2_")).size(), 1);
        EXPECT_FALSE(t.View().Timers().IsTimerActive(CLandlordView::TIMER_CLOCK));
        EXPECT_TRUE(t.Shown(QStringLiteral("时间方向")).isEmpty());
    }
    EXPECT_EQ(t.Dlg().Bodies(LLM_C_PLAY).size(), 1u);
}
