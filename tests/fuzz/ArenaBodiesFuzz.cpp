// The arena edition's records from arbitrary bytes: every body of its
// message table, its user record and its room event. A body that decodes
// encodes to its fixed size, and what it encodes to decodes and encodes to
// the same bytes again; the user lists take any length.
#include "frame/wire/ArenaRecords.h"
#include "frame/wire/MessageTable.h"

#include <QByteArray>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
template <typename Body> void RoundTrip(const std::uint8_t* data, std::size_t size)
{
    const std::size_t fixed = std::size_t(Body::kSize);
    const auto body = Body::Decode(data, qsizetype(std::min(size, fixed)));
    if (!body)
        return;
    const QByteArray once = body->Encode();
    if (once.size() != Body::kSize)
        std::abort();
    const auto again = Body::Decode(once.constData(), once.size());
    if (!again || again->Encode() != once)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    RoundTrip<ArenaUserRecord>(data, size);
    RoundTrip<ArenaLogin>(data, size);
    RoundTrip<ArenaBuyHealth>(data, size);
    RoundTrip<ArenaMatchInfo>(data, size);
    RoundTrip<HandResult>(data, size);
    RoundTrip<ArenaRoomInfo>(data, size);
    RoundTrip<HealthUpdate>(data, size);
    RoundTrip<ArenaAward>(data, size);
    RoundTrip<ArenaUserFlag>(data, size);
    RoundTrip<ArenaRoomEvent>(data, size);
    Wire::DecodeArenaUserRecords(data, qsizetype(size));
    // Every id's size rule and decoder, both ways, with the whole input.
    for (const Wire::MessageEntry& entry : Wire::ArenaTable().Entries()) {
        if (Wire::BodyFits(entry, size) && entry.decode)
            entry.decode(data, size);
    }
    return 0;
}
