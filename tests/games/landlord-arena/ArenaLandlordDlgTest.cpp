// The arena landlord table's messages: the hand's 1002 record (196 bytes)
// ends the hand on the table and waits for the frame's end-of-hand result,
// which alone opens the result window, and nothing more is played into
// the hand until the next deal; the restore arrives as 560028.
#include "tests/games/landlord-arena/ArenaTestTable.h"
#include "tests/games/landlord/HandOverActions.h"

#include "frame/wire/Bodies.h"
#include "games/landlord-arena/ArenaLandlordResultDlg.h"

#include <algorithm>
#include <functional>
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

TEST(ArenaLandlordRestore, PhaseTwoShowsHandsAndClockButNoLandlordMark)
{
    ArenaTable t;
    ASSERT_TRUE(t.Start());
    t.SeatUsers();
    RestoreBody r;
    r.state.m_byPhase = Landlord::kPhasePlaying;
    r.state.m_Hands = Hands();
    r.state.m_nLandlordSeat = 1;
    r.state.m_nActSeat = 0;
    r.state.m_TurnSeconds = { 20, 20, 20 };
    r.state.m_bFreeLead = 1;
    const QByteArray body = r.Encode();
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

// The hand starts with seat 2 as the landlord, which leads; the seat before
// the own one (1) covers the lead with its last cards: the own turn, just
// as the hand ends.
void SeatBeforeOwnPlaysOut(ArenaTable& t, const CardRow& ownHand, const CardRow& lastPlay,
    const std::function<void()>& beforeLastPlay = {})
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
    t.State().m_Hands[1].cards = EmptyRow();
    for (int i = 0; i < CountCards(lastPlay); ++i)
        t.State().m_Hands[1].cards[std::size_t(i)] = Hidden(1, i);
    PlayBody last = lead;
    last.seat = 1;
    last.cards = lastPlay;
    last.nextSeat = 0;
    if (beforeLastPlay)
        beforeLastPlay();
    t.Deliver(Landlord::LLM_PLAY, last.Encode());
}

// The records that end the hand: the game's 1002, then the frame's
// end-of-hand result. The farmers won; the own hand is as it is held.
std::array<HandRecord, 3> FarmersWin(ArenaTable& t)
{
    std::array<HandRecord, 3> hands {};
    hands[0].cards = t.State().m_Hands[0].cards;
    hands[0].won = 1;
    hands[1].cards = EmptyRow();
    hands[1].won = 1;
    hands[2].cards = MakeRow(std::array<CardId, 2> { C(2, 2), C(3, 2) });
    const QByteArray record = ArenaResult(hands);
    t.Deliver(Landlord::LLM_GAME_OVER, record);
    t.HandResultMsg({ 20, 20, -40 }, { 80, 60, 60 }, true);
    return hands;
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

// The arena's result leaves the phase and the seat to act as the last play
// left them: the own turn of a hand that is over.
TEST(ArenaLandlordHandOver, NothingIsPlayedPassedOrHintedIntoAFinishedHand)
{
    for (const auto& c : LandlordTest::HandOverActions<ArenaTable>(C(9, 0), &OnOwnCard)) {
        SCOPED_TRACE(c.what);
        ArenaTable t;
        ASSERT_TRUE(t.Start());
        t.SeatUsers();
        t.MatchInfo();
        SeatBeforeOwnPlaysOut(t, Hands()[0].cards, MakeRow(std::array<CardId, 1> { C(1, 2) }));
        ASSERT_TRUE(t.View().Button(CLandlordView::IDC_PLAY)->isVisible()) << "the own turn came";
        ASSERT_TRUE(t.View().Timers().IsTimerActive(CLandlordView::TIMER_CLOCK));
        const auto result = FarmersWin(t);
        ASSERT_NE(t.Result(), nullptr);
        EXPECT_TRUE(t.Result()->isVisible());
        const std::vector<CardId> raised = RaisedCards(t);

        theMsgBox().hide();
        c.act(t);
        ExpectTheHandStaysOver(t, result);
        if (!c.selects) {
            EXPECT_EQ(RaisedCards(t), raised);
        }
    }
}

// Holding too few cards to follow, the own seat passes by itself after a
// pause; the hand's records may arrive during that pause.
TEST(ArenaLandlordHandOver, TheResultDuringThePauseBeforeTheAutomaticPassStopsIt)
{
    ArenaTable t;
    ASSERT_TRUE(t.Start());
    t.SeatUsers();
    t.MatchInfo();
    std::array<HandRecord, 3> result {};
    bool delivered = false;
    // One card left against a pair.
    SeatBeforeOwnPlaysOut(t, MakeRow(std::array<CardId, 1> { C(0, 0) }),
        MakeRow(std::array<CardId, 2> { C(12, 2), C(12, 3) }), [&] {
            t.View().SetWaitForTests([&](int) {
                if (!std::exchange(delivered, true))
                    result = FarmersWin(t);
            });
        });
    ASSERT_TRUE(delivered) << "the own seat paused before passing";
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
                SeatBeforeOwnPlaysOut(t, Hands()[0].cards, MakeRow(std::array<CardId, 1> { C(1, 2) }));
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
        FarmersWin(t);
        c.reopen(t);
        EXPECT_TRUE(t.View().Button(CLandlordView::IDC_PLAY)->isVisible());
        EXPECT_TRUE(t.View().Timers().IsTimerActive(CLandlordView::TIMER_CLOCK));
        t.View().OnPass();
        EXPECT_EQ(t.Dlg().Bodies(Landlord::LLM_C_PASS).size(), 1u);
    }
}
