#pragma once
// The client's TCP connection to the game server: a non-blocking socket
// driven by socket notifiers. Incoming bytes collect in a 6144-byte buffer
// until whole messages stand there; outgoing messages go out at once or wait
// in a send queue while the system's buffer is full.
#include "frame/wire/Packet.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <cstdint>
#include <deque>
#include <memory>

class QSocketNotifier;
class CClientSocket;

class ISocketSink {
public:
    virtual ~ISocketSink() = default;
    // One whole message; body is null when the body is empty.
    virtual bool OnReceive(
        const PacketHeader* message, const void* body, std::uint32_t bodyLength, CClientSocket* socket)
        = 0;
    // The outcome of a connection attempt: 0 on success, else the error code.
    virtual bool OnConnect(int error, CClientSocket* socket) = 0;
    virtual bool OnClose(CClientSocket* socket) = 0;
};

// How a send that the system cannot take at once is handled: the main
// edition queues it and flushes on write readiness; the older socket of the
// other editions writes a whole message at once or reports failure.
enum class SocketSendMode { Queued, WholeOrFail };

class CClientSocket : public QObject {
    Q_OBJECT
public:
    enum State : std::uint8_t { Closed = 0, Connecting = 1, Connected = 2 };
    // What may wait in the send queue. A server that stops reading while it
    // keeps sending (keep-alives, each answered) would otherwise grow the
    // queue without end; a live connection drains it long before this.
    static constexpr std::size_t kDefaultMaxQueuedBytes = 4 * 1024 * 1024;

    explicit CClientSocket(
        ISocketSink* sink, SocketSendMode mode = SocketSendMode::Queued, QObject* parent = nullptr);
    ~CClientSocket() override;
    CClientSocket(const CClientSocket&) = delete;
    CClientSocket& operator=(const CClientSocket&) = delete;

    // Resolves the host (a dotted IPv4 address or a name; the first IPv4
    // address of a name) and connects. False when the name does not resolve
    // or the connection cannot be started.
    bool ConnectByName(const QString& host, std::uint32_t port);
    // serverAddress in network byte order, as inet_addr gives it.
    bool Connect(std::uint32_t serverAddress, std::uint32_t port);
    // Takes over an already connected stream socket (state connected).
    bool Attach(int fd);
    bool InitSocketWnd() { return true; }

    // Frames and sends one message. 0 without a socket or when the body is
    // over Wire::kMaxSendBody (6136) bytes; otherwise the result of SendData (or, in the
    // whole-or-fail mode, 1 when all bytes went out and 0 otherwise; a
    // message whose rest cannot follow its first bytes closes the
    // connection, with OnClose).
    int SendPacket(std::uint32_t id, const void* body, std::uint32_t length);
    // Sends one framed message: 1 when sent (or handed to the queue behind
    // older messages), the length when it waits behind a would-block, the
    // error code after another send error.
    int SendData(const void* bytes, std::uint16_t length);
    // Returns whether a socket was open. Drops the receive buffer and the
    // send queue; with notify, the sink's OnClose follows.
    bool Close(bool notify);
    // A message that would take the queue past this bound is not sent: the
    // connection is closed (the sink's OnClose follows) and the send fails.
    void SetMaxQueuedBytes(std::size_t bytes) { m_maxQueuedBytes = bytes; }
    std::size_t QueuedBytes() const { return m_queuedBytes; }

    State GetState() const { return m_state; }
    bool IsOpen() const { return m_fd >= 0; }
    int Handle() const { return m_fd; }
    QString Host() const { return m_host; }
    std::uint32_t Port() const { return m_port; }
    std::size_t QueuedCount() const { return m_queue.size(); }
    SocketSendMode SendMode() const { return m_mode; }
    // Whether the last SendData ended in a send error: its result is then
    // the error's code, which a caller cannot tell from a queued length.
    bool LastSendFailed() const { return m_lastSendFailed; }

protected:
    // The system send, a seam for tests: bytes sent, or -1 with errno set.
    virtual long SysSend(int fd, const void* data, std::size_t length);

private:
    void Adopt(int fd, State state);
    void OnReadable();
    void OnWritable();
    void Flush();
    void UpdateWriteNotifier();
    // False (and the connection closed) when the bound would be passed.
    bool Enqueue(const void* bytes, std::size_t length);
    int SendWhole(const void* bytes, std::size_t length);

    ISocketSink* m_sink;
    SocketSendMode m_mode;
    State m_state = Closed;
    int m_fd = -1;
    QString m_host;
    std::uint32_t m_port = 0;
    PacketAssembler m_received;
    bool m_reportedStall = false;
    bool m_lastSendFailed = false;
    std::deque<QByteArray> m_queue;
    std::size_t m_queuedBytes = 0;
    std::size_t m_maxQueuedBytes = kDefaultMaxQueuedBytes;
    std::unique_ptr<QSocketNotifier> m_readNotifier;
    std::unique_ptr<QSocketNotifier> m_writeNotifier;
};
