// Speed of the climbing rules and table: the hint search over seeded
// 52-card situations and on the hands that make it search longest, and
// whole hands of four computer players through the game server's engine.

#include "bench/BotHandBench.h"
#include "peers/climb/ClimbTableEngine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

CClimbCardLogic& Rules()
{
    static CClimbCardLogic logic;
    static const bool ready = (logic.SetupClimbing(), true);
    (void)ready;
    return logic;
}

struct Situation {
    ClimbCardRow hand;
    PatternResult last;
};

CardId CardOf(int face, int copy)
{
    // face step 0..12 (3 .. 2), copy 0..15 over the suits, then the decks.
    return CardId(copy / 4 * 100 + copy % 4 * 13 + face);
}

// A seat's dealt hand against a group of one face (one to six cards) or a
// 5-10-K set taken from the other seats' cards, from seeded deals.
std::vector<Situation> SeededSituations(int count)
{
    CClimbCardLogic& logic = Rules();
    std::mt19937 pick(20241215);
    std::vector<Situation> out;
    for (unsigned deal = 1; int(out.size()) < count; ++deal) {
        logic.SeedRandom(deal);
        CardId start = -1;
        std::uint8_t seat = 255;
        logic.Deal(start, seat);
        std::array<ClimbCardRow, 4> hands;
        hands.fill(EmptyClimbRow());
        std::array<int, 4> filled {};
        for (const DealSlot& slot : logic.m_arrDeal)
            if (slot.state == 1 && slot.seat < 4)
                hands[slot.seat][std::size_t(filled[slot.seat]++)] = slot.card;
        for (int s = 0; s < 4 && int(out.size()) < count; ++s) {
            const ClimbCardRow& other = hands[std::size_t((s + 1) % 4)];
            std::array<std::vector<CardId>, 17> byFace;
            for (CardId c : other)
                byFace[std::size_t(logic.FaceOf(c))].push_back(c);
            std::vector<CardId> group;
            const int size = 1 + int(pick() % 6);
            for (int tries = 0; tries < 30 && group.empty(); ++tries) {
                const auto& cards = byFace[std::size_t(2 + pick() % 13)];
                if (int(cards.size()) >= size)
                    group.assign(cards.begin(), cards.begin() + size);
            }
            if (group.empty())
                continue;
            PatternResults last;
            logic.Analyse(group.data(), int(group.size()), last);
            if (!last.empty())
                out.push_back({ hands[std::size_t(s)], last.front() });
        }
    }
    return out;
}

// Runs the hint over the situations, timing every call; reports the median
// and the 99th percentile (the single slowest call measures the machine's
// scheduling more than the search).
void RunHints(benchmark::State& state, const std::vector<Situation>& situations)
{
    CClimbCardLogic& logic = Rules();
    PatternResults out;
    std::vector<double> micros;
    micros.reserve(1 << 16);
    std::size_t i = 0;
    for (auto _ : state) {
        const Situation& s = situations[i++ % situations.size()];
        out.clear();
        const auto begin = Clock::now();
        logic.FindHint(s.hand.data(), Climb::kHandPlaces, s.last, out);
        const auto end = Clock::now();
        benchmark::DoNotOptimize(out.data());
        if (micros.size() < micros.capacity())
            micros.push_back(std::chrono::duration<double, std::micro>(end - begin).count());
    }
    state.SetItemsProcessed(state.iterations());
    if (micros.empty())
        return;
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
}

void BM_FindHint_Climb(benchmark::State& state)
{
    static const auto situations = SeededSituations(1024);
    RunHints(state, situations);
}
BENCHMARK(BM_FindHint_Climb);

// 52 cards (four of every face but the two, four more threes) against
// sixteen twos: nothing beats, every bomb size is collected.
void BM_FindHint_Climb_WorstSixteenTwos(benchmark::State& state)
{
    Situation s { EmptyClimbRow(), {} };
    int n = 0;
    for (int face = 0; face < 12; ++face)
        for (int copy = 0; copy < 4; ++copy)
            s.hand[std::size_t(n++)] = CardOf(face, copy);
    for (int copy = 4; copy < 8; ++copy)
        s.hand[std::size_t(n++)] = CardOf(0, copy);
    std::vector<CardId> twos;
    for (int copy = 0; copy < 16; ++copy)
        twos.push_back(CardOf(12, copy));
    PatternResults last;
    Rules().Analyse(twos.data(), int(twos.size()), last);
    s.last = last.front();
    RunHints(state, { s });
}
BENCHMARK(BM_FindHint_Climb_WorstSixteenTwos);

// Thirteen triples against a single two: no single, no bomb, and every
// card broken out of its triple in turn.
void BM_FindHint_Climb_WorstTriplesOnATwo(benchmark::State& state)
{
    Situation s { EmptyClimbRow(), {} };
    int n = 0;
    for (int face = 0; face < 13; ++face)
        for (int copy = 0; copy < 3; ++copy)
            s.hand[std::size_t(n++)] = CardOf(face, copy);
    const CardId two[] = { CardOf(12, 3) };
    PatternResults last;
    Rules().Analyse(two, 1, last);
    s.last = last.front();
    RunHints(state, { s });
}
BENCHMARK(BM_FindHint_Climb_WorstTriplesOnATwo);

void BM_BotHand_Climb(benchmark::State& state)
{
    ClimbEngineConfig config;
    config.seed = 20241215;
    BotHandBench::RunHands<CClimbTableEngine>(state, config, Climb::kSeats);
}
BENCHMARK(BM_BotHand_Climb);
} // namespace

BENCHMARK_MAIN();
