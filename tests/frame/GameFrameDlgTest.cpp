// The frame against the real peers: started from the lobby's command line,
// over TCP (game type 7) and through the lobby channel (game type 1); the
// login, the keep-alive on its own road, the users coming and going, the
// reconnection, and the ways the client closes.
#include "foundation/core/ByteIo.h"
#include "foundation/core/MachineId.h"
#include "frame/wire/MessageIds.h"
#include "peers/GameServer.h"
#include "peers/LobbyProgram.h"
#include "tests/frame/TestGame.h"
#include "tests/peers/PeerTestClient.h"

#include <QComboBox>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

using TestGame::CTestFrame;
using TestGame::Program;
using TestSupport::PumpUntil;

namespace {

// A random suffix gives each lobby its own token, so repeated runs do not reuse one.
QString NewToken()
{
    return QStringLiteral("frame-%1").arg(QRandomGenerator::global()->generate());
}

// Counts the keep-alive records the server received from this user; each match adds the bool's
// value of 1.
int EchoesFrom(const GameServer& server, std::uint32_t user)
{
    int n = 0;
    for (const auto& r : server.ReceivedLog())
        n += r.id == MsgId::KeepAlive && r.userId == user;
    return n;
}

// True once the lobby has received any record with this main and sub code.
bool LobbyGot(const LobbyProgram& lobby, std::uint16_t main, std::uint16_t sub)
{
    for (const auto& r : lobby.ReceivedLog())
        if (r.main == main && r.sub == sub)
            return true;
    return false;
}

// A server with two seats per table, the lobby that starts nobody (the test
// starts the client in-process) and the client itself.
class FrameOnPeers : public ::testing::Test {
protected:
    // keepAliveMs is ten minutes, so during a test keep-alives are sent only when KeepAliveTick is
    // called, and the echo counts stay exact.
    void StartServer()
    {
        GameServerConfig sc;
        sc.seatCount = 2;
        // Each account maps a user id to its password digest and nickname; the client under test
        // logs in as 11, and a second test client as 12.
        sc.accounts[11] = { QStringLiteral("digest-11"), QStringLiteral("自己") };
        sc.accounts[12] = { QStringLiteral("digest-12"), QStringLiteral("对家") };
        sc.keepAliveMs = 600000;
        server = std::make_unique<GameServer>(sc);
        ASSERT_TRUE(server->Listen());
    }

    // Type 7 puts the server's address on the client's command line so it connects by itself. Any
    // other type gives the port to the lobby, which then logs in on the client's behalf.
    void StartClient(int gameType)
    {
        LobbyConfig lc;
        lc.token = NewToken();
        lc.edition = ClientEdition::Main;
        lc.switches[QStringLiteral("/GameType:")] = QString::number(gameType);
        lc.switches[QStringLiteral("/UserID:")] = QStringLiteral("11");
        lc.switches[QStringLiteral("/StationName:")] = QStringLiteral("测试站");
        lc.switches[QStringLiteral("/RoomName:")] = QStringLiteral("一号房");
        lc.switches[QStringLiteral("/ChannelIndex:")] = QStringLiteral("1");
        lc.passwordDigest = QStringLiteral("digest-11");
        if (gameType == 7) {
            lc.switches[QStringLiteral("/IP:")] = QStringLiteral("127.0.0.1");
            lc.switches[QStringLiteral("/Port:")] = QString::number(server->Port());
        } else {
            lc.serverPort = server->Port();
        }
        lobby = std::make_unique<LobbyProgram>(lc);
        ASSERT_TRUE(lobby->Start());
        // The client runs in this process with the arguments the lobby built, and it must have a
        // window before any test step.
        ASSERT_TRUE(program.Start(lobby->ClientArguments()));
        ASSERT_TRUE(Frame().HasWindow());
    }

    // Over TCP: the connection, the login a second after it, and the table.
    void LogIn()
    {
        // The login timer is fired by hand instead of waited for, once the connection has armed
        // it, and the watchdog must already be running beside it. The own seat leaving 255 marks
        // the login as complete.
        ASSERT_TRUE(PumpUntil([&] { return Frame().Timers().IsTimerActive(CGameFrameDlg::TIMER_LOGIN); }));
        EXPECT_TRUE(Frame().Timers().IsTimerActive(CGameFrameDlg::TIMER_WATCHDOG));
        Frame().Timers().Fire(CGameFrameDlg::TIMER_LOGIN);
        ASSERT_TRUE(PumpUntil([&] { return Frame().GetMySeat() != 255; }));
    }

    CTestFrame& Frame() { return program.Frame(); }

    // Declared before program, so program is destroyed first and the client goes away before the
    // lobby and server it talks to.
    std::unique_ptr<GameServer> server;
    std::unique_ptr<LobbyProgram> lobby;
    Program program;
};

} // namespace

TEST_F(FrameOnPeers, OverTcpTheClientLogsInKeepsTheTableAndEchoesOnItsRoad)
{
    StartServer();
    StartClient(7);
    CTestFrame& f = Frame();
    // Game type 7 gives the client a socket of its own, and it shows the connecting text until
    // login.
    EXPECT_TRUE(f.UsesTcpRoad());
    EXPECT_EQ(f.StillTexts(), QStringList { QStringLiteral("正在连接服务器……") });
    // The lobby heard the channel open and the start.
    EXPECT_TRUE(LobbyGot(*lobby, Wire::kMainControl, Wire::kSubOpen));
    EXPECT_TRUE(LobbyGot(*lobby, Wire::kMainNotice, LobbyNoticeCode::Started));

    LogIn();
    EXPECT_TRUE(f.StillTexts().isEmpty()) << "the login hides the connecting text";
    EXPECT_EQ(f.GetMyUser()->nickname, QStringLiteral("自己"));
    EXPECT_EQ(f.setups, 1) << "the room information reached the game";
    EXPECT_TRUE(f.IsInMatch());

    // A second player enters, sits and changes.
    PeerTest::TcpClient other;
    ASSERT_TRUE(other.Connect(server->Port()));
    ASSERT_TRUE(other.Login(12, QStringLiteral("digest-12")));
    // One arrival fills seat 1, the user list and the chat line together.
    ASSERT_TRUE(PumpUntil([&] { return f.GetUserBySeat(1) != nullptr; }));
    EXPECT_EQ(f.GetUserBySeat(1)->userId, 12u);
    ASSERT_NE(f.FindListUser(12), nullptr);
    EXPECT_TRUE(f.ChatText().contains(QStringLiteral("对家 进来了")));
    EXPECT_EQ(f.GetUserNameBySeat(1), QStringLiteral("对家"));

    // The status arrives for the list entry, and the copy kept for the seat has to follow it.
    ASSERT_TRUE(server->SendUserStatus(12, UserStatusCode::Ready));
    ASSERT_TRUE(PumpUntil([&] { return f.FindListUser(12)->status == UserStatusCode::Ready; }));
    EXPECT_EQ(f.GetUserBySeat(1)->status, UserStatusCode::Ready) << "the seat copy follows the list";

    // The server's stake plus the change.
    const auto goldBefore = f.FindListUser(12)->gold;
    ScoreDelta delta;
    delta.userId = 12;
    delta.goldChange = 250;
    delta.newStatus = UserStatusCode::Seated;
    ASSERT_TRUE(server->SendScoreDelta(delta));
    ASSERT_TRUE(PumpUntil([&] { return f.FindListUser(12)->gold == goldBefore + 250; }));
    EXPECT_EQ(f.GetUserBySeat(1)->gold, goldBefore + 250);

    // Keep-alives come back on the socket and never reach the game.
    server->KeepAliveTick();
    ASSERT_TRUE(PumpUntil([&] { return EchoesFrom(*server, 11) == 1; }));
    EXPECT_EQ(f.Count(MsgId::KeepAlive), 0);
    EXPECT_TRUE(f.relayed.empty()) << "nothing answered through the lobby";

    // The game's own messages reach the game.
    const int session = server->SessionOfUser(11);
    // A message sent to the client's session under this id must show up in the game's count
    // exactly once.
    ASSERT_TRUE(server->SendTo(session, 560054, QByteArray(3, 'x')));
    ASSERT_TRUE(PumpUntil([&] { return f.Count(560054) == 1; }));

    // The player goes offline (a lobby event), then leaves the room.
    RoomEvent offline;
    // The offline event carries the whole seat record with its offline flag set, encoded as the
    // lobby sends it.
    offline.user = *f.GetUserBySeat(1);
    offline.user.offline = 1;
    ASSERT_TRUE(lobby->SendRoomEvent(RoomEventCode::UserOffline, offline.user.Encode()));
    ASSERT_TRUE(PumpUntil([&] { return f.ChatText().contains(QStringLiteral("对家 断线了")); }));
    EXPECT_EQ(f.GetUserBySeat(1)->offline, 1);
    // Closing the other client's socket makes the server announce the leave; seat 1 empties and
    // user 11 keeps seat 0.
    other.socket.Close(false);
    ASSERT_TRUE(PumpUntil([&] { return f.FindListUser(12) == nullptr; }));
    EXPECT_EQ(f.GetUserBySeat(1), nullptr);
    EXPECT_TRUE(f.ChatText().contains(QStringLiteral("对家 离开了")));
    EXPECT_EQ(f.GetUserBySeat(0)->userId, 11u);

    // No secret in the log.
    EXPECT_FALSE(program.LogText().contains(QStringLiteral("digest-11")));
    // The log records message ids, while the digest passed on the command line stays out of it.
    EXPECT_TRUE(program.LogText().contains(QStringLiteral("mainid=560046")));
}

TEST_F(FrameOnPeers, ADroppedConnectionIsMadeAgainAndTheLoginRepeated)
{
    StartServer();
    StartClient(7);
    LogIn();
    CTestFrame& f = Frame();
    // Dropping the session on the server side arms the client's reconnect timer at 3000 ms and
    // replaces the status text.
    server->Drop(server->SessionOfUser(11));
    ASSERT_TRUE(PumpUntil([&] { return f.Timers().IsTimerActive(CGameFrameDlg::TIMER_RECONNECT); }));
    EXPECT_EQ(f.Timers().Period(CGameFrameDlg::TIMER_RECONNECT), 3000);
    EXPECT_EQ(f.StillTexts(), QStringList { QStringLiteral("您断线了！正在重新连接，请等待……") });

    // Firing the timer reconnects and runs the same sequence as the first start: connecting text,
    // login timer, login, seat.
    f.Timers().Fire(CGameFrameDlg::TIMER_RECONNECT);
    EXPECT_EQ(f.StillTexts(), QStringList { QStringLiteral("正在连接服务器……") });
    ASSERT_TRUE(PumpUntil([&] { return f.Timers().IsTimerActive(CGameFrameDlg::TIMER_LOGIN); }));
    f.Timers().Fire(CGameFrameDlg::TIMER_LOGIN);
    // A new session for user 11 shows the login went out again.
    ASSERT_TRUE(PumpUntil([&] { return server->SessionOfUser(11) != 0; }));
    ASSERT_TRUE(PumpUntil([&] { return f.GetMySeat() != 255; }));
}

TEST_F(FrameOnPeers, LeavingDuringAGameAsksFirstAndHandsOverToAutoPlay)
{
    StartServer();
    StartClient(7);
    LogIn();
    CTestFrame& f = Frame();
    PeerTest::TcpClient other;
    ASSERT_TRUE(other.Connect(server->Port()));
    ASSERT_TRUE(other.Login(12, QStringLiteral("digest-12")));
    ASSERT_TRUE(PumpUntil([&] { return f.GetUserBySeat(1) != nullptr; }));

    // Ready on the TCP road is 560034 with the user, room type and match.
    ASSERT_TRUE(f.SendReady("ignored", 7));
    ASSERT_TRUE(other.Send(MsgId::ReadyOrStarted, ReadyRequest { 12, 0, 0 }.Encode()));
    // Once both players are ready the game starts; the frame's begin hook runs once, and the start
    // message is not passed to the game.
    ASSERT_TRUE(PumpUntil([&] { return f.IsPlaying(); }));
    EXPECT_EQ(f.begins, 1);
    EXPECT_EQ(f.Count(MsgId::ReadyOrStarted), 0) << "on TCP only the frame sees the start";
    EXPECT_EQ(f.FindListUser(11)->status, UserStatusCode::Playing);

    // program.answer is what the captured question box returns. IDNO must leave the window open
    // and send the lobby nothing after the start notice.
    program.answer = IDNO;
    f.OnCommand(CGameFrameDlg::IDC_EXIT);
    EXPECT_EQ(
        program.boxes, QStringList { QStringLiteral("您正在游戏中，退出后系统将为您托管，是否确定？") });
    EXPECT_FALSE(f.IsWindowDestroyed());
    EXPECT_TRUE(f.commands.empty() || f.commands.back().id == LobbyNoticeCode::Started);

    // On IDYES the window closes, and the lobby gets the auto-play leave notice rather than the
    // plain leave.
    program.answer = IDYES;
    f.OnCommand(CGameFrameDlg::IDC_EXIT);
    EXPECT_TRUE(f.IsWindowDestroyed());
    EXPECT_TRUE(LobbyGot(*lobby, Wire::kMainNotice, LobbyNoticeCode::LeaveAutoPlay));
    EXPECT_FALSE(LobbyGot(*lobby, Wire::kMainNotice, LobbyNoticeCode::Leave));
}

TEST_F(FrameOnPeers, ThroughTheLobbyTheClientEchoesThereAndTheLobbyEndsIt)
{
    StartServer();
    StartClient(1);
    CTestFrame& f = Frame();
    // Game type 1 sends everything through the lobby: the frame's socket stays closed, and the
    // lobby's own login seats the client.
    EXPECT_FALSE(f.UsesTcpRoad());
    EXPECT_EQ(f.Socket().GetState(), CClientSocket::Closed);
    ASSERT_TRUE(PumpUntil([&] { return server->SessionOfUser(11) != 0; }))
        << "the lobby logs in for the client";
    ASSERT_TRUE(PumpUntil([&] { return f.GetMySeat() != 255; }));

    // Another player arrives: the lobby tells it as a room event.
    PeerTest::TcpClient other;
    ASSERT_TRUE(other.Connect(server->Port()));
    ASSERT_TRUE(other.Login(12, QStringLiteral("digest-12")));
    ASSERT_TRUE(PumpUntil([&] { return f.GetUserBySeat(1) != nullptr; }));
    EXPECT_TRUE(f.ChatText().contains(QStringLiteral("对家 进来了")));

    // The keep-alive goes back through the lobby, never to the game.
    server->KeepAliveTick();
    ASSERT_TRUE(PumpUntil([&] { return EchoesFrom(*server, 11) == 1; }));
    EXPECT_EQ(f.Count(MsgId::KeepAlive), 0);
    ASSERT_FALSE(f.relayed.empty());
    EXPECT_EQ(f.relayed.back().id, MsgId::KeepAlive);

    // Relayed messages of the game reach it; the start also reaches the frame.
    ASSERT_TRUE(f.SendReady("ab", 2));
    ASSERT_TRUE(other.Send(MsgId::ReadyOrStarted, ReadyRequest { 12, 0, 0 }.Encode()));
    ASSERT_TRUE(PumpUntil([&] { return f.Count(MsgId::ReadyOrStarted) == 1; }));
    EXPECT_TRUE(f.IsPlaying());
    EXPECT_EQ(f.begins, 1);

    // The lobby ends the client: no question, no close record back.
    const auto before = lobby->ReceivedLog().size();
    ASSERT_TRUE(lobby->EndClient(true));
    ASSERT_TRUE(PumpUntil([&] { return f.IsWindowDestroyed(); }));
    EXPECT_TRUE(program.boxes.isEmpty());
    EXPECT_EQ(lobby->ReceivedLog().size(), before) << "nothing more reached the lobby";
}

TEST(FrameLogin, TheLoginCarriesTheExactRecord)
{
    // Fake machine sources make the machine field predictable: OS 6.1, with volume serials for
    // drives 0 and 2 and none for any other drive.
    MachineId::Sources sources;
    sources.osVersion = [] { return MachineId::OsVersion { 6, 1 }; };
    sources.volumeSerial = [](int drive) -> std::optional<std::uint32_t> {
        return drive == 0 ? std::optional<std::uint32_t>(0x11111111u)
            : drive == 2  ? std::optional<std::uint32_t>(0x22222222u)
                          : std::nullopt;
    };
    MachineId::ScopedSources machine(sources);

    // A bare listening socket rather than a game server, so the test reads the login bytes exactly
    // as they were sent.
    QTcpServer raw;
    ASSERT_TRUE(raw.listen(QHostAddress::LocalHost));
    Program program;
    // The password and client version are longer than their fields, to show truncation. Room -2
    // checks signed encoding, and the place is non-ASCII to check GBK.
    const QStringList switches = { QStringLiteral("/GameType:8"), QStringLiteral("/UserID:305419896"),
        QStringLiteral("/IP:127.0.0.1"), QStringLiteral("/Port:%1").arg(raw.serverPort()),
        QStringLiteral("/MD5Pass:0123456789abcdef0123456789abcdefXYZW"), QStringLiteral("/GameID:7"),
        QStringLiteral("/RoomID:-2"), QStringLiteral("/ClientVer:2.3.4.5-build-long"),
        QStringLiteral("/UserPlace:广东") };
    ASSERT_TRUE(program.Start(switches));
    ASSERT_TRUE(PumpUntil([&] { return raw.hasPendingConnections(); }));
    QTcpSocket* peer = raw.nextPendingConnection();
    CTestFrame& f = program.Frame();
    ASSERT_TRUE(PumpUntil([&] { return f.IsLoginPending(); }));
    f.Timers().Fire(CGameFrameDlg::TIMER_LOGIN);
    // The record is 140 bytes: 12 for the id, length and user id, 36 password, 8 for game and
    // room, 16 version, 32 place and 36 machine field.
    ASSERT_TRUE(PumpUntil([&] { return peer->bytesAvailable() >= 140; }));

    QByteArray expected;
    Wire::ByteWriter w;
    // The header is the message id and the total length, followed by the user id taken from
    // /UserID:.
    w.U32(560033).U32(140).U32(305419896);
    // Each text keeps its terminating zero inside its field.
    w.Fixed("0123456789abcdef0123456789abcdefXYZ", 36);
    w.I32(7).I32(-2);
    w.Fixed("2.3.4.5-build-l", 16);
    w.Fixed(Gbk::Encode(QStringLiteral("广东")), 32);
    // The fake sources appear in hex: 0600 and 0100 for the OS version, then drive 0's serial,
    // eight zeros for drive 1, which has none, and drive 2's serial.
    w.Fixed("06000100111111110000000022222222", 36);
    EXPECT_EQ(peer->readAll().toHex(), w.Data().toHex());
    // Sending the login clears the pending state.
    EXPECT_FALSE(f.IsLoginPending());
}

TEST(FrameLogin, ANameThatDoesNotResolveKeepsTheReconnectCycleGoing)
{
    Program program;
    // 255.255.255.255 is no address to connect to: the attempt fails at once.
    ASSERT_TRUE(program.Start(
        { QStringLiteral("/GameType:9"), QStringLiteral("/IP:255.255.255.255"), QStringLiteral("/Port:1") }));
    CTestFrame& f = program.Frame();
    // The failed attempt arms the reconnect timer at once, and firing it re-arms the timer with
    // the same 3000 ms period.
    EXPECT_TRUE(f.Timers().IsTimerActive(CGameFrameDlg::TIMER_RECONNECT));
    f.Timers().Fire(CGameFrameDlg::TIMER_RECONNECT);
    EXPECT_TRUE(f.Timers().IsTimerActive(CGameFrameDlg::TIMER_RECONNECT)) << "the cycle does not stop";
    EXPECT_EQ(f.Timers().Period(CGameFrameDlg::TIMER_RECONNECT), 3000);
}

TEST(FrameSending, AReadyBehindAFullSocketBufferCountsAsSentAndASendErrorAsNot)
{
    Program program;
    ASSERT_TRUE(program.Start(TestGame::Offline(7)));
    CTestFrame& f = program.Frame();
    ASSERT_TRUE(f.UsesTcpRoad());
    // The socket is handed a stream of the test's own; no reconnection
    // takes it away meanwhile.
    f.Timers().KillTimer(CGameFrameDlg::TIMER_RECONNECT);
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    // A 4 KiB send buffer keeps the amount needed to fill it small.
    const int small = 4096;
    ::setsockopt(fds[0], SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    ASSERT_TRUE(f.Socket().Attach(fds[0]));
    // Fill the system's buffer until it takes nothing more.
    const QByteArray filler(1024, '\0');
    // Nonblocking 1 KiB sends repeat until one is refused; MSG_NOSIGNAL keeps a broken pipe from
    // raising SIGPIPE.
    while (::send(fds[0], filler.constData(), std::size_t(filler.size()), MSG_DONTWAIT | MSG_NOSIGNAL) > 0) {
    }

    EXPECT_TRUE(f.SendReady(nullptr, 0)) << "queued behind the full buffer: on its way";
    // The ready waits in the frame socket's own queue.
    EXPECT_GT(f.Socket().QueuedBytes(), 0u);

    // Once the peer reads, the one ready goes out.
    QByteArray got;
    const QByteArray ready = Wire::BuildPacket(MsgId::ReadyOrStarted, ReadyRequest { 11, 0, 0 }.Encode());
    // Each pump drains the peer end until the data ends with the built ready packet; the count
    // then shows it was sent only once.
    ASSERT_TRUE(PumpUntil([&] {
        char buf[8192];
        for (long n; (n = ::recv(fds[1], buf, sizeof buf, MSG_DONTWAIT)) > 0;)
            got.append(buf, n);
        return got.endsWith(ready);
    }));
    EXPECT_EQ(got.count(ready), 1);

    // A send error is no hand-over, although the socket's result is its code.
    ::close(fds[1]);
    EXPECT_EQ(f.SendGameMessage(560054, "x", 1), 0);
    EXPECT_FALSE(f.SendReady(nullptr, 0));
}

TEST(FrameLogin, The2014EditionSendsEverythingThroughTheLobby)
{
    // The 2014 edition opens no socket and arms no reconnect timer, even for game type 7.
    Program program(Edition::Edition2014());
    ASSERT_TRUE(program.Start(TestGame::Offline(7)));
    CTestFrame& f = program.Frame();
    EXPECT_FALSE(f.UsesTcpRoad());
    EXPECT_EQ(f.Socket().GetState(), CClientSocket::Closed);
    EXPECT_FALSE(f.Timers().IsTimerActive(CGameFrameDlg::TIMER_RECONNECT));
    f.SendReady("p", 1);
    f.SendGameMessage(560054, "x", 1);
    ASSERT_EQ(f.relayed.size(), 2u);
    // The ready is relayed as ReadyLobby with the text argument in its body, while the game
    // message keeps its own id.
    EXPECT_EQ(f.relayed[0].id, MsgId::ReadyLobby);
    EXPECT_EQ(f.relayed[0].body, (LobbyReady { 0, 0, "p" }.Encode()));
    EXPECT_EQ(f.relayed[1].id, 560054u);
}

TEST(FrameStartUp, QuickChatPhrasesComeFromChatIniUpToTheFirstGap)
{
    // Runs once per edition; the edition's readsChatIni flag decides which phrases are expected.
    for (const Edition& edition : { Edition::Main(), Edition::Arena() }) {
        Program program(edition);
        QFile ini(program.root.path() + QStringLiteral("/frame-test/Chat.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // chat2 is missing, so reading stops after chat1 and chat3 is never used.
        ini.write(Gbk::Encode(QStringLiteral("[chat]\r\nchat0=你好\r\nchat1=再见\r\nchat3=不读\r\n")));
        ini.close();
        ASSERT_TRUE(program.Start(TestGame::Offline(1)));
        QStringList phrases;
        for (int i = 0; i < program.Frame().ChatInput()->count(); ++i)
            phrases << program.Frame().ChatInput()->itemText(i);
        if (edition.readsChatIni) {
            EXPECT_EQ(phrases, (QStringList { QStringLiteral("你好"), QStringLiteral("再见") }));
        } else {
            // An edition that ignores Chat.ini fills the list with eight built-in phrases.
            ASSERT_EQ(phrases.size(), 8) << "the built-in phrases";
            EXPECT_EQ(phrases[0], QStringLiteral("快点啊，我等到花儿都谢了！"));
        }
        // Typed chat is limited to 200 characters in both editions.
        EXPECT_EQ(program.Frame().ChatInput()->lineEdit()->maxLength(), 200);
    }
}

TEST(FrameStartUp, TheWindowShowsTheGameLogoAsItsIcon)
{
    Program program(Edition::Main());
    ASSERT_TRUE(program.Start(TestGame::Offline(1)));
    const QIcon icon = program.Frame().windowIcon();
    ASSERT_FALSE(icon.isNull());
    // The skin's own picture, not a platform default: drawn, not blank.
    const QImage logo = icon.pixmap(QSize(64, 64)).toImage();
    ASSERT_FALSE(logo.isNull());
    EXPECT_GE(logo.width(), 32);
    // The centre and corner pixels differ, so the picture is not one flat colour.
    EXPECT_NE(logo.pixel(logo.width() / 2, logo.height() / 2), logo.pixel(0, 0));
    // The bundled logo is 64 by 64, the same size the icon was asked for above.
    EXPECT_EQ(QImage(QStringLiteral(":/res/GameLogo.png")).size(), QSize(64, 64));
}
