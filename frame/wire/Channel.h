#pragma once
// Records of the lobby channel and the block the lobby shares with the
// client.
#include <QByteArray>
#include <cstdint>
#include <optional>

namespace Wire {
constexpr std::uint16_t kChannelVersion = 1;
constexpr std::uint32_t kChannelHeaderSize = 8;
constexpr std::uint32_t kMaxChannelBody = 8192;
// The tag every channel record travels with.
constexpr std::uint32_t kChannelTag = 1;

// Main commands and the subs of main 0.
enum ChannelMain : std::uint16_t { kMainControl = 0, kMainGame = 1, kMainRoomEvent = 2, kMainNotice = 3 };
enum ChannelControl : std::uint16_t { kSubOpen = 1, kSubAcknowledge = 2, kSubClose = 3 };
} // namespace Wire

// {u16 version = 1; u16 total including the header; u16 main; u16 sub}.
struct ChannelHeader {
    std::uint16_t version = Wire::kChannelVersion;
    std::uint16_t total = Wire::kChannelHeaderSize;
    std::uint16_t main = 0;
    std::uint16_t sub = 0;

    static constexpr std::uint32_t kSize = Wire::kChannelHeaderSize;
    void Encode(void* out) const;
    static ChannelHeader Decode(const void* in); // reads exactly kSize bytes
};

namespace Wire {
// A whole channel record; empty when the body is over kMaxChannelBody.
QByteArray BuildChannelRecord(std::uint16_t main, std::uint16_t sub, const void* body, std::uint32_t length);
inline QByteArray BuildChannelRecord(std::uint16_t main, std::uint16_t sub, const QByteArray& body = {})
{
    return BuildChannelRecord(main, sub, body.constData(), std::uint32_t(body.size()));
}

// The checks a received record must pass: tag 1, at least a header, version
// 1, total equal to the delivered size, body within 8192 bytes.
std::optional<ChannelHeader> CheckChannelRecord(std::uint32_t tag, const void* data, std::uint32_t size);

// Body of a main-1 record: {u32 id; u32 total (0 from the client); payload}.
// Empty when the payload is over kMaxSendBody (6136).
QByteArray BuildRelayBody(std::uint32_t id, const void* payload, std::uint32_t length, bool writeTotal);
// Body of a main-3 notice: {8 zero bytes; payload}. Empty when over 6136.
QByteArray BuildNoticeBody(const void* payload, std::uint32_t length);
// Body of a main-2 room event: {u32 code; u32 0; event record}.
QByteArray BuildRoomEventBody(std::uint32_t code, const QByteArray& record);
} // namespace Wire

// The block named by "/RoomToken:". Offsets: 0 u16 size; 2 u16 unused; 4 u32
// client dialog endpoint; 8 u32 unused; 12 u32 lobby channel endpoint.
struct LobbyShareBlock {
    std::uint16_t size = kMinSize;
    std::uint32_t clientWindow = 0;
    std::uint32_t lobbyWindow = 0;

    static constexpr std::uint16_t kMinSize = 16;
    static constexpr std::uint32_t kClientWindowOffset = 4;
    static constexpr std::uint32_t kLobbyWindowOffset = 12;

    // Writes the fields the block defines into a buffer of at least kMinSize
    // bytes; the unused fields are left as they are.
    void Encode(void* out) const;
    // Nothing when the buffer or its size field is below 16 bytes.
    static std::optional<LobbyShareBlock> Decode(const void* in, std::uint32_t available);
};
