/*
 * Builds a dialog whose frame is drawn from bitmaps. The constructor makes two sets of caption
 * buttons, region buttons and picture buttons, and routes both sets' clicks to OnCommand by id.
 * OnInitDialog loads the title and border images, moves the content below the title bar and
 * decides which set is shown, then Relayout places the buttons at the right end of the title.
 * paintEvent fills the background and calls DrawFrame, which tiles the title and borders, and then
 * OnDrawContent. The kShown, kDisabled and kMaximized bits in the three state ints decide
 * visibility, enabling and double-click maximising, and the mouse handlers drag the window by its
 * title bar.
 */
#include "foundation/skin/SkinFrameDlg.h"

#include "foundation/core/ToolkitEdition.h"
#include "foundation/pictures/ColorConvert.h"

#include "foundation/core/ProgramPaths.h"
#include "foundation/core/SkinPaths.h"
#include "foundation/pictures/DrawHelpers.h"
#include "foundation/skin/UiGlobals.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <iterator>

namespace {

// Uses the widget's own screen, else the primary one; with no screen at all it falls back to 1024
// x 768 at the origin. With available set it returns the work area instead of the whole screen.
QRect ScreenGeometry(const QWidget* w, bool available)
{
    QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return QRect(0, 0, 1024, 768);
    return available ? screen->availableGeometry() : screen->geometry();
}

} // namespace

bool SafeMoveWindow(QWidget* window, int x, int y, int width, int height, bool repaint)
{
    // False only for a null widget; any other call succeeds.
    if (!window)
        return false;
    if (width < 1 || height < 1)
        window->setGeometry(x, y, 0, 0);
    else
        window->setGeometry(x, y, width, height);
    if (repaint)
        window->update();
    return true;
}

CSkinFrameDlg::CSkinFrameDlg(const DlgStyle& style, QWidget* parent)
    : CSkinBaseDlg(parent)
    , m_style(style)
    , m_btnClose(this)
    , m_btnRestore(this)
    , m_btnMin(this)
    , m_picClose(this)
    , m_picRestore(this)
    , m_picMin(this)
{
    // The title colour is taken here and again in OnInitDialog, so a caption drawn before
    // initialisation still has a colour.
    m_crTitle = theDialogColors[0];
    struct {
        QPushButton* button;
        int id;
    } buttons[] = { { &m_btnMin, IDC_MIN }, { &m_btnClose, IDC_CLOSE }, { &m_btnRestore, IDC_RESTORE },
        { &m_picMin, IDC_MIN }, { &m_picClose, IDC_CLOSE }, { &m_picRestore, IDC_RESTORE } };
    // Every button starts at size 0 x 0 and takes no focus, so nothing shows until Relayout places
    // it. The id is captured by value, so the region button and the picture button of one command
    // send the same id.
    for (auto& b : buttons) {
        b.button->setGeometry(0, 0, 0, 0);
        b.button->setFocusPolicy(Qt::NoFocus);
        b.button->setObjectName(QStringLiteral("caption-%1").arg(b.id));
        const int id = b.id;
        connect(b.button, &QPushButton::clicked, this, [this, id] { OnCommand(id); });
    }
}

CSkinFrameDlg::~CSkinFrameDlg() = default;

void CSkinFrameDlg::LoadFrameImage(
    CSkinImage& image, const char* file, unsigned resource, int fileW, int fileH, int resW, int resH)
{
    // The file's size arguments go only to SetFile and the resource's size arguments go only to
    // SetResource.
    const QString path = SkinPaths::SkinFile(QString::fromLatin1(file));
    if (FileExists(path))
        image.SetFile(path, true, fileW, fileH);
    else
        image.SetResource(SkinPaths::ProgramModule(), resource, true, resW, resH);
}

bool CSkinFrameDlg::OnInitDialog()
{
    CSkinBaseDlg::OnInitDialog();
    m_crTitle = theDialogColors[0];
    // The title bar shows an icon the window was given before it opened
    // (not the application's, which every window inherits).
    if (testAttribute(Qt::WA_SetWindowIcon))
        m_hIcon = windowIcon();
    m_strTitle = windowTitle();

    // The Arena edition reads fixed resources and never looks for skin files.
    if (CurrentToolkitEdition() == ToolkitEdition::Arena) {
        // Resources only, and no size in place of a missing picture.
        const QString module = SkinPaths::ProgramModule();
        m_imgTitle.SetResource(module, 220, true, 0, 0);
        m_imgBottom.SetResource(module, 212, true, 0, 0);
        m_imgLeft.SetResource(module, 218, true, 0, 0);
        m_imgRight.SetResource(module, 219, true, 0, 0);
    } else {
        LoadFrameImage(m_imgTitle, "\\Pic\\SkinDialog\\Dlg_Top_Back.bmp", 50019, 11, 79, 79, 0);
        LoadFrameImage(m_imgBottom, "\\Pic\\SkinDialog\\DLG_Bottom_back.bmp", 50011, 0, 0, 0, 0);
        LoadFrameImage(m_imgLeft, "\\Pic\\SkinDialog\\Dlg_Left.bmp", 50017, 0, 0, 0, 0);
        LoadFrameImage(m_imgRight, "\\Pic\\SkinDialog\\Dlg_Right.bmp", 50018, 0, 0, 0, 0);
    }

    m_bSkinTitle = m_style.caption;
    // Border sizes are the images' sizes, so this runs only once the images are loaded. With a
    // left border 4 wide and a title 26 high, a child at (10, 5) moves to (14, 31). Caption
    // buttons and top-level windows are skipped, because Relayout places the buttons and windows
    // keep their own coordinates.
    if (m_bSkinTitle && GetTopBorderHeight() != 0) {
        // The content was laid out for the client area; the frame adds the
        // title bar and the left border around it.
        const int dx = GetLeftBorderWidth();
        const int dy = GetTopBorderHeight();
        for (QObject* o : children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || w == &m_btnClose || w == &m_btnRestore || w == &m_btnMin || w == &m_picClose
                || w == &m_picRestore || w == &m_picMin || w->isWindow())
                continue;
            w->move(w->pos() + QPoint(dx, dy));
        }
    }

    // 3 is kShown|kEnabled and 5 is kShown|kDisabled. A dialog with only a minimise box gets a
    // restore button that is shown but disabled. With neither box, both states stay 0 and the
    // buttons stay hidden.
    if (m_style.maxBox || m_style.minBox) {
        m_nRestoreState = m_style.maxBox ? 3 : 5;
        m_nMinState = m_style.minBox ? 3 : 5;
    }
    if (m_style.sysMenu)
        m_nCloseState = 3;
    const bool arena = CurrentToolkitEdition() == ToolkitEdition::Arena;
    m_bPictureCaption = arena;
    // Both sets are hidden first, and only the set CaptionButton picks is shown again. The close
    // button is never disabled here; it is only shown or hidden by sysMenu.
    for (const int id : { IDC_CLOSE, IDC_RESTORE, IDC_MIN }) {
        const int state = id == IDC_CLOSE ? m_nCloseState : id == IDC_RESTORE ? m_nRestoreState : m_nMinState;
        CaptionPic(id).hide();
        CaptionRgn(id).hide();
        QPushButton& shown = CaptionButton(id);
        shown.setVisible(m_bSkinTitle && (state & kShown));
        if (id != IDC_CLOSE)
            shown.setEnabled(!(state & kDisabled));
    }

    if (m_bSkinTitle) {
        struct {
            CSkinRgnButton* button;
            const char* file;
            unsigned resource;
        } strips[] = { { &m_btnRestore, "\\Pic\\SkinDialog\\Dlg_Button_RES.bmp", 50016 },
            { &m_btnClose, "\\Pic\\SkinDialog\\Dlg_Button_Exit.bmp", 50014 },
            { &m_btnMin, "\\Pic\\SkinDialog\\Dlg_Button_Min.bmp", 50015 } };
        // The older toolkit's caption buttons are picture buttons on its own
        // resources (with its built-in strip 228 behind a missing one).
        if (arena) {
            const std::pair<CSkinButtonPic*, unsigned> pictures[]
                = { { &m_picRestore, 217 }, { &m_picClose, 215 }, { &m_picMin, 216 } };
            for (const auto& [button, resource] : pictures)
                button->SetBitmapResource(SkinPaths::ProgramModule(), resource, false);
        }
        // The region strips load only outside Arena, and only for buttons the loop above left
        // visible. A missing skin file falls back to the program's resource.
        for (std::size_t i = 0; i < std::size(strips) && !arena; ++i) {
            auto& s = strips[i];
            if (s.button->isHidden())
                continue;
            const QString path = SkinPaths::SkinFile(QString::fromLatin1(s.file));
            if (FileExists(path))
                s.button->SetBitmapFile(path, false);
            else
                s.button->SetBitmapResource(SkinPaths::ProgramModule(), s.resource, false);
        }
    }

    // The normal rectangle is taken after layout; Restore later reuses its size but not its
    // position.
    OnTitleBarChanged();
    Relayout();
    m_rcNormal = Rect::FromQRect(geometry());

    CaptionButton(IDC_MIN).setToolTip(QStringLiteral("最小化"));
    CaptionButton(IDC_RESTORE).setToolTip(QStringLiteral("还原窗口"));
    CaptionButton(IDC_CLOSE).setToolTip(QStringLiteral("关闭窗口"));

    // The older toolkit leaves the window where it was made.
    if (!arena)
        CentreWindow();
    return true;
}

// These three hooks do nothing here; subclasses override them for skin loading, content drawing
// and title-bar changes.
void CSkinFrameDlg::LoadSkinBitmaps(const QString&) { }

void CSkinFrameDlg::OnDrawContent(QPainter&) { }

void CSkinFrameDlg::OnTitleBarChanged() { }

bool CSkinFrameDlg::SetIcon(const QIcon& icon)
{
    // A null icon removes the drawn icon but leaves the window's own icon as it was.
    m_hIcon = icon;
    if (!icon.isNull())
        setWindowIcon(icon);
    InvalidateTitleBar();
    return true;
}

bool CSkinFrameDlg::SetTitle(const QString& text, bool setWindowText)
{
    m_strTitle = text;
    // With setWindowText false only the drawn caption changes, not the window title the system
    // shows.
    if (setWindowText)
        setWindowTitle(text);
    InvalidateTitleBar();
    return true;
}

void CSkinFrameDlg::ShowTitleBar(bool show)
{
    m_bSkinTitle = show;
    OnTitleBarChanged();
    Relayout();
    update();
}

bool CSkinFrameDlg::HideBorders()
{
    // This only stops the drawing. The border sizes used for layout and the client area still come
    // from the images. The result is always false.
    m_bLeftBorder = m_bRightBorder = m_bBottomBorder = false;
    return false;
}

Rect CSkinFrameDlg::GetClientArea() const
{
    // Spans from the left border to the right border and from under the title to above the bottom
    // border. A 400 x 300 dialog with 4-pixel borders and a 26-pixel title gives 4, 26, 396, 296.
    return Rect { GetLeftBorderWidth(), GetTopBorderHeight(), width() - GetRightBorderWidth(),
        height() - GetBottomBorderHeight() };
}

void CSkinFrameDlg::Relayout()
{
    // Without a skinned title the buttons keep their last places.
    if (!m_bSkinTitle)
        return;
    const int r = width();
    const int rightW = GetRightBorderWidth();
    auto place = [this](int id, int left, Rect& out) {
        QPushButton& b = CaptionButton(id);
        const int w = CaptionButtonWidth(id);
        const int h = m_bPictureCaption ? CaptionPic(id).Image().Height()
                                        : static_cast<CSkinRgnButton&>(b).GetButtonHeight();
        // Centres the button in the title height; abs keeps a button taller than the title from
        // getting a negative top. A 20-pixel button in a 26-pixel title gets top 3.
        const int top = std::abs(m_nTitleHeight - h) / 2;
        out = Rect::FromXYWH(left, top, w, h);
        SafeMoveWindow(&b, left, top, w, h, true);
    };
    const int closeW = CaptionButtonWidth(IDC_CLOSE);
    const int restoreW = CaptionButtonWidth(IDC_RESTORE);
    const int minW = CaptionButtonWidth(IDC_MIN);
    // The buttons go right to left, 4 pixels inside the right border, each directly left of the
    // previous one. Hidden buttons still count toward the offsets. For width 400, right border 4
    // and button widths 30, 28, 28, the buttons land at x 362, 334 and 306.
    place(IDC_CLOSE, r - (rightW + closeW + 4), m_rcClose);
    place(IDC_RESTORE, r - (rightW + closeW + restoreW + 4), m_rcRestore);
    place(IDC_MIN, r - (rightW + closeW + restoreW + minW + 4), m_rcMin);
}

CSkinButtonPic& CSkinFrameDlg::CaptionPic(int id)
{
    // Any id that is neither close nor restore maps to the minimise button.
    return id == IDC_CLOSE ? m_picClose : id == IDC_RESTORE ? m_picRestore : m_picMin;
}

CSkinRgnButton& CSkinFrameDlg::CaptionRgn(int id)
{
    return id == IDC_CLOSE ? m_btnClose : id == IDC_RESTORE ? m_btnRestore : m_btnMin;
}

QPushButton& CSkinFrameDlg::CaptionButton(int id)
{
    if (m_bPictureCaption)
        return CaptionPic(id);
    return CaptionRgn(id);
}

int CSkinFrameDlg::CaptionButtonWidth(int id)
{
    // A picture button's width is one of its five frames, that is, its image width divided by 5.
    return m_bPictureCaption ? CaptionPic(id).FrameWidth() : CaptionRgn(id).GetStateWidth();
}

void CSkinFrameDlg::SetCaptionPicture(int id, const QString& path)
{
    if (!m_bPictureCaption) {
        // A region button takes the path as given, even when no file exists there.
        CaptionRgn(id).SetBitmapFile(path, false);
        return;
    }
    if (FileExists(path))
        CaptionPic(id).SetBitmapFile(path, false);
}

void CSkinFrameDlg::Maximize()
{
    m_bMaximized = true;
    m_nRestoreState |= kMaximized;
    // An empty maximum size fills the work area. Otherwise the window is centred in the work area:
    // a 1200 x 800 maximum on a 1920 x 1040 area at the origin lands at 360, 120.
    if (m_rcMaxSize.IsEmpty()) {
        setGeometry(ScreenGeometry(this, true));
    } else {
        // Centred in the area a full-screen window's client takes: the work
        // area.
        const QRect work = ScreenGeometry(this, true);
        const int w = m_rcMaxSize.Width();
        const int h = m_rcMaxSize.Height();
        setGeometry(work.left() + (work.width() - w) / 2, work.top() + (work.height() - h) / 2, w, h);
    }
}

void CSkinFrameDlg::Restore()
{
    m_bMaximized = false;
    m_nRestoreState &= ~kMaximized;
    // Recentres on the whole screen, not the work area, at the saved normal size. For 600 x 400 on
    // 1920 x 1080 the window lands at 660, 340.
    const QRect screen = ScreenGeometry(this, false);
    const int w = m_rcNormal.Width();
    const int h = m_rcNormal.Height();
    setGeometry(screen.left() + (screen.width() - w) / 2, screen.top() + (screen.height() - h) / 2, w, h);
    update();
}

void CSkinFrameDlg::CloseWindow()
{
    // Closing rejects the dialog, so its result is the rejected code.
    reject();
}

void CSkinFrameDlg::ToggleMaximize()
{
    if (IsMaximized())
        Restore();
    else
        Maximize();
}

void CSkinFrameDlg::Minimize()
{
    showMinimized();
}

void CSkinFrameDlg::OnCommand(int id)
{
    switch (id) {
    case IDC_CLOSE:
        CloseWindow();
        break;
    case IDC_RESTORE:
        ToggleMaximize();
        break;
    case IDC_MIN:
        Minimize();
        break;
    // Unknown ids are ignored.
    default:
        break;
    }
}

void CSkinFrameDlg::DrawFrame(QPainter& painter)
{
    // The title and borders are drawn in this order, so each later piece paints over an earlier
    // one where they overlap.
    DrawTitleBar(painter);
    DrawLeftBorder(painter);
    DrawRightBorder(painter);
    DrawBottomBorder(painter);
}

void CSkinFrameDlg::DrawTitleBar(QPainter& painter)
{
    if (!m_bSkinTitle)
        return;
    const int clientW = width();
    // The step check stops a zero-width image from looping forever. The end caps are drawn after
    // the tiles, so they cover the tiled strip at both ends.
    if (m_imgTitle.HasSource()) {
        const int step = m_imgTitle.Width();
        if (step > 0)
            for (int x = 0; x < clientW; x += step)
                m_imgTitle.Draw(&painter, x, 0);
        m_imgTitleLeft.Draw(&painter, 0, 0);
        m_imgTitleRight.Draw(&painter, clientW - m_imgTitleRight.Width(), 0);
    }
    int x = 10;
    if (m_bShowIcon && !m_hIcon.isNull()) {
        // A 16 x 16 icon sits 8 pixels inside the left border and is centred in the title: (26 -
        // 16) / 2 gives y 5. The text then starts 34 pixels inside the border, or at x 10 when
        // there is no icon.
        m_hIcon.paint(&painter, QRect(GetLeftBorderWidth() + 8, (m_nTitleHeight - 16) / 2, 16, 16));
        x = GetLeftBorderWidth() + 34;
    }
    if (m_bShowTitle && !m_strTitle.isEmpty()) {
        painter.setFont(theNormalFont());
        painter.setPen(ToQColor(m_crTitle));
        // For a 26-pixel title the text box starts at y 6 and is 16 pixels high.
        const int top = (m_nTitleHeight - 10) / 2;
        // Caption texts may come from a server: always plain text.
        painter.drawText(QRect(x, top - 2, std::max(0, width() - x), 16),
            Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_strTitle);
    }
}

void CSkinFrameDlg::DrawLeftBorder(QPainter& painter)
{
    if (!m_imgLeft.HasSource() || !m_bLeftBorder)
        return;
    const int step = m_imgLeft.Height();
    if (step <= 0)
        return;
    // Tiles down to the top of the bottom border, so the bottom strip is not drawn over.
    for (int y = 0; y < height() - GetBottomBorderHeight(); y += step)
        m_imgLeft.Draw(&painter, 0, y);
}

void CSkinFrameDlg::DrawRightBorder(QPainter& painter)
{
    if (!m_imgRight.HasSource() || !m_bRightBorder)
        return;
    const int step = m_imgRight.Height();
    if (step <= 0)
        return;
    // The right strip is aligned to the right edge by the image's own width.
    const int x = width() - GetRightBorderWidth();
    for (int y = 0; y < height() - GetBottomBorderHeight(); y += step)
        m_imgRight.Draw(&painter, x, y);
}

void CSkinFrameDlg::DrawBottomBorder(QPainter& painter)
{
    if (!m_imgBottom.HasSource() || !m_bBottomBorder)
        return;
    // Tiles the bottom strip, then draws the corner pieces over its two ends.
    const int y = height() - GetBottomBorderHeight();
    const int step = m_imgBottom.Width();
    if (step > 0)
        for (int x = 0; x < width(); x += step)
            m_imgBottom.Draw(&painter, x, y);
    if (m_imgBottomLeft.HasSource())
        m_imgBottomLeft.Draw(&painter, 0, y);
    if (m_imgBottomRight.HasSource())
        m_imgBottomRight.Draw(&painter, width() - m_imgBottomRight.Width(), y);
}

bool CSkinFrameDlg::InvalidateTitleBar()
{
    // A new title or icon shows at once, not at the next paint.
    if (m_bSkinTitle && isVisible())
        repaint(0, 0, width(), m_nTitleHeight);
    return true;
}

void CSkinFrameDlg::paintEvent(QPaintEvent* event)
{
    // A minimised window is left to the base class.
    if (isMinimized()) {
        CSkinBaseDlg::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // The background is filled first, then the frame, then the subclass content, so content lands
    // on top.
    if (m_bFillBack)
        painter.fillRect(rect(), ToQColor(m_crBack));
    DrawFrame(painter);
    OnDrawContent(painter);
}

void CSkinFrameDlg::resizeEvent(QResizeEvent* event)
{
    CSkinBaseDlg::resizeEvent(event);
    // Relayout keeps the caption buttons at the right edge after every size change.
    Relayout();
    update();
}

void CSkinFrameDlg::mousePressEvent(QMouseEvent* event)
{
    CSkinBaseDlg::mousePressEvent(event);
    // Dragging works only with the left button, on the title bar, while the window is not
    // maximised.
    if (event->button() != Qt::LeftButton || !CanDragAt(int(event->position().y())))
        return;
    // The platform's own move is tried first; the manual drag below is used only when the platform
    // refuses it.
    if (windowHandle() && windowHandle()->startSystemMove())
        return;
    m_bDragging = true;
    // Pressing at global (500, 210) with the window at (400, 200) stores (100, 10). A move to
    // (600, 300) then puts the window at (500, 290).
    m_dragOffset = event->globalPosition().toPoint() - pos();
}

void CSkinFrameDlg::mouseMoveEvent(QMouseEvent* event)
{
    if (m_bDragging && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - m_dragOffset);
    CSkinBaseDlg::mouseMoveEvent(event);
}

void CSkinFrameDlg::mouseReleaseEvent(QMouseEvent* event)
{
    m_bDragging = false;
    CSkinBaseDlg::mouseReleaseEvent(event);
}

void CSkinFrameDlg::mouseDoubleClickEvent(QMouseEvent* event)
{
    CSkinBaseDlg::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        TitleDoubleClick(int(event->position().y()));
}

void CSkinFrameDlg::TitleDoubleClick(int y)
{
    // IsOnTitleBar includes y equal to the title height. Both the kShown and kDisabled checks are
    // needed: a dialog with only a minimise box has restore state 5 and does not maximise.
    if (IsOnTitleBar(y) && (m_nRestoreState & kShown) && !(m_nRestoreState & kDisabled))
        ToggleMaximize();
}
