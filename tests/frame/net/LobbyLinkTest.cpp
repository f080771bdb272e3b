// The lobby link's endpoint folder and endpoint files: a folder that is not
// a private folder of ours is refused, at start and on every connection, and
// endpoint files that nobody listens at any more are taken over or removed.
#include "frame/net/LobbyLink.h"
#include "foundation/core/ByteIo.h"
#include "tests/frame/net/NetTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {
// Each test gets a runtime folder of its own, so the endpoint folder is
// <runtime>/gamelink.
struct LinkFolder : ::testing::Test {
    QTemporaryDir runtime;
    QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    QString folder = runtime.path() + QStringLiteral("/gamelink");
    QByteArray native = QFile::encodeName(folder);

    void SetUp() override { qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path())); }
    void TearDown() override
    {
        if (saved.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", saved);
    }
    // A socket file at the endpoint's path; the listener stays open only
    // when asked, else the file is left as a killed process leaves it.
    int SocketFile(std::uint32_t id, bool keepListening)
    {
        const QByteArray path = QFile::encodeName(LobbyLink::EndpointPath(id));
        const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET, 0);
        sockaddr_un addr {};
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
        EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        EXPECT_EQ(::listen(fd, 4), 0);
        if (keepListening)
            return fd;
        ::close(fd);
        return -1;
    }
};

CLinkEndpoint::Handler Counting(int* count)
{
    return [count](std::uint32_t, std::uint32_t, const QByteArray&, const LinkPeer&) {
        ++*count;
        return 1;
    };
}
} // namespace

TEST_F(LinkFolder, AFolderThatIsNotPrivateAndOursIsRefused)
{
    ASSERT_EQ(LobbyLink::Directory(), folder);
    struct stat st { };
    ASSERT_EQ(::lstat(native.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "made private";

    const QString elsewhere = runtime.path() + QStringLiteral("/elsewhere");
    struct Case {
        const char* name;
        std::function<void()> spoil;
    };
    const Case cases[] = {
        { "another owner", [&] { ASSERT_EQ(::chown(native.constData(), 65534, 65534), 0); } },
        { "a symbolic link",
            [&] {
                ASSERT_TRUE(QDir().mkdir(elsewhere));
                ::chmod(QFile::encodeName(elsewhere).constData(), 0700);
                ASSERT_EQ(::rmdir(native.constData()), 0);
                ASSERT_EQ(::symlink(QFile::encodeName(elsewhere).constData(), native.constData()), 0);
            } },
        { "mode 0777", [&] { ASSERT_EQ(::chmod(native.constData(), 0777), 0); } },
        { "mode 0750", [&] { ASSERT_EQ(::chmod(native.constData(), 0750), 0); } },
        { "mode 0701", [&] { ASSERT_EQ(::chmod(native.constData(), 0701), 0); } },
    };
    for (const Case& c : cases) {
        if (std::strcmp(c.name, "another owner") == 0 && getuid() != 0)
            continue; // only root can give a folder away
        c.spoil();
        EXPECT_TRUE(LobbyLink::Directory().isEmpty()) << c.name;
        CLinkEndpoint endpoint(
            [](std::uint32_t, std::uint32_t, const QByteArray&, const LinkPeer&) { return 0; });
        EXPECT_FALSE(endpoint.Listen()) << c.name;
        // Back to a fresh private folder for the next case.
        ::unlink(native.constData());
        QDir(folder).removeRecursively();
        QDir(elsewhere).removeRecursively();
        ASSERT_EQ(LobbyLink::Directory(), folder) << c.name;
    }
}

TEST_F(LinkFolder, ConnectionsAreRefusedOnceTheFolderIsOpenedUp)
{
    int handled = 0;
    CLinkEndpoint target(Counting(&handled));
    ASSERT_TRUE(target.Listen());
    // A peer that connects straight to the file, as one that found it while
    // the folder stood open would.
    const QByteArray path = QFile::encodeName(LobbyLink::EndpointPath(target.Id()));
    auto deliver = [&] {
        const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        sockaddr_un addr {};
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            ::close(fd);
            return false;
        }
        const QByteArray request = LobbyLink::EncodeRequest(1, 1, QByteArray("x"));
        ::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL);
        char answer[8];
        long n = -1;
        NetTest::PumpUntil([&] {
            n = ::recv(fd, answer, sizeof answer, MSG_DONTWAIT);
            return n >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        });
        ::close(fd);
        return n == 8 && Wire::GetU32(answer) == LobbyLink::kKindAnswer;
    };
    ASSERT_TRUE(deliver());
    EXPECT_EQ(handled, 1);

    ASSERT_EQ(::chmod(native.constData(), 0777), 0);
    EXPECT_FALSE(deliver()) << "refused while the folder is open";
    EXPECT_EQ(handled, 1);
    ASSERT_EQ(::chmod(native.constData(), 0700), 0);
    EXPECT_TRUE(deliver());
    EXPECT_EQ(handled, 2);
}

TEST_F(LinkFolder, EndpointFilesNobodyListensAtAreTakenOverOrRemoved)
{
    // A fixed id whose file a killed process left is taken over; one that
    // still listens is not.
    SocketFile(0x0A000001u, false);
    int handled = 0;
    CLinkEndpoint revived(Counting(&handled));
    EXPECT_TRUE(revived.Listen(0x0A000001u));
    const int live = SocketFile(0x0A000002u, true);
    CLinkEndpoint intruder(Counting(&handled));
    EXPECT_FALSE(intruder.Listen(0x0A000002u));

    // Removing what is left: only sockets of ours that nobody listens at.
    SocketFile(0x0A000003u, false);
    SocketFile(0x0A000004u, false);
    QFile plain(folder + QStringLiteral("/0a000005"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    EXPECT_EQ(LobbyLink::RemoveStaleEndpoints(), 2);
    const QStringList left = QDir(folder).entryList(QDir::System | QDir::Files | QDir::Hidden);
    EXPECT_EQ(left,
        (QStringList { QStringLiteral("0a000001"), QStringLiteral("0a000002"), QStringLiteral("0a000005") }));
    ::close(live);
}

namespace {
// Connection limits for one test; the defaults again after it.
struct ScopedLimits {
    explicit ScopedLimits(const LobbyLink::ConnectionLimits& limits) { LobbyLink::SetLimits(limits); }
    ~ScopedLimits() { LobbyLink::SetLimits({}); }
    ScopedLimits(const ScopedLimits&) = delete;
    ScopedLimits& operator=(const ScopedLimits&) = delete;
};

// A connection that never says anything; -1 when none can be made now.
int SilentConnection(const QByteArray& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int HungUp(const std::vector<int>& fds)
{
    int n = 0;
    for (int fd : fds) {
        pollfd p { fd, POLLIN, 0 };
        n += ::poll(&p, 1, 0) > 0 && (p.revents & POLLHUP);
    }
    return n;
}
} // namespace

TEST_F(LinkFolder, AFloodOfSilentConnectionsLeavesTheEndpointResponsiveAndIdle)
{
    const ScopedLimits limits({ 300, 8, 4 });
    int handled = 0;
    CLinkEndpoint target(Counting(&handled));
    ASSERT_TRUE(target.Listen());
    CLinkEndpoint sender(Counting(&handled));
    ASSERT_TRUE(sender.Listen());
    const QByteArray path = QFile::encodeName(LobbyLink::EndpointPath(target.Id()));

    // More than the backlog holds: the endpoint accepts while we connect.
    std::vector<int> flood;
    while (flood.size() < 200) {
        const int fd = SilentConnection(path);
        if (fd >= 0)
            flood.push_back(fd);
        else
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // All from this process: it keeps four of them and hangs up on the rest.
    ASSERT_TRUE(NetTest::PumpUntil([&] { return HungUp(flood) >= 196; }));
    EXPECT_LE(target.ConnectionCount(), 4u);

    std::int32_t result = 0;
    EXPECT_TRUE(sender.Send(target.Id(), 5, QByteArray("x"), &result)) << "a real sender still gets in";
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(result, 1);

    // Silence past the idle time: everything is let go.
    ASSERT_TRUE(NetTest::PumpUntil([&] { return target.ConnectionCount() == 0; }));
    EXPECT_EQ(HungUp(flood), 200);
    EXPECT_TRUE(sender.Send(target.Id(), 5, QByteArray("y"), &result)) << "the kept connection is made again";
    EXPECT_EQ(handled, 2);
    for (int fd : flood)
        ::close(fd);
}

namespace {
// An endpoint whose process is out of descriptors while `starved` is set.
class StarvedEndpoint : public CLinkEndpoint {
public:
    using CLinkEndpoint::CLinkEndpoint;
    bool starved = true;
    int tries = 0;

protected:
    int SysAccept(int listenFd) override
    {
        ++tries;
        if (starved) {
            errno = EMFILE;
            return -1;
        }
        return CLinkEndpoint::SysAccept(listenFd);
    }
};
} // namespace

TEST_F(LinkFolder, OutOfDescriptorsTheEndpointPausesInsteadOfSpinning)
{
    int handled = 0;
    StarvedEndpoint target(Counting(&handled));
    ASSERT_TRUE(target.Listen());
    const int waiting = SilentConnection(QFile::encodeName(LobbyLink::EndpointPath(target.Id())));
    ASSERT_GE(waiting, 0);

    // The waiting connection keeps the listener readable; a spinning
    // endpoint would try again on every turn of the loop.
    ASSERT_TRUE(NetTest::PumpUntil([&] { return target.IsAcceptPaused(); }));
    NetTest::PumpUntil([] { return false; }, 200);
    EXPECT_EQ(target.tries, 1);
    EXPECT_TRUE(target.IsAcceptPaused());
    EXPECT_EQ(target.ConnectionCount(), 0u);

    // With descriptors again, accepting resumes by itself.
    target.starved = false;
    ASSERT_TRUE(NetTest::PumpUntil([&] { return target.ConnectionCount() == 1; }));
    EXPECT_FALSE(target.IsAcceptPaused());
    ::close(waiting);
}
