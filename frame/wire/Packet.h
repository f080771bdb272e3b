#pragma once
// Framing of every game message: {u32 id; u32 total length including the
// header} followed by the packed body, little-endian.
#include <QByteArray>
#include <cstdint>

namespace Wire {
constexpr std::uint32_t kPacketHeaderSize = 8;
// The receive buffer; also the room a copied-out message needs.
constexpr std::uint32_t kMaxPacketSize = 6144;
// What a client sends: a body that fills the buffer (6144 bytes in all),
// on the socket and through the lobby alike. The game server and the lobby
// take such a message.
constexpr std::uint32_t kMaxSendBody = kMaxPacketSize - kPacketHeaderSize; // 6136
// A client refuses a received total above this, and a receiver that refuses
// one stalls its connection: what goes to a client (from the game server or
// relayed by the lobby) keeps its body within kMaxReceiveBody.
constexpr std::uint32_t kMaxReceiveTotal = 6136;
constexpr std::uint32_t kMaxReceiveBody = kMaxReceiveTotal - kPacketHeaderSize; // 6128
} // namespace Wire

struct PacketHeader {
    std::uint32_t id = 0;
    std::uint32_t total = 0;

    static constexpr std::uint32_t kSize = Wire::kPacketHeaderSize;
    void Encode(void* out) const;
    static PacketHeader Decode(const void* in); // reads exactly kSize bytes
};

namespace Wire {
// {id, total, body}. With writeTotal false the total field stays 0, as the
// client leaves it for messages relayed by the lobby. Empty when the body is
// over kMaxSendBody.
QByteArray BuildPacket(std::uint32_t id, const void* body, std::uint32_t length, bool writeTotal = true);
inline QByteArray BuildPacket(std::uint32_t id, const QByteArray& body, bool writeTotal = true)
{
    return BuildPacket(id, body.constData(), std::uint32_t(body.size()), writeTotal);
}
} // namespace Wire

// Collects a byte stream into whole messages in one fixed buffer of 6144
// bytes. A total above the largest taken (a client's 6136, the game
// server's 6144) or below 8 stalls it: the bytes stay and nothing more is
// delivered from this stream.
class PacketAssembler {
public:
    enum class Stall { None, TooLarge, TooSmall };

    explicit PacketAssembler(std::uint32_t maxTotal = Wire::kMaxReceiveTotal)
        : m_maxTotal(qMin(maxTotal, Wire::kMaxPacketSize))
    {
    }

    // Room left in the buffer and where to write it (for a direct receive).
    std::uint32_t Free() const { return Wire::kMaxPacketSize - m_count; }
    std::uint8_t* WritePtr() { return m_buffer + m_count; }
    void Commit(std::uint32_t n) { m_count += qMin(n, Free()); }
    // Copies as much as fits; returns the number of bytes taken.
    std::uint32_t Append(const void* data, std::uint32_t n);

    // Moves the first whole message to `out` (header and body, at least
    // kMaxPacketSize bytes of room); false when none stands complete or the
    // stream is stalled.
    bool TakeNext(std::uint8_t* out, PacketHeader* header);

    Stall Stalled() const { return m_stall; }
    std::uint32_t Waiting() const { return m_count; }
    void Reset()
    {
        m_count = 0;
        m_stall = Stall::None;
    }

private:
    std::uint32_t m_maxTotal;
    std::uint32_t m_count = 0;
    Stall m_stall = Stall::None;
    std::uint8_t m_buffer[Wire::kMaxPacketSize] = {};
};
