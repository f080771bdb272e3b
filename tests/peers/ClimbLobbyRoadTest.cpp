// The climbing client's road through the lobby when it comes back to a hand
// in play: the lobby logs in before its client opens the channel, so the
// table the server sends the returning user waits in the lobby and reaches
// the client, in order, once the channel is open.
#include "peers/ComputerPlayer.h"
#include "peers/GameServer.h"
#include "peers/LobbyProgram.h"
#include "peers/climb/ClimbTableEngine.h"
#include "tests/peers/LobbyChannelTestClient.h"
#include "tests/peers/PeerTestClient.h"

#include <gtest/gtest.h>

using namespace Climb;
using PeerTest::PumpUntil;

namespace {
class ClimbChannelClient : public PeerTest::LobbyChannelClient {
public:
    std::vector<std::uint32_t> ids;
    std::optional<ClimbRestoreBody> restore;

protected:
    void OnGame(std::uint32_t id, const QByteArray& payload) override
    {
        ids.push_back(id);
        if (id == CLM_RESTORE)
            restore = ClimbRestoreBody::Decode(payload.constData(), payload.size());
    }
};

LobbyConfig ClimbLobby(int port)
{
    return PeerTest::LobbyFor2014Edition(port, QStringLiteral("climb"));
}
} // namespace

TEST(ClimbLobbyRoad, AClientComingBackMidHandGetsTheTableThroughTheLobby)
{
    GameServerConfig sc;
    sc.seatCount = kSeats;
    sc.tableCount = 1;
    sc.acceptAnyUser = true;
    sc.keepAliveMs = 600000;
    sc.engineFactory = [] {
        ClimbEngineConfig e;
        e.seed = 99;
        e.computerDelayMs = 300; // the hand goes on slowly while the user is away
        return std::make_unique<CClimbTableEngine>(e);
    };
    GameServer server(sc);
    ASSERT_TRUE(server.Listen());
    std::vector<std::unique_ptr<CComputerPlayer>> computers;
    for (std::uint32_t user : { 901u, 902u, 903u }) {
        computers.push_back(std::make_unique<CComputerPlayer>(user, QStringLiteral("-")));
        computers.back()->Connect(server.Port());
    }

    // The first visit: the hand is dealt, then lobby and client go away.
    {
        const LobbyConfig first = ClimbLobby(server.Port());
        LobbyProgram lobby(first);
        ASSERT_TRUE(lobby.Start());
        ASSERT_TRUE(PumpUntil([&] { return server.SessionOfUser(12) != 0; }));
        ClimbChannelClient client;
        ASSERT_TRUE(client.link.Open(first.token, QStringLiteral("1"), &client));
        ASSERT_TRUE(client.SendGame(MsgId::ReadyLobby, LobbyReady { 0, 0, {} }.Encode()));
        ASSERT_TRUE(PumpUntil(
            [&] { return std::find(client.ids.begin(), client.ids.end(), CLM_DEAL) != client.ids.end(); }));
    }
    ASSERT_TRUE(PumpUntil([&] { return server.SessionOfUser(12) == 0; }));
    auto* engine = dynamic_cast<CClimbTableEngine*>(server.Engine(0));
    ASSERT_TRUE(engine && engine->Running());

    // The second: the lobby logs in and the table comes before the client.
    const LobbyConfig second = ClimbLobby(server.Port());
    LobbyProgram lobby(second);
    ASSERT_TRUE(lobby.Start());
    ASSERT_TRUE(PumpUntil([&] { return server.SessionOfUser(12) != 0; }));
    (void)PumpUntil([] { return false; }, 300);
    ClimbChannelClient client;
    ASSERT_TRUE(client.link.Open(second.token, QStringLiteral("1"), &client));
    ASSERT_TRUE(PumpUntil([&] { return client.restore.has_value(); }));
    EXPECT_TRUE(client.restore->scene.m_byState == kStateDeclaring
        || client.restore->scene.m_byState == kStatePlaying);
    EXPECT_GT(CountClimbCards(client.restore->scene.m_Seats[std::size_t(server.SeatOf(12))].m_Hand), 0);
    // The table first, then the moves made after it.
    const auto at = std::find(client.ids.begin(), client.ids.end(), CLM_RESTORE);
    for (auto it = client.ids.begin(); it != at; ++it)
        EXPECT_TRUE(*it != CLM_PLAY && *it != CLM_PASS && *it != CLM_TRICK_OVER) << *it;
}
