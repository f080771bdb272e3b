// The lobby link's endpoint folder and endpoint files: a folder that is not
// a private folder of ours is refused, at start and on every connection, and
// endpoint files that nobody listens at any more are taken over or removed.
#include "frame/net/LobbyLink.h"
#include "foundation/core/ByteIo.h"
#include "tests/frame/net/NetTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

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
