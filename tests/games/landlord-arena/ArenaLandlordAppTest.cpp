// Starting the arena client: the layout comes from the program's own
// resources through temporary files that are gone afterwards, and the table
// paints; a map file that cannot be written ends the start-up with the map
// message.
#include "foundation/core/GbkCodec.h"
#include "foundation/core/Log.h"
#include "foundation/core/SkinPaths.h"
#include "foundation/pictures/PictureStore.h"
#include "foundation/skin/SkinMsgBoxDlg.h"
#include "foundation/skin/SystemMessageBox.h"
#include "games/landlord-arena/ArenaLandlordApp.h"
#include "games/landlord-arena/ArenaLandlordDlg.h"
#include "layout/ElementPictures.h"
#include "tests/support/EventLoopWait.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kStage = QStringLiteral(GAME_STAGE_DIR);
const QString kProgram = QStringLiteral("landlord-arena-client");

class CTestArenaDlg : public CArenaLandlordDlg {
public:
    bool StartMaximized() override { return false; }
    int SendGameMessage(std::uint32_t, const void*, std::uint32_t) override { return 1; }
};

class CTestArenaApp : public CArenaLandlordApp {
public:
    std::unique_ptr<IGameDialog> CreateGameDlg() override { return std::make_unique<CTestArenaDlg>(); }
    void PlaySoundFile(const QString&, int, bool) override { }
    void PlayWaveFile(const QString&, unsigned) override { }
    CTestArenaDlg* Dlg() const { return static_cast<CTestArenaDlg*>(GetGameDlg()); }
};

// The arena program in a run tree of its own: the staged skin linked in, no
// layout files beside it.
class ArenaTable {
public:
    ArenaTable()
    {
        program = root.path() + u'/' + kProgram;
        QDir(root.path()).mkpath(kProgram);
        const QString staged = kStage + u'/' + kProgram;
        for (const char* name : { "Image", "Sound", "Chat.ini" })
            QFile::link(staged + u'/' + QLatin1String(name), program + u'/' + QLatin1String(name));
        for (const char* name : { "Pic", "Sound", "CardArt.dll" })
            QFile::link(kStage + u'/' + QLatin1String(name), root.path() + u'/' + QLatin1String(name));
        QFile ini(program + QStringLiteral("/ClientConfig.ini"));
        if (ini.open(QIODevice::WriteOnly))
            ini.write(Gbk::Encode(QStringLiteral("[皮肤]\r\npath=%1/Image/frame01/\r\n").arg(program)));
        app.SetExecutablePath(program + u'/' + kProgram);
        SkinPaths::SetRootDir(root.path());
        ElementPictures::SetProgramFolder(program);
        LogFile::SetFolder(root.path() + QStringLiteral("/log"));
        SystemMessageBoxHook::SetHandler([this](QWidget*, const QString& text, const QString&, int) {
            systemBoxes << text;
            return IDOK;
        });
        SetModalBoxHook([](CSkinMsgBoxDlg& box) {
            if (CSkinButton* press = box.Button(IDYES))
                press->click();
        });
        CPictureStore::SetFailureReporter([](const QString&) {});
    }
    ~ArenaTable()
    {
        app.ExitInstance();
        SetModalBoxHook(nullptr);
        SystemMessageBoxHook::SetHandler(nullptr);
        CPictureStore::SetFailureReporter(nullptr);
        ElementPictures::SetProgramFolder(QString());
        LogFile::SetFolder(QString());
        SkinPaths::SetRootDir(QString());
    }

    // A coin arena aimed at no server: the table opens and the connection
    // keeps failing.
    bool Start()
    {
        return app.InitInstance({ kProgram, QStringLiteral("/RuleParmName:金币场(参)"),
                   QStringLiteral("/UserID:11"), QStringLiteral("/MatchID:5"), QStringLiteral("/RoomType:3"),
                   QStringLiteral("/IP:255.255.255.255"), QStringLiteral("/Port:1") })
            && app.Dlg();
    }

    QTemporaryDir root;
    QString program;
    CTestArenaApp app;
    QStringList systemBoxes;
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
