#pragma once
// Speed of a game server table playing whole hands on its own: every seat is
// free, so the computer plays each one; what the engine sends is counted
// and dropped.
#include "peers/TableEngine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

namespace BotHandBench {

class CountingTable : public ITableHost {
public:
    explicit CountingTable(int seats)
        : m_seats(seats)
    {
    }
    int SeatCount() const override { return m_seats; }
    std::uint32_t UserAtSeat(int) const override { return 0; }
    bool IsAutoPlay(int) const override { return false; }
    void SendToSeat(int, std::uint32_t, const QByteArray& body) override { bytes += body.size(); }
    void SendToTable(std::uint32_t, const QByteArray& body) override { bytes += body.size(); }
    void EndGame(const GameEndBlock&) override { ++hands; }

    std::int64_t bytes = 0;
    std::int64_t hands = 0;

private:
    int m_seats;
};

// One hand of an Engine made from the config per iteration, from the deal
// to the result, with the bytes sent per hand; a hand that does not reach
// its result fails the run.
template <class Engine, class Config> void RunHands(benchmark::State& state, const Config& config, int seats)
{
    CountingTable table(seats);
    Engine engine(config);
    for (auto _ : state)
        engine.OnGameStart(table);
    if (table.hands != std::int64_t(state.iterations()))
        state.SkipWithError("a hand did not reach its result");
    state.SetItemsProcessed(table.hands);
    state.counters["bytes/hand"]
        = benchmark::Counter(double(table.bytes) / double(std::max<std::int64_t>(1, table.hands)));
}

} // namespace BotHandBench
