// The landlord table inside the game server, over real connections: the
// computer players log in, get ready, play whole hands and start again; a
// user who drops out mid-hand comes back to its seat with the restore
// message.
#include "peers/ComputerPlayer.h"
#include "peers/GameServer.h"
#include "peers/landlord/LandlordTableEngine.h"
#include "tests/peers/LandlordReplay.h"
#include "tests/peers/PeerTestClient.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>

using namespace Landlord;
using LandlordTest::SeatReplay;
using PeerTest::PumpUntil;
using PeerTest::TcpClient;

namespace {
struct LandlordServer : ::testing::Test {
    std::unique_ptr<GameServer> server;
    std::vector<std::unique_ptr<CComputerPlayer>> computers;

    void Start(int computerDelayMs)
    {
        GameServerConfig c;
        c.seatCount = 3;
        c.tableCount = 1;
        c.acceptAnyUser = true;
        c.keepAliveMs = 600000;
        c.engineFactory = [computerDelayMs] {
            return std::make_unique<CLandlordTableEngine>(LandlordEngineConfig { 1234, computerDelayMs });
        };
        server = std::make_unique<GameServer>(c);
        ASSERT_TRUE(server->Listen());
    }
    CComputerPlayer& AddComputer(std::uint32_t user)
    {
        computers.push_back(std::make_unique<CComputerPlayer>(user, QStringLiteral("-")));
        computers.back()->Connect(server->Port());
        return *computers.back();
    }
    CLandlordTableEngine* Engine() const { return dynamic_cast<CLandlordTableEngine*>(server->Engine(0)); }
};
} // namespace

TEST_F(LandlordServer, ThreeComputerPlayersPlaySeveralHands)
{
    Start(0);
    std::array<std::optional<SeatReplay>, 3> replays;
    for (std::uint32_t user : { 901u, 902u, 903u }) {
        CComputerPlayer& p = AddComputer(user);
        const int index = int(user - 901);
        QObject::connect(&p, &CComputerPlayer::MessageReceived, &p,
            [&, index, user](std::uint32_t id, const QByteArray& b) {
                auto& r = replays[std::size_t(index)];
                if (!r && id == LLM_GAME_START)
                    r.emplace(server->SeatOf(user));
                if (r)
                    r->OnMessage(id, b);
            });
    }
    constexpr int kHands = 4;
    ASSERT_TRUE(PumpUntil([&] { return Engine() && Engine()->HandsPlayed() >= kHands; }, 30000));
    // Every seat followed every hand to its result, and nothing was refused.
    ASSERT_TRUE(PumpUntil([&] {
        return std::all_of(
            replays.begin(), replays.end(), [](const auto& r) { return r && r->results >= kHands; });
    }));
    EXPECT_EQ(Engine()->RefusedMoves(), 0);
    for (const auto& r : replays) {
        EXPECT_EQ(r->restores, 0);
        EXPECT_GT(r->plays, 0);
        EXPECT_EQ(r->points.size(), replays[0]->points.size());
    }
    std::set<int> seats;
    for (std::uint32_t user : { 901u, 902u, 903u })
        seats.insert(server->SeatOf(user));
    EXPECT_EQ(seats, (std::set<int> { 0, 1, 2 }));
}

TEST_F(LandlordServer, UserWhoDropsMidHandComesBackToItsSeat)
{
    Start(600000); // the computer players wait: the hand stands still
    AddComputer(901);
    AddComputer(902);
    // The person takes the seat left over, which the seeded deal makes the
    // first to bid.
    ASSERT_TRUE(PumpUntil([&] { return server->SeatOf(901) >= 0 && server->SeatOf(902) >= 0; }));
    TcpClient person;
    ASSERT_TRUE(person.Connect(server->Port()));
    ASSERT_TRUE(person.Login(11, QStringLiteral("-")));
    ASSERT_TRUE(person.WaitFor(MsgId::RoomInfo));
    ASSERT_TRUE(person.Send(MsgId::ReadyOrStarted, ReadyRequest { 11, 0, 0 }.Encode()));
    ASSERT_TRUE(person.WaitFor(LLM_GAME_START));
    const int seat = server->SeatOf(11);
    const auto start = GameStartBody::Decode(person.Last(LLM_GAME_START)->body.constData(), 192);
    ASSERT_TRUE(start);
    const CardRow hand = start->hands[std::size_t(seat)].cards;

    server->Drop(server->SessionOfUser(11));
    ASSERT_TRUE(PumpUntil([&] { return server->SeatOf(11) == -1 && Engine()->IsComputerSeat(seat); }));

    TcpClient back;
    ASSERT_TRUE(back.Connect(server->Port()));
    ASSERT_TRUE(back.Login(11, QStringLiteral("-")));
    ASSERT_TRUE(back.WaitFor(LLM_RESTORE));
    EXPECT_EQ(server->SeatOf(11), seat);
    EXPECT_EQ(server->StatusOf(11), UserStatusCode::Playing);
    EXPECT_FALSE(Engine()->IsComputerSeat(seat));
    const auto restore = RestoreBody::Decode(back.Last(LLM_RESTORE)->body.constData(), 652);
    ASSERT_TRUE(restore);
    EXPECT_EQ(restore->state.m_byPhase, kPhaseBidding);
    EXPECT_EQ(restore->state.m_Hands[std::size_t(seat)].cards, hand);
    EXPECT_EQ(restore->state.m_nActSeat, start->actSeat);

    // Back in its seat, the user plays on: its bid (the seeded deal gives
    // it the first one) is taken.
    ASSERT_EQ(restore->state.m_nActSeat, seat);
    ASSERT_TRUE(back.Send(LLM_C_BID, ClientBidBody { 1 }.Encode()));
    ASSERT_TRUE(back.WaitFor(LLM_BID_STATE));
    EXPECT_EQ(Engine()->Game().State().m_Bids.highestBid, 1);
    EXPECT_EQ(Engine()->RefusedMoves(), 0);
}
