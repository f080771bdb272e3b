// Speed of the game server's mahjong table: whole hands of four computer
// players, from the deal to the result, through the table engine in-process.

#include "peers/mahjong/MahjongTableEngine.h"

#include <benchmark/benchmark.h>

namespace {
// A table whose seats are all free, so the computer plays every one; what
// the engine sends is counted and dropped.
class CountingTable : public ITableHost {
public:
    int SeatCount() const override { return Mahjong::kSeats; }
    std::uint32_t UserAtSeat(int) const override { return 0; }
    bool IsAutoPlay(int) const override { return false; }
    void SendToSeat(int, std::uint32_t, const QByteArray& body) override { bytes += body.size(); }
    void SendToTable(std::uint32_t, const QByteArray& body) override { bytes += body.size(); }
    void EndGame(const GameEndBlock&) override { ++hands; }

    std::int64_t bytes = 0;
    std::int64_t hands = 0;
};

void BM_BotHand_Mahjong(benchmark::State& state)
{
    CountingTable table;
    CMahjongTableEngine engine(MahjongEngineConfig { 20240601 });
    for (auto _ : state)
        engine.OnGameStart(table);
    if (table.hands != std::int64_t(state.iterations()))
        state.SkipWithError("a hand did not reach its result");
    state.SetItemsProcessed(table.hands);
    state.counters["bytes/hand"]
        = benchmark::Counter(double(table.bytes) / double(std::max<std::int64_t>(1, table.hands)));
}
BENCHMARK(BM_BotHand_Mahjong);
} // namespace

BENCHMARK_MAIN();
