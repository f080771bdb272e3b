// Speed of the receive path: framing a stream of messages out of reads of
// any size, and checking and queueing lobby channel records.

#include "frame/wire/Channel.h"
#include "foundation/core/DataStorage.h"
#include "frame/wire/Packet.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

QByteArray Stream(int messages, int bodySize)
{
    QByteArray out;
    for (int i = 0; i < messages; ++i)
        out += Wire::BuildPacket(std::uint32_t(2000 + i), QByteArray(bodySize, char(i)));
    return out;
}

void BM_AssembleMessages(benchmark::State& state)
{
    const int bodySize = int(state.range(0));
    const int readSize = int(state.range(1));
    const QByteArray stream = Stream(64, bodySize);
    std::uint8_t message[Wire::kMaxPacketSize];
    std::int64_t delivered = 0;
    for (auto _ : state) {
        PacketAssembler assembler;
        for (qsizetype pos = 0; pos < stream.size();) {
            const std::uint32_t take = std::uint32_t(qMin<qsizetype>(readSize, stream.size() - pos));
            pos += assembler.Append(stream.constData() + pos, take);
            PacketHeader h;
            while (assembler.TakeNext(message, &h))
                ++delivered;
        }
    }
    state.SetBytesProcessed(state.iterations() * stream.size());
    benchmark::DoNotOptimize(delivered);
}
BENCHMARK(BM_AssembleMessages)
    ->Args({ 16, 1460 })
    ->Args({ 512, 1460 })
    ->Args({ 6128, 65536 })
    ->Args({ 64, 1 });

void BM_ChannelRecordCheckAndQueue(benchmark::State& state)
{
    const QByteArray record = Wire::BuildChannelRecord(1, 0, QByteArray(int(state.range(0)), 'b'));
    CDataStorage queue;
    std::vector<std::uint8_t> out(Wire::kMaxChannelBody + 12);
    for (auto _ : state) {
        const auto h = Wire::CheckChannelRecord(1, record.constData(), std::uint32_t(record.size()));
        benchmark::DoNotOptimize(h);
        queue.AddData(1, record.constData(), std::uint32_t(record.size()));
        DataStorageHeader taken;
        queue.TakeData(&taken, out.data(), std::uint32_t(out.size()));
    }
    state.SetBytesProcessed(state.iterations() * record.size());
}
BENCHMARK(BM_ChannelRecordCheckAndQueue)->Arg(8)->Arg(1024)->Arg(8192);

} // namespace

BENCHMARK_MAIN();
