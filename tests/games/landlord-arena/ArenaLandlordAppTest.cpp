// Starting the arena client: the layout comes from the program's own
// resources through temporary files that are gone afterwards, and the table
// paints; a map file that cannot be written ends the start-up with the map
// message.
#include "games/landlord-arena/ArenaLandlordApp.h"
#include "games/landlord-arena/ArenaLandlordDlg.h"
#include "layout/editor/LayoutEditor.h"
#include "tests/support/EventLoopWait.h"
#include "tests/support/GameTestTable.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

using TestSupport::kStage;

class CTestArenaDlg : public CArenaLandlordDlg {
public:
    bool StartMaximized() override { return false; }
    int SendGameMessage(std::uint32_t, const void*, std::uint32_t) override { return 1; }
};

class CTestArenaApp : public TestSupport::TestGameApp<CArenaLandlordApp, CTestArenaDlg> {
public:
    void PlaySoundFile(const QString&, int, bool) override { }
    void PlayWaveFile(const QString&, unsigned) override { }
};

// The arena program in a run tree of its own: the staged skin linked in, no
// layout files beside it.
class ArenaTable : public TestSupport::StagedTable<CTestArenaApp> {
public:
    ArenaTable()
        : StagedTable({ QStringLiteral("landlord-arena-client"), false, true, {} })
    {
    }

    // A coin arena aimed at no server: the table opens and the connection
    // keeps failing.
    bool Start()
    {
        return app.InitInstance({ name, QStringLiteral("/RuleParmName:金币场(参)"),
                   QStringLiteral("/UserID:11"), QStringLiteral("/MatchID:5"), QStringLiteral("/RoomType:3"),
                   QStringLiteral("/IP:255.255.255.255"), QStringLiteral("/Port:1") })
            && app.Dlg();
    }
};

} // namespace

TEST(ArenaLandlordApp, TheLayoutComesFromTheProgramAndTheTablePaints)
{
    ArenaTable t;
    ASSERT_TRUE(t.Start());
    ASSERT_TRUE(TestSupport::PumpUntil([&] { return t.app.Dlg()->IsInitialised(); }));
    EXPECT_TRUE(t.systemBoxes.isEmpty()) << t.systemBoxes.join(u'|').toStdString();
    CLandlordView& view = t.app.Dlg()->View();
    ASSERT_TRUE(view.IsCreatedView());
    EXPECT_NE(view.Layout().FindElementByName(QStringLiteral("记分牌-00")), nullptr);
    // The temporary files are gone once read.
    EXPECT_FALSE(QFile::exists(t.program + QStringLiteral("/GameMap.xml")));
    EXPECT_FALSE(QFile::exists(t.program + QStringLiteral("/AniMap.xml")));

    view.resize(1024, 700);
    view.PaintAll();
    QImage shot = view.Screen();
    ASSERT_FALSE(shot.isNull());
    QPainter p(&shot);
    for (QWidget* w : view.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (w->isVisible())
            w->render(&p, w->pos(), QRegion(), QWidget::DrawChildren);
    p.end();
    const QString dir = kStage + QStringLiteral("/../screenshots");
    QDir().mkpath(dir);
    ASSERT_TRUE(shot.save(dir + QStringLiteral("/arena-table.png")));
}

TEST(ArenaLandlordApp, ALayoutFileThatCannotBeWrittenEndsTheStartUpWithTheMapMessage)
{
    ArenaTable t;
    // A folder where the temporary map would go: the write fails.
    QDir(t.program).mkpath(QStringLiteral("GameMap.xml"));
    t.Start();
    EXPECT_TRUE(t.systemBoxes.contains(QStringLiteral("地图初始化失败，请重新安装此游戏")));
    ASSERT_NE(t.app.Dlg(), nullptr);
    EXPECT_TRUE(TestSupport::PumpUntil([&] { return t.app.Dlg()->IsWindowDestroyed(); }));
}

TEST(ArenaLandlordApp, WithoutACommandLineItRefusesToStart)
{
    ArenaTable t;
    // No window is made, so the program ends.
    t.app.InitInstance({ t.name });
    EXPECT_EQ(t.app.Dlg(), nullptr);
    EXPECT_EQ(t.app.GetGameDlg(), nullptr);
    EXPECT_EQ(t.systemBoxes, QStringList { QStringLiteral("请从游戏大厅启动!") });
}

TEST(ArenaLandlordApp, TheLayoutEditorOfThisEditionLogsNoSaveOrOpen)
{
    ArenaTable t;
    ASSERT_TRUE(t.Start());
    ASSERT_TRUE(TestSupport::PumpUntil([&] { return t.app.Dlg()->IsInitialised(); }));
    const auto* editor = dynamic_cast<const CLayoutEditor*>(t.app.Dlg()->View().Layout().Editor());
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->LogsFileSteps());
}
