/*
 * Keeps one POSIX shared-memory block behind a descriptor. Create makes the block exclusively and
 * writes its 16-byte record. RemoveStale and Open check the block's owner through fstat before
 * trusting it. Read and the window writers go through pread/pwrite on the kept descriptor, after
 * HasRecord rechecks the current size. m_owner marks the side that created the block, and only
 * that side unlinks the name in Release.
 */
#include "frame/net/LobbyShareMemory.h"

#include "foundation/core/ByteIo.h"
#include "foundation/core/Log.h"
#include "frame/net/LobbyLink.h"

#include <QFile>
#include <QRegularExpression>
#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QByteArray ObjectName(const QString& token)
{
    // The token has already passed IsValidToken, which admits no slash, so the result is one name
    // component after the leading slash.
    return QFile::encodeName(QStringLiteral("/") + token);
}
} // namespace

CLobbyShareMemory::~CLobbyShareMemory()
{
    Release();
}

bool CLobbyShareMemory::IsValidToken(const QString& token)
{
    static const QRegularExpression form(QStringLiteral("^[A-Za-z0-9._-]{1,64}$"));
    return form.match(token).hasMatch();
}

bool CLobbyShareMemory::Create(const QString& token, std::uint32_t lobbyWindow, std::uint16_t size)
{
    // Releasing first means a second Create drops the block held before, and unlinks it when this
    // object made it.
    Release();
    if (!IsValidToken(token) || size < LobbyShareBlock::kMinSize)
        return false;
    const QByteArray name = ObjectName(token);
    // With O_EXCL, Create fails on an existing object of that name instead of adopting it;
    // RemoveStale is what clears a leftover one.
    const int fd = ::shm_open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        WriteLog("shared block %s cannot be made (%d)", name.constData(), errno);
        return false;
    }
    std::uint8_t record[LobbyShareBlock::kMinSize] = {};
    // The record holds the declared size in its first two bytes (the field Open reads back), then
    // 0, then the lobby's endpoint id.
    LobbyShareBlock { size, 0, lobbyWindow }.Encode(record);
    // On either failure the object is unlinked again, so no block without a complete record keeps
    // the name.
    if (::ftruncate(fd, size) != 0 || ::pwrite(fd, record, sizeof record, 0) != qint64(sizeof record)) {
        ::close(fd);
        ::shm_unlink(name.constData());
        return false;
    }
    m_fd = fd;
    m_name = QString::fromUtf8(name);
    m_owner = true;
    return true;
}

bool CLobbyShareMemory::RemoveStale(const QString& token)
{
    if (!IsValidToken(token))
        return false;
    const QByteArray name = ObjectName(token);
    const int fd = ::shm_open(name.constData(), O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0)
        return false;
    struct stat st { };
    std::uint8_t record[LobbyShareBlock::kMinSize] = {};
    // Only an object of our own uid may be removed; an object of that name owned by another user
    // is left in place.
    const bool ours = ::fstat(fd, &st) == 0 && st.st_uid == getuid();
    const bool whole = ::pread(fd, record, sizeof record, 0) == qint64(sizeof record);
    ::close(fd);
    if (!ours)
        return false;
    // A lobby that still listens at the endpoint the block names owns it.
    const auto block = whole ? LobbyShareBlock::Decode(record, sizeof record) : std::nullopt;
    // A short read, a record that does not decode, or a zero endpoint all count as no live lobby,
    // so such a block is removed.
    if (block && block->lobbyWindow && LobbyLink::EndpointOwner(block->lobbyWindow))
        return false;
    if (::shm_unlink(name.constData()) != 0)
        return false;
    WriteLog("shared block %s removed: its lobby is gone", name.constData());
    return true;
}

bool CLobbyShareMemory::Open(const QString& token)
{
    Release();
    if (!IsValidToken(token)) {
        WriteLog("shared block: malformed token");
        return false;
    }
    const QByteArray name = ObjectName(token);
    const int fd = ::shm_open(name.constData(), O_RDWR | O_CLOEXEC, 0);
    if (fd < 0)
        return false;
    struct stat st { };
    // Refuses an object of another uid, and one too small to hold the 16-byte record.
    if (::fstat(fd, &st) != 0 || st.st_uid != getuid() || st.st_size < LobbyShareBlock::kMinSize) {
        WriteLog("shared block %s refused: owner or size", name.constData());
        ::close(fd);
        return false;
    }
    std::uint8_t field[2] = {};
    // A failed read leaves declared at 0, which the next check rejects.
    const std::uint16_t declared
        = ::pread(fd, field, sizeof field, 0) == qint64(sizeof field) ? Wire::GetU16(field) : 0;
    // Example: a 4096-byte object whose size field says 8192 is refused, and so is one whose field
    // says 12, which is below the 16-byte minimum.
    if (declared < LobbyShareBlock::kMinSize || declared > st.st_size) {
        WriteLog("shared block %s refused: size field %u", name.constData(), unsigned(declared));
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_name = QString::fromUtf8(name);
    return true;
}

void CLobbyShareMemory::Release()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    // A client that only opened the block leaves the name in place; only the creating side unlinks
    // it.
    if (m_owner)
        ::shm_unlink(QFile::encodeName(m_name).constData());
    m_owner = false;
    m_name.clear();
}

bool CLobbyShareMemory::HasRecord() const
{
    struct stat st { };
    // The size is checked on every access because another process can truncate the object at any
    // time.
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0)
        return false;
    if (st.st_size < LobbyShareBlock::kMinSize) {
        WriteLog("shared block %s has shrunk to %lld bytes", QFile::encodeName(m_name).constData(),
            static_cast<long long>(st.st_size));
        return false;
    }
    return true;
}

std::optional<LobbyShareBlock> CLobbyShareMemory::Read() const
{
    if (!HasRecord())
        return std::nullopt;
    std::uint8_t record[LobbyShareBlock::kMinSize];
    // A block that shrinks between the check and the read gives a short read.
    if (::pread(m_fd, record, sizeof record, 0) != qint64(sizeof record)) {
        WriteLog("shared block %s could not be read", QFile::encodeName(m_name).constData());
        return std::nullopt;
    }
    return LobbyShareBlock::Decode(record, sizeof record);
}

bool CLobbyShareMemory::WriteU32(std::uint32_t offset, std::uint32_t value)
{
    if (!HasRecord())
        return false;
    std::uint8_t bytes[4];
    Wire::PutU32(bytes, value);
    // The offset is absolute within the object. HasRecord only guarantees the 16-byte record, and
    // both callers pass offsets of fields inside it.
    return ::pwrite(m_fd, bytes, sizeof bytes, offset) == qint64(sizeof bytes);
}

bool CLobbyShareMemory::WriteClientWindow(std::uint32_t id)
{
    return WriteU32(LobbyShareBlock::kClientWindowOffset, id);
}

bool CLobbyShareMemory::WriteLobbyWindow(std::uint32_t id)
{
    return WriteU32(LobbyShareBlock::kLobbyWindowOffset, id);
}
