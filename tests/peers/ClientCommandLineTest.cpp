/*
 * Checks the client command line for each edition: how many switches an edition passes and which
 * ones, how Build joins each given value onto its switch, and which pairs of edition and switch
 * value make HasTcpRoad true. The switch counts are exact, so adding or dropping a switch for an
 * edition breaks this test.
 */
#include "peers/ClientCommandLine.h"

#include <gtest/gtest.h>

TEST(ClientCommandLineSwitches, PerEdition)
{
    EXPECT_EQ(ClientCommandLine::Switches(ClientEdition::Main).size(), 26);
    EXPECT_EQ(ClientCommandLine::Switches(ClientEdition::Edition2014).size(), 21);
    EXPECT_EQ(ClientCommandLine::Switches(ClientEdition::Arena).size(), 19);
    EXPECT_FALSE(ClientCommandLine::Switches(ClientEdition::Arena).contains(QStringLiteral("/GameType:")));
    EXPECT_TRUE(ClientCommandLine::Switches(ClientEdition::Arena).contains(QStringLiteral("/RuleParmName:")));

    QMap<QString, QString> v { { QStringLiteral("/UserID:"), QStringLiteral("123") },
        { QStringLiteral("/GameType:"), QStringLiteral("7") },
        { QStringLiteral("/IP:"), QStringLiteral("http://a:b/c") } };
    const QStringList args = ClientCommandLine::Build(ClientEdition::Main, v);
    EXPECT_TRUE(args.contains(QStringLiteral("/UserID:123")));
    // The value is appended as it is, with its own colons and slashes kept after the switch's
    // colon.
    EXPECT_TRUE(args.contains(QStringLiteral("/IP:http://a:b/c")));
    // A switch with no entry in the map is still passed, with nothing after its colon.
    EXPECT_TRUE(args.contains(QStringLiteral("/LookerID:")));
    struct Road {
        ClientEdition edition;
        const char* key;
        const char* value;
        bool tcp;
    };
    // In these cases Main takes the road for GameType 7 or 9 but not 5 or empty, Edition2014 does
    // not take it even with 7, and Arena decides by /RuleParmName:, where only 淘汰赛 is true.
    for (const Road r : { Road { ClientEdition::Main, "/GameType:", "7", true },
             Road { ClientEdition::Main, "/GameType:", "9", true },
             Road { ClientEdition::Main, "/GameType:", "5", false },
             Road { ClientEdition::Main, "/GameType:", "", false },
             Road { ClientEdition::Edition2014, "/GameType:", "7", false },
             Road { ClientEdition::Arena, "/RuleParmName:", "自由场(参)", false },
             Road { ClientEdition::Arena, "/RuleParmName:", "秀编辑器", false },
             Road { ClientEdition::Arena, "/RuleParmName:", "淘汰赛", true } }) {
        EXPECT_EQ(ClientCommandLine::HasTcpRoad(
                      r.edition, { { QString::fromUtf8(r.key), QString::fromUtf8(r.value) } }),
            r.tcp)
            << r.value;
    }
}
