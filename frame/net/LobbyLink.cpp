/*
 * Implements a local request link in which every endpoint is a SOCK_SEQPACKET Unix socket, named
 * by its id in a private per-user folder. A request is one datagram, and the reply is an
 * eight-byte datagram that carries the handler's result. Outgoing connections are kept per target
 * in a process-wide map and marked busy during a send. Incoming connections are accepted per
 * endpoint, capped per peer process and per endpoint, and dropped by a sweep timer once they have
 * been silent too long. While a send waits for room or for an answer, LinkWaiter polls every
 * endpoint of the process and serves their requests one at a time, so handlers run nested inside
 * sends.
 */
#include "frame/net/LobbyLink.h"
#include "frame/net/LobbyLinkSettings.h"

#include "foundation/core/ByteIo.h"
#include "foundation/core/Clock.h"
#include "foundation/core/Log.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// busy marks a connection whose request is inside the handler. Such a connection is never dropped
// by the sweep or the cap, and it is left out of polling.
struct CLinkEndpoint::Connection {
    int fd = -1;
    LinkPeer peer;
    bool busy = false;
    std::int64_t lastHeard = 0; // monotonic milliseconds: accepted or last request
    std::unique_ptr<QSocketNotifier> notifier;
    ~Connection()
    {
        // The notifier goes first so it never watches a descriptor that is already closed.
        notifier.reset();
        if (fd >= 0)
            ::close(fd);
    }
};

namespace {
// Both settings are process-wide. Their setters replace values that are zero or negative with the
// defaults.
int g_guardMs = LobbyLink::kDefaultGuardTimeMs;
LobbyLink::ConnectionLimits g_limits;

// The link lives on the user-interface thread. Its registries outlive every
// endpoint and channel, static ones included, so they are never destroyed.

// Endpoints of the process: a send serves all of them while it waits.
std::vector<CLinkEndpoint*>& Endpoints()
{
    static auto* endpoints = new std::vector<CLinkEndpoint*>();
    return *endpoints;
}

// While busy, the connection belongs to a send in progress. A second send to the same target then
// opens its own connection and does not cache it.
struct OutConnection {
    int fd = -1;
    bool busy = false;
};
// One reusable connection per target.
std::map<std::uint32_t, OutConnection>& Outgoing()
{
    static auto* outgoing = new std::map<std::uint32_t, OutConnection>();
    return *outgoing;
}

// Reads the credentials that the kernel recorded for the process at the other end of the socket.
std::optional<LinkPeer> PeerOf(int fd)
{
    ucred cred {};
    socklen_t len = sizeof cred;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return std::nullopt;
    return LinkPeer { cred.pid, cred.uid };
}

// Fails when there is no private folder, which gives an empty path, or when the path and its
// terminating zero do not fit in sun_path.
bool FillAddress(std::uint32_t id, sockaddr_un* addr)
{
    const QByteArray path = QFile::encodeName(LobbyLink::EndpointPath(id));
    if (path.isEmpty() || size_t(path.size()) >= sizeof addr->sun_path)
        return false;
    std::memset(addr, 0, sizeof *addr);
    addr->sun_family = AF_UNIX;
    std::memcpy(addr->sun_path, path.constData(), size_t(path.size()));
    return true;
}

int ConnectTo(std::uint32_t id)
{
    sockaddr_un addr;
    // Id 0 is never an endpoint. A non-blocking connect that does not complete at once, such as
    // one refused by a full backlog, counts as failure.
    if (id == 0 || !FillAddress(id, &addr))
        return -1;
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    // Only an endpoint of our own user is a peer.
    const auto peer = PeerOf(fd);
    if (!peer || peer->uid != getuid()) {
        ::close(fd);
        return -1;
    }
    return fd;
}

QString DirectoryPath()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    // For example, uid 1000 without XDG_RUNTIME_DIR gives /tmp/gamelink-1000.
    return runtime.isEmpty() ? QStringLiteral("/tmp/gamelink-%1").arg(getuid())
                             : QFile::decodeName(runtime) + QStringLiteral("/gamelink");
}

// True when nobody listens at the socket file any more (its process ended
// without removing it).
bool ListenerGone(const QByteArray& path)
{
    sockaddr_un addr {};
    if (size_t(path.size()) >= sizeof addr.sun_path)
        return false;
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // Only ECONNREFUSED counts as gone. Any other failure leaves the file in place.
    const bool gone
        = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 && errno == ECONNREFUSED;
    ::close(fd);
    return gone;
}

bool Healthy(int fd)
{
    // Even though only POLLIN and POLLRDHUP are asked for, poll still reports POLLHUP and POLLERR,
    // so a closed or failed connection never counts as healthy.
    pollfd p { fd, POLLIN | POLLRDHUP, 0 };
    if (::poll(&p, 1, 0) < 0)
        return false;
    // An idle connection has nothing to read; anything there is stale.
    return p.revents == 0;
}

void DropOutgoing(std::uint32_t target, int fd)
{
    // The map entry is removed only while it still holds this descriptor, because a newer
    // connection may have replaced it. The descriptor is closed either way.
    auto it = Outgoing().find(target);
    if (it != Outgoing().end() && it->second.fd == fd)
        Outgoing().erase(it);
    ::close(fd);
}
} // namespace

namespace LobbyLink {

bool IsPrivateFolder(const QString& dir)
{
    const QByteArray native = QFile::encodeName(dir);
    struct stat st { };
    // lstat is used rather than stat, so a symbolic link is judged as itself and not followed.
    if (::lstat(native.constData(), &st) != 0) {
        WriteLog("lobby link folder %s is gone", native.constData());
        return false;
    }
    // A link could lead anywhere, a folder of someone else is theirs to fill,
    // and one that others may enter lets them replace our endpoints.
    if (!S_ISDIR(st.st_mode) || st.st_uid != getuid()) {
        WriteLog("lobby link folder %s is not ours", native.constData());
        return false;
    }
    // Any group or other permission bit makes the folder refused; for example, mode 0750 is
    // refused.
    if ((st.st_mode & 077) != 0) {
        WriteLog("lobby link folder %s is open to others (mode %03o)", native.constData(),
            unsigned(st.st_mode & 0777));
        return false;
    }
    return true;
}

QString Directory()
{
    const QString dir = DirectoryPath();
    const QByteArray native = QFile::encodeName(dir);
    // An existing folder falls through to the same privacy check, so it is used only when it
    // passes that check.
    if (::mkdir(native.constData(), 0700) == 0) {
        // The umask may have taken bits away that we need.
        ::chmod(native.constData(), 0700);
    } else if (errno != EEXIST) {
        return {};
    }
    return IsPrivateFolder(dir) ? dir : QString();
}

int RemoveStaleEndpoints()
{
    const QString dir = Directory();
    if (dir.isEmpty())
        return 0;
    int removed = 0;
    static const QRegularExpression form(QStringLiteral("^[0-9a-f]{8}$"));
    // QDir::System is what makes socket files appear in the listing.
    const QStringList names = QDir(dir).entryList(QDir::System | QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        if (!form.match(name).hasMatch())
            continue;
        const QByteArray path = QFile::encodeName(dir + QLatin1Char('/') + name);
        struct stat st { };
        // Only names of eight lower-case hex digits, the form EndpointPath builds, are considered,
        // and only when they are sockets owned by this user.
        if (::lstat(path.constData(), &st) != 0 || !S_ISSOCK(st.st_mode) || st.st_uid != getuid())
            continue;
        if (ListenerGone(path)) {
            ::unlink(path.constData());
            WriteLog("lobby link: removed the stale endpoint %s", path.constData());
            ++removed;
        }
    }
    return removed;
}

QString EndpointPath(std::uint32_t id)
{
    const QString dir = Directory();
    if (dir.isEmpty())
        return {};
    // For example, id 0x1a2b gives the file name 00001a2b.
    return dir + QStringLiteral("/") + QString::asprintf("%08x", id);
}

int GuardTimeMs()
{
    return g_guardMs;
}
void SetGuardTimeMs(int ms)
{
    g_guardMs = ms > 0 ? ms : kDefaultGuardTimeMs;
}

ConnectionLimits Limits()
{
    return g_limits;
}
void SetLimits(const ConnectionLimits& limits)
{
    const ConnectionLimits defaults;
    // Each field falls back to its default on its own, so one bad value does not reset the others.
    g_limits.idleDropMs = limits.idleDropMs > 0 ? limits.idleDropMs : defaults.idleDropMs;
    g_limits.perEndpoint = limits.perEndpoint > 0 ? limits.perEndpoint : defaults.perEndpoint;
    g_limits.perPeer = limits.perPeer > 0 ? limits.perPeer : defaults.perPeer;
}

// A cached connection counts as alive while a send owns it or while it is healthy. Otherwise it is
// dropped and a fresh connect decides, and a connection that succeeds is cached for the next Send.
bool IsAlive(std::uint32_t id)
{
    auto it = Outgoing().find(id);
    if (it != Outgoing().end() && (it->second.busy || Healthy(it->second.fd)))
        return true;
    if (it != Outgoing().end())
        DropOutgoing(id, it->second.fd);
    const int fd = ConnectTo(id);
    if (fd < 0)
        return false;
    Outgoing()[id] = OutConnection { fd, false };
    return true;
}

// Opens a connection only to read the listener's credentials, then closes it at once.
std::optional<LinkPeer> EndpointOwner(std::uint32_t id)
{
    const int fd = ConnectTo(id);
    if (fd < 0)
        return std::nullopt;
    const auto peer = PeerOf(fd);
    ::close(fd);
    return peer;
}

QByteArray EncodeRequest(std::uint32_t sender, std::uint32_t tag, const QByteArray& data)
{
    Wire::ByteWriter w(kRequestHeadSize + data.size());
    // Four 32-bit fields (kind, sender, tag, length) followed by the data. ServeOne requires the
    // length field to equal the bytes that follow.
    w.U32(kKindRequest).U32(sender).U32(tag).U32(std::uint32_t(data.size())).Bytes(data);
    return w.Take();
}

} // namespace LobbyLink

CLinkEndpoint::CLinkEndpoint(Handler handler, QObject* parent)
    : QObject(parent)
    , m_handler(std::move(handler))
    , m_sweepTimer(new QTimer(this))
    , m_resumeTimer(new QTimer(this))
{
    // The sweep timer repeats, and the resume timer fires once after each pause.
    connect(m_sweepTimer, &QTimer::timeout, this, [this] { DropSilent(); });
    m_resumeTimer->setSingleShot(true);
    connect(m_resumeTimer, &QTimer::timeout, this, [this] { ResumeAccept(); });
}

CLinkEndpoint::~CLinkEndpoint()
{
    Shutdown();
}

bool CLinkEndpoint::Listen(std::uint32_t id)
{
    // Any earlier listening is closed first, which removes the old id's socket file.
    Shutdown();
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // Id 0 asks for a random non-zero id, and each attempt that finds the address in use draws a
    // new one. A fixed id tries again only after removing a stale file.
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::uint32_t candidate = id;
        while (candidate == 0)
            candidate = QRandomGenerator::system()->generate();
        sockaddr_un addr;
        if (!FillAddress(candidate, &addr))
            break;
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) {
            ::chmod(addr.sun_path, 0600);
            if (::listen(fd, 64) != 0) {
                ::unlink(addr.sun_path);
                break;
            }
            m_id = candidate;
            m_listenFd = fd;
            m_path = QFile::decodeName(addr.sun_path);
            m_listenNotifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
            connect(m_listenNotifier.get(), &QSocketNotifier::activated, this, [this] { Accept(); });
            // A silent connection lives at most a quarter longer than the
            // idle time.
            m_sweepTimer->start(std::max(1, g_limits.idleDropMs / 4));
            // The endpoint is registered only once it is listening, so that waits inside sends
            // serve it.
            Endpoints().push_back(this);
            return true;
        }
        if (errno != EADDRINUSE)
            break;
        if (id != 0) {
            // A fixed id whose file an ended process left behind is taken
            // over, once; one that still listens is not.
            const QByteArray path(addr.sun_path);
            if (attempt > 0 || !ListenerGone(path))
                break;
            ::unlink(path.constData());
            WriteLog("lobby link: removed the stale endpoint %s", path.constData());
        }
    }
    ::close(fd);
    return false;
}

void CLinkEndpoint::Shutdown()
{
    // Calling this on an endpoint that is not listening only clears its state.
    Endpoints().erase(std::remove(Endpoints().begin(), Endpoints().end(), this), Endpoints().end());
    m_sweepTimer->stop();
    m_resumeTimer->stop();
    m_acceptPaused = false;
    m_listenNotifier.reset();
    if (m_listenFd >= 0) {
        ::close(m_listenFd);
        m_listenFd = -1;
        ::unlink(QFile::encodeName(m_path).constData());
    }
    // A connection whose request is being handled is held by ServeOne,
    // which answers and then lets it go.
    m_connections.clear();
    m_id = 0;
}

void CLinkEndpoint::Accept()
{
    if (m_listenFd < 0 || m_acceptPaused)
        return;
    const int fd = SysAccept(m_listenFd);
    if (fd < 0) {
        // The waiting connection stays in the backlog and the listener stays
        // readable: accepting again at once would spin.
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
            PauseAccept();
        return;
    }
    const auto peer = PeerOf(fd);
    if (!peer || peer->uid != getuid()) {
        WriteLog("lobby link: refused a connection of another user");
        ::close(fd);
        return;
    }
    // The folder may have been opened up since the endpoint started.
    if (!LobbyLink::IsPrivateFolder(QFileInfo(m_path).path())) {
        WriteLog("lobby link: refused a connection while the endpoint folder is not private");
        ::close(fd);
        return;
    }
    if (!MakeRoom(peer->pid)) {
        ::close(fd);
        return;
    }
    // Shared ownership lets ServeOne hold a connection after it has been removed. The notifier's
    // callback keeps only a weak pointer, so a dropped connection is never served.
    auto conn = std::make_shared<Connection>();
    conn->fd = fd;
    conn->peer = *peer;
    conn->lastHeard = Clock::NowMs();
    conn->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    std::weak_ptr<Connection> weak = conn;
    connect(conn->notifier.get(), &QSocketNotifier::activated, this, [this, weak] {
        if (auto c = weak.lock())
            ServeOne(c);
    });
    m_connections.push_back(conn);
}

int CLinkEndpoint::SysAccept(int listenFd)
{
    return ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
}

void CLinkEndpoint::PauseAccept()
{
    WriteLog("lobby link: out of descriptors (%s), accepting pauses for %d ms", std::strerror(errno),
        LobbyLink::kAcceptPauseMs);
    m_acceptPaused = true;
    if (m_listenNotifier)
        m_listenNotifier->setEnabled(false);
    m_resumeTimer->start(LobbyLink::kAcceptPauseMs);
}

void CLinkEndpoint::ResumeAccept()
{
    m_acceptPaused = false;
    if (m_listenNotifier)
        m_listenNotifier->setEnabled(true);
}

bool CLinkEndpoint::MakeRoom(pid_t peer)
{
    // Runs two passes: first this peer process's connections against perPeer, then all connections
    // against perEndpoint. A pass that is at its cap drops its longest-silent idle connection, or
    // refuses the new connection when all counted ones are busy. For example, with perPeer at 4
    // and four idle connections from the same pid, the least recently heard one is dropped,
    // leaving three plus the new one.
    for (const bool samePeer : { true, false }) {
        std::shared_ptr<Connection> oldest;
        int count = 0;
        for (const auto& c : m_connections) {
            if (samePeer && c->peer.pid != peer)
                continue;
            ++count;
            if (!c->busy && (!oldest || c->lastHeard < oldest->lastHeard))
                oldest = c;
        }
        if (count < (samePeer ? g_limits.perPeer : g_limits.perEndpoint))
            continue;
        if (!oldest)
            return false;
        // One line per run of drops, not one per connection of a flood.
        if (m_dropsOverCap++ == 0)
            WriteLog("lobby link: endpoint %08x over its connection cap, dropping the longest silent", m_id);
        DropConnection(oldest);
    }
    return true;
}

void CLinkEndpoint::DropSilent()
{
    // Each sweep also ends a run of over-cap drops and logs the run's total when more than one was
    // dropped.
    if (m_dropsOverCap > 1)
        WriteLog("lobby link: endpoint %08x dropped %d connections over its cap", m_id, m_dropsOverCap);
    m_dropsOverCap = 0;
    const std::int64_t now = Clock::NowMs();
    std::vector<std::shared_ptr<Connection>> silent;
    for (const auto& c : m_connections) {
        if (!c->busy && now - c->lastHeard >= g_limits.idleDropMs)
            silent.push_back(c);
    }
    // Connections are collected first and dropped afterwards, because DropConnection edits
    // m_connections.
    for (const auto& c : silent)
        DropConnection(c);
}

void CLinkEndpoint::DropConnection(const std::shared_ptr<Connection>& conn)
{
    m_connections.erase(std::remove(m_connections.begin(), m_connections.end(), conn), m_connections.end());
    conn->notifier.reset();
    if (conn->fd >= 0) {
        ::close(conn->fd);
        // A descriptor of -1 tells a ServeOne that still holds this connection that it was
        // dropped.
        conn->fd = -1;
    }
}

void CLinkEndpoint::ServeOne(const std::shared_ptr<Connection>& conn)
{
    if (conn->busy || conn->fd < 0)
        return;
    // A zero-length peek with MSG_TRUNC returns the whole datagram's length without consuming it,
    // so the size can be checked before reading. A hang-up gives 0, which fails the size check and
    // drops the connection.
    const long size = ::recv(conn->fd, nullptr, 0, MSG_PEEK | MSG_TRUNC | MSG_DONTWAIT);
    if (size < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return;
    if (size < long(LobbyLink::kRequestHeadSize)
        || size > long(LobbyLink::kRequestHeadSize + LobbyLink::kMaxPayload)) {
        DropConnection(conn);
        return;
    }
    QByteArray datagram(size, '\0');
    if (::recv(conn->fd, datagram.data(), size_t(size), MSG_DONTWAIT) != size) {
        DropConnection(conn);
        return;
    }
    Wire::ByteReader r(datagram);
    const std::uint32_t kind = r.U32();
    const std::uint32_t sender = r.U32();
    const std::uint32_t tag = r.U32();
    const std::uint32_t length = r.U32();
    // The length field must equal the bytes after the head. For example, a bare head whose length
    // field is 0 is accepted.
    if (kind != LobbyLink::kKindRequest || length != std::uint32_t(size) - LobbyLink::kRequestHeadSize) {
        DropConnection(conn);
        return;
    }
    const QByteArray data = datagram.mid(LobbyLink::kRequestHeadSize);
    conn->lastHeard = Clock::NowMs();

    // Keep the connection alive and quiet while its request is handled: the
    // handler may send, wait and even shut this endpoint down.
    std::shared_ptr<Connection> hold = conn;
    hold->busy = true;
    if (hold->notifier)
        hold->notifier->setEnabled(false);
    const std::int32_t result = m_handler ? m_handler(sender, tag, data, hold->peer) : 0;
    hold->busy = false;
    hold->lastHeard = Clock::NowMs();
    // The handler dropped this connection, or shut the endpoint down with it, so no answer is
    // sent.
    if (hold->fd < 0)
        return;
    Wire::ByteWriter answer(8);
    answer.U32(LobbyLink::kKindAnswer).I32(result);
    const long sent = ::send(hold->fd, answer.Data().constData(), 8, MSG_NOSIGNAL | MSG_DONTWAIT);
    // After a Shutdown during the handler, the answer still goes out, but the connection is then
    // closed because the endpoint no longer lists it.
    const bool stillOurs = std::find(m_connections.begin(), m_connections.end(), hold) != m_connections.end();
    if (sent != 8 || !stillOurs) {
        DropConnection(hold);
        return;
    }
    if (hold->notifier)
        hold->notifier->setEnabled(true);
}

void CLinkEndpoint::CollectFds(std::vector<pollfd>& fds, std::vector<std::function<void()>>& actions)
{
    // fds and actions grow in step, so index i of one belongs to index i of the other. Busy
    // connections are left out, so a nested wait never serves a connection whose handler is still
    // running.
    if (m_listenFd >= 0 && !m_acceptPaused) {
        fds.push_back(pollfd { m_listenFd, POLLIN, 0 });
        actions.push_back([this] { Accept(); });
    }
    for (const auto& conn : m_connections) {
        if (conn->busy || conn->fd < 0)
            continue;
        fds.push_back(pollfd { conn->fd, POLLIN, 0 });
        std::weak_ptr<Connection> weak = conn;
        actions.push_back([this, weak] {
            if (auto c = weak.lock())
                ServeOne(c);
        });
    }
}

// Polls the endpoints of the process (and optionally one more descriptor)
// and runs one ready action at a time, so that handlers which change the
// endpoints never leave a stale action behind.
struct LinkWaiter {
    // Returns the revents of `extraFd` once it is ready, 0 on timeout.
    static short Run(int extraFd, short extraEvents, QDeadlineTimer deadline)
    {
        for (;;) {
            std::vector<pollfd> fds;
            std::vector<std::function<void()>> actions;
            if (extraFd >= 0) {
                fds.push_back(pollfd { extraFd, extraEvents, 0 });
                // An empty action keeps the indexes aligned; readiness of the extra descriptor is
                // returned rather than acted on.
                actions.emplace_back();
            }
            for (CLinkEndpoint* e : Endpoints())
                e->CollectFds(fds, actions);
            const qint64 left = deadline.remainingTime();
            // Each poll waits at most a minute, and the loop repeats until the deadline passes.
            const int timeout = deadline.isForever() ? -1 : int(qMin<qint64>(left, 1000 * 60));
            const int n = ::poll(fds.data(), nfds_t(fds.size()), timeout);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                // Without an extra descriptor a single poll decides. With one, a timeout before
                // the deadline means poll again.
                if (deadline.hasExpired() || n < 0 || extraFd < 0)
                    return 0;
                continue;
            }
            if (extraFd >= 0 && fds[0].revents)
                return fds[0].revents;
            for (size_t i = 0; i < fds.size(); ++i) {
                // Only the first ready action runs, and then the lists are rebuilt, because that
                // action may add, drop or shut down connections and endpoints.
                if (fds[i].revents && actions[i]) {
                    actions[i]();
                    break;
                }
            }
            if (extraFd < 0)
                return 0;
        }
    }
};

void CLinkEndpoint::ServePending()
{
    // Each round serves at most one ready accept or request through a zero-deadline LinkWaiter.
    // The loop stops as soon as nothing is ready, or after 64 rounds.
    for (int i = 0; i < 64; ++i) {
        std::vector<pollfd> fds;
        std::vector<std::function<void()>> actions;
        for (CLinkEndpoint* e : Endpoints())
            e->CollectFds(fds, actions);
        if (fds.empty() || ::poll(fds.data(), nfds_t(fds.size()), 0) <= 0)
            return;
        LinkWaiter::Run(-1, 0, QDeadlineTimer(0));
    }
}

bool CLinkEndpoint::Send(
    std::uint32_t target, std::uint32_t tag, const QByteArray& data, std::int32_t* result)
{
    // An oversized payload is refused before any connect.
    if (std::uint32_t(data.size()) > LobbyLink::kMaxPayload)
        return false;
    bool staleReuse = false;
    if (SendOnce(target, tag, data, result, &staleReuse))
        return true;
    // The target may drop a kept connection it heard nothing on for a while
    // just as the request goes out; it hangs up without reading the request,
    // so sending it again on a new connection cannot deliver it twice.
    return staleReuse && SendOnce(target, tag, data, result, nullptr);
}

bool CLinkEndpoint::SendOnce(
    std::uint32_t target, std::uint32_t tag, const QByteArray& data, std::int32_t* result, bool* staleReuse)
{
    int fd = -1;
    bool cached = false;
    bool reused = false;
    // Only a connection reused from the cache, failing with an orderly close (0) or a hang-up
    // error, marks the send for one retry.
    auto hungUp = [&](int error) {
        if (staleReuse && reused
            && (error == 0 || error == EPIPE || error == ECONNRESET || error == ENOTCONN))
            *staleReuse = true;
    };
    auto it = Outgoing().find(target);
    // A busy cached connection belongs to an outer send. This send then connects on its own and
    // closes that connection when done.
    if (it != Outgoing().end() && !it->second.busy) {
        if (Healthy(it->second.fd)) {
            fd = it->second.fd;
            cached = true;
            reused = true;
        } else {
            DropOutgoing(target, it->second.fd);
        }
    }
    if (fd < 0) {
        fd = ConnectTo(target);
        if (fd < 0)
            return false;
        // The new connection is cached only when the target has no entry, which after a drop it no
        // longer has.
        if (Outgoing().find(target) == Outgoing().end()) {
            Outgoing()[target] = OutConnection { fd, false };
            cached = true;
        }
    }
    auto finish = [&](bool ok) {
        // Busy is cleared only while the entry still holds this descriptor, and a failed cached
        // connection is dropped rather than kept for reuse.
        if (cached) {
            auto c = Outgoing().find(target);
            if (c != Outgoing().end() && c->second.fd == fd)
                c->second.busy = false;
            if (!ok)
                DropOutgoing(target, fd);
        } else {
            ::close(fd);
        }
        return ok;
    };
    if (cached)
        Outgoing()[target].busy = true;

    // One deadline covers both sending and waiting for the answer.
    const QDeadlineTimer deadline(LobbyLink::GuardTimeMs());
    const QByteArray datagram = LobbyLink::EncodeRequest(m_id, tag, data);
    while (::send(fd, datagram.constData(), size_t(datagram.size()), MSG_NOSIGNAL | MSG_DONTWAIT) < 0) {
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            hungUp(errno);
            return finish(false);
        }
        const short ready = LinkWaiter::Run(fd, POLLOUT, deadline);
        // Readiness without POLLOUT, such as an error or a hang-up, fails the send the same way a
        // timeout does.
        if (!(ready & POLLOUT)) {
            WriteLog("lobby link: %08x takes nothing within %d ms", target, LobbyLink::GuardTimeMs());
            return finish(false);
        }
    }
    for (;;) {
        const short ready = LinkWaiter::Run(fd, POLLIN, deadline);
        if (ready == 0) {
            WriteLog("lobby link: no answer from %08x within %d ms", target, LobbyLink::GuardTimeMs());
            return finish(false);
        }
        char answer[8];
        const long n = ::recv(fd, answer, sizeof answer, MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        // A recv result of 0 means the target closed the connection; only on a reused connection
        // does that allow the retry.
        if (n <= 0)
            hungUp(n == 0 ? 0 : errno);
        // The answer is exactly eight bytes: the answer kind, then the handler's result.
        if (n != 8 || Wire::GetU32(answer) != LobbyLink::kKindAnswer)
            return finish(false);
        if (result)
            *result = std::int32_t(Wire::GetU32(answer + 4));
        return finish(true);
    }
}
