/*
 * Builds and checks lobby channel records. Each record is an 8-byte header of four little-endian
 * u16 fields (version, total, main, sub) followed by a body. The Wire builders produce the relay,
 * notice and room-event bodies those records carry, and return an empty array when a body is too
 * long. CheckChannelRecord is the gate a received record must pass before its header is used.
 * LobbyShareBlock reads and writes its three defined fields at fixed offsets and leaves the unused
 * bytes alone.
 */
#include "frame/wire/Channel.h"

#include "foundation/core/ByteIo.h"
#include "frame/wire/Packet.h"

#include <cstring>

void ChannelHeader::Encode(void* out) const
{
    auto* p = static_cast<std::uint8_t*>(out);
    Wire::PutU16(p, version);
    Wire::PutU16(p + 2, total);
    Wire::PutU16(p + 4, main);
    Wire::PutU16(p + 6, sub);
}

ChannelHeader ChannelHeader::Decode(const void* in)
{
    const auto* p = static_cast<const std::uint8_t*>(in);
    return ChannelHeader { Wire::GetU16(p), Wire::GetU16(p + 2), Wire::GetU16(p + 4), Wire::GetU16(p + 6) };
}

namespace Wire {

QByteArray BuildChannelRecord(std::uint16_t main, std::uint16_t sub, const void* body, std::uint32_t length)
{
    // A null body is sent as an empty one rather than refused.
    if (!body)
        length = 0;
    // This limit keeps the u16 total in range: the largest record is 8 + 8192 = 8200 bytes.
    if (length > kMaxChannelBody)
        return {};
    QByteArray out(qsizetype(kChannelHeaderSize + length), '\0');
    ChannelHeader { kChannelVersion, std::uint16_t(kChannelHeaderSize + length), main, sub }.Encode(
        out.data());
    if (length)
        std::memcpy(out.data() + kChannelHeaderSize, body, length);
    return out;
}

std::optional<ChannelHeader> CheckChannelRecord(std::uint32_t tag, const void* data, std::uint32_t size)
{
    if (tag != kChannelTag || !data || size < kChannelHeaderSize)
        return std::nullopt;
    const ChannelHeader h = ChannelHeader::Decode(data);
    // h.total equals size, which is at least 8 here, so the subtraction cannot wrap; a 20-byte
    // record carries a 12-byte body.
    if (h.version != kChannelVersion || h.total != size || h.total - kChannelHeaderSize > kMaxChannelBody)
        return std::nullopt;
    return h;
}

QByteArray BuildRelayBody(std::uint32_t id, const void* payload, std::uint32_t length, bool writeTotal)
{
    if (!payload)
        length = 0;
    if (length > kMaxSendBody)
        return {};
    ByteWriter w(8 + length);
    // With writeTotal set, the second word is the total of the packet this payload would frame, so
    // a 100-byte payload writes 108.
    w.U32(id).U32(writeTotal ? kPacketHeaderSize + length : 0).Bytes(payload, length);
    return w.Take();
}

QByteArray BuildNoticeBody(const void* payload, std::uint32_t length)
{
    if (!payload)
        length = 0;
    if (length > kMaxSendBody)
        return {};
    ByteWriter w(8 + length);
    w.Zeros(8).Bytes(payload, length);
    return w.Take();
}

QByteArray BuildRoomEventBody(std::uint32_t code, const QByteArray& record)
{
    ByteWriter w(8 + record.size());
    w.U32(code).U32(0).Bytes(record);
    return w.Take();
}

} // namespace Wire

void LobbyShareBlock::Encode(void* out) const
{
    auto* p = static_cast<std::uint8_t*>(out);
    Wire::PutU16(p, size);
    Wire::PutU32(p + kClientWindowOffset, clientWindow);
    Wire::PutU32(p + kLobbyWindowOffset, lobbyWindow);
}

std::optional<LobbyShareBlock> LobbyShareBlock::Decode(const void* in, std::uint32_t available)
{
    // Both the delivered bytes and the block's own size field must reach 16, the end of the u32 at
    // offset 12.
    if (!in || available < kMinSize)
        return std::nullopt;
    const auto* p = static_cast<const std::uint8_t*>(in);
    LobbyShareBlock b;
    b.size = Wire::GetU16(p);
    if (b.size < kMinSize)
        return std::nullopt;
    b.clientWindow = Wire::GetU32(p + kClientWindowOffset);
    b.lobbyWindow = Wire::GetU32(p + kLobbyWindowOffset);
    return b;
}
