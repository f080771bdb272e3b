#include "frame/net/LobbyShareMemory.h"

#include "foundation/core/ByteIo.h"
#include "foundation/core/Log.h"

#include <QFile>
#include <QRegularExpression>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

CLobbyShareMemory::~CLobbyShareMemory()
{
    Release();
}

bool CLobbyShareMemory::IsValidToken(const QString& token)
{
    static const QRegularExpression form(QStringLiteral("^[A-Za-z0-9._-]{1,64}$"));
    return form.match(token).hasMatch();
}

bool CLobbyShareMemory::Map(int fd, std::size_t size)
{
    void* view = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ::close(fd);
    if (view == MAP_FAILED)
        return false;
    m_view = view;
    m_size = size;
    return true;
}

bool CLobbyShareMemory::Create(const QString& token, std::uint32_t lobbyWindow, std::uint16_t size)
{
    Release();
    if (!IsValidToken(token) || size < LobbyShareBlock::kMinSize)
        return false;
    const QByteArray name = QFile::encodeName(QStringLiteral("/") + token);
    const int fd = ::shm_open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    if (::ftruncate(fd, size) != 0 || !Map(fd, size)) {
        ::shm_unlink(name.constData());
        return false;
    }
    m_name = QString::fromUtf8(name);
    m_owner = true;
    LobbyShareBlock { size, 0, lobbyWindow }.Encode(m_view);
    return true;
}

bool CLobbyShareMemory::Open(const QString& token)
{
    Release();
    if (!IsValidToken(token)) {
        WriteLog("shared block: malformed token");
        return false;
    }
    const QByteArray name = QFile::encodeName(QStringLiteral("/") + token);
    const int fd = ::shm_open(name.constData(), O_RDWR | O_CLOEXEC, 0);
    if (fd < 0)
        return false;
    struct stat st { };
    if (::fstat(fd, &st) != 0 || st.st_uid != getuid() || st.st_size < LobbyShareBlock::kMinSize) {
        WriteLog("shared block %s refused: owner or size", name.constData());
        ::close(fd);
        return false;
    }
    if (!Map(fd, std::size_t(st.st_size)))
        return false;
    const std::uint16_t declared = Wire::GetU16(m_view);
    if (declared < LobbyShareBlock::kMinSize || declared > m_size) {
        WriteLog("shared block %s refused: size field %u", name.constData(), unsigned(declared));
        Release();
        return false;
    }
    m_name = QString::fromUtf8(name);
    return true;
}

void CLobbyShareMemory::Release()
{
    if (m_view) {
        ::munmap(m_view, m_size);
        m_view = nullptr;
    }
    if (m_owner)
        ::shm_unlink(QFile::encodeName(m_name).constData());
    m_owner = false;
    m_size = 0;
    m_name.clear();
}

std::optional<LobbyShareBlock> CLobbyShareMemory::Read() const
{
    if (!m_view)
        return std::nullopt;
    return LobbyShareBlock::Decode(m_view, std::uint32_t(m_size));
}

void CLobbyShareMemory::WriteClientWindow(std::uint32_t id)
{
    if (m_view)
        Wire::PutU32(static_cast<char*>(m_view) + LobbyShareBlock::kClientWindowOffset, id);
}

void CLobbyShareMemory::WriteLobbyWindow(std::uint32_t id)
{
    if (m_view)
        Wire::PutU32(static_cast<char*>(m_view) + LobbyShareBlock::kLobbyWindowOffset, id);
}
