// Mahjong over the only road the mahjong client has: a client on the lobby
// channel (the lobby logs in for it and relays every message) sits at a
// four-seat table with three computer players, declares its missing suit
// through the channel, hands its seat to the computer and receives whole
// hands, every message at its exact size.
#include "peers/ComputerPlayer.h"
#include "peers/GameServer.h"
#include "peers/LobbyProgram.h"
#include "peers/mahjong/MahjongTableEngine.h"
#include "tests/peers/LobbyChannelTestClient.h"
#include "tests/peers/PeerTestClient.h"

#include <gtest/gtest.h>

using namespace Mahjong;
using PeerTest::PumpUntil;

namespace {
class MahjongChannelClient : public PeerTest::LobbyChannelClient {
public:
    int ownSeat = -1;
    int refused = 0;
    std::map<std::uint32_t, int> counts;

protected:
    void OnGame(std::uint32_t id, const QByteArray& payload) override
    {
        if (const Wire::MessageEntry* e = MahjongWire::Table().Find(id, Wire::Flow::ToClient);
            e && id != MSG_AUTOPLAY_STATE) {
            if (!e->decode(payload.constData(), std::size_t(payload.size())))
                ++refused;
            ++counts[id];
        }
        if (id == MJM_NEW_HAND) {
            // Declare by hand, then let the computer play the seat.
            const auto hand = MahjongNewHandBody::Decode(payload.constData(), payload.size());
            if (hand && ownSeat >= 0) {
                const HandSlots& tiles = hand->seats[std::size_t(ownSeat)].tiles.hand;
                int n[3] = {};
                for (TileId t : tiles)
                    n[TileSuit(t) >= 0 ? TileSuit(t) : 0] += t >= 0 ? 1 : 0;
                const std::int16_t suit = std::int16_t(std::min_element(n, n + 3) - n);
                SendGame(
                    MJM_C_MISSING_SUIT, MahjongMissingSuitBody { std::uint8_t(ownSeat), 0, suit }.Encode());
            }
        }
        if (id == MJM_SUIT_DONE && payload.size() == 1 && int(payload[0]) == ownSeat)
            SendGame(MsgId::AutoPlay, Wire::EncodeI32(1));
        if (id == MsgId::GameEnded)
            SendGame(MsgId::ReadyLobby, LobbyReady { 0, 0, {} }.Encode());
    }
};
} // namespace

TEST(MahjongLobbyRoad, AChannelClientPlaysWholeHandsAtAFourSeatTable)
{
    GameServerConfig sc;
    sc.seatCount = kSeats;
    sc.tableCount = 1;
    sc.acceptAnyUser = true;
    sc.keepAliveMs = 600000;
    sc.receivedHistory = 100000;
    sc.engineFactory = [] { return std::make_unique<CMahjongTableEngine>(MahjongEngineConfig { 31 }); };
    GameServer server(sc);
    ASSERT_TRUE(server.Listen());

    const LobbyConfig lc = PeerTest::LobbyFor2014Edition(server.Port(), QStringLiteral("mj"));
    LobbyProgram lobby(lc);
    ASSERT_TRUE(lobby.Start());
    ASSERT_TRUE(PumpUntil([&] { return server.SessionOfUser(12) != 0; }));
    MahjongChannelClient client;
    ASSERT_TRUE(client.link.Open(lc.token, QStringLiteral("1"), &client));
    client.ownSeat = server.SeatOf(12);
    ASSERT_TRUE(IsSeat(client.ownSeat));

    std::vector<std::unique_ptr<CComputerPlayer>> computers;
    for (std::uint32_t user : { 901u, 902u, 903u }) {
        computers.push_back(std::make_unique<CComputerPlayer>(user, QStringLiteral("-")));
        computers.back()->Connect(server.Port());
    }
    ASSERT_TRUE(client.SendGame(MsgId::ReadyLobby, LobbyReady { 0, 0, {} }.Encode()));
    auto* engine = dynamic_cast<CMahjongTableEngine*>(server.Engine(0));
    ASSERT_NE(engine, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return client.counts[MJM_RESULT] >= 2; }, 30000));
    EXPECT_EQ(client.refused, 0);
    EXPECT_EQ(engine->RefusedMoves(), 0);
    EXPECT_GE(client.counts[MJM_NEW_HAND], 2);
    EXPECT_GE(client.counts[MJM_PLAY_BEGIN], 2);
    EXPECT_GE(client.counts[MJM_SUIT_DONE], 8);
    EXPECT_GT(client.counts[MJM_STEP] + client.counts[MJM_DISCARD], 20);
    // The client's own declaration went through the lobby, before the
    // computer took the seat.
    bool declared = false;
    for (const auto& r : server.ReceivedLog())
        declared = declared || (r.id == MJM_C_MISSING_SUIT && r.userId == 12);
    EXPECT_TRUE(declared);
}
