// The lobby program's own checks: who may open its channel, and how it
// builds the client's command line.
#include "frame/net/LobbyLink.h"
#include "peers/LobbyProgram.h"
#include "frame/wire/Channel.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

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
