// The settings dialog and section "GameSet": what a file gives (settings and
// boxes, both ways), what a save writes and reports, OK and Cancel, the
// place over the table, a game's dialog without the "large" switch and with
// a key of its own, and a screenshot for a person to look at.
#include "games/common/GameSetDlg.h"
#include "foundation/core/SkinPaths.h"
#include "tests/games/common/TestGameApp.h"

#include <QCheckBox>
#include <QPainter>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh test application, whose configuration file lives in a temporary folder of
// its own, so files written by one test never reach another; the dialogs are children of a 760 by
// 560 view.
class GameSetDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // g_bLargeTable is global and outlives a test, so it is reset here; otherwise a test that
        // saves large=0 would leave it false for the next one.
        g_bLargeTable = true;
        // The view's size fixes where the dialog is centred: (380, 280) from the view's top-left
        // corner.
        view.resize(760, 560);
        view.move(100, 50);
    }

    CTestGameApp app;
    QWidget view;
};

// A game's dialog built on the base: no "large" switch, its own sound
// switch and a key of its own with two radio buttons.
class DialectSetDlg : public CGameSetDlg {
public:
    using CGameSetDlg::CGameSetDlg;
    // Without this switch the dialog makes no large box, and a save neither changes g_bLargeTable
    // nor emits largeSaved, as the last game test checks.
    bool HasLargeSwitch() const override { return false; }
    // Sound is kept in m_bSound instead of the application's m_bSoundOn, so loading sound=0 leaves
    // the application's sound on.
    bool IsSoundOn() const override { return m_bSound; }
    void SetSoundOn(bool on) override { m_bSound = on; }

    bool m_bSound = true;
    int m_nPlace = 0;

protected:
    void CreateControls() override
    {
        SetTemplateSize(164, 104);
        AddCheckBox(IDC_SOUND, QStringLiteral("声音效果"), 16, 12, 48, 10);
        AddButton(IDOK, QStringLiteral("确 定"), 58, 77, 49, 16, true);
        // The music box exists but is hidden, so the base save still writes backsound from it
        // (backsound=1 in the game test's file).
        AddCheckBox(IDC_BACKSOUND, QStringLiteral("背景音乐"), 7, 0, 48, 10)->hide();
        AddGroupBox(QStringLiteral("声音选择"), 6, 28, 155, 44);
        AddRadioButton(1034, QStringLiteral("普通话"), 30, 48, 40, 10);
        AddRadioButton(1035, QStringLiteral("绵阳话"), 95, 48, 40, 10);
    }
    // A file without a Place key gives 0, which ticks 1034.
    void LoadMoreSettings() override { m_nPlace = ReadKey(QStringLiteral("Place"), 0); }
    void ShowSettingsInBoxes() override
    {
        // The base fills the standard boxes first; a Place other than 0 or 1 leaves both radio
        // buttons clear.
        CGameSetDlg::ShowSettingsInBoxes();
        SetChecked(1034, m_nPlace == 0);
        SetChecked(1035, m_nPlace == 1);
    }
    void SaveMoreSettings() override
    {
        // 1035 is tested first, so it wins if both are ticked; with neither ticked, m_nPlace keeps
        // the value it was loaded with.
        if (IsChecked(1035))
            m_nPlace = 1;
        else if (IsChecked(1034))
            m_nPlace = 0;
        WriteKey(QStringLiteral("Place"), m_nPlace);
    }
};

// The reports of one signal: (on, changed) per save.
struct Reports {
    // One pair per emission, in the order the signal fired.
    std::vector<std::pair<bool, bool>> seen;
    void Listen(CGameSetDlg& dlg, void (CGameSetDlg::*signal)(bool, bool))
    {
        // The lambda holds this, so a Reports must stay alive for as long as the dialog can emit.
        QObject::connect(&dlg, signal, [this](bool on, bool changed) { seen.emplace_back(on, changed); });
    }
};
using Report = std::pair<bool, bool>;

struct Loaded {
    bool sound;
    bool backSound;
    bool large;
};

} // namespace

TEST_F(GameSetDlgTest, LoadsEveryKeyIntoItsSettingAndItsBoxBothWays)
{
    // Missing keys read as on, any non-zero value (2, -1) reads as on, and the section name is
    // matched without regard to case ("[gameset]").
    struct Case {
        const char* name;
        QByteArray file; // null: no file at all
        Loaded expect;
    } cases[] = {
        { "no file", QByteArray(), { true, true, true } },
        { "no section", "[皮肤]\r\npath=Image\\frame01\r\n", { true, true, true } },
        { "all off", "[GameSet]\r\nbacksound=0\r\nsound=0\r\nlarge=0\r\n", { false, false, false } },
        { "any non-zero is on", "[gameset]\r\nbacksound=2\r\nsound=-1\r\nlarge=1\r\n", { true, true, true } },
        { "large off only", "[GameSet]\r\nlarge=0\r\n", { true, true, false } },
        { "music off only", "[GameSet]\r\nbacksound=0\r\n", { true, false, true } },
    };
    CGameSetDlg dlg(&view);
    ASSERT_TRUE(dlg.Create());
    for (const Case& c : cases) {
        // Each file is loaded over boxes that show the opposite.
        for (bool before : { true, false }) {
            SCOPED_TRACE(std::string(c.name) + (before ? ", boxes ticked" : ", boxes clear"));
            // A null file removes the configuration file; any other text replaces its contents.
            app.SetConfig(c.file);
            for (int id : { CGameSetDlg::IDC_SOUND, CGameSetDlg::IDC_BACKSOUND, CGameSetDlg::IDC_LARGE })
                dlg.SetChecked(id, before);
            dlg.LoadSettings();
            EXPECT_EQ(app.m_bSoundOn, c.expect.sound);
            EXPECT_EQ(dlg.m_bBackSound, c.expect.backSound);
            EXPECT_EQ(dlg.m_bLarge, c.expect.large);
            // Loading sets the global table size as well, not only a save.
            EXPECT_EQ(g_bLargeTable, c.expect.large);
            EXPECT_EQ(dlg.IsChecked(CGameSetDlg::IDC_SOUND), c.expect.sound);
            EXPECT_EQ(dlg.IsChecked(CGameSetDlg::IDC_BACKSOUND), c.expect.backSound);
            EXPECT_EQ(dlg.IsChecked(CGameSetDlg::IDC_LARGE), c.expect.large);
        }
    }
}

TEST_F(GameSetDlgTest, SettingsLoadedBeforeTheWindowShowInItsBoxes)
{
    app.SetConfig("[GameSet]\r\nbacksound=0\r\nsound=1\r\nlarge=0\r\n");
    CGameSetDlg dlg(&view);
    dlg.LoadSettings();
    // With no window yet, the loaded values are held and only reach the boxes when Create runs.
    EXPECT_EQ(dlg.Control(CGameSetDlg::IDC_SOUND), nullptr); // no window yet
    ASSERT_TRUE(dlg.Create());
    EXPECT_TRUE(dlg.IsChecked(CGameSetDlg::IDC_SOUND));
    EXPECT_FALSE(dlg.IsChecked(CGameSetDlg::IDC_BACKSOUND));
    EXPECT_FALSE(dlg.IsChecked(CGameSetDlg::IDC_LARGE));

    // Saving what the window shows writes the file back unchanged, also
    // from a dialog whose window did not exist yet.
    dlg.SaveSettings();
    EXPECT_EQ(app.Config(), QByteArray("[GameSet]\r\nbacksound=0\r\nsound=1\r\nlarge=0\r\n"));
    // This dialog is never created, so its save writes what it loaded rather than what boxes show.
    CGameSetDlg fresh(&view);
    fresh.LoadSettings();
    fresh.SaveSettings();
    EXPECT_EQ(app.Config(), QByteArray("[GameSet]\r\nbacksound=0\r\nsound=1\r\nlarge=0\r\n"));
}

TEST_F(GameSetDlgTest, SaveWritesTheBoxesInOrderAndReportsWhatChanged)
{
    CGameSetDlg dlg(&view);
    dlg.LoadSettings(); // no file: all on
    ASSERT_TRUE(dlg.Create());
    Reports music, large;
    music.Listen(dlg, &CGameSetDlg::backSoundSaved);
    large.Listen(dlg, &CGameSetDlg::largeSaved);

    dlg.SetChecked(CGameSetDlg::IDC_SOUND, false);
    dlg.SetChecked(CGameSetDlg::IDC_BACKSOUND, false);
    // Every save emits both signals. Here music goes from on to off, giving (false, true), and
    // large stays on, giving (true, false).
    dlg.SaveSettings();
    EXPECT_EQ(app.Config(), QByteArray("[GameSet]\r\nbacksound=0\r\nsound=0\r\nlarge=1\r\n"));
    EXPECT_FALSE(app.m_bSoundOn);
    EXPECT_FALSE(dlg.m_bBackSound);
    EXPECT_EQ(music.seen, (std::vector<Report> { { false, true } }));
    EXPECT_EQ(large.seen, (std::vector<Report> { { true, false } }));

    dlg.SetChecked(CGameSetDlg::IDC_LARGE, false);
    dlg.SaveSettings();
    EXPECT_EQ(app.Config(), QByteArray("[GameSet]\r\nbacksound=0\r\nsound=0\r\nlarge=0\r\n"));
    EXPECT_FALSE(g_bLargeTable);
    // Music was already off, so the second save reports it unchanged.
    EXPECT_EQ(music.seen.back(), Report(false, false));
    EXPECT_EQ(large.seen.back(), Report(false, true));

    dlg.SetChecked(CGameSetDlg::IDC_BACKSOUND, true);
    dlg.SaveSettings();
    EXPECT_EQ(music.seen.back(), Report(true, true));
}

TEST_F(GameSetDlgTest, OkSavesAndClosesCancelOnlyCloses)
{
    app.SetConfig("[GameSet]\r\nbacksound=1\r\nsound=1\r\nlarge=1\r\n");
    CGameSetDlg dlg(&view);
    // Reopening happens through ShowCentered followed by show; the test below relies on that pair
    // to reread the file.
    dlg.ShowCentered();
    dlg.show();
    ASSERT_TRUE(dlg.isVisible());

    dlg.SetChecked(CGameSetDlg::IDC_SOUND, false);
    // Cancel closes without saving, so the cleared box reaches neither the file nor m_bSoundOn.
    dlg.Control(CGameSetDlg::IDCANCEL)->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_TRUE(app.m_bSoundOn);
    EXPECT_EQ(app.Config(), QByteArray("[GameSet]\r\nbacksound=1\r\nsound=1\r\nlarge=1\r\n"));

    // Opening again shows the file, not what was left in the boxes.
    dlg.ShowCentered();
    dlg.show();
    EXPECT_TRUE(dlg.IsChecked(CGameSetDlg::IDC_SOUND));
    dlg.SetChecked(CGameSetDlg::IDC_SOUND, false);
    // OK saves and then closes: only sound changes in the file, and the other two keys keep their
    // place.
    dlg.Control(CGameSetDlg::IDOK)->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_FALSE(app.m_bSoundOn);
    EXPECT_EQ(app.Config(), QByteArray("[GameSet]\r\nbacksound=1\r\nsound=0\r\nlarge=1\r\n"));
}

TEST_F(GameSetDlgTest, ShowCentredPutsItOverTheTableAndALittleHigher)
{
    CGameSetDlg dlg(&view);
    dlg.ShowCentered();
    // The view's global origin plus half of 760 by 560.
    const QPoint viewCentre = view.mapToGlobal(QPoint(0, 0)) + QPoint(380, 280);
    // kRaise lifts the dialog that many pixels above the true centre.
    EXPECT_EQ(dlg.pos(), viewCentre - QPoint(dlg.width() / 2, dlg.height() / 2 + CGameSetDlg::kRaise));
    // The template's client area (172 x 95 dialog units) inside the frame.
    const Rect client = dlg.GetClientArea();
    EXPECT_EQ(client.Width(), 258);
    EXPECT_EQ(client.Height(), 143);
}

TEST_F(GameSetDlgTest, AGamesDialogKeepsItsOwnKeysAndLeavesTheTableSizeAlone)
{
    app.SetConfig("[GameSet]\r\nsound=0\r\nPlace=1\r\n");
    DialectSetDlg dlg(&view);
    dlg.LoadSettings();
    ASSERT_TRUE(dlg.Create());
    EXPECT_FALSE(dlg.m_bSound);
    EXPECT_TRUE(app.m_bSoundOn); // its own switch, not the application's
    EXPECT_EQ(dlg.m_nPlace, 1);
    EXPECT_TRUE(dlg.IsChecked(1035));
    EXPECT_EQ(dlg.Control(CGameSetDlg::IDC_LARGE), nullptr);
    // Cleared so that a save which wrote a large value would show up as a change to it.
    g_bLargeTable = false;

    Reports large;
    large.Listen(dlg, &CGameSetDlg::largeSaved);
    dlg.SetChecked(1035, false);
    dlg.SetChecked(1034, true);
    dlg.SetChecked(CGameSetDlg::IDC_SOUND, true);
    dlg.SaveSettings();
    // Keys already in the file keep their order; backsound, written from the hidden box, is
    // appended at the end, and no large key is written.
    EXPECT_EQ(app.Config(), QByteArray("[GameSet]\r\nsound=1\r\nPlace=0\r\nbacksound=1\r\n"));
    EXPECT_TRUE(dlg.m_bSound);
    EXPECT_FALSE(g_bLargeTable);
    EXPECT_TRUE(large.seen.empty());
}

TEST_F(GameSetDlgTest, Screenshot)
{
    // The skin's bitmaps are looked up under this root; it is set back to empty at the end of the
    // test.
    SkinPaths::SetRootDir(QStringLiteral(GAME_STAGE_DIR));
    ASSERT_TRUE(QFile::exists(QStringLiteral(GAME_STAGE_DIR "/Pic/SkinDialog/Skin_Button.bmp")))
        << "the skin generator did not run";
    app.SetConfig("[GameSet]\r\nbacksound=0\r\nsound=1\r\nlarge=1\r\n");
    CGameSetDlg dlg(&view);
    dlg.ShowCentered();
    dlg.show();
    EXPECT_TRUE(dlg.CloseButton().Image().IsLoaded());

    // Every control lies inside the client area, and none covers another.
    const QRect client = dlg.GetClientArea().ToQRect();
    std::vector<QRect> places;
    for (int id : { CGameSetDlg::IDC_SOUND, CGameSetDlg::IDC_BACKSOUND, CGameSetDlg::IDC_LARGE,
             CGameSetDlg::IDOK, CGameSetDlg::IDCANCEL }) {
        const QWidget* control = dlg.Control(id);
        ASSERT_NE(control, nullptr) << id;
        EXPECT_TRUE(client.contains(control->geometry())) << id;
        // Each control is compared only with those placed before it, so each pair is checked once.
        for (const QRect& other : places)
            EXPECT_FALSE(other.intersects(control->geometry())) << id;
        places.push_back(control->geometry());
    }

    // The white fill shows wherever the render leaves pixels unpainted.
    QImage out(dlg.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    {
        QPainter p(&out);
        dlg.render(&p);
    }
    // The picture is written beside the stage folder, one level up, for a person to look at.
    const QString file = QDir(QStringLiteral(GAME_STAGE_DIR "/..")).absoluteFilePath("game-set-dlg.png");
    EXPECT_TRUE(out.save(file));
    SkinPaths::SetRootDir(QString());
}
