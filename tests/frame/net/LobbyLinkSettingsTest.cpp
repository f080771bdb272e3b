/*
 * Checks that LobbyLink::ReadGuardTimeMs takes GuardTimeMs from the LobbyLink section of an ini
 * file. Section and key names match regardless of case, and spaces around the value are trimmed.
 * It falls back to 5000 for a missing file, section or key, and for any value that is not a whole
 * number from 1 to 60000. ApplyGuardTimeSetting does the same read and stores the result as the
 * link's guard time.
 */
#include "frame/net/LobbyLinkSettings.h"
#include "frame/net/LobbyLink.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(LobbyLinkSettings, GuardTimeFromClientConfig)
{
    struct Case {
        const char* ini; // nullptr: no file at all
        int expected;
    };
    const Case cases[] = {
        { nullptr, 5000 },
        { "[皮肤]\npath=x\n", 5000 },
        { "[LobbyLink]\nGuardTimeMs=1500\n", 1500 },
        { "[lobbylink]\nguardtimems = 250 \n", 250 },
        { "[LobbyLink]\nGuardTimeMs=60000\n", 60000 },
        { "[LobbyLink]\nGuardTimeMs=60001\n", 5000 },
        { "[LobbyLink]\nGuardTimeMs=0\n", 5000 },
        { "[LobbyLink]\nGuardTimeMs=-20\n", 5000 },
        { "[LobbyLink]\nGuardTimeMs=fast\n", 5000 },
        { "[LobbyLink]\nGuardTimeMs=99999999999999999999\n", 5000 },
        { "[Other]\nGuardTimeMs=1500\n", 5000 },
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ClientConfig.ini"));
        // A null ini leaves the path without any file.
        if (c.ini) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.ini);
        }
        EXPECT_EQ(LobbyLink::ReadGuardTimeMs(path), c.expected) << (c.ini ? c.ini : "(no file)");
    }
}

TEST(LobbyLinkSettings, ApplyingSetsTheLinkGuardTime)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ClientConfig.ini"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[LobbyLink]\nGuardTimeMs=1234\n");
    f.close();
    // The value read is both returned and stored as the current guard time.
    EXPECT_EQ(LobbyLink::ApplyGuardTimeSetting(path), 1234);
    EXPECT_EQ(LobbyLink::GuardTimeMs(), 1234);
    // A missing file applies the 5000 default, replacing the 1234 set just before.
    EXPECT_EQ(LobbyLink::ApplyGuardTimeSetting(dir.filePath(QStringLiteral("missing.ini"))), 5000);
    EXPECT_EQ(LobbyLink::GuardTimeMs(), 5000);
}
