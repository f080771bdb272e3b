// Speed of the game server's landlord table: whole hands of three computer
// players, from the deal to the result, through the table engine in-process.

#include "bench/BotHandBench.h"
#include "peers/landlord/LandlordTableEngine.h"

namespace {
void BM_BotHand_Landlord(benchmark::State& state)
{
    BotHandBench::RunHands<CLandlordTableEngine>(state, LandlordEngineConfig { 20240601 }, Landlord::kSeats);
}
BENCHMARK(BM_BotHand_Landlord);
} // namespace

BENCHMARK_MAIN();
