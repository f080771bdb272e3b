// The climbing client is started by the lobby only: without a command line
// it says so and makes no window.
#include "tests/games/climb/ClimbTestTable.h"

#include <gtest/gtest.h>

using namespace ClimbTest;

TEST(ClimbApp, WithoutACommandLineItRefusesToStart)
{
    ClimbTable t;
    EXPECT_FALSE(t.app.InitInstance({ t.name }));
    EXPECT_EQ(t.app.GetGameDlg(), nullptr);
    EXPECT_EQ(t.systemBoxes, QStringList { QStringLiteral("请从游戏大厅启动!") });
    EXPECT_EQ(t.app.GetEdition().kind, EditionKind::Edition2014);
}
