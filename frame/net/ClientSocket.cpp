/*
 * A non-blocking IPv4 TCP client that reports connect, receive and close to a sink. Connect or
 * Attach hands the descriptor to Adopt, which installs read and write notifiers; OnWritable
 * finishes a pending connect through SO_ERROR and turns reading on, and OnReadable feeds the
 * packet assembler and passes each whole packet to the sink. Sending runs in one of two modes:
 * WholeOrFail waits until a message is fully out or closes, while Queued keeps unsent bytes in
 * m_queue and Flush sends them when the socket is writable. Close drops the descriptor, the
 * assembler's bytes and the queue together.
 */
#include "frame/net/ClientSocket.h"

#include "foundation/core/Log.h"

#include <QSocketNotifier>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// How long a whole-or-fail send waits for the system to take the rest of a
// message whose first bytes already went out.
constexpr int kFinishSendMs = 5000;

// EINPROGRESS is included for a non-blocking connect still under way.
bool WouldBlock(int error)
{
    return error == EAGAIN || error == EWOULDBLOCK || error == EINPROGRESS;
}
} // namespace

// The sink may be null; every callback checks it first.
CClientSocket::CClientSocket(ISocketSink* sink, SocketSendMode mode, QObject* parent)
    : QObject(parent)
    , m_sink(sink)
    , m_mode(mode)
{
}

// The notifiers go before the descriptor closes, and no OnClose is sent from here.
CClientSocket::~CClientSocket()
{
    m_readNotifier.reset();
    m_writeNotifier.reset();
    if (m_fd >= 0)
        ::close(m_fd);
}

bool CClientSocket::ConnectByName(const QString& host, std::uint32_t port)
{
    // The whole text is kept and resolved: a cut name could reach another
    // host.
    m_host = host;
    m_port = port;
    const QByteArray name = host.toUtf8();
    in_addr direct {};
    if (inet_pton(AF_INET, name.constData(), &direct) == 1)
        return Connect(direct.s_addr, port);

    addrinfo hints {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(name.constData(), nullptr, &hints, &found) != 0 || !found) {
        WriteLog("CClientSocket::ConnectByName cannot resolve %s", name.constData());
        return false;
    }
    // Only the first IPv4 result is tried, and its address stays in network order as Connect
    // expects.
    const std::uint32_t address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(found);
    return Connect(address, port);
}

bool CClientSocket::Connect(std::uint32_t serverAddress, std::uint32_t port)
{
    if (serverAddress == INADDR_NONE) {
        WriteLog("CClientSocket::Connect error dwServerIP==INADDR_NONE");
        return false;
    }
    InitSocketWnd();
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        WriteLog("CClientSocket::Connect error m_hSocket==INVALID_SOCKET :%s", std::strerror(errno));
        return false;
    }
    sockaddr_in to {};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = serverAddress;
    // The port is cut to 16 bits: 65616 becomes 80.
    to.sin_port = htons(std::uint16_t(port));
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0 && errno != EINPROGRESS) {
        WriteLog("CClientSocket::Connect error:%s", std::strerror(errno));
        ::close(fd);
        return false;
    }
    // A connection made at once is still reported through write readiness,
    // like one that completes later.
    Adopt(fd, Connecting);
    return true;
}

bool CClientSocket::Attach(int fd)
{
    if (fd < 0)
        return false;
    const int flags = fcntl(fd, F_GETFL, 0);
    if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0)
        return false;
    Adopt(fd, Connected);
    return true;
}

void CClientSocket::Adopt(int fd, State state)
{
    // Any previous connection ends silently (no OnClose) and its queue is dropped before the new
    // one takes over.
    Close(false);
    m_fd = fd;
    m_state = state;
    m_received.Reset();
    m_reportedStall = false;
    m_readNotifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    m_writeNotifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write);
    connect(m_readNotifier.get(), &QSocketNotifier::activated, this, [this] { OnReadable(); });
    connect(m_writeNotifier.get(), &QSocketNotifier::activated, this, [this] { OnWritable(); });
    // A pending connect is not read from; reading starts in OnWritable once the connect succeeds.
    m_readNotifier->setEnabled(state == Connected);
    UpdateWriteNotifier();
}

// An idle connected socket is always writable, so write readiness is watched only while connecting
// or while bytes wait; otherwise it would fire endlessly.
void CClientSocket::UpdateWriteNotifier()
{
    if (m_writeNotifier)
        m_writeNotifier->setEnabled(m_state == Connecting || (m_state == Connected && !m_queue.empty()));
}

// The return says whether a descriptor was open, and the sink hears of at most one close per
// connection, since a second call finds m_fd at -1.
bool CClientSocket::Close(bool notify)
{
    m_state = Closed;
    const bool wasOpen = m_fd >= 0;
    if (wasOpen) {
        m_readNotifier.reset();
        m_writeNotifier.reset();
        ::close(m_fd);
        m_fd = -1;
        m_received.Reset();
    }
    // Queued packets belong to this connection; sent on a later one they
    // would reach a new session out of context.
    if (!m_queue.empty()) {
        WriteLog(
            "CClientSocket::Close dropped %lu queued packets", static_cast<unsigned long>(m_queue.size()));
        m_queue.clear();
    }
    m_queuedBytes = 0;
    if (notify && wasOpen && m_sink)
        m_sink->OnClose(this);
    return wasOpen;
}

void CClientSocket::OnWritable()
{
    if (m_state == Connecting) {
        int error = 0;
        socklen_t len = sizeof error;
        if (getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0)
            error = errno;
        if (error == 0) {
            m_state = Connected;
            m_readNotifier->setEnabled(true);
            UpdateWriteNotifier();
        } else {
            // A failed connect closes without OnClose; the sink learns of it only through the
            // nonzero error in OnConnect.
            Close(false);
        }
        if (m_sink)
            m_sink->OnConnect(error, this);
        return;
    }
    // Only Queued mode fills the queue, so in WholeOrFail mode nothing is left to flush here.
    if (m_mode == SocketSendMode::Queued)
        Flush();
    UpdateWriteNotifier();
}

void CClientSocket::OnReadable()
{
    // The descriptor is kept so the loop below stops if a sink callback closes or replaces the
    // connection, since Adopt resets the assembler.
    const int fd = m_fd;
    if (fd < 0)
        return;
    long got;
    if (m_received.Free() == 0 || m_received.Stalled() != PacketAssembler::Stall::None) {
        // Delivery has stopped on this connection; keep reading only to
        // notice its end.
        char discard[4096];
        got = ::recv(fd, discard, sizeof discard, 0);
    } else {
        got = ::recv(fd, m_received.WritePtr(), m_received.Free(), 0);
        if (got > 0)
            m_received.Commit(std::uint32_t(got));
    }
    // Zero means the peer closed; any error other than would-block or an interrupted call also
    // ends the connection with notice.
    if (got == 0 || (got < 0 && !WouldBlock(errno) && errno != EINTR)) {
        Close(true);
        return;
    }
    if (got < 0)
        return;

    std::uint8_t message[Wire::kMaxPacketSize];
    PacketHeader header;
    while (m_fd == fd && m_received.TakeNext(message, &header)) {
        // A packet of only a header gives a body length of 0, and the sink then gets a null body.
        const std::uint32_t bodyLength = header.total - Wire::kPacketHeaderSize;
        if (m_sink)
            m_sink->OnReceive(
                &header, bodyLength ? message + Wire::kPacketHeaderSize : nullptr, bodyLength, this);
    }
    // m_reportedStall, reset in Adopt, keeps this log to once per connection.
    if (m_fd == fd && m_received.Stalled() == PacketAssembler::Stall::TooLarge && !m_reportedStall) {
        m_reportedStall = true;
        WriteLog("CClientSocket::OnSocketNotifyRead %s", "数据包过大");
    }
}

long CClientSocket::SysSend(int fd, const void* data, std::size_t length)
{
    // MSG_NOSIGNAL turns a send to a closed peer into an EPIPE error instead of a SIGPIPE.
    return ::send(fd, data, length, MSG_NOSIGNAL);
}

int CClientSocket::SendPacket(std::uint32_t id, const void* body, std::uint32_t length)
{
    // The flag is cleared first so it describes only this call.
    m_lastSendFailed = false;
    if (m_fd < 0 || length > Wire::kMaxSendBody)
        return 0;
    const QByteArray packet = Wire::BuildPacket(id, body, length);
    if (packet.isEmpty())
        return 0;
    if (m_mode == SocketSendMode::WholeOrFail)
        return SendWhole(packet.constData(), std::size_t(packet.size()));
    return SendData(packet.constData(), std::uint16_t(packet.size()));
}

int CClientSocket::SendWhole(const void* bytes, std::size_t length)
{
    const auto* p = static_cast<const char*>(bytes);
    std::size_t sent = 0;
    while (sent < length) {
        const long n = SysSend(m_fd, p + sent, length - sent);
        if (n >= 0) {
            sent += std::size_t(n);
            continue;
        }
        const int error = errno;
        // Nothing of this message went out: the stream is intact.
        if (sent == 0)
            return 0;
        // Part of the message is out: the rest must follow, or the server
        // would read the next message's bytes as this one's.
        if (WouldBlock(error) || error == EINTR) {
            // Waits up to kFinishSendMs for room, then tries again; a timeout or poll failure
            // falls through to closing.
            pollfd ready { m_fd, POLLOUT, 0 };
            if (::poll(&ready, 1, kFinishSendMs) > 0 && (ready.revents & POLLOUT))
                continue;
        }
        WriteLog("CClientSocket::SendPacket cut a message after %lu of %lu bytes, closing",
            static_cast<unsigned long>(sent), static_cast<unsigned long>(length));
        Close(true);
        return 0;
    }
    return 1;
}

bool CClientSocket::Enqueue(const void* bytes, std::size_t length)
{
    length = qMin<std::size_t>(length, Wire::kMaxPacketSize);
    if (m_queuedBytes + length > m_maxQueuedBytes) {
        WriteLog("CClientSocket: the send queue would pass %lu bytes (%lu messages wait): closing",
            static_cast<unsigned long>(m_maxQueuedBytes), static_cast<unsigned long>(m_queue.size()));
        Close(true);
        return false;
    }
    m_queue.emplace_back(static_cast<const char*>(bytes), qsizetype(length));
    m_queuedBytes += length;
    return true;
}

int CClientSocket::SendData(const void* bytes, std::uint16_t length)
{
    m_lastSendFailed = false;
    if (m_fd < 0 || !bytes || length == 0)
        return 0;
    if (m_mode == SocketSendMode::WholeOrFail)
        return SendWhole(bytes, length);
    // New bytes go behind what waits, so messages reach the server in order.
    if (!m_queue.empty()) {
        if (!Enqueue(bytes, length))
            return 0;
        Flush();
        UpdateWriteNotifier();
        return 1;
    }
    const long n = SysSend(m_fd, bytes, length);
    if (n == long(length))
        return 1;
    if (n >= 0) {
        // Only part went out: the rest must follow before anything else.
        if (!Enqueue(static_cast<const char*>(bytes) + n, std::size_t(length - n)))
            return 0;
        UpdateWriteNotifier();
        return 1;
    }
    const int error = errno;
    if (WouldBlock(error)) {
        if (!Enqueue(bytes, length))
            return 0;
        UpdateWriteNotifier();
        return length;
    }
    WriteLog("CTCPClientSocket::SendData send error:socket:%ld code:%ld", long(m_fd), long(error));
    m_lastSendFailed = true;
    return error;
}

void CClientSocket::Flush()
{
    while (!m_queue.empty() && m_fd >= 0) {
        QByteArray& front = m_queue.front();
        const long n = SysSend(m_fd, front.constData(), std::size_t(front.size()));
        if (n == long(front.size())) {
            m_queuedBytes -= std::size_t(front.size());
            m_queue.pop_front();
            continue;
        }
        if (n >= 0) {
            front.remove(0, qsizetype(n));
            m_queuedBytes -= std::size_t(n);
            break;
        }
        const int error = errno;
        if (WouldBlock(error))
            break;
        WriteLog("OnSocketNotifyWrite size=%ld,发送失败=%ld;", long(m_queue.size()), long(error));
        m_queuedBytes -= std::size_t(front.size());
        m_queue.pop_front();
    }
}
