/*
 * Tests GameServer end to end over loopback TCP: logins and refusals, identity taken from the
 * session, keep-alive and login timeouts, what the table engine sees, score booking, frame size
 * limits, account files, and memory and log bounds under floods. ServerFixture builds a server
 * from a config each test may adjust and plugs in RecordingEngine. That engine writes the calls it
 * gets into an EngineLog and answers three game ids by relaying the message, ending the game or
 * settling it. TcpClient drives ordinary clients. RawClient writes on a bare nonblocking socket,
 * so a test can flood the server or leave its replies unread. Tests pump the event loop until a
 * condition holds.
 */
#include "peers/GameServer.h"
#include "tests/peers/PeerTestClient.h"

#include <QFile>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <netinet/in.h>
#include <set>
#include <sys/socket.h>
#include <unistd.h>

using PeerTest::PumpUntil;
using PeerTest::TcpClient;

namespace {
// Shared by every engine the factory makes, so a test sees the calls from all tables in one place.
struct EngineLog {
    int starts = 0;
    // Seat and message id of each game message passed to the engine, in arrival order.
    std::vector<std::pair<int, std::uint32_t>> messages;
    // Seat and on/off state of each auto-play switch.
    std::vector<std::pair<int, bool>> autoPlay;
};

class RecordingEngine : public ITableEngine {
public:
    explicit RecordingEngine(EngineLog* log)
        : m_log(log)
    {
    }
    void OnGameStart(ITableHost&) override { ++m_log->starts; }
    // Logs every message, then reacts to three ids so a client can make the host relay, end or
    // settle a game.
    void OnGameMessage(ITableHost& host, int seat, std::uint32_t id, const QByteArray& body) override
    {
        m_log->messages.push_back({ seat, id });
        if (id == 1007) // relayed to the whole table as it came
            host.SendToTable(1008, body);
        if (id == 1005) {
            // Only gameValue[0] is set; every other field keeps its default.
            GameEndBlock end;
            end.gameValue[0] = 7;
            host.EndGame(end);
        }
        if (id == 1006) // seat 0 wins 40 gold and 4 points from seat 1
            host.SettleGame({ { 40, 4, SeatScore::Won }, { -40, -4, SeatScore::Lost } });
    }
    void OnAutoPlay(ITableHost&, int seat, bool on) override { m_log->autoPlay.push_back({ seat, on }); }

private:
    // Not owned. It points at the fixture's engineLog, which is declared before server and so is
    // destroyed after it.
    EngineLog* m_log;
};

struct ServerFixture : ::testing::Test {
    EngineLog engineLog;
    // Holds the server's log file and is removed together with the fixture.
    QTemporaryDir dir;
    std::unique_ptr<GameServer> server;

    // Two tables let users sit apart. adjust runs last, so a test can override any default before
    // the server is built.
    void Start(int seats = 2, const std::function<void(GameServerConfig&)>& adjust = {})
    {
        GameServerConfig c;
        c.seatCount = seats;
        c.tableCount = 2;
        c.accounts[11] = { QStringLiteral("digest-11"), QStringLiteral("alice") };
        c.accounts[12] = { QStringLiteral("digest-12"), QStringLiteral("bob") };
        c.keepAliveMs = 600000; // ticks are driven by the tests
        // Two missed keep-alive echoes are the limit for a connection.
        c.missedEchoLimit = 2;
        c.logFile = dir.filePath(QStringLiteral("server.log"));
        // Each table gets its own RecordingEngine, and all of them write to engineLog.
        c.engineFactory = [this] { return std::make_unique<RecordingEngine>(&engineLog); };
        if (adjust)
            adjust(c);
        server = std::make_unique<GameServer>(c);
        ASSERT_TRUE(server->Listen());
    }
    // Alice finishes logging in before Bob connects, so she takes seat 0 and he takes seat 1, and
    // then she hears him enter.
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
    // One room description per login.
    EXPECT_EQ(a.Count(MsgId::RoomInfo), 1);
    EXPECT_EQ(a.Last(MsgId::RoomInfo)->body.size(), RoomSetup::kSize);
    const auto records = b.Last(MsgId::UserRecords)->body;
    // Bob, who came second, receives the records of both users at the table.
    ASSERT_EQ(records.size(), 2 * UserRecord::kSize) << "both users of the table";
    const auto entered = UserRecord::Decode(a.Last(MsgId::UserEntered)->body.constData(), UserRecord::kSize);
    EXPECT_EQ(entered->userId, 12u);
    EXPECT_EQ(entered->nickname, "bob");
    EXPECT_EQ(entered->seat, 1);

    TcpClient intruder;
    ASSERT_TRUE(intruder.Connect(server->Port()));
    // Bob's id with Alice's digest.
    ASSERT_TRUE(intruder.Login(12, QStringLiteral("digest-11")));
    // The wrong digest gets exactly one notice, of kind 4, and then the connection closes.
    ASSERT_TRUE(PumpUntil([&] { return intruder.closes == 1; }));
    ASSERT_EQ(intruder.Count(MsgId::SystemNotice), 1);
    EXPECT_EQ(SystemNotice::Decode(intruder.Last(MsgId::SystemNotice)->body.constData(),
                  intruder.Last(MsgId::SystemNotice)->body.size())
                  ->kind,
        4);
    // The failed attempt on Bob's id leaves his real session logged in.
    EXPECT_TRUE(server->IsLoggedIn(server->SessionOfUser(12))) << "the real bob stays";

    // The digest appears in no log.
    ASSERT_TRUE(server->FlushLog());
    QFile log(dir.filePath(QStringLiteral("server.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    EXPECT_TRUE(text.contains("id=560033"));
    // Neither the digest text nor its hex form may appear in the log, and no kept received body
    // may hold it.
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
    // Sent before the login and claiming to be Alice.
    ChatMessage early { 11, QStringLiteral("alice"), QByteArray("too early") };
    ASSERT_TRUE(a.Send(MsgId::Chat, early.Encode()));
    ASSERT_TRUE(a.Send(MsgId::ReadyOrStarted, ReadyRequest { 11, 0, 0 }.Encode()));
    ASSERT_TRUE(a.Login(11, QStringLiteral("digest-11")));
    ASSERT_TRUE(a.WaitFor(MsgId::UserRecords));
    // The early chat produced no speech and the early ready did not mark her ready, so both were
    // dropped.
    EXPECT_EQ(a.Count(MsgId::Speech), 0);
    EXPECT_EQ(server->StatusOf(11), UserStatusCode::Seated);

    ASSERT_TRUE(b.Connect(server->Port()));
    ASSERT_TRUE(b.Login(12, QStringLiteral("digest-12")));
    ASSERT_TRUE(b.WaitFor(MsgId::UserRecords));
    // Bob claims to be alice in the body: the speech is bob's.
    ChatMessage forged { 11, QStringLiteral("alice"), QByteArray("hello") };
    // The body names Alice as the speaker, but it travels over Bob's session.
    ASSERT_TRUE(b.Send(MsgId::Chat, forged.Encode()));
    ASSERT_TRUE(a.WaitFor(MsgId::Speech));
    const auto speech
        = SpeechRecord::Decode(a.Last(MsgId::Speech)->body.constData(), a.Last(MsgId::Speech)->body.size());
    // Speaker id and name come from the sending session, not from the body.
    EXPECT_EQ(speech->speakerId, 12u);
    EXPECT_EQ(speech->speakerName, "bob");
    EXPECT_EQ(speech->text, "hello");
}

TEST_F(ServerFixture, KeepAliveEchoKeepsTheConnectionSilenceEndsIt)
{
    Start();
    TcpClient a, b;
    LoginBoth(a, b);
    // Bob stops answering keep-alives while Alice keeps echoing them.
    b.echoKeepAlive = false;
    // Each round sends one keep-alive and waits until the server has logged Alice's echo, so round
    // n needs n echoes.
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
    // The room hears of Bob's close through a UserStatus message whose status is Left.
    ASSERT_TRUE(a.WaitFor(MsgId::UserStatus));
    EXPECT_EQ(
        UserStateBody::Decode(a.Last(MsgId::UserStatus)->body.constData(), 8)->status, UserStatusCode::Left);
}

TEST_F(ServerFixture, ReadyStartsTheTableAndTheEngineGetsSeatsAndMoves)
{
    Start();
    TcpClient a, b;
    LoginBoth(a, b);
    // The body claims user 999, yet the ready counts as Alice's, as the UserState message that Bob
    // receives shows.
    ASSERT_TRUE(a.Send(MsgId::ReadyOrStarted, ReadyRequest { 999, 0, 0 }.Encode()));
    ASSERT_TRUE(b.WaitFor(MsgId::UserState));
    // One ready user does not start the game.
    EXPECT_EQ(engineLog.starts, 0);
    // Bob readies through the lobby form of the message; with both users ready the game starts and
    // both of them hear it.
    ASSERT_TRUE(b.Send(MsgId::ReadyLobby, LobbyReady { 0, 0, {} }.Encode()));
    ASSERT_TRUE(a.WaitFor(MsgId::ReadyOrStarted));
    ASSERT_TRUE(b.WaitFor(MsgId::ReadyOrStarted));
    EXPECT_EQ(engineLog.starts, 1);
    EXPECT_EQ(server->StatusOf(11), UserStatusCode::Playing);

    // Bob, at seat 1, turns auto-play on; the engine gets this through OnAutoPlay, not
    // OnGameMessage.
    ASSERT_TRUE(b.Send(MsgId::AutoPlay, Wire::EncodeI32(1)));
    ASSERT_TRUE(a.Send(1001, QByteArray("move")));
    // 1005 makes the engine end the game with gameValue[0] set to 7.
    ASSERT_TRUE(b.Send(1005, {}));
    ASSERT_TRUE(a.WaitFor(MsgId::GameEnded));
    // Only the two game ids reach OnGameMessage; the ready and auto-play messages do not.
    ASSERT_EQ(engineLog.messages.size(), 2u);
    EXPECT_EQ(engineLog.messages[0], (std::pair<int, std::uint32_t> { 0, 1001 }));
    EXPECT_EQ(engineLog.messages[1], (std::pair<int, std::uint32_t> { 1, 1005 }));
    ASSERT_EQ(engineLog.autoPlay.size(), 1u);
    EXPECT_EQ(engineLog.autoPlay[0], (std::pair<int, bool> { 1, true }));
    EXPECT_EQ(GameEndBlock::Decode(a.Last(MsgId::GameEnded)->body.constData(), 104)->gameValue[0], 7);
    // The game's end returns Bob to seated.
    EXPECT_EQ(server->StatusOf(12), UserStatusCode::Seated);
}

TEST_F(ServerFixture, HandsAreBookedOnTheUsersAndTheRoomLearnsEachChangeBeforeTheTotals)
{
    // Every user starts with 500 gold, any id may log in, and user 13 takes its nickname from the
    // server's list.
    Start(2, [](GameServerConfig& c) {
        c.startingGold = 500;
        c.acceptAnyUser = true;
        c.nicknames[13] = QStringLiteral("小明");
    });
    TcpClient a, b, looker;
    LoginBoth(a, b);
    const auto first = UserRecord::Decode(b.Last(MsgId::UserRecords)->body.constData(), UserRecord::kSize);
    EXPECT_EQ(first->gold, 500);
    EXPECT_EQ(first->wealth, 500);
    // A user at another table, named by the server's own list, hears the
    // changes as well.
    ASSERT_TRUE(looker.Connect(server->Port()));
    // Accepted with any digest because acceptAnyUser is on.
    ASSERT_TRUE(looker.Login(13, QStringLiteral("any")));
    // Alice's second UserEntered message announces the looker.
    ASSERT_TRUE(a.WaitFor(MsgId::UserEntered, 2));
    EXPECT_EQ(UserRecord::Decode(a.Last(MsgId::UserEntered)->body.constData(), UserRecord::kSize)->nickname,
        QStringLiteral("小明"));

    // One hand: both users ready, and Alice sends 1006 so the engine settles +40 gold and +4
    // points for seat 0 and the reverse for seat 1. The game then ends, and the looker has two
    // more score deltas for each hand.
    auto playHand = [&](int hand) {
        ASSERT_TRUE(a.Send(MsgId::ReadyOrStarted, ReadyRequest { 11, 0, 0 }.Encode()));
        ASSERT_TRUE(b.Send(MsgId::ReadyOrStarted, ReadyRequest { 12, 0, 0 }.Encode()));
        ASSERT_TRUE(a.WaitFor(MsgId::ReadyOrStarted, hand));
        ASSERT_TRUE(a.Send(1006, {}));
        ASSERT_TRUE(a.WaitFor(MsgId::GameEnded, hand));
        ASSERT_TRUE(looker.WaitFor(MsgId::ScoreDelta, 2 * hand));
    };
    playHand(1);
    std::vector<ScoreDelta> deltas;
    std::size_t lastDelta = 0, end = 0;
    // Collects the score deltas Alice received and records the index of the last delta and of the
    // game end, so their order can be checked.
    for (std::size_t i = 0; i < a.received.size(); ++i) {
        const auto& m = a.received[i];
        if (m.id == MsgId::ScoreDelta) {
            deltas.push_back(*ScoreDelta::Decode(m.body.constData(), m.body.size()));
            lastDelta = i;
        }
        if (m.id == MsgId::GameEnded)
            end = i;
    }
    ASSERT_EQ(deltas.size(), 2u);
    EXPECT_LT(lastDelta, end) << "the totals would otherwise count the change twice on the client";
    EXPECT_EQ(deltas[0].userId, 11u);
    EXPECT_EQ(deltas[0].goldChange, 40);
    EXPECT_EQ(deltas[0].pointsChange, 4);
    // The winner's wins grow by one and the loser's losses grow by one.
    EXPECT_EQ(deltas[0].winsChange, 1);
    EXPECT_EQ(deltas[0].lossesChange, 0);
    EXPECT_EQ(deltas[0].newStatus, UserStatusCode::Seated);
    EXPECT_EQ(deltas[1].userId, 12u);
    EXPECT_EQ(deltas[1].goldChange, -40);
    EXPECT_EQ(deltas[1].lossesChange, 1);

    playHand(2);
    const auto totals = GameEndBlock::Decode(a.Last(MsgId::GameEnded)->body.constData(), GameEndBlock::kSize);
    // Two hands of 40 from the starting 500: 500 + 80 = 580 for Alice and 500 - 80 = 420 for Bob.
    EXPECT_EQ(totals->wealth[0], 580);
    EXPECT_EQ(totals->wealth[1], 420);
    EXPECT_EQ(totals->gameValue[0], 8);

    // The book outlives the connection: bob comes back with what he has left.
    b.socket.Close(false);
    // The server forgets Bob's session once his socket closes, and his user id then maps to
    // session 0.
    ASSERT_TRUE(PumpUntil([&] { return server->SessionOfUser(12) == 0; }));
    TcpClient again;
    ASSERT_TRUE(again.Connect(server->Port()));
    ASSERT_TRUE(again.Login(12, QStringLiteral("digest-12")));
    ASSERT_TRUE(again.WaitFor(MsgId::UserList));
    const QByteArray list = again.Last(MsgId::UserList)->body;
    bool found = false;
    // Walks the list after its 4-byte head, one CompactUser per step, looking for Bob's entry.
    for (qsizetype at = 4; at + CompactUser::kSize <= list.size(); at += CompactUser::kSize) {
        const auto u = CompactUser::Decode(list.constData() + at, CompactUser::kSize);
        if (u && u->userId == 12) {
            found = true;
            // The 420 booked after his two lost hands.
            EXPECT_EQ(u->wealth, 420u);
        }
    }
    EXPECT_TRUE(found);

    // A scripted change is booked as well, so later records agree with it.
    ScoreDelta gift;
    gift.userId = 13;
    gift.goldChange = 1000;
    // A scripted delta is booked too: user 13 started with 500, so 500 + 1000 = 1500.
    ASSERT_TRUE(server->SendScoreDelta(gift));
    EXPECT_EQ(server->ScoresOf(13)->gold, 1500);
    // A user the server has never seen has no scores.
    EXPECT_FALSE(server->ScoresOf(77));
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
    // The frame goes straight to the socket in a 3-byte piece, a 20-byte piece and the rest, with
    // short pumps in between, so the server receives it in parts.
    for (const QByteArray& piece : { chat.left(3), chat.mid(3, 20), chat.mid(23) }) {
        ASSERT_EQ(::send(a.socket.Handle(), piece.constData(), size_t(piece.size()), 0), piece.size());
        PumpUntil([] { return false; }, 20);
    }
    ASSERT_TRUE(b.WaitFor(MsgId::Speech));

    // A total the 6144-byte buffer can never hold.
    QByteArray bad(8, '\0');
    // A header whose total is 6145, one byte more than the 6144-byte buffer.
    PacketHeader { 1, 6145 }.Encode(bad.data());
    ASSERT_EQ(::send(a.socket.Handle(), bad.constData(), 8, 0), 8);
    // Only Alice's connection closes; Bob stays and hears that she was removed.
    ASSERT_TRUE(PumpUntil([&] { return a.closes == 1; }));
    EXPECT_FALSE(server->IsLoggedIn(session));
    EXPECT_TRUE(server->IsLoggedIn(server->SessionOfUser(12)));
    ASSERT_TRUE(b.WaitFor(MsgId::UsersRemoved));

    // A direct Drop closes Bob's connection as well.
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
    // With acceptAnyUser on, an id with no account and any digest logs in.
    ASSERT_TRUE(a.Login(4242, QStringLiteral("whatever")));
    ASSERT_TRUE(a.WaitFor(MsgId::UserRecords));

    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("accounts")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A comment line, an account with a nickname, a blank line, a line with a non-numeric id, and
    // an account without a nickname.
    f.write("# id digest nickname\n7 abc seven\n\nnot-a-number x\n8 def\n");
    f.close();
    QHash<std::uint32_t, ServerAccount> accounts;
    ASSERT_TRUE(GameServer::LoadAccounts(f.fileName(), &accounts));
    // Only ids 7 and 8 are read; the comment, blank and non-numeric lines are skipped.
    ASSERT_EQ(accounts.size(), 2);
    EXPECT_EQ(accounts[7].passwordDigest, "abc");
    EXPECT_EQ(accounts[7].nickname, "seven");
    // An account without a nickname is named "user" followed by its id.
    EXPECT_EQ(accounts[8].nickname, "user8");
}

namespace {
// A client on a plain socket, for floods: it writes without a send queue,
// runs the event loop (and so the server) while the system's buffer is full,
// and reads only when asked to.
struct RawClient {
    int fd = -1;
    // Total bytes that Drain has read and thrown away.
    qint64 drained = 0;

    // A nonzero receiveBuffer shrinks the socket's receive buffer, so the server's writes to it
    // fill up sooner. The connect may still be in progress on return; a send that fails meanwhile
    // is simply retried in Write.
    explicit RawClient(quint16 port, int receiveBuffer = 0)
    {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (receiveBuffer)
            ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in addr {};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(port);
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    }
    ~RawClient() { ::close(fd); }
    // Retries a nonblocking send inside PumpUntil until every byte is out or its 20000 limit runs
    // out, so the server keeps running while the socket buffer is full. With drain set, the client
    // first reads its answers, so the server is not stuck writing to it.
    bool Write(const QByteArray& bytes, bool drain)
    {
        qsizetype done = 0;
        return PumpUntil(
            [&] {
                if (drain)
                    Drain();
                // MSG_NOSIGNAL stops a closed peer from raising SIGPIPE. A failed or partial send
                // just waits for the next pump.
                const long n = ::send(
                    fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_DONTWAIT | MSG_NOSIGNAL);
                if (n > 0)
                    done += n;
                return done == bytes.size();
            },
            20000);
    }
    void Drain()
    {
        char buffer[65536];
        long n;
        // Reads until the socket has nothing more, counting the bytes and keeping none.
        while ((n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT)) > 0)
            drained += n;
    }
    // True on end of stream or on a receive error other than would-block. MSG_PEEK leaves any
    // pending byte unread.
    bool PeerClosed()
    {
        char c;
        const long n = ::recv(fd, &c, 1, MSG_DONTWAIT | MSG_PEEK);
        return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
    }
};

// count copies of one built frame, back to back in a single buffer.
QByteArray Frames(std::uint32_t id, const QByteArray& body, int count)
{
    const QByteArray one = Wire::BuildPacket(id, body);
    QByteArray all;
    all.reserve(one.size() * count);
    for (int i = 0; i < count; ++i)
        all += one;
    return all;
}

// A login frame built by hand for RawClient, which has no Login helper.
QByteArray LoginFrame(std::uint32_t user, const QString& digest)
{
    LoginRequest l;
    l.userId = user;
    l.passwordDigest = digest;
    return Wire::BuildPacket(MsgId::Login, l.Encode());
}

// Sum of the body sizes in the server's received history.
qint64 KeptBodyBytes(const GameServer& server)
{
    qint64 bytes = 0;
    for (const auto& r : server.ReceivedLog())
        bytes += r.body.size();
    return bytes;
}
} // namespace

// Floods as an attacker sends them: full-size frames before any login, and
// rounds of chats after it. What the server holds stays bounded, a second
// client is still answered, and once everyone has gone only the short
// history is left.
TEST_F(ServerFixture, FloodsKeepTheServersMemoryBoundedAndOthersAnswered)
{
    // The history keeps 64 received messages; Carol's account is for the newcomer at the end.
    Start(2, [](GameServerConfig& c) {
        c.receivedHistory = 64;
        c.accounts[13] = { QStringLiteral("digest-13"), QStringLiteral("carol") };
    });
    int handled = 0;
    // Counts every message the server handles, whether the sender is logged in or not.
    QObject::connect(server.get(), &GameServer::MessageReceived, [&](int, std::uint32_t) { ++handled; });
    // Far above anything the server should hold after each flood.
    constexpr qint64 kBound = 512 * 1024;

    // 2,000 frames of the largest size taken, before any login: none is kept.
    RawClient stranger(server->Port());
    // 2000 frames carrying the largest body a client may send, written without draining because no
    // answers come before a login.
    ASSERT_TRUE(stranger.Write(Frames(2001, QByteArray(int(Wire::kMaxSendBody), 'x'), 2000), false));
    ASSERT_TRUE(PumpUntil([&] { return handled == 2000; }, 20000));
    // All 2000 frames were handled, yet none of them entered the received history.
    EXPECT_TRUE(server->ReceivedLog().isEmpty());
    EXPECT_LE(server->RetainedBytes(), kBound);

    // Four rounds of chats from a logged-in client that reads its answers.
    TcpClient b;
    ASSERT_TRUE(b.Connect(server->Port()));
    ASSERT_TRUE(b.Login(12, QStringLiteral("digest-12")));
    ASSERT_TRUE(b.WaitFor(MsgId::UserRecords)) << "answered after the flood";
    RawClient chatter(server->Port());
    // The chatter drains as it writes, so the server's replies do not back up.
    ASSERT_TRUE(chatter.Write(LoginFrame(11, QStringLiteral("digest-11")), true));
    ASSERT_TRUE(PumpUntil([&] { return server->IsLoggedIn(server->SessionOfUser(11)); }));
    // A 200-byte chat; each round sends 2500 copies of it.
    const QByteArray chatBody = ChatMessage { 11, {}, QByteArray(200, 'c') }.Encode();
    const QByteArray chat = Frames(MsgId::Chat, chatBody, 2500);
    for (int round = 1; round <= 4; ++round) {
        handled = 0;
        ASSERT_TRUE(chatter.Write(chat, true));
        ASSERT_TRUE(PumpUntil([&] { return handled == 2500; }, 20000)) << round;
        // Only the last 64 messages are kept, so the kept body bytes are 64 times one chat body in
        // every round.
        EXPECT_EQ(server->ReceivedLog().size(), 64) << round;
        EXPECT_EQ(KeptBodyBytes(*server), 64 * chatBody.size()) << round;
        // Bob hears every chat: 2500 per round, so 10000 after the fourth round.
        ASSERT_TRUE(b.WaitFor(MsgId::Speech, 2500 * round)) << "the other client hears every chat";
        // Reads the replies waiting for the chatter before checking what the server still holds.
        chatter.Drain();
        EXPECT_LE(server->RetainedBytes(), kBound) << round;
    }

    // A newcomer is still answered; then everyone leaves.
    TcpClient c;
    ASSERT_TRUE(c.Connect(server->Port()));
    ASSERT_TRUE(c.Login(13, QStringLiteral("digest-13")));
    ASSERT_TRUE(c.WaitFor(MsgId::UserRecords));
    c.socket.Close(false);
    b.socket.Close(false);
    ::shutdown(chatter.fd, SHUT_RDWR);
    ::shutdown(stranger.fd, SHUT_RDWR);
    // Shutting down both raw sockets ends their sessions, and with the two closed clients the
    // server is left with no sessions at all.
    ASSERT_TRUE(PumpUntil([&] { return server->Sessions().isEmpty(); }));
    EXPECT_LE(server->RetainedBytes(), KeptBodyBytes(*server));
    // With nobody connected, what the server holds is no more than the kept history, which is at
    // most 64 bodies of the largest size.
    EXPECT_LE(server->RetainedBytes(), 64 * qint64(Wire::kMaxSendBody));
}

// The --log file under a logged-in client's flood of large bodies: each
// body shows its head only, and the file moves aside at its bound instead of
// growing with the flood.
TEST_F(ServerFixture, TheLogShowsHeadsOfBodiesAndRotatesAtItsBound)
{
    constexpr qint64 kLogBound = 16 * 1024;
    // The log file's size bound, at which it is moved aside.
    Start(2, [](GameServerConfig& c) { c.maxLogFileBytes = kLogBound; });
    int handled = 0;
    QObject::connect(server.get(), &GameServer::MessageReceived, [&](int, std::uint32_t) { ++handled; });
    RawClient flooder(server->Port());
    ASSERT_TRUE(flooder.Write(LoginFrame(11, QStringLiteral("digest-11")), true));
    ASSERT_TRUE(PumpUntil([&] { return server->IsLoggedIn(server->SessionOfUser(11)); }));
    // Resets the count so the messages around the login are not included.
    handled = 0;
    // 300 frames of 4,000 bytes (about 2.4 MB of hex written whole), then a
    // short one.
    ASSERT_TRUE(flooder.Write(Frames(7777, QByteArray(4000, '\xAB'), 300) + Frames(7777, "abc", 1), true));
    // 301 handled means the short frame, which was written last, has been handled too.
    ASSERT_TRUE(PumpUntil([&] { return handled == 301; }, 20000));
    ASSERT_TRUE(server->FlushLog());

    const QString path = dir.filePath(QStringLiteral("server.log"));
    QFile current(path);
    QFile older(path + QStringLiteral(".1"));
    ASSERT_TRUE(current.open(QIODevice::ReadOnly));
    // The log file was moved to the .1 name when it reached its bound, and a new file was started.
    ASSERT_TRUE(older.open(QIODevice::ReadOnly)) << "the full file moved aside";
    EXPECT_LE(current.size(), kLogBound);
    EXPECT_LE(older.size(), kLogBound);
    // The moved file was more than half full, so it was not moved early.
    EXPECT_GT(older.size(), kLogBound / 2) << "moved only once it was full";

    // The expected end of a large body's line: the first kLogBodyBytes bytes in hex, followed by
    // "...".
    const QByteArray head = QByteArray(GameServer::kLogBodyBytes, '\xAB').toHex() + "...";
    int large = 0;
    for (QFile* file : { &older, &current }) {
        for (const QByteArray& line : file->readAll().split('\n')) {
            if (!line.contains("id=7777"))
                continue;
            if (line.contains("length=4000")) {
                ++large;
                EXPECT_TRUE(line.endsWith("body=" + head)) << line.constData();
            } else {
                // The 3-byte "abc" body is short enough to be logged whole as hex.
                EXPECT_TRUE(line.endsWith("length=3 body=616263"))
                    << "a short body whole: " << line.constData();
            }
        }
    }
    EXPECT_GT(large, 0);
    current.seek(0);
    // The short frame was written last, so its line ends the current file.
    EXPECT_TRUE(current.readAll().trimmed().endsWith("length=3 body=616263"))
        << "the newest line is in the file";
}

// A logged-in client that reads nothing of what it is sent is dropped once
// too much waits for it; the others go on.
TEST_F(ServerFixture, AClientThatDoesNotReadIsDropped)
{
    // At most 256 KiB may wait unsent for a single client.
    Start(2, [](GameServerConfig& c) { c.maxPendingOutput = 256 * 1024; });
    TcpClient b;
    ASSERT_TRUE(b.Connect(server->Port()));
    ASSERT_TRUE(b.Login(12, QStringLiteral("digest-12")));
    ASSERT_TRUE(b.WaitFor(MsgId::UserRecords));
    // A 4096-byte receive buffer and no reading, so the server's output for this client piles up.
    RawClient deaf(server->Port(), 4096);
    // No drain, because this client never reads.
    ASSERT_TRUE(deaf.Write(LoginFrame(11, QStringLiteral("digest-11")), false));
    ASSERT_TRUE(PumpUntil([&] { return server->IsLoggedIn(server->SessionOfUser(11)); }));
    const int session = server->SessionOfUser(11);

    const QByteArray body(6000, 'z');
    // The system's buffers take a few megabytes; the bound of the loop is
    // far beyond them.
    for (int i = 0; i < 5000 && server->IsLoggedIn(session); ++i) {
        // Each 6000-byte body is within a client's bound, so it is queued. Every 50 sends the loop
        // pumps briefly so the server can write and notice the backlog.
        server->SendTo(session, 2001, body);
        if (i % 50 == 0)
            PumpUntil([] { return false; }, 1);
        // After every send, what the server holds stays within the pending bound plus two of the
        // largest messages.
        ASSERT_LE(server->RetainedBytes(), 256 * 1024 + 2 * 6144);
    }
    ASSERT_TRUE(PumpUntil([&] { return !server->IsLoggedIn(session); }));
    // The deaf client sees the close once it has read what was already in flight.
    EXPECT_TRUE(PumpUntil([&] {
        deaf.Drain();
        return deaf.PeerClosed();
    }));
    ASSERT_TRUE(b.WaitFor(MsgId::UsersRemoved)) << "the room hears that it left";
    // After the drop, the session's pending output is no longer held.
    EXPECT_LE(server->RetainedBytes(), 64 * 1024);
}

// A connection that answers every keep-alive but never logs in is dropped
// after the login time; a logged-in one is not.
TEST_F(ServerFixture, AConnectionThatNeverLogsInIsDroppedInTime)
{
    // A connection gets 300 to log in.
    Start(2, [](GameServerConfig& c) { c.loginTimeoutMs = 300; });
    TcpClient b;
    ASSERT_TRUE(b.Connect(server->Port()));
    ASSERT_TRUE(b.Login(12, QStringLiteral("digest-12")));
    ASSERT_TRUE(b.WaitFor(MsgId::UserRecords));

    TcpClient lurker;
    ASSERT_TRUE(lurker.Connect(server->Port()));
    // Two keep-alive ticks reach the lurker, so its connection stays live, yet it never logs in.
    for (int round = 1; round <= 2; ++round) {
        server->KeepAliveTick();
        ASSERT_TRUE(lurker.WaitFor(MsgId::KeepAlive, round));
    }
    ASSERT_TRUE(PumpUntil([&] { return lurker.closes == 1; }));
    EXPECT_EQ(b.closes, 0) << "the login came in time";
    // Only Bob's session is left.
    EXPECT_EQ(server->Sessions().size(), 1);
    ASSERT_TRUE(server->FlushLog());
    QFile log(dir.filePath(QStringLiteral("server.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The reason for the close is written to the log.
    EXPECT_TRUE(log.readAll().contains("closed: no login in time"));
}

TEST(GameServerUserList, ARoomLargerThanOneMessageComesInSeveral)
{
    // 4 + 139 x 44 bytes is the largest 560036 body a client takes whole.
    constexpr int kUsers = 141;
    // Accepting any user lets 141 made-up ids log in to a one-table room, more than the 139 one
    // list message can hold.
    GameServerConfig c;
    c.acceptAnyUser = true;
    c.tableCount = 1;
    c.keepAliveMs = 600000;
    GameServer server(c);
    ASSERT_TRUE(server.Listen());
    std::vector<std::unique_ptr<TcpClient>> clients;
    for (int i = 0; i < kUsers; ++i) {
        clients.push_back(std::make_unique<TcpClient>());
        ASSERT_TRUE(clients.back()->Connect(server.Port()));
        ASSERT_TRUE(clients.back()->Login(std::uint32_t(1000 + i), QStringLiteral("any")));
    }
    TcpClient& last = *clients.back();
    // The last client to log in receives the whole room.
    ASSERT_TRUE(last.WaitFor(MsgId::UserRecords));

    // Counts the messages with the given id and the distinct user ids in them, skipping a head of
    // the given size. Each body must fit a client's receive bound and hold only whole entries.
    auto idsIn = [&](std::uint32_t id, qsizetype head) {
        std::set<std::uint32_t> ids;
        int messages = 0;
        for (const auto& m : last.received) {
            if (m.id != id)
                continue;
            ++messages;
            EXPECT_LE(m.body.size(), qsizetype(Wire::kMaxReceiveBody));
            EXPECT_EQ((m.body.size() - head) % CompactUser::kSize, 0);
            for (const CompactUser& u : Wire::DecodeCompactUsers(m.body.constData(), m.body.size(), head))
                ids.insert(u.userId);
        }
        return std::pair { messages, ids.size() };
    };
    // 141 users do not fit in one list message, so they arrive in two, and together the two name
    // every user once.
    EXPECT_EQ(idsIn(MsgId::UserList, 4), (std::pair<int, std::size_t> { 2, kUsers }));

    // The scripted sends split the same way.
    last.received.clear();
    // Dropped so that only the scripted sends are counted below.
    const int session = server.SessionOfUser(1000 + kUsers - 1);
    ASSERT_TRUE(server.SendUserList(session));
    ASSERT_TRUE(server.SendUserUpdates(session));
    // The list messages were sent before the updates, so waiting for the second update message
    // also covers them.
    ASSERT_TRUE(last.WaitFor(MsgId::UserUpdates, 2));
    EXPECT_EQ(idsIn(MsgId::UserList, 4), (std::pair<int, std::size_t> { 2, kUsers }));
    // Update messages carry no 4-byte head.
    EXPECT_EQ(idsIn(MsgId::UserUpdates, 0), (std::pair<int, std::size_t> { 2, kUsers }));
}

TEST_F(ServerFixture, NoMessageGoesOutThatTheClientWouldRefuse)
{
    Start();
    TcpClient a, b;
    LoginBoth(a, b);
    const int session = server->SessionOfUser(11);
    // A total of 6136 is the largest a client takes; one byte more would
    // stall its connection, so the server does not send it.
    EXPECT_FALSE(server->SendTo(session, 900, QByteArray(6129, 'x')));
    EXPECT_FALSE(server->SendTo(session, 900, QByteArray(6136, 'x')));
    // 6128 + 8 = 6136, the largest total that is accepted.
    ASSERT_TRUE(server->SendTo(session, 901, QByteArray(6128, 'y')));
    ASSERT_TRUE(a.WaitFor(901));
    // The refused sends put nothing on the wire.
    EXPECT_EQ(a.Count(900), 0);
    EXPECT_EQ(a.Last(901)->body.size(), 6128);
    EXPECT_EQ(a.closes, 0);
}

// A client sends up to 6144 bytes in all but takes at most 6136: the server
// takes the whole message, and what it would pass on beyond a client's
// bound stays with it, logged.
TEST_F(ServerFixture, TakesAClientsWholeMessageAndRelaysNothingOverTheClientsBound)
{
    Start();
    TcpClient a, b;
    LoginBoth(a, b);
    // Both users ready up to start the game, so the engine receives the 1007 messages.
    ASSERT_TRUE(a.Send(MsgId::ReadyOrStarted, ReadyRequest { 11, 0, 0 }.Encode()));
    ASSERT_TRUE(b.Send(MsgId::ReadyOrStarted, ReadyRequest { 12, 0, 0 }.Encode()));
    ASSERT_TRUE(a.WaitFor(MsgId::ReadyOrStarted));
    ASSERT_EQ(engineLog.starts, 1);

    // 6136 + 8 = 6144 is the most a client may send, so the server takes this message whole.
    // Relayed as 1008 it would also total 6144, which is more than the 6136 a client takes.
    ASSERT_TRUE(a.Send(1007, QByteArray(6136, 'w')));
    ASSERT_TRUE(a.Send(1007, QByteArray(6128, 'f')));
    ASSERT_TRUE(b.WaitFor(1008));
    ASSERT_TRUE(a.WaitFor(1008));
    // Only the 6128-byte relay reached each client; the sender gets it too because the relay goes
    // to the whole table.
    EXPECT_EQ(b.Count(1008), 1) << "only the message that fits went on";
    EXPECT_EQ(b.Last(1008)->body, QByteArray(6128, 'f'));
    EXPECT_EQ(a.Count(1008), 1);
    std::vector<qsizetype> taken;
    for (const auto& r : server->ReceivedLog())
        if (r.id == 1007)
            taken.push_back(r.body.size());
    // Both bodies were taken whole and kept in the received history.
    EXPECT_EQ(taken, (std::vector<qsizetype> { 6136, 6128 }));
    EXPECT_EQ(a.closes, 0);
    EXPECT_EQ(b.closes, 0);
    EXPECT_TRUE(server->IsLoggedIn(server->SessionOfUser(11)));

    ASSERT_TRUE(server->FlushLog());
    QFile log(dir.filePath(QStringLiteral("server.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    // The refused relay is logged as not sent once for each session at the table.
    for (const int session : { server->SessionOfUser(11), server->SessionOfUser(12) }) {
        const QByteArray line
            = QStringLiteral("session=%1 id=1008 length=6136 not sent").arg(session).toUtf8();
        EXPECT_TRUE(text.contains(line)) << line.constData();
    }
}
