/*
 * Writes and reads the 8-byte {id, total} message header and splits a received byte stream into
 * whole messages. Callers feed PacketAssembler through Append or WritePtr/Commit, call TakeNext
 * until it returns false, and then check Stalled.
 */
#include "frame/wire/Packet.h"

#include "foundation/core/ByteIo.h"

#include <cstring>

void PacketHeader::Encode(void* out) const
{
    auto* p = static_cast<std::uint8_t*>(out);
    Wire::PutU32(p, id);
    Wire::PutU32(p + 4, total);
}

PacketHeader PacketHeader::Decode(const void* in)
{
    const auto* p = static_cast<const std::uint8_t*>(in);
    return PacketHeader { Wire::GetU32(p), Wire::GetU32(p + 4) };
}

namespace Wire {
QByteArray BuildPacket(std::uint32_t id, const void* body, std::uint32_t length, bool writeTotal)
{
    // A positive length with no body is refused; the body limit keeps the packet within 6144
    // bytes.
    if (length > kMaxSendBody || (length > 0 && !body))
        return {};
    QByteArray out(qsizetype(kPacketHeaderSize + length), '\0');
    PacketHeader { id, writeTotal ? kPacketHeaderSize + length : 0 }.Encode(out.data());
    if (length)
        std::memcpy(out.data() + kPacketHeaderSize, body, length);
    return out;
}
} // namespace Wire

std::uint32_t PacketAssembler::Append(const void* data, std::uint32_t n)
{
    // Bytes beyond the free room are not taken; the caller must offer them again after TakeNext
    // frees space.
    const std::uint32_t take = qMin(n, Free());
    if (take)
        std::memcpy(m_buffer + m_count, data, take);
    m_count += take;
    return take;
}

bool PacketAssembler::TakeNext(std::uint8_t* out, PacketHeader* header)
{
    // A stall is sticky: once set, nothing more is delivered until Reset.
    if (m_stall != Stall::None || m_count < Wire::kPacketHeaderSize)
        return false;
    const PacketHeader h = PacketHeader::Decode(m_buffer);
    if (h.total > m_maxTotal) {
        m_stall = Stall::TooLarge;
        return false;
    }
    if (h.total < Wire::kPacketHeaderSize) {
        m_stall = Stall::TooSmall;
        return false;
    }
    // The message is not yet complete, so wait for more bytes. The checks above keep total at or
    // below m_maxTotal, which is at most 6144, so the copy fits `out`.
    if (h.total > m_count)
        return false;
    std::memcpy(out, m_buffer, h.total);
    m_count -= h.total;
    // Slides the rest to the front: with 20 bytes held and a total of 12, the remaining 8 bytes
    // move to offset 0.
    if (m_count)
        std::memmove(m_buffer, m_buffer + h.total, m_count);
    *header = h;
    return true;
}
