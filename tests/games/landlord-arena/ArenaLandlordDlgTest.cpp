// The arena landlord table's messages: the hand's 1002 record (196 bytes)
// ends the hand on the table and waits for the frame's end-of-hand result,
// which alone opens the result window, and nothing more is played into
// the hand until the next deal; the restore arrives as 560028.
#include "tests/games/landlord-arena/ArenaTestTable.h"
#include "tests/games/landlord/HandOverActions.h"
#include "tests/support/ModalQuestion.h"

#include "frame/wire/Bodies.h"
#include "games/landlord-arena/ArenaLandlordResultDlg.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

using namespace ArenaTest;

TEST(ArenaLandlordResult, TheHandRecordWaitsForTheHandResultToOpenTheWindow)
{
    ArenaTable t;
    ASSERT_TRUE(t.Start());
    t.SeatUsers();
    t.MatchInfo(100, QStringLiteral("金币"));
    t.State().m_byPhase = Landlord::kPhasePlaying;
    t.State().m_nLandlordSeat = 1;
    t.State().m_nMultiplier = 2;
    const auto hands = Hands(true);
    const QByteArray record = ArenaResult(hands);
    ASSERT_EQ(record.size(), 196);

    // One byte off either way, or the landlord client's 232 bytes: nothing.
    for (const QByteArray& wrong :
        { record.left(195), record + '\0', ArenaResult(hands) + QByteArray(36, '\0') }) {
        t.Dlg().OnGameMessage(Landlord::LLM_GAME_OVER, wrong.constData(), std::uint32_t(wrong.size()));
        EXPECT_NE(t.State().m_Hands[1], hands[1]) << wrong.size();
    }

    t.Dlg().OnGameMessage(Landlord::LLM_GAME_OVER, record.constData(), std::uint32_t(record.size()));
    EXPECT_EQ(t.State().m_Hands[1], hands[1]);
    EXPECT_EQ(t.State().m_Hands[2], hands[2]);
    // The own hand is drawn sorted.
    CardRow own = t.State().m_Hands[0].cards;
    CardRow dealt = hands[0].cards;
    std::sort(own.begin(), own.end());
    std::sort(dealt.begin(), dealt.end());
    EXPECT_EQ(own, dealt);
    EXPECT_EQ(t.State().m_byPhase, Landlord::kPhasePlaying) << "the phase is left as it was";
    EXPECT_EQ(t.Shown(QStringLiteral("new_发0_")).size(), 17);
    EXPECT_EQ(t.Result(), nullptr) << "no window before the hand result";
    EXPECT_FALSE(t.Dlg().ChatText().contains(QStringLiteral("本局游戏结果")));

    t.app.sounds.clear();
    t.HandResultMsg({ 20, -15, 0 }, { 90, 45, 60 }, true);
    ASSERT_NE(t.Result(), nullptr);
    EXPECT_TRUE(t.Result()->isVisible());
    EXPECT_EQ(t.Result()->Record(), record);
    EXPECT_TRUE(t.app.sounds.contains(QStringLiteral("win.wav")));

    // One score column: the match's unit over each seat's change of the hand.
    auto* sheet = dynamic_cast<CArenaLandlordResultDlg*>(t.Result());
    ASSERT_NE(sheet, nullptr);
    QStringList texts;
    for (const auto& text : sheet->SheetTexts())
        texts << text.element + u'=' + text.text;
    for (const char* expected : { "结果金币-00=金币", "结果金币-03=+ 20", "结果金币-02=- 15",
             "结果金币-01= 0", "结果昵称-03=我自己", "结果文字-00=地主被打败！\r\n加倍：×2" })
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected)))
            << expected << " in " << texts.join(u'|').toStdString();

    // The next hand's start closes it.
    t.Dlg().Route(ArenaMsgId::GameStart, Wire::EncodeI32(2));
    EXPECT_FALSE(t.Result()->isVisible());
}

namespace {
// A hand in play, seat 1 the landlord, the own seat to lead.
RestoreBody OwnLeadRestore()
{
    RestoreBody r;
    r.state.m_byPhase = Landlord::kPhasePlaying;
    r.state.m_Hands = Hands();
    r.state.m_nLandlordSeat = 1;
    r.state.m_nActSeat = 0;
    r.state.m_TurnSeconds = { 20, 20, 20 };
    r.state.m_bFreeLead = 1;
    return r;
}
} // namespace

TEST(ArenaLandlordRestore, PhaseTwoShowsHandsAndClockButNoLandlordMark)
{
    ArenaTable t;
    ASSERT_TRUE(t.Start());
    t.SeatUsers();
    const QByteArray body = OwnLeadRestore().Encode();
    ASSERT_EQ(body.size(), 652);

    // The landlord client's number and a body one byte short change nothing.
    t.Dlg().OnGameMessage(Landlord::LLM_RESTORE, body.constData(), std::uint32_t(body.size()));
    t.Dlg().OnGameMessage(ArenaMsgId::Restore, body.constData(), std::uint32_t(body.size() - 1));
    EXPECT_EQ(t.State().m_byPhase, Landlord::kPhaseNone);

    t.Dlg().OnGameMessage(ArenaMsgId::Restore, body.constData(), std::uint32_t(body.size()));
    EXPECT_EQ(t.State().m_byPhase, Landlord::kPhasePlaying);
    EXPECT_EQ(t.Shown(QStringLiteral("new_发")).size(), 51);
    EXPECT_TRUE(t.View().Timers().IsTimerActive(CLandlordView::TIMER_CLOCK));
    EXPECT_TRUE(t.Shown(QStringLiteral("new_地主")).isEmpty());
    EXPECT_TRUE(t.Dlg().ChatText().contains(QStringLiteral("系统消息：您回到游戏中")));
    EXPECT_TRUE(t.View().Button(CLandlordView::IDC_PLAY)->isVisible());
}

// A client that lost its connection as the next hand started missed that
// start: the restore stands for it, so a game runs and the seats the hand
// before would clear stay, however long the restored hand lasts.
TEST(ArenaLandlordRestore, ARestoredHandKeepsItsSeatsAfterTheHandBefore)
{
    ArenaTable t;
    ASSERT_TRUE(t.Start(kKnockout));
    t.SeatUsers();
    t.HandResultMsg({ 10, -5, -5 }, { 90, 55, 55 }, true);
    ASSERT_TRUE(t.Dlg().Timers().IsTimerActive(CGameFrameDlg::TIMER_CLEAR_TABLE));
    ASSERT_FALSE(t.Dlg().IsPlaying());

    t.Dlg().Route(ArenaMsgId::Restore, OwnLeadRestore().Encode());
    EXPECT_TRUE(t.Dlg().IsPlaying());
    EXPECT_FALSE(t.Dlg().Timers().IsTimerActive(CGameFrameDlg::TIMER_CLEAR_TABLE));
    // The time the hand before gave its seats runs out in the restored
    // hand: the clearing timer expires if it still runs.
    t.Dlg().Timers().Fire(CGameFrameDlg::TIMER_CLEAR_TABLE);
    for (std::uint8_t seat = 0; seat < 3; ++seat)
        EXPECT_NE(t.Dlg().GetUserBySeat(seat), nullptr) << int(seat);
}

// The restore stands for the missed start, which closes the last hand's
// result window: none of its buttons may act in the restored hand (换桌
// would leave the table in the middle of it) and its countdown must not
// close the client.
TEST(ArenaLandlordRestore, ARestoredHandClosesTheResultWindowOfTheHandBefore)
{
    for (const QString& kind : { kCoin, kPoints, kKnockout }) {
        SCOPED_TRACE(kind.toStdString());
        ArenaTable t;
        ASSERT_TRUE(t.Start(kind));
        t.SeatUsers();
        t.RoomInfo(20, 7);
        t.HandResultMsg({ 10, -5, -5 }, { 90, 55, 55 }, true);
        CMatchResultDlg* result = t.Result();
        ASSERT_NE(result, nullptr);
        ASSERT_TRUE(result->isVisible());
        // 继续 was pressed before the connection went.
        CSkinButtonPic* next = result->Button(CMatchResultDlg::IDC_CONTINUE);
        if (next->isVisible())
            next->click();

        t.Dlg().Route(ArenaMsgId::Restore, OwnLeadRestore().Encode());
        EXPECT_TRUE(t.Dlg().IsPlaying());
        EXPECT_FALSE(result->isVisible());
        EXPECT_FALSE(result->Button(CMatchResultDlg::IDC_CHANGE_TABLE)->isVisible());
        EXPECT_FALSE(result->Timers().IsTimerActive(CMatchResultDlg::TIMER_COUNTDOWN));
        EXPECT_TRUE(t.Dlg().Bodies(ArenaMsgId::ChangeTable).empty());

        // The restored hand's own result opens it again.
        t.HandResultMsg({ -10, 5, 5 }, { 80, 60, 60 }, true);
        EXPECT_TRUE(result->isVisible());
    }
}

TEST(ArenaLandlordTable, NoStartButtonOrReadyCountdownAndTheFramesPlayingState)
{
    ArenaTable t;
    ASSERT_TRUE(t.Start());
    t.SeatUsers();
    t.RoomInfo(20, 7);
    EXPECT_EQ(t.View().Button(CLandlordView::IDC_START), nullptr);
    EXPECT_FALSE(t.View().Timers().IsTimerActive(CLandlordView::TIMER_READY));
    // The frame's start and result, not the landlord phase, say whether a
    // game runs.
    t.State().m_byPhase = Landlord::kPhasePlaying;
    EXPECT_FALSE(t.Dlg().IsPlaying());
    t.Dlg().Route(ArenaMsgId::GameStart, Wire::EncodeI32(1));
    EXPECT_TRUE(t.Dlg().IsPlaying());
    t.HandResultMsg({ 0, 0, 0 }, { 80, 60, 60 }, true);
    EXPECT_FALSE(t.Dlg().IsPlaying());
}

TEST(ArenaLandlordTable, AutoPlayShowsItsBannerAndTheButtonEndsIt)
{
    ArenaTable t;
    ASSERT_TRUE(t.Start());
    t.SeatUsers();
    t.Dlg().Route(ArenaMsgId::GameStart, Wire::EncodeI32(1));
    CSkinRgnButton* button = t.View().Button(CLandlordView::IDC_AUTOPLAY);
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_EQ(t.boxes, QStringList { QStringLiteral("是否确认托管?") });
    ASSERT_EQ(t.Dlg().Bodies(ArenaMsgId::AutoPlay).size(), 1u);
    EXPECT_EQ(t.Dlg().Bodies(ArenaMsgId::AutoPlay)[0].toHex(), QByteArray("01000000"));

    // The server's mark for the own seat: the banner, and the button ends it.
    t.Dlg().Route(Landlord::MSG_AUTOPLAY_STATE, AutoPlayStateBody { 0, 1 }.Encode());
    EXPECT_EQ(button->text(), QStringLiteral("取消托管"));
    EXPECT_TRUE(t.IsShown(QStringLiteral("托管中-00")));
    button->click();
    EXPECT_EQ(t.boxes.size(), 1) << "no second question";
    ASSERT_EQ(t.Dlg().Bodies(ArenaMsgId::AutoPlay).size(), 2u);
    EXPECT_EQ(t.Dlg().Bodies(ArenaMsgId::AutoPlay)[1].toHex(), QByteArray("00000000"));
    EXPECT_NE(button->text(), QStringLiteral("取消托管"));
    EXPECT_FALSE(t.IsShown(QStringLiteral("托管中-00")));
}

// ---- The hand is over ----------------------------------------------------------------

namespace {

const BottomRow kBottom { C(4, 2), C(5, 2), C(6, 2) };

CardRow Sorted(CardRow row)
{
    std::sort(row.begin(), row.end());
    return row;
}

QString OwnHandCards(ArenaTable& t)
{
    return QStringLiteral("new_发%1_").arg(t.Dlg().PosOf(0));
}

// A point on the visible strip of an own card.
QPoint OnOwnCard(ArenaTable& t, CardId card)
{
    const QByteArray hand = Gbk::Encode(OwnHandCards(t));
    for (int i = 0; i < t.Layout().Map().Count(); ++i) {
        const LayoutElement* e = t.Layout().Map().GetElement(i);
        if (e && !e->m_bFree && e->m_nTag == card && e->NameContains(hand))
            return { e->m_rcPos.left + 4, e->m_rcPos.top + 40 };
    }
    ADD_FAILURE() << "no element for card " << card;
    return {};
}

std::vector<CardId> RaisedCards(ArenaTable& t)
{
    CardRow row = EmptyRow();
    t.View().GetRaisedCards(0, row.data(), Landlord::kRowSlots);
    std::vector<CardId> out;
    for (CardId c : row)
        if (c != -1)
            out.push_back(c);
    return out;
}

// The hand starts with seat 2 as the landlord, which leads; seat 1 is to
// act.
void DealAndLead(ArenaTable& t, const CardRow& ownHand)
{
    t.Dlg().Route(ArenaMsgId::GameStart, Wire::EncodeI32(1));
    GameStartBody deal;
    deal.actSeat = 2;
    deal.bidSeconds = 20;
    const auto hands = Hands();
    deal.hands = hands;
    deal.hands[0].cards = ownHand;
    deal.bottom = { Hidden(3, 0), Hidden(3, 1), Hidden(3, 2) };
    t.Deliver(Landlord::LLM_GAME_START, deal.Encode());
    LandlordChosenBody chosen;
    chosen.landlordSeat = 2;
    chosen.turnSeconds = { 30, 30, 30 };
    chosen.firstTurnSeconds = 30;
    chosen.bottom = kBottom;
    chosen.landlordHand = EmptyRow();
    for (int i = 0; i < 20; ++i)
        chosen.landlordHand[std::size_t(i)] = Hidden(2, i);
    t.Deliver(Landlord::LLM_LANDLORD, chosen.Encode());

    PlayBody lead;
    lead.seat = 2;
    lead.cards = MakeRow(std::array<CardId, 1> { C(0, 2) });
    lead.nextSeat = 1;
    lead.multiplier = 1;
    t.Deliver(Landlord::LLM_PLAY, lead.Encode());
}

// Seat 1 plays to the own seat (0).
PlayBody SeatOnePlays(const CardRow& cards)
{
    PlayBody play;
    play.seat = 1;
    play.cards = cards;
    play.nextSeat = 0;
    play.multiplier = 1;
    return play;
}

// After the lead the seat before the own one (1) covers it with its last
// cards, naming the own seat next as every play does: the hand ends where
// the own turn would come. The last play comes as the server's connection
// delivers it, through the frame.
void SeatBeforeOwnPlaysOut(ArenaTable& t, const CardRow& ownHand, const CardRow& lastPlay,
    const std::function<void()>& beforeLastPlay = {})
{
    DealAndLead(t, ownHand);
    t.State().m_Hands[1].cards = EmptyRow();
    for (int i = 0; i < CountCards(lastPlay); ++i)
        t.State().m_Hands[1].cards[std::size_t(i)] = Hidden(1, i);
    if (beforeLastPlay)
        beforeLastPlay();
    t.DeliverByTcp(Landlord::LLM_PLAY, SeatOnePlays(lastPlay).Encode());
}

// The hands at the end: the farmers won; the own hand is as it is held.
std::array<HandRecord, 3> FarmersWin(ArenaTable& t)
{
    std::array<HandRecord, 3> hands {};
    hands[0].cards = t.State().m_Hands[0].cards;
    hands[0].won = 1;
    hands[1].cards = EmptyRow();
    hands[1].won = 1;
    hands[2].cards = MakeRow(std::array<CardId, 2> { C(2, 2), C(3, 2) });
    return hands;
}

// The records that end the hand, as the server's connection delivers them:
// the game's 1002, then the frame's end-of-hand result.
void DeliverHandEnd(ArenaTable& t, const std::array<HandRecord, 3>& hands)
{
    t.DeliverByTcp(Landlord::LLM_GAME_OVER, ArenaResult(hands));
    t.DeliverByTcp(
        ArenaMsgId::HandResult, ArenaTable::HandResultRecord({ 20, 20, -40 }, { 80, 60, 60 }, true));
}

// Whatever was pressed since the result: nothing went out, no play button
// and no clock, and the own hand is the result's, none of it laid on the
// table.
void ExpectTheHandStaysOver(ArenaTable& t, const std::array<HandRecord, 3>& result)
{
    EXPECT_TRUE(t.Dlg().Bodies(Landlord::LLM_C_PLAY).empty());
    EXPECT_TRUE(t.Dlg().Bodies(Landlord::LLM_C_PASS).empty());
    for (int id : { CLandlordView::IDC_PLAY, CLandlordView::IDC_PASS, CLandlordView::IDC_HINT })
        EXPECT_FALSE(t.View().Button(id)->isVisible()) << "button " << id;
    EXPECT_FALSE(t.View().Timers().IsTimerActive(CLandlordView::TIMER_CLOCK));
    EXPECT_TRUE(t.Shown(QStringLiteral("new_时间")).isEmpty());
    EXPECT_TRUE(t.Shown(QStringLiteral("时间方向")).isEmpty());
    EXPECT_EQ(Sorted(t.State().m_Hands[0].cards), Sorted(result[0].cards));
    EXPECT_EQ(t.Shown(OwnHandCards(t)).size(), CountCards(result[0].cards));
    EXPECT_TRUE(t.Shown(QStringLiteral("new_出_%1_").arg(t.Dlg().PosOf(0))).isEmpty());
    EXPECT_TRUE(t.boxes.isEmpty());
    EXPECT_FALSE(theMsgBox().isVisible()) << theMsgBox().Text().toStdString();
}

} // namespace

// The hand ends with the play that leaves a seat without cards: no own turn
// opens, and nothing the player does goes out, before its records or after
// (the arena's result leaves the phase and the seat to act as the last play
// left them).
TEST(ArenaLandlordHandOver, NothingIsPlayedPassedOrHintedIntoAFinishedHand)
{
    for (const bool resultFirst : { false, true }) {
        for (const auto& c : LandlordTest::HandOverActions<ArenaTable>(C(9, 0), &OnOwnCard)) {
            SCOPED_TRACE(std::string(c.what) + (resultFirst ? ", after the result" : ", before the result"));
            ArenaTable t;
            ASSERT_TRUE(t.Start());
            t.SeatUsers();
            t.MatchInfo();
            SeatBeforeOwnPlaysOut(t, Hands()[0].cards, MakeRow(std::array<CardId, 1> { C(1, 2) }));
            ASSERT_EQ(t.State().m_nActSeat, 0) << "the last play names the own seat";
            EXPECT_FALSE(t.View().Button(CLandlordView::IDC_PLAY)->isVisible());
            EXPECT_FALSE(t.View().Timers().IsTimerActive(CLandlordView::TIMER_CLOCK));
            EXPECT_TRUE(t.Shown(QStringLiteral("时间方向")).isEmpty());
            const auto result = FarmersWin(t);
            if (resultFirst) {
                DeliverHandEnd(t, result);
                ASSERT_NE(t.Result(), nullptr);
                EXPECT_TRUE(t.Result()->isVisible());
            }
            const std::vector<CardId> raised = RaisedCards(t);

            theMsgBox().hide();
            c.act(t);
            if (!c.selects) {
                EXPECT_EQ(RaisedCards(t), raised);
            }
            if (!resultFirst)
                DeliverHandEnd(t, result);
            ExpectTheHandStaysOver(t, result);
        }
    }
}

// Holding too few cards to follow, the own seat would pass by itself after
// a pause. The server sends the hand's records right after the play that
// ends it: they arrive as soon as the table's events run (in such a pause,
// or after the play's handler), and the frame holds them until that handler
// has returned. The hand ended with the play: no pause, no pass, no pass
// sound.
TEST(ArenaLandlordHandOver, ThePlayThatEndsTheHandMakesNoAutomaticPassWhileTheFrameHoldsTheResult)
{
    ArenaTable t;
    ASSERT_TRUE(t.Start());
    t.SeatUsers();
    t.MatchInfo();
    std::array<HandRecord, 3> result {};
    bool pending = false;
    const auto arrive = [&] {
        if (std::exchange(pending, false))
            DeliverHandEnd(t, result);
    };
    // One card left against a pair.
    SeatBeforeOwnPlaysOut(t, MakeRow(std::array<CardId, 1> { C(0, 0) }),
        MakeRow(std::array<CardId, 2> { C(12, 2), C(12, 3) }), [&] {
            result = FarmersWin(t);
            pending = true;
            t.View().SetWaitForTests([&](int) { arrive(); });
        });
    arrive();
    EXPECT_FALSE(t.app.sounds.contains(QStringLiteral("过牌.wav")));
    ExpectTheHandStaysOver(t, result);
}

TEST(ArenaLandlordHandOver, TheNextDealOrARestoredHandOpensThePlayAgain)
{
    struct Case {
        const char* what;
        std::function<void(ArenaTable&)> reopen;
    };
    const Case cases[] = {
        { "the next deal",
            [](ArenaTable& t) {
                DealAndLead(t, Hands()[0].cards);
                t.Deliver(
                    Landlord::LLM_PLAY, SeatOnePlays(MakeRow(std::array<CardId, 1> { C(1, 2) })).Encode());
            } },
        { "a restore of a hand in progress",
            [](ArenaTable& t) {
                RestoreBody r;
                r.state.m_byPhase = Landlord::kPhasePlaying;
                r.state.m_Hands = Hands();
                r.state.m_nLandlordSeat = 1;
                r.state.m_nActSeat = 0;
                r.state.m_nLastPlayer = 1;
                r.state.m_TurnSeconds = { 20, 20, 20 };
                r.state.m_Played[1] = MakeRow(std::array<CardId, 1> { C(1, 2) });
                t.Deliver(ArenaMsgId::Restore, r.Encode());
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArenaTable t;
        ASSERT_TRUE(t.Start());
        t.SeatUsers();
        t.MatchInfo();
        SeatBeforeOwnPlaysOut(t, Hands()[0].cards, MakeRow(std::array<CardId, 1> { C(1, 2) }));
        DeliverHandEnd(t, FarmersWin(t));
        c.reopen(t);
        EXPECT_TRUE(t.View().Button(CLandlordView::IDC_PLAY)->isVisible());
        EXPECT_TRUE(t.View().Timers().IsTimerActive(CLandlordView::TIMER_CLOCK));
        t.View().OnPass();
        EXPECT_EQ(t.Dlg().Bodies(Landlord::LLM_C_PASS).size(), 1u);
    }
}

// The hand ends while the player's own 托管 question stands, nobody answering
// it: the result window's 继续 takes its click at once, and no 托管 goes out
// for the hand that is over.
TEST(ArenaLandlordHandOver, ContinueTakesTheClickWhenTheHandEndsUnderTheAutoPlayQuestion)
{
    ArenaTable t;
    ASSERT_TRUE(t.Start());
    t.SeatUsers();
    t.MatchInfo();
    // The whole table on the screen: every button is where a pointer reaches it.
    t.Dlg().resize(1280, 800);
    DealAndLead(t, Hands()[0].cards);
    CSkinRgnButton* autoPlay = t.View().Button(CLandlordView::IDC_AUTOPLAY);
    ASSERT_TRUE(autoPlay && autoPlay->isVisible());
    SetModalBoxHook(nullptr);
    bool continueTaken = false;
    TestSupport::WhileTheBoxOfTheClickStands(*autoPlay, [&] {
        DeliverHandEnd(t, FarmersWin(t));
        CMatchResultDlg* result = t.Result();
        if (!result || !result->isVisible())
            return;
        CSkinButtonPic* next = result->Button(CMatchResultDlg::IDC_CONTINUE);
        ASSERT_TRUE(next->isVisible() && next->isEnabled());
        TestSupport::ClickThroughTheWindow(*next);
        continueTaken = !next->isEnabled();
    });
    EXPECT_TRUE(continueTaken) << "继续 went unheard under the question of a hand that is over";
    EXPECT_TRUE(t.Dlg().Bodies(MsgId::AutoPlay).empty()) << "no 托管 for a hand that is over";
}
