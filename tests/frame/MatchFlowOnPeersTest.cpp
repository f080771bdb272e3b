// A client on the real game server and lobby: the server's scripted match
// end reaches the frame in order (panel, countdown, award list, end of the
// match with the certificate), and a chat line with mark-up comes back as
// plain speech with its emote.
#include "frame/AwardDlg.h"
#include "frame/wire/MessageIds.h"
#include "peers/GameServer.h"
#include "peers/GameServerScript.h"
#include "peers/LobbyProgram.h"
#include "tests/frame/TestGame.h"
#include "tests/peers/PeerTestClient.h"

#include <QComboBox>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using TestGame::CTestFrame;
using TestGame::Program;
using TestSupport::PumpUntil;

namespace {

// Starts a two-seat game server, a lobby that hands the client its command line, and the program
// under test, then logs in and waits until the client holds a seat.
class MatchFlowOnPeers : public ::testing::Test {
protected:
    void SetUp() override
    {
        GameServerConfig sc;
        sc.seatCount = 2;
        // Accounts are keyed by user id; user 11's digest matches passwordDigest below, so the
        // login succeeds.
        sc.accounts[11] = { QStringLiteral("digest-11"), QStringLiteral("自己") };
        sc.accounts[12] = { QStringLiteral("digest-12"), QStringLiteral("对家") };
        // Ten minutes, which is far beyond the run time of any test here.
        sc.keepAliveMs = 600000;
        server = std::make_unique<GameServer>(sc);
        ASSERT_TRUE(server->Listen());

        LobbyConfig lc;
        lc.token = QStringLiteral("match-%1").arg(QRandomGenerator::global()->generate());
        lc.edition = ClientEdition::Main;
        lc.switches[QStringLiteral("/GameType:")] = QStringLiteral("7");
        lc.switches[QStringLiteral("/UserID:")] = QStringLiteral("11");
        lc.switches[QStringLiteral("/StationName:")] = QStringLiteral("测试站");
        lc.switches[QStringLiteral("/ChannelIndex:")] = QStringLiteral("1");
        lc.switches[QStringLiteral("/IP:")] = QStringLiteral("127.0.0.1");
        // The client is pointed at the local server's actual port, so no fixed port is needed.
        lc.switches[QStringLiteral("/Port:")] = QString::number(server->Port());
        lc.passwordDigest = QStringLiteral("digest-11");
        lobby = std::make_unique<LobbyProgram>(lc);
        ASSERT_TRUE(lobby->Start());
        ASSERT_TRUE(program.Start(lobby->ClientArguments()));
        // Login starts only when TIMER_LOGIN fires, so the test waits for the frame to arm it and
        // then fires it at once instead of waiting out its delay.
        ASSERT_TRUE(PumpUntil([&] { return f().Timers().IsTimerActive(CGameFrameDlg::TIMER_LOGIN); }));
        f().Timers().Fire(CGameFrameDlg::TIMER_LOGIN);
        // 255 stands for no seat yet, so any other value shows that the login finished.
        ASSERT_TRUE(PumpUntil([&] { return f().GetMySeat() != 255; }));
        // Clearing the login chatter lets the tests compare chat lines from the very first one.
        f().ClearChatBox();
    }

    CTestFrame& f() { return program.Frame(); }

    std::unique_ptr<GameServer> server;
    std::unique_ptr<LobbyProgram> lobby;
    Program program;
};

} // namespace

TEST_F(MatchFlowOnPeers, TheScriptedMatchEndReachesTheFrameInOrder)
{
    const int session = server->SessionOfUser(11);
    // Runs the server's matchflow script for this client's session; the award dialog appearing
    // shows that the award list arrived.
    ASSERT_TRUE(GameServerScript::Run(*server, QStringLiteral("matchflow %1 1").arg(session)));
    ASSERT_TRUE(PumpUntil([&] { return f().AwardDialog() != nullptr; }));

    EXPECT_EQ(f().MatchInfoBlock().size(), MatchInfo::kSize);
    EXPECT_TRUE(f().Timers().IsTimerActive(CGameFrameDlg::TIMER_AWARD));
    EXPECT_EQ(f().AwardMinutes(), 1);
    EXPECT_EQ(f().AwardDialog()->m_nRank, 1);
    EXPECT_EQ(f().AwardDialog()->m_strUser, QStringLiteral("自己"));
    // SkipEmptyParts drops the blanks left by line breaks.
    const QStringList lines = f().ChatText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList expected { QStringLiteral("距离颁奖剩余 2 分钟"),
        QStringLiteral("现在颁奖，本次比赛前十名："), QStringLiteral("第1名：自己") };
    ASSERT_GE(lines.size(), 3);
    // The countdown, the top-ten header and the ranking must come first and in this order, and the
    // end-of-match line must be last.
    EXPECT_EQ(lines.mid(0, 3), expected);
    EXPECT_EQ(lines.last(), QStringLiteral("您已经结束比赛，谢谢您的参与!"));
    EXPECT_TRUE(lines.contains(QStringLiteral("恭喜自己在[周末积分赛]比赛中获得冠  军")));
    EXPECT_FALSE(f().IsInMatch());
    // Once the match is over the socket stays closed.
    EXPECT_EQ(f().Socket().GetState(), CClientSocket::Closed) << "the match is over: no reconnection";
}

TEST_F(MatchFlowOnPeers, ChatComesBackAsPlainSpeech)
{
    // A fixed calendar clock makes the send independent of the real time, and it is reset right
    // after so later code sees the real clock again.
    CGameFrameDlg::SetCalendarClockForTests([] { return std::int64_t(1700000000); });
    // The line carries a colour tag and an emote code, and the echoed speech must show neither of
    // them as text.
    f().ChatInput()->setEditText(QStringLiteral("<c=255>【系统消息】/:12你中奖了"));
    f().OnCommand(CGameFrameDlg::IDC_SEND);
    CGameFrameDlg::SetCalendarClockForTests(nullptr);
    ASSERT_TRUE(PumpUntil([&] { return f().ChatText().contains(QStringLiteral("你中奖了")); }));
    EXPECT_EQ(f().ChatText().trimmed(), QStringLiteral("自己：【系统消息】你中奖了"))
        << "the emote shows as a picture, the tag is gone";
}
