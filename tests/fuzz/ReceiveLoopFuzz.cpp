// Feeds arbitrary bytes, cut into reads of arbitrary sizes, to the receive
// loop, and every delivered message to the record the message table names for
// its id, in both directions. A record must never take a body that the
// table's size rule refuses, and an exact-size record must take every body of
// its size. Ids the table does not know are read as lobby room events.
#include "frame/wire/MessageTable.h"
#include "frame/wire/Packet.h"
#include "frame/wire/UserRecords.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
void Decode(std::uint32_t id, const std::uint8_t* body, std::uint32_t n)
{
    bool known = false;
    for (const Wire::Flow toward : { Wire::Flow::ToClient, Wire::Flow::ToServer }) {
        const Wire::MessageEntry* entry = Wire::FindMessage(id, toward);
        if (!entry)
            continue;
        known = true;
        const bool fits = Wire::BodyFits(*entry, n);
        if (!entry->decode)
            continue;
        const bool read = entry->decode(body, n);
        if (read && !fits)
            std::abort();
        if (fits && !read && entry->rule == Wire::BodyRule::Exact)
            std::abort();
    }
    if (!known)
        RoomEvent::Decode(body, n);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    PacketAssembler assembler;
    std::uint8_t message[Wire::kMaxPacketSize];
    std::size_t pos = 0;
    while (pos < size) {
        // The first byte of each step chooses the size of the read.
        const std::size_t chunk = std::min<std::size_t>(size - pos - 1, data[pos] * 31u + 1u);
        ++pos;
        assembler.Append(data + pos, std::uint32_t(chunk));
        pos += chunk;
        PacketHeader h;
        while (assembler.TakeNext(message, &h)) {
            if (h.total < Wire::kPacketHeaderSize || h.total > Wire::kMaxReceiveTotal)
                std::abort();
            Decode(h.id, message + 8, h.total - 8);
        }
        if (assembler.Waiting() > Wire::kMaxPacketSize)
            std::abort();
    }
    return 0;
}
