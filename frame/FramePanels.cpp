// The frame's window-level look: panel sizes, the double-buffered panel
// background, both layouts of the right-hand panel, hiding it, the caption,
// the skin's colours and pictures, and switching skins at run time.
#include "frame/GameFrameDlg.h"

#include "foundation/pictures/ColorConvert.h"

#include "foundation/core/GbkCodec.h"
#include "foundation/core/Helpers.h"
#include "foundation/core/IniFile.h"
#include "foundation/core/WinPath.h"
#include "foundation/skin/DlgItem.h"
#include "foundation/skin/SkinBaseDlg.h"
#include "foundation/skin/SkinSplitter.h"
#include "foundation/skin/SplitterBar.h"
#include "frame/ChatRichEdit.h"
#include "frame/GameApp.h"
#include "frame/HtmlPane.h"
#include "frame/SkinScan.h"
#include "frame/UserListCtrl.h"
#include "layout/GameView.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <cmath>

namespace {
// When positive, this height replaces the primary screen's in ScreenHeight, so the panel size
// bands below can be chosen without a screen of that size; zero or less means the real screen is
// used.
int g_screenHeightForTests = 0;

QSize ScreenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen 1024×768 is assumed, so ScreenHeight gives 768 and CalcPanelSizes
    // picks band 1.
    return screen ? screen->size() : QSize(1024, 768);
}

int ScreenHeight()
{
    return g_screenHeightForTests > 0 ? g_screenHeightForTests : ScreenSize().height();
}

QString SkinFile(const QString& folder, const char* name)
{
    // Every skin picture and Skin.ini path in this file is made here, from the bare file name and
    // the skin folder.
    return WinPath::ToDiskPath(QString::fromUtf8(name), folder);
}

void LoadImage(CSkinImage& image, const QString& folder, const char* name)
{
    image.SetFile(SkinFile(folder, name), true);
}

// A picture repeated down a column from top to bottom (the last copy cut).
void TileDown(QPainter& p, const CSkinImage& image, int x, int top, int bottom)
{
    const int step = image.Height();
    // A picture with no height (one that did not load) would make the loop below never advance, so
    // nothing is drawn.
    if (step <= 0)
        return;
    for (int y = top; y < bottom; y += step)
        image.DrawPart(&p, x, y, image.Width(), std::min(step, bottom - y), 0, 0);
}

COLORREF ColourKey(const CIniFile& ini, const char* section, const char* key, COLORREF current)
{
    const QString text = ini.GetString(QString::fromUtf8(section), QString::fromUtf8(key));
    // A missing or empty key keeps the value passed in, so a skin overrides only the colours its
    // Skin.ini names and the rest stay as the last skin left them.
    return text.isEmpty() ? current : ParseColor(text);
}

// The picture text with every "image\pic" followed by two other characters
// moved to the skin's number, in lower case; the GBK text is walked by
// character so a double byte is never taken apart.
QByteArray MovePictureFolder(const QByteArray& picture, int number, bool* changed)
{
    // Only single-byte characters are lowered; a double-byte character is copied as it is, because
    // lowering its second byte could turn it into another character.
    QByteArray lower;
    lower.reserve(picture.size());
    for (qsizetype i = 0; i < picture.size();) {
        const int n = Gbk::CharLength(picture.constData() + i, picture.size() - i);
        if (n == 1)
            lower.append(char(std::tolower(static_cast<unsigned char>(picture[i]))));
        else
            lower.append(picture.constData() + i, n);
        i += n;
    }
    // The skin number is zero-padded to two digits, so 3 becomes "03".
    const QByteArray wanted = QString::asprintf("%02d", number).toLatin1();
    // The folder is matched against the lowered text, so "Image\Pic" in any case is found.
    static const QByteArray kFolder("image\\pic");
    *changed = false;
    for (qsizetype i = 0; i < lower.size();) {
        const int n = Gbk::CharLength(lower.constData() + i, lower.size() - i);
        // A match is taken only at a single-byte character and only if two characters follow it,
        // so a trailing "image\pic" with nothing after it is left alone.
        if (n == 1 && lower.mid(i, kFolder.size()) == kFolder && i + kFolder.size() + 2 <= lower.size()) {
            const qsizetype at = i + kFolder.size();
            // With number 3, "image\pic01\a.bmp" becomes "image\pic03\a.bmp" and changed is set;
            // with number 1 the text comes back unchanged apart from the lowering.
            if (lower.mid(at, 2) != wanted) {
                lower.replace(at, 2, wanted);
                *changed = true;
            }
            // The scan resumes after the two digits, so the digits just written are not examined
            // again.
            i = at + 2;
            continue;
        }
        i += n;
    }
    return lower;
}
} // namespace

void CGameFrameDlg::SetScreenHeightForTests(int height)
{
    // Zero returns ScreenHeight to the real screen's height.
    g_screenHeightForTests = height;
}

int CGameFrameDlg::ScreenHeight()
{
    return ::ScreenHeight();
}

FrameSkinMetrics& CGameFrameDlg::SkinMetrics()
{
    // One set of skin metrics is shared by every frame: LoadSkinColors and LoadSkinBitmaps fill
    // it, and the layout and ApplyMenuColours read it.
    static FrameSkinMetrics metrics;
    return metrics;
}

QImage& CGameFrameDlg::TiledBackground()
{
    // Shared by every frame; ApplySkin rebuilds it whenever the skin has a tile element.
    static QImage tiled;
    return tiled;
}

void CGameFrameDlg::CalcPanelSizes()
{
    // The screen height is used, not the window's, so resizing the window never changes these
    // sizes.
    const int h = ScreenHeight();
    m_nPanelWidth = kPanelWidth;
    // Bands are: up to 600 is 0, up to 768 is 1, up to 1023 is 2, and taller is 3. A 768-px screen
    // gets band 1, a 98-px HTML pane and the edition's second list cap; a 600-px screen gets a
    // 50-px pane.
    const int band = h <= 600 ? 0 : h <= 768 ? 1 : h <= 1023 ? 2 : 3;
    m_nHtmlHeight = band == 0 ? 50 : 98;
    // m_Edition.maxListHeights is indexed 0 to 3, one entry per band.
    m_nMaxListHeight = m_Edition.maxListHeights[std::size_t(band)];
}

Rect CGameFrameDlg::PanelArea() const
{
    return GetClientArea();
}

// ---- Painting ---------------------------------------------------------------

void CGameFrameDlg::paintEvent(QPaintEvent*)
{
    // An empty or minimized window is not painted.
    if (width() <= 0 || height() <= 0 || isMinimized())
        return;
    // The whole window is drawn into an off-screen image and then copied to the screen in one
    // draw, so the panel and frame appear together.
    QImage buffer(size(), QImage::Format_ARGB32_Premultiplied);
    // Areas that no picture covers show the background colour.
    buffer.fill(ToQColor(m_crBack));
    {
        // The block ends the painter on the buffer before the buffer is drawn to the screen.
        QPainter p(&buffer);
        DrawPanel(p);
        // The frame is drawn after the panel, so it lies on top of it.
        DrawFrame(p);
    }
    QPainter screen(this);
    screen.drawImage(0, 0, buffer);
}

void CGameFrameDlg::DrawPanel(QPainter& p)
{
    DrawPanelPlain(p);
    // The match panel appears only in the arena's match layout and only while the panel is shown.
    if (IsArena() && !m_bLobbyLayout && !m_bPanelHidden)
        DrawMatchPanel(p);
}

int CGameFrameDlg::PanelMidHeight(bool lobbyLayout) const
{
    // The arena's match panel lies on the piece under the HTML pane, which
    // is at least as high as the panel's rows.
    if (IsArena() && !lobbyLayout)
        return std::max(m_imgWebMid.Height(), kMatchPanelHeight);
    return m_imgWebMid.Height();
}

void CGameFrameDlg::DrawPanelPlain(QPainter& p)
{
    // Sizes are recomputed on each paint, so m_nPanelWidth matches the current screen band.
    CalcPanelSizes();
    const Rect P = PanelArea();
    const int x0 = P.right - m_nPanelWidth;
    if (m_bPanelHidden) {
        // A hidden panel leaves only the list strip at the window's right edge, which is where
        // PlaceLobbyOrNormalLayout puts the toggle button in that state.
        TileDown(p, m_imgListBack, P.right - m_imgListBack.Width(), P.top, P.bottom);
        return;
    }
    TileDown(p, m_imgListBack, x0 - m_imgListBack.Width(), P.top, P.bottom);
    m_imgUserBack.Draw(&p, x0, P.top);
    m_imgTalkBack.Draw(&p, x0, P.bottom - m_imgUserBottom.Height() - m_imgTalkBack.Height());
    // Positions come from the widgets PlaceLobbyOrNormalLayout last placed, so the pictures follow
    // that layout rather than recomputing it.
    const QRect html = m_pHtmlPane->geometry();
    const QRect list = m_pUserList->geometry();
    const int listBottom = list.y() + list.height();
    // Side borders are drawn only when both side pictures loaded; if either is missing, neither is
    // drawn.
    if (m_imgListLeft.Height() > 0 && m_imgListRight.Height() > 0) {
        const int rightX = P.right - m_imgListRight.Width();
        // The first run covers the HTML pane, the piece under it and the user list. The second run
        // covers the chat box, starting at the same chatTop the layout uses.
        TileDown(p, m_imgListLeft, x0, html.y(), listBottom);
        TileDown(p, m_imgListRight, rightX, html.y(), listBottom);
        const int chatTop = listBottom + m_imgUserMid.Height();
        const int chatBottom = chatTop + m_pChatBox->viewport()->height();
        TileDown(p, m_imgListLeft, x0, chatTop, chatBottom);
        TileDown(p, m_imgListRight, rightX, chatTop, chatBottom);
    }
    // When the arena match panel makes the middle piece taller than its picture, the picture is
    // stretched to that height; otherwise it is drawn at its own size.
    if (const int midH = PanelMidHeight(m_bLobbyLayout); midH != m_imgWebMid.Height())
        m_imgWebMid.StretchDrawWhole(&p, x0, html.y() + html.height(), m_imgWebMid.Width(), midH);
    else
        m_imgWebMid.Draw(&p, x0, html.y() + html.height());
    m_imgUserMid.Draw(&p, x0, listBottom);
    m_imgUserBottom.Draw(&p, x0, P.bottom - m_imgUserBottom.Height());
}

// ---- Layout -----------------------------------------------------------------

void CGameFrameDlg::resizeEvent(QResizeEvent* event)
{
    CSkinFrameDlg::resizeEvent(event);
}

void CGameFrameDlg::Relayout()
{
    // The base layout always runs, but the panel's widgets are placed only after initialisation
    // and not while minimized.
    CSkinFrameDlg::Relayout();
    if (!m_bInitialised || isMinimized())
        return;
    PlaceLobbyOrNormalLayout(m_bLobbyLayout);
}

void CGameFrameDlg::PlaceLobbyOrNormalLayout(bool lobbyLayout)
{
    const FrameSkinMetrics& skin = SkinMetrics();
    // The skin button sits in the title bar, left of the caption buttons.
    {
        const int w = m_pBtnSkin->GetStateWidth();
        const int h = m_pBtnSkin->GetButtonHeight();
        // The skin button's x is the window width minus the right border, its own width, the three
        // caption buttons and a 4-px gap. For example, 800 − (4 + 20 + 3×20 + 4) gives 712.
        const int x = width()
            - (GetRightBorderWidth() + w + CaptionButtonWidth(IDC_CLOSE) + CaptionButtonWidth(IDC_RESTORE)
                + CaptionButtonWidth(IDC_MIN) + 4);
        SafeMoveWindow(m_pBtnSkin, x, (m_nTitleHeight - h) / 2, w, h, true);
    }
    CalcPanelSizes();
    const Rect P = PanelArea();
    const int W = m_nPanelWidth;
    const int x0 = P.right - W;
    const int L = m_imgListLeft.Width();
    const int R = m_imgListRight.Width();
    const int T = GetTopBorderHeight();
    const int listBackW = m_imgListBack.Width();
    // x is the right edge of the list strip; the button is centred in the strip's width and in the
    // panel's height. With a 10-px strip and a 6-px button, it spans x−8 to x−2.
    auto centreToggle = [&](int x) {
        const int w = m_pBtnListToggle->GetStateWidth();
        const int h = m_pBtnListToggle->GetButtonHeight();
        SafeMoveWindow(
            m_pBtnListToggle, x - (listBackW - w) / 2 - w, P.top + (P.Height() - h) / 2, w, h, true);
    };

    if (m_bPanelHidden) {
        m_pBtnListToggle->SetBitmapFile(m_strToggleHidden, false);
        centreToggle(P.right);
        // The HTML pane and splitter are shrunk to nothing; ToggleUserList hides the other panel
        // controls. The game view then takes all but the strip at the right.
        SafeMoveWindow(m_pHtmlPane, 0, 0, 0, 0, true);
        SafeMoveWindow(m_pSplitter, 0, 0, 0, 0, true);
        if (m_pGameView)
            SafeMoveWindow(m_pGameView, P.left, P.top, P.right - listBackW - P.left, P.Height(), true);
        update();
        return;
    }

    // Help, settings and exit in one row, centred in the panel.
    int rowWidth = 0;
    for (CSkinRgnButton* b : { m_pBtnHelp, m_pBtnSettings, m_pBtnExit })
        rowWidth += b->GetStateWidth();
    // The row is centred in the panel, or starts at the panel's left edge if it is wider. A 200-px
    // panel with three 50-px buttons starts the row at x0 + 25.
    int x = x0 + std::max(0, (W - rowWidth) / 2);
    for (CSkinRgnButton* b : { m_pBtnHelp, m_pBtnSettings, m_pBtnExit }) {
        SafeMoveWindow(b, x, T + skin.topButtonsDown, b->GetStateWidth(), b->GetButtonHeight(), true);
        x += b->GetStateWidth();
    }

    // This is the width between the two side borders; the pane, list, splitter and chat box all
    // use it.
    const int innerW = W - L - R;
    const int htmlTop = T + m_imgUserBack.Height();
    SafeMoveWindow(m_pHtmlPane, x0 + L, htmlTop, innerW, m_nHtmlHeight, true);
    const int htmlBottom = htmlTop + m_nHtmlHeight;

    const int listTop = htmlBottom + PanelMidHeight(lobbyLayout);
    // The list gets a third of the height below the HTML pane, capped at m_nMaxListHeight; the
    // match layout also gives up the height of the top picture. For example, 600 px of room gives
    // 200, and a cap of 180 makes it 180.
    const int room = lobbyLayout ? P.bottom - htmlBottom : P.bottom - htmlBottom - m_imgUserBack.Height();
    const int listH = std::min(m_nMaxListHeight, room / 3);
    SafeMoveWindow(m_pUserList, x0 + L, listTop, innerW, listH, true);
    // A negative height on a very small window counts as zero for everything placed below the
    // list.
    const int listBottom = listTop + std::max(0, listH);

    SafeMoveWindow(m_pSplitter, x0 + L, listBottom + skin.splitGapTop, innerW, skin.splitHeight, true);
    m_pSplitter->SetMargins(skin.splitGapTop, skin.splitGapBottom);

    const int inputH = m_pChatInput->sizeHint().height();
    // The match layout puts the input 10 px above the bottom piece, reaching
    // into it; a bottom piece lower than the rest of the input would cut it
    // off at the window's edge, so then it stands on the piece instead.
    int inputTop = lobbyLayout
        ? P.bottom - m_imgUserBottom.Height() - m_imgTalkBack.Height() + (m_imgTalkBack.Height() - 20) / 2
        : P.bottom - m_imgUserBottom.Height() - 10;
    if (!lobbyLayout && inputTop + inputH > P.bottom)
        inputTop = P.bottom - m_imgUserBottom.Height() - inputH;
    const int inputX = x0 + L + 2;
    // 59 px are kept right of the input for the three 16-px buttons at offsets 2, 21 and 40; the
    // last one ends 56 px past the input.
    const int inputW = innerW - 59;
    SafeMoveWindow(m_pChatInput, inputX, inputTop, inputW, inputH, true);
    const int inputRight = inputX + inputW;
    SafeMoveWindow(m_pBtnSend, inputRight + 2, inputTop, 16, 16, true);
    SafeMoveWindow(m_pBtnFaces, inputRight + 21, inputTop, 16, 16, true);
    SafeMoveWindow(m_pBtnScreenshot, inputRight + 40, inputTop, 16, 16, true);

    const int chatTop = listBottom + m_imgUserMid.Height();
    int chatBottom = P.bottom - m_imgUserBottom.Height() - m_imgUserMid.Height();
    // In the lobby the talk picture under the chat box holds the input, so the box ends above that
    // picture.
    if (lobbyLayout)
        chatBottom -= m_imgTalkBack.Height();
    else
        chatBottom = std::min(chatBottom, inputTop); // a box that would reach the input stops above it
    SafeMoveWindow(m_pChatBox, x0 + L, chatTop, innerW, chatBottom - chatTop, true);

    m_pBtnListToggle->SetBitmapFile(m_strToggleShown, false);
    // The strip lies just left of the panel, matching DrawPanelPlain's strip at x0 minus its
    // width.
    centreToggle(x0);
    if (m_pGameView)
        SafeMoveWindow(m_pGameView, P.left, P.top, x0 - listBackW - P.left, P.Height(), true);
    update();
}

void CGameFrameDlg::ToggleUserList()
{
    m_bPanelHidden = !m_bPanelHidden;
    QWidget* const controls[] = { m_pBtnExit, m_pBtnHelp, m_pUserList, m_pChatBox, m_pChatInput, m_pBtnSend,
        m_pBtnFaces, m_pBtnScreenshot };
    // When hiding, controls go before the layout changes; when showing, the layout runs first, so
    // the controls reappear at their new places rather than their old ones.
    if (m_bPanelHidden) {
        m_pBtnSettings->hide();
        for (QWidget* w : controls)
            w->hide();
        Relayout();
    } else {
        Relayout();
        m_pBtnSettings->show();
        for (QWidget* w : controls)
            w->show();
    }
    // The splitter can be dragged only while the panel is shown.
    m_pSkinSplitter->EnableTracking(!m_bPanelHidden);
    // The window is painted at once rather than queued, so the strip and panel change together
    // with the widgets.
    repaint();
}

void CGameFrameDlg::UpdateTitle()
{
    if (IsArena()) {
        UpdateArenaTitle();
        return;
    }
    const int half = m_imgTitleLeft.Width() / 2;
    // One space is added for every 8 px of half the left title picture's width, rounded up: a
    // 50-px picture gives half 25 and 4 spaces, pushing the caption text past that picture.
    const QString spaces(half / 8 + (half % 8 ? 1 : 0), QLatin1Char(' '));
    QString caption;
    QString windowText;
    if (const UserRecord* me = GetMyUser()) {
        // The server's number may be anything: shown one higher, never wrapped.
        const qlonglong table = qlonglong(me->tableNumber) + 1;
        // Only the skinned caption gets the padding; the system window title does not. Table
        // number 4 is shown as 5.
        caption = QStringLiteral("%1 %2 %3 %4号桌").arg(spaces, m_strStationName, m_strRoomName).arg(table);
        windowText = QStringLiteral("%1 %2 %3号桌").arg(m_strStationName, m_strRoomName).arg(table);
    } else {
        caption = QStringLiteral("%1 %2 %3  ").arg(spaces, m_strStationName, m_strRoomName).trimmed();
        windowText = QStringLiteral("%1 %2 ").arg(m_strStationName, m_strRoomName).trimmed();
    }
    SetTitle(caption, false);
    setWindowTitle(windowText);
    // The caption colour is reset to white on every update.
    m_crTitle = RGB(255, 255, 255);
    InvalidateTitleBar();
}

// ---- Skins ------------------------------------------------------------------

void CGameFrameDlg::LoadSkinColors(const QString& skinFolder)
{
    // Colour keys keep their previous values when missing (see ColourKey). The four number keys
    // below instead fall back to fixed defaults (gaps 1 and 1, height 4, offset 0), so a skin
    // without them resets these metrics.
    const CIniFile ini(SkinFile(skinFolder, "Skin.ini"));
    theDialogColors[1] = ColourKey(ini, "通用对话框", "背景色", theDialogColors[1]);
    theDialogTextColor = ColourKey(ini, "通用对话框", "文字颜色", theDialogTextColor);
    theDialogColors[0] = ColourKey(ini, "通用对话框", "标题文字色", theDialogColors[0]);
    FrameSkinMetrics& m = SkinMetrics();
    m.menuBack = ColourKey(ini, "菜单", "背景色", m.menuBack);
    m.menuLeft = ColourKey(ini, "菜单", "左边色", m.menuLeft);
    m.menuSelected = ColourKey(ini, "菜单", "选中背景", m.menuSelected);
    m.splitGapTop = ini.GetInt(QStringLiteral("分割条竖"), QStringLiteral("分割偏移上"), 1);
    m.splitGapBottom = ini.GetInt(QStringLiteral("分割条竖"), QStringLiteral("分割偏移下"), 1);
    m.splitHeight = ini.GetInt(QStringLiteral("分割条竖"), QStringLiteral("高度"), 4);
    m.topButtonsDown = ini.GetInt(QStringLiteral("顶部按钮"), QStringLiteral("向下像素"), 0);
}

void CGameFrameDlg::ApplyMenuColours(QMenu& menu)
{
    const FrameSkinMetrics& m = SkinMetrics();
    // Each colour becomes a "#rrggbb" name that the style sheet accepts.
    auto css = [](COLORREF c) { return ToQColor(c).name(); };
    // The menu's frame is one pixel on every side: a style sheet's menu
    // reserves its left border's width on all four sides, so a wide left
    // border would leave an empty band above, below and beside the items.
    // The left bar is drawn by each item and separator instead, beside the
    // menu's one-pixel border in the same colour; the items lie edge to
    // edge, so the bar runs the menu's whole height. A separator's line is
    // its content only, its padding showing the menu's background.
    menu.setStyleSheet(
        QStringLiteral("QMenu { background-color: %1; border: 1px solid %2; padding: 0px; }"
                       "QMenu::item { background-color: transparent; color: black;"
                       " border-left: %4px solid %2; padding: 4px 20px 4px 6px; }"
                       "QMenu::item:selected { background-color: %3; }"
                       "QMenu::item:disabled { color: gray; }"
                       "QMenu::separator { height: 1px; padding: 3px 0px 3px 4px; margin-right: 4px;"
                       " background: %2; background-clip: content; border-left: %4px solid %2; }")
            .arg(css(m.menuBack), css(m.menuLeft), css(m.menuSelected))
            .arg(kMenuLeftBar - 1));
}

void CGameFrameDlg::LoadSkinBitmaps(const QString& skinFolder)
{
    if (m_pGameView && IsArena()) {
        // The arena view's three picture buttons (查看成绩, 关闭成绩, start);
        // its voice button keeps the picture it was made with.
        m_pGameView->LoadArenaButtonPictures(skinFolder);
        // Only the arena loads its rank and match digit pictures.
        LoadImage(m_imgRankDigits, skinFolder, "Match_Rank_Num.bmp");
        LoadImage(m_imgMatchDigits, skinFolder, "Match_Num.bmp");
    } else if (m_pGameView) {
        // Other editions change only the voice button's picture, keeping its text.
        if (auto* voice = qobject_cast<CSkinButton*>(FindDlgItem(m_pGameView, 500002)))
            voice->SetBitmapFile(SkinFile(skinFolder, "语音.bmp"), false, 0, 0, voice->text());
    }
    const CIniFile ini(SkinFile(skinFolder, "Skin.ini"));
    // Unlike ColourKey, a missing key here gives the fixed fallback rather than the previous
    // skin's colour.
    auto colour = [&](const char* section, const char* key, const char* fallback) {
        return ParseColor(
            ini.GetString(QString::fromUtf8(section), QString::fromUtf8(key), QString::fromUtf8(fallback)));
    };
    FrameSkinMetrics& m = SkinMetrics();
    m.chatBack = colour("消息框", "背景色", "233,233,233");
    m.chatText = colour("消息框", "文字颜色", "0,0,0");
    m.chatName = colour("消息框", "名字颜色", "0,0,0");
    m.listBack = colour("用户列表", "背景色", "233,233,233");
    m.listFocusBack = colour("用户列表", "焦点背景", "233,233,233");
    m.listText = colour("用户列表", "文字颜色", "0,0,0");
    // The chat box and user list take the new colours as soon as they are read.
    ApplyChatColours();
    ApplyListColours();

    m_pSplitter->SetSkinFile(SkinFile(skinFolder, "ySplitter.bmp"));
    // Skin.ini is read again here for the dialog, menu, splitter and top-button values.
    LoadSkinColors(skinFolder);

    // The layout flag chooses between the lobby pictures and the "Match_" pictures, so OnRoomInfo
    // reloads the pictures after it switches to the lobby layout.
    const bool lobby = m_bLobbyLayout;
    LoadImage(m_imgTalkBack, skinFolder, "Talk_Back.bmp");
    LoadImage(m_imgListBack, skinFolder, "List_Back.bmp");
    LoadImage(m_imgUserBack, skinFolder, lobby ? "User_Back.bmp" : "Match_User_Back.bmp");
    LoadImage(m_imgUserMid, skinFolder, lobby ? "User_Mid.bmp" : "Match_User_Mid.bmp");
    LoadImage(m_imgUserBottom, skinFolder, "User_Bottom.bmp");
    LoadImage(m_imgListLeft, skinFolder, "UserListLeft.bmp");
    LoadImage(m_imgListRight, skinFolder, "UserListRight.bmp");
    LoadImage(m_imgWebMid, skinFolder, lobby ? "UserWEBMid.bmp" : "Match_UserWEBMid.bmp");
    LoadImage(m_imgTitle, skinFolder, "Dlg_Top_Back.bmp");
    LoadImage(m_imgTitleLeft, skinFolder, "Dlg_Top_Left.bmp");
    LoadImage(m_imgTitleRight, skinFolder, "Dlg_Top_Right.bmp");
    LoadImage(m_imgBottom, skinFolder, "Dlg_Bottom_Back.bmp");
    LoadImage(m_imgLeft, skinFolder, "Dlg_Left.bmp");
    LoadImage(m_imgRight, skinFolder, "Dlg_Right.bmp");
    LoadImage(m_imgBottomLeft, skinFolder, "Dlg_Bottom_Left.bmp");
    LoadImage(m_imgBottomRight, skinFolder, "Dlg_Bottom_Right.bmp");
    // Both toggle pictures are kept, so PlaceLobbyOrNormalLayout can switch between them without
    // coming back here; the current one is set now.
    m_strToggleShown = SkinFile(skinFolder, "Button_List_Right.bmp");
    m_strToggleHidden = SkinFile(skinFolder, "Button_List_Left.bmp");
    m_pBtnListToggle->SetBitmapFile(m_bPanelHidden ? m_strToggleHidden : m_strToggleShown, false);
    LoadImage(m_pUserList->Header().m_imgBack, skinFolder, "List_Title_Back.bmp");
    LoadImage(m_pUserList->Header().m_imgPoint, skinFolder, "List_Point.bmp");
    LoadImage(m_pUserList->Header().m_imgLine, skinFolder, "List_Title_Line.bmp");
    m_pBtnExit->SetBitmapFile(SkinFile(skinFolder, "Button_Quit.bmp"), false);
    m_pBtnSettings->SetBitmapFile(SkinFile(skinFolder, "Button_Set.bmp"), false);
    m_pBtnHelp->SetBitmapFile(SkinFile(skinFolder, "Button_Help.bmp"), false);
    m_pUserList->ScrollSkin().LoadSkin(SkinFile(skinFolder, "scroll.bmp"));
    m_pChatBox->m_ScrollSkin.LoadSkin(SkinFile(skinFolder, "scroll.bmp"));

    if (m_bSkinTitle) {
        // A caption button gets a skin picture only if its state has kEnabled. The skin button is
        // shown only with a skinned title.
        if (m_nRestoreState & kEnabled)
            SetCaptionPicture(IDC_RESTORE, SkinFile(skinFolder, "Dlg_Button_Res.bmp"));
        if (m_nCloseState & kEnabled)
            SetCaptionPicture(IDC_CLOSE, SkinFile(skinFolder, "Dlg_Button_Exit.bmp"));
        if (m_nMinState & kEnabled)
            SetCaptionPicture(IDC_MIN, SkinFile(skinFolder, "Dlg_Button_Min.bmp"));
        m_pBtnSkin->SetBitmapFile(SkinFile(skinFolder, "Dlg_Button_Skin.bmp"), false);
        m_pBtnSkin->show();
    } else {
        m_pBtnSkin->hide();
    }
}

void CGameFrameDlg::ScanSkins(const QString& folder)
{
    m_SkinList = ScanSkinFolders(folder);
}

void CGameFrameDlg::ApplySkin(const QString& skinFolder)
{
    // An empty folder changes nothing.
    if (skinFolder.isEmpty())
        return;
    QString folder = skinFolder;
    // The folder is made to end in one slash before the skin number and the file paths are taken
    // from it.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    const int number = GetSkinNumber(folder);
    // The application gets two folders: the module's Image folder with the two-digit number, for
    // example ".../Image/Pic07/" for number 7, and the skin folder itself.
    if (CGameApp* app = CGameApp::Instance())
        app->SetSkinFolders(
            app->GetModuleDir() + QStringLiteral("/Image/") + QString::asprintf("Pic%02d/", number), folder);

    if (m_pGameView) {
        CLayoutController& layout = m_pGameView->Layout();
        CLayoutMap& map = layout.Map();
        // The layout's element pictures move to the new number only when the folder has one (not
        // −1).
        if (number != -1) {
            for (int i = 0; i < map.Count(); ++i) {
                LayoutElement* e = map.GetElement(i);
                if (!e || e->Picture().isEmpty())
                    continue;
                bool changed = false;
                const QByteArray moved = MovePictureFolder(e->Picture(), number, &changed);
                if (!changed)
                    continue;
                // The old picture is released before the path changes; the element is then loaded
                // again from its new path.
                layout.ReleaseElementPicture(e);
                e->SetPicture(moved);
                m_pGameView->LoadElementPicture(e, QByteArray());
            }
        }
        // With a tile element, the background is an image the size of the screen, filled black and
        // covered with repeated copies of the tile picture; if that picture is missing, it stays
        // black.
        if (LayoutElement* tile = layout.FindElementByName(QStringLiteral("平铺-00"))) {
            const PictureItem* picture = m_pGameView->ElementPicture(tile);
            const QSize screen = ScreenSize();
            QImage& tiled = TiledBackground();
            tiled = QImage(screen, QImage::Format_RGB32);
            tiled.fill(Qt::black);
            if (picture && !picture->Picture().isNull()) {
                QPainter p(&tiled);
                p.drawTiledPixmap(tiled.rect(), QPixmap::fromImage(picture->Picture()));
            }
            LayoutElement* back = layout.FindElementByName(QStringLiteral("new_背景"));
            // The background element is created when the layout lacks it.
            if (!back)
                back = layout.AddElement(nullptr, Gbk::Encode(QStringLiteral("new_背景")));
            if (back) {
                // The element is marked as the background with order −999, placed at 0,0 at the
                // screen's size and shown, so it matches the tiled image's size.
                m_pGameView->SetElementBitmap(back, tiled);
                back->m_bBackground = true;
                back->m_nOrder = -999;
                back->m_rcPos = Rect { 0, 0, screen.width(), screen.height() };
                back->m_bHidden = false;
            }
        }
    }
    // The pictures are loaded before Relayout because the layout reads their sizes; the title bar
    // is brought up to date, and everything is repainted last.
    LoadSkinBitmaps(folder);
    OnTitleBarChanged();
    Relayout();
    RepaintAll();
}
