#include "peers/GameServer.h"
#include "tests/peers/PeerTestClient.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <sys/socket.h>

using PeerTest::PumpUntil;
using PeerTest::TcpClient;

namespace {
struct EngineLog {
    int starts = 0;
    std::vector<std::pair<int, std::uint32_t>> messages;
    std::vector<std::pair<int, bool>> autoPlay;
};

class RecordingEngine : public ITableEngine {
public:
    explicit RecordingEngine(EngineLog* log)
        : m_log(log)
    {
    }
    void OnGameStart(ITableHost&) override { ++m_log->starts; }
    void OnGameMessage(ITableHost& host, int seat, std::uint32_t id, const QByteArray&) override
    {
        m_log->messages.push_back({ seat, id });
        if (id == 1005) {
            GameEndBlock end;
            end.gameValue[0] = 7;
            host.EndGame(end);
        }
    }
    void OnAutoPlay(ITableHost&, int seat, bool on) override { m_log->autoPlay.push_back({ seat, on }); }

private:
    EngineLog* m_log;
};

struct ServerFixture : ::testing::Test {
    EngineLog engineLog;
    QTemporaryDir dir;
    std::unique_ptr<GameServer> server;

    void Start(int seats = 2)
    {
        GameServerConfig c;
        c.seatCount = seats;
        c.tableCount = 2;
        c.accounts[11] = { QStringLiteral("digest-11"), QStringLiteral("alice") };
        c.accounts[12] = { QStringLiteral("digest-12"), QStringLiteral("bob") };
        c.keepAliveMs = 600000; // ticks are driven by the tests
        c.missedEchoLimit = 2;
        c.logFile = dir.filePath(QStringLiteral("server.log"));
        c.engineFactory = [this] { return std::make_unique<RecordingEngine>(&engineLog); };
        server = std::make_unique<GameServer>(c);
        ASSERT_TRUE(server->Listen());
    }
    void LoginBoth(TcpClient& a, TcpClient& b)
    {
        ASSERT_TRUE(a.Connect(server->Port()));
        ASSERT_TRUE(a.Login(11, QStringLiteral("digest-11")));
        ASSERT_TRUE(a.WaitFor(MsgId::UserRecords));
        ASSERT_TRUE(b.Connect(server->Port()));
        ASSERT_TRUE(b.Login(12, QStringLiteral("digest-12")));
        ASSERT_TRUE(b.WaitFor(MsgId::UserRecords));
        ASSERT_TRUE(a.WaitFor(MsgId::UserEntered));
    }
};
} // namespace

TEST_F(ServerFixture, LoginTellsTheRoomAndRefusesWrongDigests)
{
    Start();
    TcpClient a, b;
    LoginBoth(a, b);
    EXPECT_EQ(a.Count(MsgId::RoomInfo), 1);
    EXPECT_EQ(a.Last(MsgId::RoomInfo)->body.size(), RoomSetup::kSize);
    const auto records = b.Last(MsgId::UserRecords)->body;
    ASSERT_EQ(records.size(), 2 * UserRecord::kSize) << "both users of the table";
    const auto entered = UserRecord::Decode(a.Last(MsgId::UserEntered)->body.constData(), UserRecord::kSize);
    EXPECT_EQ(entered->userId, 12u);
    EXPECT_EQ(entered->nickname, "bob");
    EXPECT_EQ(entered->seat, 1);

    TcpClient intruder;
    ASSERT_TRUE(intruder.Connect(server->Port()));
    ASSERT_TRUE(intruder.Login(12, QStringLiteral("digest-11")));
    ASSERT_TRUE(PumpUntil([&] { return intruder.closes == 1; }));
    ASSERT_EQ(intruder.Count(MsgId::SystemNotice), 1);
    EXPECT_EQ(SystemNotice::Decode(intruder.Last(MsgId::SystemNotice)->body.constData(),
                  intruder.Last(MsgId::SystemNotice)->body.size())
                  ->kind,
        4);
    EXPECT_TRUE(server->IsLoggedIn(server->SessionOfUser(12))) << "the real bob stays";

    // The digest appears in no log.
    QFile log(dir.filePath(QStringLiteral("server.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    EXPECT_TRUE(text.contains("id=560033"));
    EXPECT_FALSE(text.contains("digest")) << text.constData();
    EXPECT_FALSE(text.contains(QByteArray("digest").toHex()));
    for (const auto& r : server->ReceivedLog())
        EXPECT_FALSE(r.body.contains("digest"));
}

TEST_F(ServerFixture, DropsWhatComesBeforeTheLoginAndTakesIdentityFromTheSession)
{
    Start();
    TcpClient a, b;
    ASSERT_TRUE(a.Connect(server->Port()));
    ChatMessage early { 11, QStringLiteral("alice"), QByteArray("too early") };
    ASSERT_TRUE(a.Send(MsgId::Chat, early.Encode()));
    ASSERT_TRUE(a.Send(MsgId::ReadyOrStarted, ReadyRequest { 11, 0, 0 }.Encode()));
    ASSERT_TRUE(a.Login(11, QStringLiteral("digest-11")));
    ASSERT_TRUE(a.WaitFor(MsgId::UserRecords));
    EXPECT_EQ(a.Count(MsgId::Speech), 0);
    EXPECT_EQ(server->StatusOf(11), UserStatusCode::Seated);

    ASSERT_TRUE(b.Connect(server->Port()));
    ASSERT_TRUE(b.Login(12, QStringLiteral("digest-12")));
    ASSERT_TRUE(b.WaitFor(MsgId::UserRecords));
    // Bob claims to be alice in the body: the speech is bob's.
    ChatMessage forged { 11, QStringLiteral("alice"), QByteArray("hello") };
    ASSERT_TRUE(b.Send(MsgId::Chat, forged.Encode()));
    ASSERT_TRUE(a.WaitFor(MsgId::Speech));
    const auto speech
        = SpeechRecord::Decode(a.Last(MsgId::Speech)->body.constData(), a.Last(MsgId::Speech)->body.size());
    EXPECT_EQ(speech->speakerId, 12u);
    EXPECT_EQ(speech->speakerName, "bob");
    EXPECT_EQ(speech->text, "hello");
}

TEST_F(ServerFixture, KeepAliveEchoKeepsTheConnectionSilenceEndsIt)
{
    Start();
    TcpClient a, b;
    LoginBoth(a, b);
    b.echoKeepAlive = false;
    for (int round = 1; round <= 3; ++round) {
        server->KeepAliveTick();
        ASSERT_TRUE(a.WaitFor(MsgId::KeepAlive, round));
        ASSERT_TRUE(PumpUntil([&] {
            int echoes = 0;
            for (const auto& r : server->ReceivedLog())
                echoes += r.id == MsgId::KeepAlive && r.userId == 11;
            return echoes == round;
        }));
    }
    ASSERT_TRUE(PumpUntil([&] { return b.closes == 1; })) << "two keep-alives without an echo";
    EXPECT_EQ(a.closes, 0);
    ASSERT_TRUE(a.WaitFor(MsgId::UserStatus));
    EXPECT_EQ(
        UserStateBody::Decode(a.Last(MsgId::UserStatus)->body.constData(), 8)->status, UserStatusCode::Left);
}

TEST_F(ServerFixture, ReadyStartsTheTableAndTheEngineGetsSeatsAndMoves)
{
    Start();
    TcpClient a, b;
    LoginBoth(a, b);
    ASSERT_TRUE(a.Send(MsgId::ReadyOrStarted, ReadyRequest { 999, 0, 0 }.Encode()));
    ASSERT_TRUE(b.WaitFor(MsgId::UserState));
    EXPECT_EQ(engineLog.starts, 0);
    ASSERT_TRUE(b.Send(MsgId::ReadyLobby, LobbyReady { 0, 0, {} }.Encode()));
    ASSERT_TRUE(a.WaitFor(MsgId::ReadyOrStarted));
    ASSERT_TRUE(b.WaitFor(MsgId::ReadyOrStarted));
    EXPECT_EQ(engineLog.starts, 1);
    EXPECT_EQ(server->StatusOf(11), UserStatusCode::Playing);

    ASSERT_TRUE(b.Send(MsgId::AutoPlay, Wire::EncodeI32(1)));
    ASSERT_TRUE(a.Send(1001, QByteArray("move")));
    ASSERT_TRUE(b.Send(1005, {}));
    ASSERT_TRUE(a.WaitFor(MsgId::GameEnded));
    ASSERT_EQ(engineLog.messages.size(), 2u);
    EXPECT_EQ(engineLog.messages[0], (std::pair<int, std::uint32_t> { 0, 1001 }));
    EXPECT_EQ(engineLog.messages[1], (std::pair<int, std::uint32_t> { 1, 1005 }));
    ASSERT_EQ(engineLog.autoPlay.size(), 1u);
    EXPECT_EQ(engineLog.autoPlay[0], (std::pair<int, bool> { 1, true }));
    EXPECT_EQ(GameEndBlock::Decode(a.Last(MsgId::GameEnded)->body.constData(), 104)->gameValue[0], 7);
    EXPECT_EQ(server->StatusOf(12), UserStatusCode::Seated);
}

TEST_F(ServerFixture, MalformedFrameClosesOnlyThatConnection)
{
    Start();
    TcpClient a, b;
    LoginBoth(a, b);
    // A message split over many writes is fine.
    const QByteArray chat
        = Wire::BuildPacket(MsgId::Chat, ChatMessage { 0, {}, QByteArray("split") }.Encode());
    const int session = server->SessionOfUser(11);
    for (const QByteArray& piece : { chat.left(3), chat.mid(3, 20), chat.mid(23) }) {
        ASSERT_EQ(::send(a.socket.Handle(), piece.constData(), size_t(piece.size()), 0), piece.size());
        PumpUntil([] { return false; }, 20);
    }
    ASSERT_TRUE(b.WaitFor(MsgId::Speech));

    QByteArray bad(8, '\0');
    PacketHeader { 1, 6137 }.Encode(bad.data());
    ASSERT_EQ(::send(a.socket.Handle(), bad.constData(), 8, 0), 8);
    ASSERT_TRUE(PumpUntil([&] { return a.closes == 1; }));
    EXPECT_FALSE(server->IsLoggedIn(session));
    EXPECT_TRUE(server->IsLoggedIn(server->SessionOfUser(12)));
    ASSERT_TRUE(b.WaitFor(MsgId::UsersRemoved));

    server->Drop(server->SessionOfUser(12));
    ASSERT_TRUE(PumpUntil([&] { return b.closes == 1; }));
}

TEST(GameServerAccounts, AcceptAnyUserForLocalPlayAndReadAccountFiles)
{
    GameServerConfig c;
    c.acceptAnyUser = true;
    GameServer server(c);
    ASSERT_TRUE(server.Listen());
    TcpClient a;
    ASSERT_TRUE(a.Connect(server.Port()));
    ASSERT_TRUE(a.Login(4242, QStringLiteral("whatever")));
    ASSERT_TRUE(a.WaitFor(MsgId::UserRecords));

    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("accounts")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("# id digest nickname\n7 abc seven\n\nnot-a-number x\n8 def\n");
    f.close();
    QHash<std::uint32_t, ServerAccount> accounts;
    ASSERT_TRUE(GameServer::LoadAccounts(f.fileName(), &accounts));
    ASSERT_EQ(accounts.size(), 2);
    EXPECT_EQ(accounts[7].passwordDigest, "abc");
    EXPECT_EQ(accounts[7].nickname, "seven");
    EXPECT_EQ(accounts[8].nickname, "user8");
}
