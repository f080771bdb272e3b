// The landlord table's timers: the time-out policy of the own turn clock,
// the ready countdown that leaves the table, the start button offers and
// the auto-play ticks that move for the own seat.
#include "tests/games/landlord/LandlordTestTable.h"

using namespace LandlordTest;
using namespace Landlord;

namespace {

// The bottom cards are the 5, 6 and 7 of clubs; none of them is in OwnHand.
const CardRow kHand = OwnHand();
const BottomRow kBottom { C(4, 1), C(5, 1), C(6, 1) };

// Runs the own turn clock down until the turn has gone on.
void RunOut(LandlordTable& t)
{
    // The loop ends when the clock timer stops or the clock leaves view position 2. The 200-fire
    // cap keeps a clock that never runs out from hanging the test.
    for (int i = 0; i < 200 && t.View().Timers().IsTimerActive(CLandlordView::TIMER_CLOCK)
         && t.View().Clock().m_nViewPos == 2;
         ++i)
        t.View().Timers().Fire(CLandlordView::TIMER_CLOCK);
}

// Seat 1 plays these cards and names seat 0, the own seat, as next. When seat 1 is the landlord,
// this opens a trick that the own seat must follow.
void OpponentLeads(LandlordTable& t, std::initializer_list<CardId> cards)
{
    PlayBody p;
    p.seat = 1;
    p.cards = Row(cards);
    p.nextSeat = 0;
    t.Deliver(LLM_PLAY, p.Encode());
}

// Only the second time-out in a hand writes this chat line.
const QString kTimeoutLine = QStringLiteral("系统消息：您时间到了未出牌，系统将自动为您托管!");

} // namespace

// The turn time is 3 seconds. The first time-out makes one automatic move but keeps auto-play off;
// the second turns auto-play on and still makes this turn's move.
TEST(LandlordTimeouts, TheFirstMovesOnceTheSecondSwitchesAutoPlayOn)
{
    LandlordTable t;
    ASSERT_TRUE(t.Start());
    t.DealAndChoose(kHand, 1, kBottom, 3);
    OpponentLeads(t, { C(11, 3) });

    RunOut(t);
    // When following a play, the automatic move is a pass.
    EXPECT_EQ(t.Dlg().Bodies(LLM_C_PASS).size(), 1u) << "one automatic move: a pass while following";
    EXPECT_TRUE(t.Dlg().Bodies(MsgId::AutoPlay).empty());
    EXPECT_FALSE(t.View().IsAutoPlay(0));
    EXPECT_FALSE(t.Dlg().ChatText().contains(kTimeoutLine));
    EXPECT_EQ(t.View().Timeouts(), 1);
    // The next seat's clock starts from its turn time minus one, that is 3 − 1 = 2.
    EXPECT_EQ(t.View().Clock().m_nSeconds, 2) << "the clock went on to the next seat";
    EXPECT_TRUE(t.View().Timers().IsTimerActive(CLandlordView::TIMER_CLOCK));

    OpponentLeads(t, { C(11, 1) });
    RunOut(t);
    EXPECT_TRUE(t.Dlg().ChatText().contains(kTimeoutLine));
    // Auto-play is reported to the server as a single four-byte body.
    EXPECT_EQ(t.Dlg().Bodies(MsgId::AutoPlay), std::vector<QByteArray> { QByteArray("\x01\x00\x00\x00", 4) });
    EXPECT_TRUE(t.View().IsAutoPlay(0));
    EXPECT_TRUE(t.IsShown(QStringLiteral("托管中-00")));
    EXPECT_TRUE(t.IsShown(QStringLiteral("new_机器_02")));
    EXPECT_EQ(t.Button(CLandlordView::IDC_AUTOPLAY).text(), QStringLiteral("取消托管"));
    EXPECT_EQ(t.Dlg().Bodies(LLM_C_PASS).size(), 2u) << "and the move of this turn";
    // Each seat has its own auto-play timer, at TIMER_AUTOPLAY plus the seat; seat 0's timer runs
    // at the tick period.
    EXPECT_EQ(t.View().Timers().Period(CLandlordView::TIMER_AUTOPLAY + 0), CLandlordView::kAutoPlayTickMs);

    // A new hand counts afresh.
    t.Deliver(LLM_GAME_START, t.Deal(kHand, 0).Encode());
    // A new deal resets the time-out count, so the next time-out again moves without turning
    // auto-play on.
    EXPECT_EQ(t.View().Timeouts(), 0);
}

// With a 3-second turn, the clock holds 2 when the turn starts. The first two ticks send nothing
// and the third passes.
TEST(LandlordTimeouts, AnOwnTurnRunsOutOnTheTickThatShowsZero)
{
    LandlordTable t;
    ASSERT_TRUE(t.Start());
    t.DealAndChoose(kHand, 1, kBottom, 3);
    OpponentLeads(t, { C(11, 3) });
    const int turn = t.State().m_TurnSeconds[0];
    ASSERT_GT(turn, 1);
    ASSERT_EQ(t.View().Clock().m_nSeconds, turn - 1) << "the start drew the whole turn";
    for (int tick = 1; tick < turn; ++tick) {
        t.View().Timers().Fire(CLandlordView::TIMER_CLOCK);
        ASSERT_TRUE(t.Dlg().Bodies(LLM_C_PASS).empty()) << "tick " << tick;
    }
    t.View().Timers().Fire(CLandlordView::TIMER_CLOCK);
    EXPECT_EQ(t.Dlg().Bodies(LLM_C_PASS).size(), 1u) << "the tick that shows 00 moves";
    EXPECT_EQ(t.View().Timeouts(), 1);
}

// A 2-second bidding time runs out to a bid of two zero bytes. Auto-play stays off, and the clock
// rests at -1 and stops until the server's next bid state arrives.
TEST(LandlordTimeouts, InTheBiddingTheFirstTimeOutBidsNothing)
{
    LandlordTable t;
    ASSERT_TRUE(t.Start());
    GameStartBody b = t.Deal(kHand, 0);
    b.bidSeconds = 2;
    t.Deliver(LLM_GAME_START, b.Encode());
    RunOut(t);
    EXPECT_EQ(t.Dlg().Bodies(LLM_C_BID), std::vector<QByteArray> { QByteArray(2, '\0') });
    EXPECT_FALSE(t.View().IsAutoPlay(0));
    EXPECT_EQ(t.View().Clock().m_nSeconds, -1) << "the clock waits for the server's next bid state";
    EXPECT_FALSE(t.View().Timers().IsTimerActive(CLandlordView::TIMER_CLOCK));
}

// The looker's clock has 2 seconds, so six fires go well past zero. The display stays at 0, the
// timer keeps running, nothing is sent and the play button stays hidden.
TEST(LandlordTimeouts, ALookersClockStopsAtZeroAndMovesNothing)
{
    TableOptions o;
    o.looker = true;
    LandlordTable t(o);
    ASSERT_TRUE(t.Start());
    t.DealAndChoose(kHand, 0, kBottom, 2);
    for (int i = 0; i < 6; ++i)
        t.View().Timers().Fire(CLandlordView::TIMER_CLOCK);
    EXPECT_TRUE(t.Dlg().sent.empty());
    EXPECT_TRUE(t.View().Timers().IsTimerActive(CLandlordView::TIMER_CLOCK)) << "the timer keeps running";
    EXPECT_TRUE(t.IsShown(QStringLiteral("new_时间_0_0")));
    EXPECT_FALSE(t.Button(CLandlordView::IDC_PLAY).isVisible());
}

// A room set-up with no one seated shows the start button with 98 held on the ready clock. Seating
// the own user restarts the clock at 29. Thirty fires reach the 0 display without leaving, and the
// 31st leaves the table.
TEST(LandlordTimers, TheReadyCountdownLeavesTheTableOneSecondAfterZero)
{
    LandlordTable t;
    ASSERT_TRUE(t.Start());
    RoomSetup room;
    t.Dlg().OnRoomSetup(room);
    EXPECT_TRUE(t.Button(CLandlordView::IDC_START).isVisible());
    EXPECT_EQ(t.View().Clock().m_nTimerId, int(CLandlordView::TIMER_READY));
    EXPECT_EQ(t.View().Clock().m_nSeconds, 98);
    EXPECT_EQ(t.View().Clock().m_nViewPos, 2);

    // A seated own user offers 30 seconds.
    UserRecord me = t.Dlg().m_Users[0];
    me.status = UserStatusCode::Seated;
    t.Dlg().OnUserSeated(&me);
    EXPECT_EQ(t.View().Clock().m_nSeconds, 29);
    for (int i = 0; i < 30; ++i)
        t.View().Timers().Fire(CLandlordView::TIMER_READY);
    EXPECT_TRUE(t.IsShown(QStringLiteral("new_时间_0_0")));
    EXPECT_EQ(t.Dlg().leaves, 0);
    EXPECT_TRUE(t.Dlg().EndReason().isEmpty());
    // This is the first fire after the display reached zero: the table is left once and the reason
    // is recorded.
    t.View().Timers().Fire(CLandlordView::TIMER_READY);
    EXPECT_EQ(t.Dlg().leaves, 1);
    EXPECT_TRUE(t.Dlg().EndReason().contains(QStringLiteral("ready countdown"))) << "said on the way out";
    EXPECT_FALSE(t.View().Timers().IsTimerActive(CLandlordView::TIMER_READY));
}

// Clicking start sends one ready message, hides the button, stops the ready timer and plays the
// click sound.
TEST(LandlordTimers, StartSaysReadyAndNoOfferComesDuringAHand)
{
    LandlordTable t;
    ASSERT_TRUE(t.Start());
    RoomSetup room;
    t.Dlg().OnRoomSetup(room);
    t.Button(CLandlordView::IDC_START).click();
    EXPECT_EQ(t.Dlg().Bodies(MsgId::ReadyLobby).size(), 1u);
    EXPECT_FALSE(t.Button(CLandlordView::IDC_START).isVisible());
    EXPECT_FALSE(t.View().Timers().IsTimerActive(CLandlordView::TIMER_READY));
    EXPECT_TRUE(t.app.sounds.contains(QStringLiteral("Hit.wav")));

    // A match that has begun, or a hand that runs (a room set-up after a
    // reconnection), offers nothing.
    room.startTime = 1000;
    t.Dlg().OnRoomSetup(room);
    EXPECT_FALSE(t.Button(CLandlordView::IDC_START).isVisible());
    room.startTime = 0;
    // During a running hand, a repeated room set-up shows no start button and leaves the turn
    // clock in charge.
    t.DealAndChoose(kHand, 0, kBottom);
    t.Dlg().OnRoomSetup(room);
    EXPECT_FALSE(t.Button(CLandlordView::IDC_START).isVisible());
    EXPECT_EQ(t.View().Clock().m_nTimerId, int(CLandlordView::TIMER_CLOCK));
}

// The state message turns auto-play on for seat 0 and starts that seat's tick timer; moves are
// made through a separate per-seat move timer.
TEST(LandlordTimers, AutoPlayTicksMoveForTheOwnSeatOnItsTurn)
{
    LandlordTable t;
    ASSERT_TRUE(t.Start());
    t.DealAndChoose(kHand, 1, kBottom);
    t.Deliver(MSG_AUTOPLAY_STATE, AutoPlayStateBody { 0, 1 }.Encode());
    const unsigned tick = CLandlordView::TIMER_AUTOPLAY + 0;
    const unsigned move = CLandlordView::TIMER_AUTOMOVE + 0;
    ASSERT_TRUE(t.View().Timers().IsTimerActive(tick));

    // Not the own turn: nothing.
    t.View().Timers().Fire(tick);
    EXPECT_FALSE(t.View().Timers().IsTimerActive(move));

    OpponentLeads(t, { C(5, 3) });
    t.View().Timers().Fire(tick);
    t.View().Timers().Fire(tick);
    // Two ticks on the own turn still leave a single 500 ms move pending.
    EXPECT_EQ(t.View().Timers().Period(move), 500) << "one pending move however many ticks";
    // Firing the move sends one play and stops the move timer.
    t.View().Timers().Fire(move);
    EXPECT_FALSE(t.View().Timers().IsTimerActive(move));
    EXPECT_EQ(t.Dlg().Bodies(LLM_C_PLAY).size(), 1u);

    // Clicks and right clicks are ignored while on auto-play.
    const Rect card = t.Element(QStringLiteral("new_发2_正面大牌-00_0"))->m_rcPos;
    // The press lands on the own card, but auto-play ignores it, so the card stays lowered.
    t.View().OnLButtonDown(card.left + 2, card.top + 40);
    EXPECT_FALSE(t.View().IsCardRaised(C(0, 0)));

    // Off: the ticks stop.
    t.Button(CLandlordView::IDC_AUTOPLAY).click();
    EXPECT_FALSE(t.View().Timers().IsTimerActive(tick));
    EXPECT_FALSE(t.IsShown(QStringLiteral("托管中-00")));
    EXPECT_EQ(t.Button(CLandlordView::IDC_AUTOPLAY).text(), QStringLiteral("托 管"));
}

// Under auto-play in the bidding, the first tick bids nothing, and later ticks add nothing until
// the server answers.
TEST(LandlordTimers, AutoPlayInTheBiddingBidsNothing)
{
    LandlordTable t;
    ASSERT_TRUE(t.Start());
    t.Deliver(LLM_GAME_START, t.Deal(kHand, 0).Encode());
    t.Deliver(MSG_AUTOPLAY_STATE, AutoPlayStateBody { 0, 1 }.Encode());
    t.View().Timers().Fire(CLandlordView::TIMER_AUTOPLAY + 0);
    // Ticks until the server answers send nothing more.
    t.View().Timers().Fire(CLandlordView::TIMER_AUTOPLAY + 0);
    EXPECT_EQ(t.Dlg().Bodies(LLM_C_BID), std::vector<QByteArray> { QByteArray(2, '\0') });
}
