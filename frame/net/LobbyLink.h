#pragma once
// The transport between a client and the lobby program. Each endpoint is a
// Unix-domain SOCK_SEQPACKET socket at D/%08x (its id in lower-case hex),
// where D is $XDG_RUNTIME_DIR/gamelink or /tmp/gamelink-<uid>, a folder of
// the user's own with mode 0700. One delivery is one datagram
// {u32 kind = 1; u32 sender; u32 tag; u32 size; size bytes}, answered on the
// same connection with {u32 kind = 2; i32 result}. A send waits for its
// answer and meanwhile serves every endpoint of this process, so two sides
// sending at once cannot deadlock; it gives up after the guard time.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <sys/types.h>
#include <vector>

class QSocketNotifier;
class QTimer;

// Who is at the other end of a connection.
struct LinkPeer {
    pid_t pid = 0;
    uid_t uid = 0;
};

namespace LobbyLink {
constexpr std::uint32_t kKindRequest = 1;
constexpr std::uint32_t kKindAnswer = 2;
constexpr std::uint32_t kRequestHeadSize = 16;
// The largest payload a datagram may carry.
constexpr std::uint32_t kMaxPayload = 65536;

// The endpoint folder, created 0700 when missing. Empty (and logged) when it
// cannot be made, is a link or no folder, belongs to someone else, or others
// have any access to it.
QString Directory();
// Whether the folder is still a private folder of ours (logged when not).
bool IsPrivateFolder(const QString& dir);
// Removes the endpoint files of our own user in the folder that nobody
// listens at any more, each with a log line; returns how many.
int RemoveStaleEndpoints();
QString EndpointPath(std::uint32_t id);

// How long a send waits for its answer (5000 ms unless set).
int GuardTimeMs();
void SetGuardTimeMs(int ms);

// What an endpoint keeps of its connections. A sender keeps one connection
// per target and makes a short-lived one for a send inside a send, so a few
// per peer suffice; a silent connection is dropped after the idle time (a
// sender's next send notices and connects again). Without these a flood of
// silent connections would hold descriptors for ever.
constexpr int kDefaultIdleDropMs = 60000;
constexpr int kDefaultMaxConnections = 64;
constexpr int kDefaultMaxConnectionsPerPeer = 16;
// How long accepting pauses when the process is out of descriptors.
constexpr int kAcceptPauseMs = 500;
struct ConnectionLimits {
    int idleDropMs = kDefaultIdleDropMs;
    int perEndpoint = kDefaultMaxConnections;
    int perPeer = kDefaultMaxConnectionsPerPeer;
};
ConnectionLimits Limits();
// Values below 1 take the defaults; endpoints listening already keep their
// sweep period until they listen again.
void SetLimits(const ConnectionLimits& limits);

// Whether a connection to the endpoint succeeds.
bool IsAlive(std::uint32_t id);
// The process listening at the endpoint.
std::optional<LinkPeer> EndpointOwner(std::uint32_t id);

QByteArray EncodeRequest(std::uint32_t sender, std::uint32_t tag, const QByteArray& data);
} // namespace LobbyLink

class CLinkEndpoint : public QObject {
    Q_OBJECT
public:
    // Handles one delivery and gives the answer's result.
    using Handler = std::function<std::int32_t(
        std::uint32_t sender, std::uint32_t tag, const QByteArray& data, const LinkPeer& peer)>;

    explicit CLinkEndpoint(Handler handler, QObject* parent = nullptr);
    ~CLinkEndpoint() override;
    CLinkEndpoint(const CLinkEndpoint&) = delete;
    CLinkEndpoint& operator=(const CLinkEndpoint&) = delete;

    // Starts listening under the given id, or a random non-zero one.
    bool Listen(std::uint32_t id = 0);
    // Stops listening and drops the connections; an answer being prepared
    // still goes out.
    void Shutdown();
    bool IsListening() const { return m_listenFd >= 0; }
    std::uint32_t Id() const { return m_id; }
    std::size_t ConnectionCount() const { return m_connections.size(); }
    // True while accepting pauses for want of descriptors.
    bool IsAcceptPaused() const { return m_acceptPaused; }

    // Delivers one datagram from this endpoint and waits for the answer.
    // False when the target cannot be reached, hangs up or does not answer
    // within the guard time.
    bool Send(
        std::uint32_t target, std::uint32_t tag, const QByteArray& data, std::int32_t* result = nullptr);

    // Serves whatever is pending on every endpoint, without
    // waiting; for callers that drive the link without an event loop.
    static void ServePending();

    struct Connection;

protected:
    // The system accept, a seam for tests: a descriptor, or -1 with errno set.
    virtual int SysAccept(int listenFd);

private:
    friend struct LinkWaiter;
    // One attempt; staleReuse tells whether a kept connection turned out to
    // be hung up before the request was read.
    bool SendOnce(std::uint32_t target, std::uint32_t tag, const QByteArray& data, std::int32_t* result,
        bool* staleReuse);
    void Accept();
    void PauseAccept();
    void ResumeAccept();
    // Makes room for one more connection of the peer: drops its (or, at the
    // endpoint's cap, anyone's) longest silent idle connection. False when
    // every connection in the way is busy.
    bool MakeRoom(pid_t peer);
    void DropSilent();
    void ServeOne(const std::shared_ptr<Connection>& conn);
    void DropConnection(const std::shared_ptr<Connection>& conn);
    void CollectFds(std::vector<struct pollfd>& fds, std::vector<std::function<void()>>& actions);

    Handler m_handler;
    std::uint32_t m_id = 0;
    int m_listenFd = -1;
    QString m_path;
    std::unique_ptr<QSocketNotifier> m_listenNotifier;
    QTimer* m_sweepTimer;
    QTimer* m_resumeTimer;
    bool m_acceptPaused = false;
    int m_dropsOverCap = 0;
    std::vector<std::shared_ptr<Connection>> m_connections;
};
