// Speed of the game server's mahjong table: whole hands of four computer
// players, from the deal to the result, through the table engine in-process.

#include "bench/BotHandBench.h"
#include "peers/mahjong/MahjongTableEngine.h"

namespace {
void BM_BotHand_Mahjong(benchmark::State& state)
{
    BotHandBench::RunHands<CMahjongTableEngine>(state, MahjongEngineConfig { 20240601 }, Mahjong::kSeats);
}
BENCHMARK(BM_BotHand_Mahjong);
} // namespace

BENCHMARK_MAIN();
