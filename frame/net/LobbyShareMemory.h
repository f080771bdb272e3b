#pragma once
// The block the lobby shares with the client under the name given by
// "/RoomToken:": POSIX shared memory "/" + token, created by the lobby with
// mode 0600. The client opens it only after checking the token's form, the
// object's size and its owner.
//
// Every read and write goes through the object's descriptor, after a check
// of its current size, and never through a mapping: another process of the
// user can shrink the object at any moment, and touching a mapped page past
// its new end would end this process with SIGBUS, where a descriptor reports
// a short read.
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
    // A block of that name that a lobby of our own user left behind (the
    // endpoint it names no longer listens) is removed, with a log line. True
    // when one was removed.
    static bool RemoveStale(const QString& token);
    // The client's side: opens an existing block. Refused for a malformed
    // token, an object of another owner, or one smaller than 16 bytes or
    // than its own size field. Only the record's 16 bytes are ever read.
    bool Open(const QString& token);
    void Release();

    bool IsOpen() const { return m_fd >= 0; }
    // Nothing (and a log line) when the block has shrunk below the record.
    std::optional<LobbyShareBlock> Read() const;
    bool WriteClientWindow(std::uint32_t id);
    bool WriteLobbyWindow(std::uint32_t id);

private:
    bool HasRecord() const;
    bool WriteU32(std::uint32_t offset, std::uint32_t value);

    int m_fd = -1;
    QString m_name;
    bool m_owner = false;
};
