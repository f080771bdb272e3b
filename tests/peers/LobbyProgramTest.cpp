// The lobby program's own checks: who may open its channel, and how it
// builds the client's command line.
#include "peers/LobbyProgram.h"
#include "foundation/core/Log.h"
#include "frame/net/LobbyLink.h"
#include "frame/net/LobbyShareMemory.h"
#include "frame/wire/Channel.h"
#include "tests/support/LogFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

TEST(LobbyProgramChecks, RefusesStrangersAndUnsafeCommandLines)
{
    LobbyConfig lc;
    lc.token = QStringLiteral("chk-%1").arg(QRandomGenerator::global()->generate());
    lc.switches[QStringLiteral("/UserName:")] = QStringLiteral("eve /UserID:1");
    LobbyProgram unsafe(lc);
    EXPECT_TRUE(unsafe.ClientArguments().isEmpty());
    EXPECT_FALSE(unsafe.Start());

    lc.switches[QStringLiteral("/UserName:")] = QStringLiteral("eve");
    LobbyProgram lobby(lc);
    ASSERT_TRUE(lobby.Start());
    // An endpoint that did not write itself into the block cannot open.
    CLinkEndpoint stranger(
        [](std::uint32_t, std::uint32_t, const QByteArray&, const LinkPeer&) { return 0; });
    ASSERT_TRUE(stranger.Listen());
    std::int32_t result = -1;
    ASSERT_TRUE(stranger.Send(lobby.EndpointId(), 1, Wire::BuildChannelRecord(0, 1), &result));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(lobby.ClientChannel(), 0u);
    EXPECT_TRUE(lobby.ReceivedLog().isEmpty());
}

TEST(LobbyProgramChecks, StartsTheClientWithOneArgumentPerSwitch)
{
    LobbyConfig lc;
    lc.token = QStringLiteral("run-%1").arg(QRandomGenerator::global()->generate());
    lc.edition = ClientEdition::Edition2014;
    lc.clientProgram = QStringLiteral("/bin/echo");
    lc.switches[QStringLiteral("/UserID:")] = QStringLiteral("5");
    lc.switches[QStringLiteral("/UserName:")] = QStringLiteral("a;b|c$(x)");
    LobbyProgram lobby(lc);
    ASSERT_TRUE(lobby.Start());
    ASSERT_TRUE(lobby.Process().waitForFinished(10000));
    const QString printed = QString::fromUtf8(lobby.Process().readAllStandardOutput()).trimmed();
    EXPECT_EQ(printed, lobby.ClientArguments().join(QLatin1Char(' ')));
    EXPECT_TRUE(printed.contains(QStringLiteral("/UserName:a;b|c$(x) ")));
    EXPECT_TRUE(
        printed.endsWith(QStringLiteral("/RoomToken:") + lc.token + QStringLiteral(" /ChannelIndex:")));
}

// A lobby that was killed leaves its block and its endpoint file behind. The
// next lobby with the same token removes both (with a log line each) and
// starts; a block whose lobby still runs is left alone.
TEST(LobbyProgramChecks, RemovesWhatAKilledLobbyLeftBehind)
{
    QTemporaryDir logs;
    LogFile::SetFolder(logs.path());
    const QString token = QStringLiteral("stale-%1").arg(QRandomGenerator::global()->generate());

    // The killed lobby's endpoint: a socket file nobody listens at.
    const std::uint32_t dead = 0x5E000000u | (QRandomGenerator::global()->generate() & 0xFFFFFF);
    const QByteArray deadPath = QFile::encodeName(LobbyLink::EndpointPath(dead));
    {
        const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET, 0);
        sockaddr_un addr {};
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path, deadPath.constData(), size_t(deadPath.size()));
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        ASSERT_EQ(::listen(fd, 1), 0);
        ::close(fd);
    }
    // Its block, naming that endpoint.
    {
        const QByteArray name = QFile::encodeName(QStringLiteral("/") + token);
        const int fd = ::shm_open(name.constData(), O_RDWR | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(fd, 0);
        std::uint8_t record[LobbyShareBlock::kMinSize] = {};
        LobbyShareBlock { LobbyShareBlock::kMinSize, 0, dead }.Encode(record);
        ASSERT_EQ(::ftruncate(fd, sizeof record), 0);
        ASSERT_EQ(::pwrite(fd, record, sizeof record, 0), qint64(sizeof record));
        ::close(fd);
    }

    LobbyConfig lc;
    lc.token = token;
    LobbyProgram lobby(lc);
    ASSERT_TRUE(lobby.Start());
    EXPECT_FALSE(QFileInfo::exists(QFile::decodeName(deadPath)));
    CLobbyShareMemory client;
    ASSERT_TRUE(client.Open(token));
    EXPECT_EQ(client.Read()->lobbyWindow, lobby.EndpointId()) << "the block is the new lobby's";
    const QByteArray log = TestSupport::ReadLogFolder(logs.path());
    EXPECT_TRUE(log.contains("removed the stale endpoint " + deadPath)) << log.constData();
    EXPECT_TRUE(log.contains("shared block /" + token.toLatin1() + " removed")) << log.constData();

    // The running lobby's block and endpoint stay.
    LobbyProgram second(lc);
    EXPECT_FALSE(second.Start());
    EXPECT_EQ(client.Read()->lobbyWindow, lobby.EndpointId());
    EXPECT_TRUE(LobbyLink::IsAlive(lobby.EndpointId()));
    LogFile::SetFolder({});
}
