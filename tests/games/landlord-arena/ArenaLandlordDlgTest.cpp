// The arena landlord table's messages: the hand's 1002 record (196 bytes)
// ends the hand on the table and waits for the frame's end-of-hand result,
// which alone opens the result window; the restore arrives as 560028.
#include "tests/games/landlord-arena/ArenaTestTable.h"

#include "frame/wire/Bodies.h"
#include "games/landlord-arena/ArenaLandlordResultDlg.h"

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
    for (const QByteArray& wrong : { record.left(195), record + '\0', ArenaResult(hands) + QByteArray(36, '\0') }) {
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
    for (const char* expected : { "结果金币-00=金币", "结果金币-03=+ 20", "结果金币-02=- 15", "结果金币-01= 0",
             "结果昵称-03=我自己", "结果文字-00=地主被打败！\r\n加倍：×2" })
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected << " in " << texts.join(u'|').toStdString();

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
