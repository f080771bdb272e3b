#pragma once
// The block the lobby shares with the client under the name given by
// "/RoomToken:": POSIX shared memory "/" + token, created by the lobby with
// mode 0600. The client maps it only after checking the token's form, the
// object's size and its owner.
#include "frame/wire/Channel.h"

#include <QString>
#include <cstdint>
#include <optional>

class CLobbyShareMemory {
public:
    CLobbyShareMemory() = default;
    ~CLobbyShareMemory();
    CLobbyShareMemory(const CLobbyShareMemory&) = delete;
    CLobbyShareMemory& operator=(const CLobbyShareMemory&) = delete;

    // [A-Za-z0-9._-]{1,64}: the token becomes a name in a shared namespace.
    static bool IsValidToken(const QString& token);

    // The lobby's side: makes a new block of `size` bytes (at least 16)
    // holding its channel endpoint; removed again when this object goes.
    bool Create(
        const QString& token, std::uint32_t lobbyWindow, std::uint16_t size = LobbyShareBlock::kMinSize);
    // The client's side: opens and maps an existing block. Refused for a
    // malformed token, an object of another owner, or one smaller than 16
    // bytes or than its own size field.
    bool Open(const QString& token);
    void Release();

    bool IsMapped() const { return m_view != nullptr; }
    std::optional<LobbyShareBlock> Read() const;
    void WriteClientWindow(std::uint32_t id);
    void WriteLobbyWindow(std::uint32_t id);

private:
    bool Map(int fd, std::size_t size);

    void* m_view = nullptr;
    std::size_t m_size = 0;
    QString m_name;
    bool m_owner = false;
};
