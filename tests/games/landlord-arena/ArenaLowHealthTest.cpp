// Low health after a hand of the coin arena: the server refuses 换桌 and
// sends the hand's result again, which brings its window (and 加血) back
// without writing the hand to the chat again or replaying its sound; the
// notice that asked for health goes once health is above the minimum.
#include "tests/games/landlord-arena/ArenaTestTable.h"

#include "frame/wire/Bodies.h"

using namespace ArenaTest;

TEST(ArenaLowHealth, ARefusedChangeOfTableBringsTheWindowBackOnceAndHealthTakesTheNoticeAway)
{
    ArenaTable t;
    ASSERT_TRUE(t.Start(kCoin));
    t.SeatUsers(60);
    t.RoomInfo(20, 7);
    t.MatchInfo();
    t.Dlg().Route(ArenaMsgId::GameStart, Wire::EncodeI32(1));
    const QByteArray lost = ArenaResult(Hands(false));
    t.Dlg().OnGameMessage(Landlord::LLM_GAME_OVER, lost.constData(), std::uint32_t(lost.size()));
    t.app.sounds.clear();
    t.HandResultMsg({ -45, 30, 15 }, { 15, 90, 75 }, false);
    ASSERT_NE(t.Result(), nullptr);
    ASSERT_EQ(t.Dlg().ChatText().count(QStringLiteral("第1局")), 1);
    ASSERT_EQ(t.Dlg().ChatText().count(QStringLiteral("我自己")), 1);
    ASSERT_EQ(t.app.sounds, QStringList { QStringLiteral("Lose.wav") });
    const QString chat = t.Dlg().ChatText();

    t.Result()->Button(CMatchResultDlg::IDC_CHANGE_TABLE)->click();
    ASSERT_EQ(t.Dlg().Bodies(ArenaMsgId::ChangeTable).size(), 1u);
    ASSERT_FALSE(t.Result()->isVisible());
    // The server's refusal: its notice, and the hand's result again.
    t.Dlg().Route(ArenaMsgId::Notice, SystemNotice { 0, 3, QStringLiteral("体力不足，请先加血") }.Encode());
    t.HandResultMsg({ -45, 30, 15 }, { 15, 90, 75 }, false);
    CMatchResultDlg* dlg = t.Result();
    EXPECT_TRUE(dlg->isVisible()) << "the way to 加血";
    EXPECT_TRUE(dlg->Button(CMatchResultDlg::IDC_BUY_HEALTH)->isVisible());
    EXPECT_EQ(t.Dlg().ChatText(), chat) << "no second header or standings";
    EXPECT_EQ(t.app.sounds, QStringList { QStringLiteral("Lose.wav") }) << "no second sound";
    ASSERT_EQ(t.Shown(QStringLiteral("new_静止文字")).size(), 1);

    // Health bought up to the minimum: still too low, the notice stays;
    // above it, the notice goes with the reason it was shown.
    t.Dlg().Route(ArenaMsgId::HealthUpdate, HealthUpdate { 20, QString() }.Encode());
    EXPECT_EQ(t.Shown(QStringLiteral("new_静止文字")).size(), 1);
    t.Dlg().Route(ArenaMsgId::HealthUpdate, HealthUpdate { 21, QString() }.Encode());
    EXPECT_TRUE(dlg->Button(CMatchResultDlg::IDC_CONTINUE)->isEnabled());
    EXPECT_TRUE(t.Shown(QStringLiteral("new_静止文字")).isEmpty());

    // The next hand is a hand of its own: written and sounded.
    t.Dlg().Route(ArenaMsgId::GameStart, Wire::EncodeI32(2));
    const QByteArray won = ArenaResult(Hands(true));
    t.Dlg().OnGameMessage(Landlord::LLM_GAME_OVER, won.constData(), std::uint32_t(won.size()));
    t.HandResultMsg({ 20, -10, -10 }, { 41, 80, 65 }, true);
    EXPECT_EQ(t.Dlg().ChatText().count(QStringLiteral("第2局")), 1);
    EXPECT_EQ(t.Dlg().ChatText().count(QStringLiteral("我自己")), 2);
    EXPECT_EQ(t.app.sounds, (QStringList { QStringLiteral("Lose.wav"), QStringLiteral("win.wav") }));
}
