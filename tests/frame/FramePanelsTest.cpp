// The frame's panels and skins: sizes by screen height, both layouts and the
// hidden panel, the caption, the skin's colours, switching skins, and a
// screenshot of the whole frame for a person to look at.
#include "foundation/core/IniFile.h"
#include "foundation/core/ProgramPaths.h"
#include "foundation/skin/SkinBaseDlg.h"
#include "foundation/skin/SkinSplitter.h"
#include "frame/ChatRichEdit.h"
#include "frame/HtmlPane.h"
#include "frame/UserListCtrl.h"
#include "tests/frame/TestGame.h"

#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QMenu>
#include <QToolTip>
#include <gtest/gtest.h>

using namespace TestGame;

namespace {

class FramePanels : public ::testing::Test {
protected:
    // The screen height is pinned at 900 for each test and reset to 0 afterwards, so panel sizes
    // do not depend on the machine's screen.
    void SetUp() override { CGameFrameDlg::SetScreenHeightForTests(900); }
    void TearDown() override { CGameFrameDlg::SetScreenHeightForTests(0); }
    // Replaces any running program with a new one, starts it with the switches, and lays out a
    // 1000 by 700 frame, so that control geometry is settled before a test reads it.
    void Start(const QStringList& switches, const Edition& edition = Edition::Main())
    {
        program.reset();
        program = std::make_unique<Program>(edition);
        ASSERT_TRUE(program->Start(switches));
        f().resize(1000, 700);
        f().Relayout();
    }
    CTestFrame& f() { return program->Frame(); }
    QRect Geometry(int id) { return f().Control(id)->geometry(); }
    std::unique_ptr<Program> program;
};

// Writes a flat-coloured BMP of the given size. Tests use such files as skin pieces whose sizes
// drive the layout.
void SaveStrip(const QString& path, int width, int height)
{
    QImage strip(width, height, QImage::Format_RGB32);
    strip.fill(QColor(120, 140, 200));
    ASSERT_TRUE(strip.save(path, "BMP"));
}

} // namespace

TEST_F(FramePanels, PanelSizesFollowTheScreenHeight)
{
    struct Case {
        int screen;
        int html;
        int list;
        int arenaList;
    } cases[] = { { 600, 50, 110, 110 }, { 601, 98, 145, 175 }, { 768, 98, 145, 175 }, { 769, 98, 120, 175 },
        { 900, 98, 120, 175 }, { 1023, 98, 120, 175 }, { 1024, 98, 245, 255 }, { 1440, 98, 245, 255 } };
    Start(Offline(1));
    // Frames built directly, one main and one arena, are used only to call CalcPanelSizes under
    // each height.
    CTestFrame main;
    CTestFrame arena(Edition::Arena());
    for (const Case& c : cases) {
        CGameFrameDlg::SetScreenHeightForTests(c.screen);
        main.CalcPanelSizes();
        arena.CalcPanelSizes();
        EXPECT_EQ(main.HtmlHeight(), c.html) << c.screen;
        EXPECT_EQ(main.MaxListHeight(), c.list) << c.screen;
        EXPECT_EQ(arena.MaxListHeight(), c.arenaList) << c.screen;
    }
}

TEST_F(FramePanels, TheRightPanelAndTheHiddenPanel)
{
    Start(Offline(1));
    EXPECT_EQ(f().minimumSize(), QSize(640, 480));
    // Worked layout with x0 = P.right - kPanelWidth. The game view ends 10 pixels before x0 for
    // the divider. The HTML pane sits 3 pixels in from each panel edge at y 26 + 32 = 58 and is 98
    // high at a screen of 900. The list starts 7 below it.
    const Rect P = f().GetClientArea();
    const int x0 = P.right - CGameFrameDlg::kPanelWidth;
    const int divider = 10; // "List_Back.bmp"
    const int edge = 3; // "UserListLeft.bmp", "UserListRight.bmp"
    EXPECT_EQ(f().GameView()->geometry(), QRect(P.left, P.top, x0 - divider - P.left, P.Height()));
    const QRect html = Geometry(CGameFrameDlg::IDC_HTML);
    EXPECT_EQ(html, QRect(x0 + edge, 26 + 32, CGameFrameDlg::kPanelWidth - 2 * edge, 98));
    const QRect list = Geometry(CGameFrameDlg::IDC_USER_LIST);
    EXPECT_EQ(list.left(), x0 + edge);
    EXPECT_EQ(list.top(), html.bottom() + 1 + 6);
    // The list is at most 120 high (the 900-pixel screen's band) and at most a third of what lies
    // below the HTML pane.
    EXPECT_EQ(list.height(), std::min(120, (P.bottom - (html.bottom() + 1)) / 3));
    const QRect chat = Geometry(CGameFrameDlg::IDC_CHAT_BOX);
    EXPECT_EQ(chat.top(), list.bottom() + 1 + 8);
    // The chat box ends 6 + 8 + 30 = 44 pixels above the client bottom, which leaves the lobby
    // layout's chat row.
    EXPECT_EQ(chat.bottom() + 1, P.bottom - 6 - 8 - 30) << "above the chat row in the lobby layout";
    const QRect input = Geometry(CGameFrameDlg::IDC_CHAT_INPUT);
    EXPECT_EQ(input.left(), x0 + edge + 2);
    // The input is 59 narrower than the inner panel. The 16 by 16 send button sits 2 pixels after
    // it, and the screenshot button starts 40 pixels after its end.
    EXPECT_EQ(input.width(), CGameFrameDlg::kPanelWidth - 2 * edge - 59);
    EXPECT_EQ(Geometry(CGameFrameDlg::IDC_SEND), QRect(input.right() + 1 + 2, input.top(), 16, 16));
    EXPECT_EQ(Geometry(CGameFrameDlg::IDC_SCREENSHOT).left(), input.right() + 1 + 40);
    // The three top buttons (60 pixels each) centred, as far down as the
    // skin asks.
    const int down = CGameFrameDlg::SkinMetrics().topButtonsDown;
    // Three 60-pixel buttons take 180 of the panel's 227, leaving (227 - 180) / 2 = 23 on each
    // side: help at x0 + 23, exit two buttons on at x0 + 143.
    EXPECT_EQ(Geometry(CGameFrameDlg::IDC_HELP), QRect(x0 + (227 - 180) / 2, 26 + down, 60, 24));
    EXPECT_EQ(Geometry(CGameFrameDlg::IDC_EXIT).left(), x0 + (227 - 180) / 2 + 120);
    const QRect toggle = Geometry(CGameFrameDlg::IDC_LIST_TOGGLE);
    // The toggle ends (10 - 8) / 2 = 1 pixel before x0, inside the 10-pixel divider.
    EXPECT_EQ(toggle.right() + 1, x0 - (divider - 8) / 2);

    // With the panel hidden the view grows to P.right - 10, the HTML pane gets an empty rectangle,
    // the list and settings are hidden, and the toggle moves to the right edge with the
    // left-pointing picture.
    f().ToggleUserList();
    EXPECT_TRUE(f().IsPanelHidden());
    EXPECT_EQ(f().GameView()->geometry(), QRect(P.left, P.top, P.right - divider - P.left, P.Height()));
    EXPECT_TRUE(Geometry(CGameFrameDlg::IDC_HTML).isEmpty());
    EXPECT_TRUE(f().Control(CGameFrameDlg::IDC_USER_LIST)->isHidden());
    EXPECT_TRUE(f().Control(CGameFrameDlg::IDC_SETTINGS)->isHidden());
    EXPECT_EQ(Geometry(CGameFrameDlg::IDC_LIST_TOGGLE).right() + 1, P.right - (divider - 8) / 2);
    EXPECT_TRUE(static_cast<CSkinRgnButton*>(f().Control(CGameFrameDlg::IDC_LIST_TOGGLE))
                    ->Image()
                    .File()
                    .endsWith(QStringLiteral("Button_List_Left.bmp")));
    // A second toggle restores the panel to the same geometry as at start.
    f().ToggleUserList();
    EXPECT_FALSE(f().Control(CGameFrameDlg::IDC_USER_LIST)->isHidden());
    EXPECT_EQ(Geometry(CGameFrameDlg::IDC_HTML),
        QRect(x0 + edge, 26 + 32, CGameFrameDlg::kPanelWidth - 2 * edge, 98));
}

TEST_F(FramePanels, TheHiddenSkinnedSplitterDragsOnlyWhileThePanelShows)
{
    Start(Offline(1));
    auto* splitter = qobject_cast<CSkinSplitter*>(f().Control(CGameFrameDlg::IDC_SKIN_SPLITTER));
    ASSERT_NE(splitter, nullptr);
    EXPECT_TRUE(splitter->isHidden());
    // The skinned splitter stays hidden on this layout. Its range is 0, so any centre, here 300,
    // clamps to 0.
    EXPECT_EQ(splitter->ClampCentre(300), 0) << "its range stays 0";
    // Tracking follows the panel, not the splitter's own visibility: on while the panel shows, off
    // while it is hidden.
    EXPECT_TRUE(splitter->IsTracking());
    f().ToggleUserList();
    EXPECT_FALSE(splitter->IsTracking());
    EXPECT_TRUE(splitter->isHidden());
    f().ToggleUserList();
    EXPECT_TRUE(splitter->IsTracking());
    // The bar between the list and the chat box keeps working either way.
    EXPECT_TRUE(f().Control(CGameFrameDlg::IDC_SPLITTER)->isEnabled());
}

// The normal layout (before the lobby's layout is chosen) puts the chat
// input 10 pixels above the bottom piece and the chat box down to the piece
// under the list; the input stands on the bottom piece only where the
// window's edge would cut it, and the box stops above the input only where
// it would reach it.
TEST_F(FramePanels, TheNormalLayoutPlacesTheChatRowOnTheBottomPiece)
{
    // Worked cases. Bottom 40, mid 12: the input top is P.bottom - 50 and the box ends at P.bottom
    // - 52, clear of it. Bottom 40, mid 4: the box would end at P.bottom - 44, below the input's
    // top, so it is cut there. Bottom 6: 10 pixels above the piece would push an input taller than
    // 10 past the edge, so it stands on the piece.
    Start(Offline(1));
    struct Case {
        int bottom; // "User_Bottom.bmp" height
        int mid; // "Match_User_Mid.bmp" height
        bool inputOnPiece;
        bool boxCut;
    } cases[] = {
        { 40, 12, false, false },
        { 40, 4, false, true },
        { 6, 8, true, true },
    };
    for (const Case& c : cases) {
        // The trace reads bottom then mid, e.g. 4012 for a 40-high bottom and a 12-high mid.
        SCOPED_TRACE(c.bottom * 100 + c.mid);
        QTemporaryDir skin;
        SaveStrip(skin.path() + QStringLiteral("/User_Bottom.bmp"), CGameFrameDlg::kPanelWidth, c.bottom);
        SaveStrip(skin.path() + QStringLiteral("/Match_User_Mid.bmp"), CGameFrameDlg::kPanelWidth, c.mid);
        SaveStrip(skin.path() + QStringLiteral("/Talk_Back.bmp"), CGameFrameDlg::kPanelWidth, 30);
        // The lobby layout is switched off so the normal layout's rules apply.
        f().m_bLobbyLayout = false;
        f().LoadSkinBitmaps(skin.path() + QLatin1Char('/'));
        f().Relayout();
        const Rect P = f().GetClientArea();
        const QRect input = Geometry(CGameFrameDlg::IDC_CHAT_INPUT);
        const int inputTop = c.inputOnPiece ? P.bottom - c.bottom - input.height() : P.bottom - c.bottom - 10;
        EXPECT_EQ(input.top(), inputTop);
        EXPECT_LE(input.bottom() + 1, P.bottom);
        EXPECT_EQ(Geometry(CGameFrameDlg::IDC_SEND).top(), inputTop);
        const QRect chat = Geometry(CGameFrameDlg::IDC_CHAT_BOX);
        EXPECT_EQ(chat.bottom() + 1, c.boxCut ? inputTop : P.bottom - c.bottom - c.mid);
        EXPECT_FALSE(chat.intersects(input));
    }
}

// Every popup menu takes the skin's menu colours: its background, the bar
// down its left side and the highlighted item. The items and separators
// fill the menu inside its one-pixel frame, with no empty band, and the bar
// runs unbroken past a separator.
TEST_F(FramePanels, PopupMenusWearTheSkinsMenuColours)
{
    Start(Offline(1));
    const FrameSkinMetrics saved = CGameFrameDlg::SkinMetrics();
    QTemporaryDir skin;
    {
        QFile ini(skin.path() + QStringLiteral("/Skin.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // The skin file is written as GBK, the encoding its section and key names are read in.
        ini.write(Gbk::Encode(
            QStringLiteral("[菜单]\r\n背景色=250,240,200\r\n左边色=120,60,20\r\n选中背景=90,170,230\r\n")));
    }
    CGameFrameDlg::LoadSkinColors(skin.path() + QLatin1Char('/'));
    QMenu menu(&f());
    menu.addAction(QStringLiteral("默认皮肤"))->setCheckable(true);
    menu.actions()[0]->setChecked(true);
    menu.addAction(QStringLiteral("蓝色天空"));
    menu.addSeparator();
    menu.addAction(QStringLiteral("复制 (Ctrl+C)"))->setEnabled(false);
    menu.ensurePolished();
    menu.resize(menu.sizeHint());
    menu.setActiveAction(menu.actions()[1]);
    QImage shot(menu.size(), QImage::Format_RGB32);
    shot.fill(Qt::white);
    menu.render(&shot);
    // The skin metrics are global, so they are restored as soon as the menu is rendered, before
    // any assertion below can leave the test early.
    CGameFrameDlg::SkinMetrics() = saved;
    ASSERT_TRUE(shot.save(QDir(QStringLiteral(GAME_STAGE_DIR "/..")).absoluteFilePath("frame-menu.png")));

    const QRect picked = menu.actionGeometry(menu.actions()[1]);
    const QRect plain = menu.actionGeometry(menu.actions()[0]);
    EXPECT_EQ(shot.pixelColor(CGameFrameDlg::kMenuLeftBar / 2, picked.center().y()), QColor(120, 60, 20));
    EXPECT_EQ(shot.pixelColor(picked.right() - 3, picked.center().y()), QColor(90, 170, 230));
    EXPECT_EQ(shot.pixelColor(plain.right() - 3, plain.center().y()), QColor(250, 240, 200));
    QRect items;
    for (QAction* a : menu.actions())
        items = items.united(menu.actionGeometry(a));
    // The items together fill the menu exactly one pixel inside its edge, so no empty band is
    // left.
    EXPECT_EQ(items, menu.rect().marginsRemoved(QMargins(1, 1, 1, 1)));
    // Every row of the left bar, the frame rows included, has the bar colour, so the bar runs
    // unbroken past the separator.
    for (int y = 0; y < shot.height(); ++y)
        ASSERT_EQ(shot.pixelColor(CGameFrameDlg::kMenuLeftBar / 2, y), QColor(120, 60, 20)) << "row " << y;
    // The separator: its line beside the bar, the menu's background above it.
    const QRect separator = menu.actionGeometry(menu.actions()[2]);
    // The separator's line is drawn in the bar colour at its centre. Its top row, even just right
    // of the bar, shows the menu background.
    EXPECT_EQ(shot.pixelColor(separator.center().x(), separator.center().y()), QColor(120, 60, 20));
    EXPECT_EQ(shot.pixelColor(separator.center().x(), separator.top()), QColor(250, 240, 200));
    EXPECT_EQ(shot.pixelColor(CGameFrameDlg::kMenuLeftBar, separator.top()), QColor(250, 240, 200));

    // A menu that brings its own style keeps it.
    QMenu own(&f());
    own.setStyleSheet(QStringLiteral("QMenu { background-color: rgb(1, 2, 3); }"));
    own.addAction(QStringLiteral("自有"));
    own.ensurePolished();
    // A menu with its own style sheet gets no item rules added to it.
    EXPECT_FALSE(own.styleSheet().contains(QStringLiteral("QMenu::item")));
}

TEST_F(FramePanels, TopButtonsWiderThanThePanelStartAtItsLeftEdge)
{
    Start(Offline(1));
    QTemporaryDir skin;
    for (const char* name : { "Button_Help.bmp", "Button_Set.bmp", "Button_Quit.bmp" })
        SaveStrip(skin.path() + QLatin1Char('/') + QString::fromLatin1(name), 5 * 100, 20);
    f().LoadSkinBitmaps(skin.path() + QLatin1Char('/'));
    f().Relayout();
    const int x0 = f().GetClientArea().right - CGameFrameDlg::kPanelWidth;
    EXPECT_EQ(Geometry(CGameFrameDlg::IDC_HELP).left(), x0);
    EXPECT_EQ(Geometry(CGameFrameDlg::IDC_SETTINGS).left(), x0 + 100);
}

TEST_F(FramePanels, TheCaptionNamesTheStationTheRoomAndTheTable)
{
    Start(Offline(1));
    // Offline(1) names the station and the room. Table number 4 is shown as 5.
    EXPECT_EQ(f().windowTitle(), QStringLiteral("测试站 一号房"));
    UserRecord me = User(11, QStringLiteral("自己"), 0);
    me.tableNumber = 4;
    Event(f(), RoomEventCode::UserSit, EventRecord(me));
    Event(f(), RoomEventCode::TableStarted, {});
    EXPECT_EQ(f().windowTitle(), QStringLiteral("测试站 一号房 5号桌"));
    // The highest number the server can send is shown one higher, as any.
    me.tableNumber = std::numeric_limits<std::int32_t>::max();
    Event(f(), RoomEventCode::UserSit, EventRecord(me));
    f().UpdateTitle();
    EXPECT_EQ(f().windowTitle(), QStringLiteral("测试站 一号房 2147483648号桌"));
}

TEST_F(FramePanels, SkinColoursAndMetricsComeFromTheSkinFile)
{
    QTemporaryDir skin;
    {
        QFile ini(skin.path() + QStringLiteral("/Skin.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(Gbk::Encode(QStringLiteral("[通用对话框]\r\n背景色=1,2,3\r\n标题文字色=\r\n[分割条竖]"
                                             "\r\n高度=9\r\n[菜单]\r\n选中背景=10,20,30\r\n")));
    }
    // The colour is preset to 7,7,7, so the test can see that the empty value leaves it untouched.
    theDialogColors[0] = RGB(7, 7, 7);
    CGameFrameDlg::LoadSkinColors(skin.path() + QLatin1Char('/'));
    EXPECT_EQ(theDialogColors[1], RGB(1, 2, 3));
    EXPECT_EQ(theDialogColors[0], RGB(7, 7, 7)) << "an empty value keeps the colour";
    EXPECT_EQ(CGameFrameDlg::SkinMetrics().splitHeight, 9);
    // splitGapTop is not in the file and takes its default, 1. The others are read as "r,g,b" or
    // as plain numbers.
    EXPECT_EQ(CGameFrameDlg::SkinMetrics().splitGapTop, 1) << "a missing key takes its default";
    EXPECT_EQ(CGameFrameDlg::SkinMetrics().menuSelected, RGB(10, 20, 30));
}

// The frame's own background and text colour come from the configured
// skin's "Skin.ini", also for a skin folder outside "Image" (which has no
// picture folder and is not applied).
TEST_F(FramePanels, TheFrameWearsTheConfiguredSkinsDialogColours)
{
    const COLORREF saved[3] = { theDialogColors[0], theDialogColors[1], theDialogTextColor };
    program = std::make_unique<Program>();
    const QString folder = program->root.path() + QStringLiteral("/frame-test/Skin/blue");
    QDir().mkpath(folder);
    {
        QFile ini(folder + QStringLiteral("/Skin.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(Gbk::Encode(QStringLiteral("[通用对话框]\r\n背景色=200,100,50\r\n文字颜色=10,20,30\r\n")));
        QFile config(program->app.GetConfigIniPath());
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        // The configured path ".\Skin\blue\" is relative to the program's root. Its colours are
        // applied even though, outside "Image", the skin dir stays empty.
        config.write(Gbk::Encode(QStringLiteral("[皮肤]\r\npath=.\\Skin\\blue\\\r\n")));
    }
    ASSERT_TRUE(program->Start(Offline(1)));
    EXPECT_EQ(f().BackColor(), RGB(200, 100, 50));
    EXPECT_EQ(f().TextColor(), RGB(10, 20, 30));
    EXPECT_TRUE(program->app.GetSkinDir().isEmpty());
    // The dialog colours are global and are put back by hand, so later tests see them unchanged.
    theDialogColors[0] = saved[0];
    theDialogColors[1] = saved[1];
    theDialogTextColor = saved[2];
}

TEST_F(FramePanels, ApplyingASkinMovesElementPicturesToItsNumber)
{
    Start(Offline(1));
    struct Case {
        QByteArray before;
        QByteArray after07; // after the skin "frame07"
    } cases[] = {
        { "Image\\Pic03\\Card.bmp", "image\\pic07\\card.bmp" },
        { "..\\IMAGE\\PIC07\\a.bmp", "..\\IMAGE\\PIC07\\a.bmp" }, // already the number: untouched
        { "pic\\other.bmp", "pic\\other.bmp" },
        // Double bytes whose second byte reads as a capital letter: they
        // keep their bytes, and no folder name begins inside them.
        { "\x81\x41Image\\Pic03\\x.bmp", "\x81\x41image\\pic07\\x.bmp" },
        { "\x81\x49mage\\pic03\\y.bmp", "\x81\x49mage\\pic03\\y.bmp" },
    };
    std::vector<LayoutElement*> elements;
    for (const Case& c : cases) {
        // One element per case, each at order 5 and with its own name, keeps their pictures apart.
        LayoutElement* e
            = AddElement(f().m_View, QStringLiteral("图%1").arg(elements.size()), Rect { 0, 0, 10, 10 }, 5);
        e->SetPicture(c.before);
        elements.push_back(e);
    }
    QTemporaryDir root;
    const QString noNumber = root.path() + QStringLiteral("/frameAB");
    // A folder name without a number after "frame" leaves every picture as it was.
    f().ApplySkin(noNumber);
    for (std::size_t i = 0; i < elements.size(); ++i)
        EXPECT_EQ(elements[i]->Picture(), cases[i].before) << i;

    // "frame07" gives 07. A path whose Image\Pic folder has another number gets 07 and comes back
    // in lower case. A path that already has 07, or has no such folder, keeps its bytes.
    // Double-byte pairs are never read as a folder name's start.
    f().ApplySkin(root.path() + QStringLiteral("/frame07"));
    for (std::size_t i = 0; i < elements.size(); ++i)
        EXPECT_EQ(elements[i]->Picture(), cases[i].after07) << i;
    // The picture folder moves to Image/Pic07 under the module dir, and the skin dir becomes the
    // chosen folder.
    EXPECT_EQ(program->app.GetPicDir(), program->app.GetModuleDir() + QStringLiteral("/Image/Pic07/"));
    EXPECT_EQ(program->app.GetSkinDir(), root.path() + QStringLiteral("/frame07/"));
}

TEST_F(FramePanels, TheTiledBackgroundCoversTheScreen)
{
    Start(Offline(1));
    QImage tile(8, 8, QImage::Format_RGB32);
    tile.fill(QColor(10, 90, 40));
    // An element named "平铺-00" makes applying the skin add a background element that is not
    // hidden, at order -999, starting at x 0 and wider than the 8-pixel tile.
    AddPicture(f().m_View, QStringLiteral("平铺-00"), Rect { 0, 0, 8, 8 }, tile, 2);
    f().ApplySkin(program->app.GetSkinDir());
    const LayoutElement* back = f().m_View.Layout().FindElementByName(QStringLiteral("new_背景"));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->m_bBackground);
    EXPECT_EQ(back->m_nOrder, -999);
    EXPECT_FALSE(back->m_bHidden);
    EXPECT_EQ(back->m_rcPos.left, 0);
    EXPECT_GT(back->m_rcPos.Width(), 8);
}

TEST_F(FramePanels, TheSkinMenuListsTheSkinsAndAChoiceIsKept)
{
    Start(Offline(1));
    ASSERT_FALSE(f().m_SkinList.empty());
    EXPECT_EQ(f().m_SkinList[0].name, QStringLiteral("默认皮肤"));
    QMenu menu;
    // The list is stretched to 18 copies, and entry 1 gets another path, so only entry 0 matches
    // the skin in use.
    f().m_SkinList.resize(18, f().m_SkinList[0]);
    f().m_SkinList[1].path = QStringLiteral("/elsewhere/frame02/");
    f().BuildSkinMenu(menu);
    ASSERT_EQ(menu.actions().size(), 18);
    EXPECT_TRUE(menu.actions()[0]->isChecked()) << "the skin in use";
    EXPECT_FALSE(menu.actions()[1]->isChecked());
    EXPECT_TRUE(menu.actions()[16]->isEnabled());
    // The menu shows all 18 entries, but only the first seventeen are enabled.
    EXPECT_FALSE(menu.actions()[17]->isEnabled()) << "only seventeen can be chosen";

    // With the list cut to one entry, commands 117 and 100 are sent. The config then holds entry
    // 0's path in relative form.
    f().m_SkinList.resize(1);
    f().OnCommand(117);
    f().OnCommand(100);
    const QString stored
        = CIniFile(program->app.GetConfigIniPath()).GetString(QStringLiteral("皮肤"), QStringLiteral("path"));
    EXPECT_EQ(stored, MakeRelativePath(f().m_SkinList[0].path));
}

TEST_F(FramePanels, Screenshot)
{
    // Builds a full table for a picture saved as frame-screenshot.png: the player in chair 2, two
    // opponents, a looker, six users at other tables, a chat line and a still text.
    Start(Offline(1, 11) << QStringLiteral("/GameName:斗地主"));
    CTestFrame& frame = f();
    frame.resize(1024, 700);
    UserRecord me = User(11, QStringLiteral("自己"), 2);
    me.gold = 12800;
    me.wealth = 12800;
    me.portrait = 3;
    UserRecord right = User(12, QStringLiteral("东邪"), 0);
    right.gold = 5600;
    right.wealth = 5600;
    right.status = UserStatusCode::Ready;
    right.portrait = 7;
    UserRecord left = User(13, QStringLiteral("西毒"), 1);
    left.gold = 990;
    left.wealth = 990;
    left.portrait = 12;
    for (const UserRecord& u : { me, right, left })
        Event(frame, RoomEventCode::UserSit, EventRecord(u));
    UserRecord looker = User(14, QStringLiteral("南帝"), 255);
    looker.status = UserStatusCode::Watching;
    Event(frame, RoomEventCode::LookerEnter, EventRecord(looker));
    for (int i = 0; i < 6; ++i) {
        UserRecord other = User(20 + i, QStringLiteral("路人%1").arg(i + 1), 255);
        other.tableNumber = 3 + i;
        other.wealth = 1000 * (i + 1);
        other.status = UserStatusCode::Waiting;
        Event(frame, RoomEventCode::UserSit, EventRecord(other, 1));
    }
    frame.AddChatLine(QStringLiteral("<c=255>欢迎来到测试站！"));
    frame.ShowStaticText(QStringLiteral("等待其他玩家准备……"));
    frame.Relayout();
    frame.m_View.PaintAll();

    QImage shot(frame.size(), QImage::Format_RGB32);
    shot.fill(Qt::white);
    frame.render(&shot);
    const QString path
        = QDir(QStringLiteral(GAME_STAGE_DIR "/..")).absoluteFilePath(QStringLiteral("frame-screenshot.png"));
    ASSERT_TRUE(shot.save(path));

    // The table, the list and the chat show, and nothing overlaps.
    EXPECT_EQ(frame.UserList()->RowCount(), int(frame.m_ListUsers.size()));
    const QRect view = frame.GameView()->geometry();
    for (int id : { CGameFrameDlg::IDC_HTML, CGameFrameDlg::IDC_USER_LIST, CGameFrameDlg::IDC_CHAT_BOX,
             CGameFrameDlg::IDC_CHAT_INPUT, CGameFrameDlg::IDC_HELP }) {
        EXPECT_FALSE(view.intersects(Geometry(id))) << id;
    }
    EXPECT_FALSE(Geometry(CGameFrameDlg::IDC_USER_LIST).intersects(Geometry(CGameFrameDlg::IDC_CHAT_BOX)));
    EXPECT_FALSE(Geometry(CGameFrameDlg::IDC_CHAT_BOX).intersects(Geometry(CGameFrameDlg::IDC_CHAT_INPUT)));
    EXPECT_TRUE(program->pictureFailures.isEmpty())
        << program->pictureFailures.join(QLatin1Char('\n')).toStdString();
}

// 帮助 and its neighbours say what they are when the pointer rests on them;
// 帮助 has nothing more to do: pressed, it opens no window, asks nothing
// and sends nothing.
TEST_F(FramePanels, TheButtonsTellWhatTheyAreAndHelpOpensNothing)
{
    Start(Offline(1));
    f().show();
    const struct {
        int id;
        const char* tip;
    } cases[] = { { CGameFrameDlg::IDC_HELP, "游戏帮助" }, { CGameFrameDlg::IDC_EXIT, "退出游戏" },
        { CGameFrameDlg::IDC_LIST_TOGGLE, "显示（隐藏）用户列表框" } };
    for (const auto& c : cases) {
        QWidget* button = f().Control(c.id);
        ASSERT_TRUE(button) << c.id;
        ASSERT_TRUE(button->isVisible()) << c.id;
        const QPoint at = button->rect().center();
        // A tool-tip event sent straight to each button checks its tip text without moving a real
        // pointer.
        QHelpEvent hover(QEvent::ToolTip, at, button->mapToGlobal(at));
        QApplication::sendEvent(button, &hover);
        EXPECT_TRUE(QToolTip::isVisible()) << c.id;
        EXPECT_EQ(QToolTip::text(), QString::fromUtf8(c.tip)) << c.id;
        QToolTip::hideText();
    }

    // Visible top-level windows are counted with tool tips left out, so a tip still fading cannot
    // look like a window opened by the click.
    const auto visibleWindows = [] {
        int n = 0;
        for (const QWidget* w : QApplication::topLevelWidgets())
            n += w->isVisible() && w->windowType() != Qt::ToolTip;
        return n;
    };
    const int before = visibleWindows();
    const std::size_t commands = f().commands.size();
    const std::size_t relayed = f().relayed.size();
    auto* help = qobject_cast<QAbstractButton*>(f().Control(CGameFrameDlg::IDC_HELP));
    ASSERT_TRUE(help);
    // After the click and pending events, the window count, the command list and the relayed list
    // are unchanged.
    help->click();
    QApplication::processEvents();
    EXPECT_EQ(visibleWindows(), before);
    EXPECT_TRUE(f().isVisible());
    EXPECT_EQ(f().commands.size(), commands);
    EXPECT_EQ(f().relayed.size(), relayed);
}
