// A test client on both roads: over TCP straight to the game server, and
// through the lobby program's channel, with the lobby logged in to the server
// on its behalf.
#include "foundation/core/ByteIo.h"
#include "frame/net/LobbyClientLink.h"
#include "peers/GameServer.h"
#include "peers/LobbyProgram.h"
#include "tests/peers/PeerTestClient.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using PeerTest::PumpUntil;
using PeerTest::TcpClient;

namespace {
// The channel side of the test client: logs what the lobby relays and
// echoes keep-alives back through the channel.
class ChannelClient : public ILobbyDataSink {
public:
    explicit ChannelClient(CDataStorage::HeaderWidth width)
        : link(width)
    {
    }
    bool OnLobbyData(const ChannelHeader* h, const void* body, std::uint16_t length, std::uint32_t) override
    {
        const QByteArray b = body ? QByteArray(static_cast<const char*>(body), length) : QByteArray();
        if (h->main == Wire::kMainGame && b.size() >= 8) {
            const std::uint32_t id = Wire::GetU32(b.constData());
            messages.push_back({ id, b.mid(8) });
            if (id == MsgId::KeepAlive)
                SendGame(MsgId::KeepAlive, {});
        } else if (h->main == Wire::kMainRoomEvent && b.size() >= 8) {
            events.push_back({ Wire::GetU32(b.constData()), b.mid(8) });
        }
        return true;
    }
    bool SendGame(std::uint32_t id, const QByteArray& payload)
    {
        const QByteArray body
            = Wire::BuildRelayBody(id, payload.constData(), std::uint32_t(payload.size()), false);
        return link.Channel().SendData(Wire::kMainGame, 0, body.constData(), std::uint16_t(body.size()));
    }
    int Count(std::uint32_t id) const
    {
        int n = 0;
        for (const auto& m : messages)
            n += m.id == id;
        return n;
    }
    bool HasEvent(std::uint32_t code, std::uint32_t user) const
    {
        for (const auto& e : events) {
            if (e.id != code)
                continue;
            const auto r = RoomEvent::Decode(e.body.constData(), e.body.size());
            if (!user || (r && r->user.userId == user))
                return true;
        }
        return false;
    }

    CLobbyClientLink link;
    std::vector<PeerTest::Message> messages;
    std::vector<PeerTest::Message> events;
};

int EchoesFrom(const GameServer& server, std::uint32_t user)
{
    int n = 0;
    for (const auto& r : server.ReceivedLog())
        n += r.id == MsgId::KeepAlive && r.userId == user;
    return n;
}

// A server with two users: 11 on the TCP road, 12 on the lobby's.
GameServerConfig TwoRoadServer()
{
    GameServerConfig sc;
    sc.seatCount = 2;
    sc.accounts[11] = { QStringLiteral("d11"), QStringLiteral("tcp") };
    sc.accounts[12] = { QStringLiteral("d12"), QStringLiteral("relayed") };
    sc.keepAliveMs = 600000;
    return sc;
}

// The lobby that logs user 12 in and relays for its client.
LobbyConfig RelayingLobby(const GameServer& server, const QString& tokenPrefix)
{
    LobbyConfig lc;
    lc.token = tokenPrefix + QString::number(QRandomGenerator::global()->generate());
    lc.edition = ClientEdition::Edition2014;
    lc.switches[QStringLiteral("/UserID:")] = QStringLiteral("12");
    lc.switches[QStringLiteral("/ChannelIndex:")] = QStringLiteral("1");
    lc.serverPort = server.Port();
    lc.passwordDigest = QStringLiteral("d12");
    return lc;
}
} // namespace

TEST(EndToEnd, BothRoadsLogInEchoKeepAlivesAndReportDrops)
{
    GameServerConfig sc = TwoRoadServer();
    GameServer server(sc);
    ASSERT_TRUE(server.Listen());

    TcpClient tcp;
    ASSERT_TRUE(tcp.Connect(server.Port()));
    ASSERT_TRUE(tcp.Login(11, QStringLiteral("d11")));
    ASSERT_TRUE(tcp.WaitFor(MsgId::UserRecords));

    const LobbyConfig lc = RelayingLobby(server, QStringLiteral("e2e-"));
    LobbyProgram lobby(lc);
    ASSERT_TRUE(lobby.RelaysGameMessages());
    ASSERT_TRUE(lobby.Start());
    ASSERT_TRUE(PumpUntil([&] { return server.SessionOfUser(12) != 0; }))
        << "the lobby logs in for the client";

    ChannelClient relayed(CDataStorage::HeaderWidth::Narrow8);
    ASSERT_TRUE(relayed.link.Open(lc.token, QStringLiteral("1"), &relayed));
    ASSERT_FALSE(lobby.ReceivedLog().isEmpty());
    EXPECT_EQ(lobby.ReceivedLog().first().main, 0);
    EXPECT_EQ(lobby.ReceivedLog().first().sub, 1);
    EXPECT_EQ(lobby.ClientChannel(), relayed.link.Channel().WindowId());

    // The relayed client learns of the TCP user as a room event.
    ASSERT_TRUE(tcp.WaitFor(MsgId::UserEntered));
    ASSERT_TRUE(PumpUntil([&] { return relayed.HasEvent(RoomEventCode::UserSit, 11); }));

    // Keep-alives come back on the road they went out on.
    server.KeepAliveTick();
    ASSERT_TRUE(PumpUntil([&] { return EchoesFrom(server, 11) == 1 && EchoesFrom(server, 12) == 1; }));
    EXPECT_EQ(tcp.Count(MsgId::KeepAlive), 1);
    EXPECT_EQ(relayed.Count(MsgId::KeepAlive), 1);
    for (const auto& r : server.ReceivedLog()) {
        if (r.id == MsgId::KeepAlive) {
            EXPECT_EQ(r.session, server.SessionOfUser(r.userId));
        }
    }

    // Chat through the lobby reaches the TCP user as speech, and comes back
    // to the relayed client under the lobby road's speech id.
    ChatMessage chat { 0, QStringLiteral("relayed"), QByteArray("hi all") };
    ASSERT_TRUE(relayed.SendGame(MsgId::Chat, chat.Encode()));
    ASSERT_TRUE(tcp.WaitFor(MsgId::Speech));
    EXPECT_EQ(
        SpeechRecord::Decode(tcp.Last(MsgId::Speech)->body.constData(), tcp.Last(MsgId::Speech)->body.size())
            ->speakerId,
        12u);
    ASSERT_TRUE(PumpUntil([&] { return relayed.Count(MsgId::SpeechLobby) == 1; }));
    EXPECT_EQ(relayed.Count(MsgId::Speech), 0);

    // Ready on both roads starts the table.
    ASSERT_TRUE(relayed.SendGame(MsgId::ReadyLobby, LobbyReady { 0, 0, {} }.Encode()));
    ASSERT_TRUE(tcp.Send(MsgId::ReadyOrStarted, ReadyRequest { 11, 0, 0 }.Encode()));
    ASSERT_TRUE(tcp.WaitFor(MsgId::ReadyOrStarted));
    ASSERT_TRUE(PumpUntil([&] { return relayed.Count(MsgId::ReadyOrStarted) == 1; }));
    EXPECT_TRUE(relayed.HasEvent(RoomEventCode::TableStarted, 0));

    // A notice reaches the lobby.
    ASSERT_TRUE(relayed.link.Channel().SendData(Wire::kMainNotice, LobbyNoticeCode::Started, nullptr, 0));
    EXPECT_EQ(lobby.ReceivedLog().last().main, Wire::kMainNotice);

    // The server drops the TCP connection: the client's sink hears of it, and
    // the relayed client sees the user leave.
    server.Drop(server.SessionOfUser(11));
    ASSERT_TRUE(PumpUntil([&] { return tcp.closes == 1; }));
    EXPECT_EQ(tcp.socket.GetState(), CClientSocket::Closed);
    ASSERT_TRUE(PumpUntil([&] { return relayed.HasEvent(RoomEventCode::UserLeave, 11); }));

    // The lobby ends the client: with room event 7, then with a close record.
    ASSERT_TRUE(lobby.EndClient(true));
    EXPECT_TRUE(relayed.HasEvent(RoomEventCode::CloseClient, 0));
    ASSERT_TRUE(lobby.EndClient(false));
    EXPECT_FALSE(relayed.link.Channel().IsConnected(false));
}

namespace {
// Passes each game message on to the whole table under the next id.
class EchoEngine : public ITableEngine {
public:
    void OnGameStart(ITableHost&) override { }
    void OnGameMessage(ITableHost& host, int, std::uint32_t id, const QByteArray& body) override
    {
        host.SendToTable(id + 1, body);
    }
    void OnAutoPlay(ITableHost&, int, bool) override { }
};
} // namespace

// A client's message fills up to 6144 bytes on either road; what comes back
// to a client, from the server or relayed by the lobby, stays within 6136.
TEST(EndToEnd, AClientsWholeMessageGoesThroughAndNothingOverTheClientsBoundComesBack)
{
    GameServerConfig sc = TwoRoadServer();
    sc.engineFactory = [] { return std::make_unique<EchoEngine>(); };
    GameServer server(sc);
    ASSERT_TRUE(server.Listen());
    TcpClient tcp;
    ASSERT_TRUE(tcp.Connect(server.Port()));
    ASSERT_TRUE(tcp.Login(11, QStringLiteral("d11")));
    ASSERT_TRUE(tcp.WaitFor(MsgId::UserRecords));

    const LobbyConfig lc = RelayingLobby(server, QStringLiteral("e2e-bound-"));
    LobbyProgram lobby(lc);
    ASSERT_TRUE(lobby.Start());
    ASSERT_TRUE(PumpUntil([&] { return server.SessionOfUser(12) != 0; }));
    ChannelClient relayed(CDataStorage::HeaderWidth::Narrow8);
    ASSERT_TRUE(relayed.link.Open(lc.token, QStringLiteral("1"), &relayed));
    ASSERT_TRUE(relayed.SendGame(MsgId::ReadyLobby, LobbyReady { 0, 0, {} }.Encode()));
    ASSERT_TRUE(tcp.Send(MsgId::ReadyOrStarted, ReadyRequest { 11, 0, 0 }.Encode()));
    ASSERT_TRUE(tcp.WaitFor(MsgId::ReadyOrStarted));

    // 6136 bytes from the relayed client reach the server whole, and so do
    // the 6128 after them; only those come back, on both roads.
    ASSERT_TRUE(relayed.SendGame(7001, QByteArray(6136, 'r')));
    ASSERT_TRUE(relayed.SendGame(7001, QByteArray(6128, 's')));
    ASSERT_TRUE(tcp.WaitFor(7002));
    ASSERT_TRUE(PumpUntil([&] { return relayed.Count(7002) == 1; }));
    std::vector<qsizetype> taken;
    for (const auto& r : server.ReceivedLog())
        if (r.id == 7001)
            taken.push_back(r.body.size());
    EXPECT_EQ(taken, (std::vector<qsizetype> { 6136, 6128 }));
    EXPECT_EQ(tcp.Count(7002), 1);
    EXPECT_EQ(tcp.Last(7002)->body, QByteArray(6128, 's'));
    const auto relayedBody = [&](std::uint32_t id) {
        for (const auto& m : relayed.messages)
            if (m.id == id)
                return m.body;
        return QByteArray();
    };
    EXPECT_EQ(relayedBody(7002), QByteArray(6128, 's'));
    EXPECT_TRUE(server.IsLoggedIn(server.SessionOfUser(12))) << "the lobby's connection goes on";

    // What the lobby itself passes on to its client keeps the same bound.
    const PacketHeader over { 7003, 8 + 6136 };
    const PacketHeader fits { 7004, 8 + 6128 };
    const QByteArray body(6136, 'l');
    lobby.OnReceive(&over, body.constData(), 6136, nullptr);
    lobby.OnReceive(&fits, body.constData(), 6128, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return relayed.Count(7004) == 1; }));
    EXPECT_EQ(relayed.Count(7003), 0);
    EXPECT_EQ(relayedBody(7004), body.left(6128));
}
