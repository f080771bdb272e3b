// Speed of the receive path: framing a stream of messages out of reads of
// any size, checking and queueing lobby channel records, and packing and
// unpacking the framework's records.

#include "foundation/core/DataStorage.h"
#include "frame/wire/Bodies.h"
#include "frame/wire/Channel.h"
#include "frame/wire/Packet.h"
#include "frame/wire/UserRecords.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

QByteArray Stream(int messages, int bodySize)
{
    // Each message gets id 2000 + i and a body of bodySize bytes, each byte equal to i.
    QByteArray out;
    for (int i = 0; i < messages; ++i)
        out += Wire::BuildPacket(std::uint32_t(2000 + i), QByteArray(bodySize, char(i)));
    return out;
}

void BM_AssembleMessages(benchmark::State& state)
{
    // range(0) is the body size and range(1) the size of each read.
    const int bodySize = int(state.range(0));
    const int readSize = int(state.range(1));
    const QByteArray stream = Stream(64, bodySize);
    std::uint8_t message[Wire::kMaxPacketSize];
    std::int64_t delivered = 0;
    for (auto _ : state) {
        // A new assembler each iteration, so every run starts from an empty buffer.
        PacketAssembler assembler;
        for (qsizetype pos = 0; pos < stream.size();) {
            // The read is cut to what remains, so the last read is short; pos advances by what
            // Append reports taken.
            const std::uint32_t take = std::uint32_t(qMin<qsizetype>(readSize, stream.size() - pos));
            pos += assembler.Append(stream.constData() + pos, take);
            PacketHeader h;
            // After each read, every message now complete is taken before the next read.
            while (assembler.TakeNext(message, &h))
                ++delivered;
        }
    }
    state.SetBytesProcessed(state.iterations() * stream.size());
    benchmark::DoNotOptimize(delivered);
}
// Small and mid bodies in 1460-byte reads, large bodies in 64 KiB reads, and a one-byte-per-read
// worst case.
BENCHMARK(BM_AssembleMessages)
    ->Args({ 16, 1460 })
    ->Args({ 512, 1460 })
    ->Args({ 6128, 65536 })
    ->Args({ 64, 1 });

void BM_ChannelRecordCheckAndQueue(benchmark::State& state)
{
    // The record is built once; only the check and the queue round trip are timed.
    const QByteArray record = Wire::BuildChannelRecord(1, 0, QByteArray(int(state.range(0)), 'b'));
    CDataStorage queue;
    std::vector<std::uint8_t> out(Wire::kMaxChannelBody + 12);
    for (auto _ : state) {
        const auto h = Wire::CheckChannelRecord(1, record.constData(), std::uint32_t(record.size()));
        benchmark::DoNotOptimize(h);
        queue.AddData(1, record.constData(), std::uint32_t(record.size()));
        DataStorageHeader taken;
        // Taking right after adding keeps the queue from growing across iterations.
        queue.TakeData(&taken, out.data(), std::uint32_t(out.size()));
    }
    state.SetBytesProcessed(state.iterations() * record.size());
}
BENCHMARK(BM_ChannelRecordCheckAndQueue)->Arg(8)->Arg(1024)->Arg(8192);

UserRecord BenchUser(int i)
{
    UserRecord u = UserRecord::Empty();
    // Ids start at 1000 and seats cycle 0, 1, 2.
    u.userId = std::uint32_t(1000 + i);
    u.nickname = QStringLiteral("玩家%1").arg(i);
    u.signature = QStringLiteral("signature");
    u.gold = 123456789;
    u.seat = std::uint8_t(i % 3);
    u.status = 9;
    return u;
}

// What the server sends and the client reads for every user who enters.
void BM_UserRecordEncodeDecode(benchmark::State& state)
{
    const UserRecord user = BenchUser(7);
    for (auto _ : state) {
        const QByteArray bytes = user.Encode();
        const auto back = UserRecord::Decode(bytes.constData(), bytes.size());
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_UserRecordEncodeDecode);

// A room's user list (560036) of the given length, decoded whole.
void BM_CompactUserListDecode(benchmark::State& state)
{
    QList<CompactUser> users;
    for (int i = 0; i < state.range(0); ++i)
        users.append(CompactUser::FromRecord(BenchUser(i)));
    // The same 4 is passed to encode and decode so the list reads back.
    const QByteArray body = Wire::EncodeCompactUsers(users, 4);
    for (auto _ : state) {
        const QList<CompactUser> back = Wire::DecodeCompactUsers(body.constData(), body.size(), 4);
        benchmark::DoNotOptimize(back);
    }
    state.SetBytesProcessed(state.iterations() * body.size());
}
BENCHMARK(BM_CompactUserListDecode)->Arg(8)->Arg(120);

void BM_AwardListEncodeDecode(benchmark::State& state)
{
    AwardList award;
    // Ten top entries, ranked 1 to 10.
    for (int i = 0; i < 10; ++i)
        award.top[std::size_t(i)] = { std::uint32_t(i + 1), QStringLiteral("第%1名").arg(i + 1) };
    award.gold = 500;
    for (auto _ : state) {
        const QByteArray bytes = award.Encode();
        const auto back = AwardList::Decode(bytes.constData(), bytes.size());
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_AwardListEncodeDecode);

} // namespace

BENCHMARK_MAIN();
