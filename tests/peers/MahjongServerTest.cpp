// The mahjong table inside the game server, over real connections: four
// computer players log in, take the four seats of a table, get ready and
// play whole hands, each seat receiving every message of the hand at a size
// the client accepts.
#include "peers/ComputerPlayer.h"
#include "peers/GameServer.h"
#include "peers/mahjong/MahjongTableEngine.h"
#include "tests/peers/PeerTestClient.h"

#include <gtest/gtest.h>
#include <memory>
#include <set>

using namespace Mahjong;
using PeerTest::PumpUntil;

TEST(MahjongServer, FourComputerPlayersPlaySeveralHandsAtOneTable)
{
    GameServerConfig c;
    c.seatCount = kSeats;
    c.tableCount = 1;
    c.acceptAnyUser = true;
    c.keepAliveMs = 600000;
    c.startingGold = 5000;
    c.engineFactory = [] { return std::make_unique<CMahjongTableEngine>(MahjongEngineConfig { 77 }); };
    GameServer server(c);
    ASSERT_TRUE(server.Listen());
    std::vector<std::unique_ptr<CComputerPlayer>> computers;
    std::array<int, kSeats> results {};
    std::array<int, kSeats> newHands {};
    int refused = 0;
    // Each user's coins after a hand: the start plus every score it was dealt.
    std::array<std::int64_t, kSeats> scored {};
    int wrongTotals = 0, totalsSeen = 0;
    for (std::uint32_t user : { 901u, 902u, 903u, 904u }) {
        computers.push_back(std::make_unique<CComputerPlayer>(user, QStringLiteral("-")));
        const auto index = std::size_t(user - 901);
        QObject::connect(computers.back().get(), &CComputerPlayer::MessageReceived, computers.back().get(),
            [&, index](std::uint32_t id, const QByteArray& b) {
                const Wire::MessageEntry* e = MahjongWire::Table().Find(id, Wire::Flow::ToClient);
                if (id >= MJM_ACTION && id <= MJM_HU
                    && (!e || !e->decode(b.constData(), std::size_t(b.size()))))
                    ++refused;
                const int seat = server.SeatOf(901 + std::uint32_t(index));
                if (id == MJM_RESULT && IsSeat(seat)) {
                    if (const auto r = MahjongResultBody::Decode(b.constData(), b.size()))
                        scored[index] += r->result.amount[std::size_t(seat)];
                }
                if (id == MsgId::GameEnded && IsSeat(seat)) {
                    const auto end = GameEndBlock::Decode(b.constData(), b.size());
                    ++totalsSeen;
                    wrongTotals += !end || end->wealth[std::size_t(seat)] != 5000 + scored[index];
                }
                results[index] += id == MJM_RESULT ? 1 : 0;
                newHands[index] += id == MJM_NEW_HAND ? 1 : 0;
            });
        computers.back()->Connect(server.Port());
    }
    auto* engine = dynamic_cast<CMahjongTableEngine*>(server.Engine(0));
    ASSERT_NE(engine, nullptr);
    constexpr int kHands = 3;
    ASSERT_TRUE(PumpUntil([&] { return engine->HandsPlayed() >= kHands; }, 30000));
    ASSERT_TRUE(PumpUntil(
        [&] { return std::all_of(results.begin(), results.end(), [](int r) { return r >= kHands; }); }));
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(engine->RefusedMoves(), 0);
    // The hands are booked on the users: the totals that end each hand move
    // by the seat's score, and the coins changed hands.
    ASSERT_TRUE(PumpUntil([&] { return totalsSeen >= kSeats * kHands; }));
    EXPECT_EQ(wrongTotals, 0);
    EXPECT_TRUE(std::any_of(scored.begin(), scored.end(), [](std::int64_t a) { return a != 0; }));
    for (int n : newHands)
        EXPECT_GE(n, kHands);
    std::set<int> seats;
    for (std::uint32_t user : { 901u, 902u, 903u, 904u })
        seats.insert(server.SeatOf(user));
    EXPECT_EQ(seats, (std::set<int> { 0, 1, 2, 3 }));
}

TEST(MahjongServer, ComputerMovesWithAPauseStillReachTheResult)
{
    struct Table : ITableHost {
        int SeatCount() const override { return kSeats; }
        std::uint32_t UserAtSeat(int) const override { return 0; }
        bool IsAutoPlay(int) const override { return false; }
        void SendToSeat(int, std::uint32_t, const QByteArray&) override { ++messages; }
        void SendToTable(std::uint32_t, const QByteArray&) override { ++messages; }
        void EndGame(const GameEndBlock&) override { ++ends; }
        int messages = 0;
        int ends = 0;
    } table;
    MahjongEngineConfig config { 5 };
    config.computerDelayMs = 1;
    CMahjongTableEngine engine(config);
    engine.OnGameStart(table);
    // Only the deal goes out at once; the moves follow one per pause.
    EXPECT_EQ(table.messages, kSeats);
    ASSERT_TRUE(PumpUntil([&] { return table.ends == 1; }, 20000));
    EXPECT_EQ(engine.HandsPlayed(), 1);
    EXPECT_EQ(engine.RefusedMoves(), 0);
}
