/*
 * Builds the end-of-hand result sheet. Initialisation loads the shaped picture and button strips
 * from the common image directory, reads the four seats' names from the host, plays a win or lose
 * sound, starts the host's clock and places the sheet over the table. Moves and resizes of the
 * view or its top-level window trigger a deferred placement. Painting draws each line from
 * SheetTexts into its element's rectangle, measured from the sheet's corner element. The Continue
 * and Leave buttons pass their requests to the host.
 */
#include "games/mahjong/MahjongResultDlg.h"

#include "foundation/core/GbkCodec.h"
#include "foundation/core/Log.h"
#include "foundation/pictures/ColorConvert.h"
#include "foundation/pictures/FontText.h"
#include "foundation/skin/DlgItem.h"
#include "frame/GameApp.h"
#include "games/common/TurnClock.h"
#include "layout/GameView.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QTimer>

namespace {
// Every text rectangle is measured from this element, so positions are relative to the sheet
// rather than the table.
const QString kSheetCorner = QStringLiteral("结果图片-00");

// Element name of a group and two-digit seat, e.g. "结果昵称" with seat 2 gives "结果昵称-02".
QString Cell(const char* group, int seat)
{
    return QString::fromUtf8(group) + QString::asprintf("-%02d", seat);
}

// A missing element or an empty font string falls back to the given font; otherwise the GBK font
// description is decoded and parsed.
QFont FontOf(const LayoutElement* e, const QFont& fallback)
{
    if (!e || e->Font().isEmpty())
        return fallback;
    return FontText::Parse(Gbk::Decode(e->Font())).font;
}
} // namespace

// Without a parent the sheet belongs to the view.
CMahjongResultDlg::CMahjongResultDlg(IMahjongResultHost* host, CGameView* view, QWidget* parent)
    : CSkinShapeDlg(parent ? parent : view)
    , m_pHost(host)
    , m_pView(view)
    , m_btnContinue(this)
    , m_btnLeave(this)
{
    setWindowTitle(QStringLiteral("游戏结果"));
    setModal(false);
    m_font = QFont(QStringLiteral("宋体"));
    m_font.setPixelSize(12);
    SetDlgItemId(&m_btnContinue, IDC_CONTINUE);
    SetDlgItemId(&m_btnLeave, IDC_LEAVE);
    // As the default button, Continue is pressed by Enter.
    m_btnContinue.setDefault(true);
    connect(&m_btnContinue, &QPushButton::clicked, this, [this] { OnContinue(); });
    connect(&m_btnLeave, &QPushButton::clicked, this, [this] { OnLeave(); });
}

CMahjongResultDlg::~CMahjongResultDlg() = default;

// SheetTexts reads this copy on every paint.
bool CMahjongResultDlg::SetResult(const MahjongResult& result)
{
    m_Result = result;
    return true;
}

// File names are relative to the application's sound directory; without an application instance
// nothing plays.
void CMahjongResultDlg::PlaySound(const QString& file)
{
    if (CGameApp* app = CGameApp::Instance())
        app->PlaySoundFile(app->GetSoundDir() + file, -1, false);
}

bool CMahjongResultDlg::OnInitDialog()
{
    CSkinShapeDlg::OnInitDialog();
    const CGameApp* app = CGameApp::Instance();
    const QString common = app ? app->GetCommonImageDir() : QString();
    SetShapeFile(
        common + QStringLiteral("result.bmp"), kShapeKey, kShapeTolerance, kFallbackWidth, kFallbackHeight);
    // Names are read once here, so later changes at the host do not reach the sheet.
    for (int seat = 0; seat < 4; ++seat)
        m_Names[std::size_t(seat)] = m_pHost ? m_pHost->GetUserNameBySeat(std::uint8_t(seat)) : QString();
    // Each button sits on the row at y 342, one state wide; a picture reporting no height gets 30
    // pixels.
    auto strip = [&](CSkinButton& b, const QString& file, int x) {
        b.SetBitmapFile(common + file, false, 0, 0, QString());
        b.setGeometry(x, 342, b.GetStateWidth(), b.GetButtonHeight() > 0 ? b.GetButtonHeight() : 30);
    };
    strip(m_btnLeave, QStringLiteral("离开.bmp"), 130);
    strip(m_btnContinue, QStringLiteral("继续.bmp"), 300);
    PlaySound(m_pHost && m_pHost->OwnSeatWon() ? QStringLiteral("win.wav") : QStringLiteral("Lose.wav"));
    if (m_pView) {
        // The sheet stays on the table: moving the table's window or
        // resizing the table (which moves the clock) places it again.
        m_pView->installEventFilter(this);
        // Moving the top-level window sends the view no Move event, so the window is watched as
        // well.
        m_pTableWindow = m_pView->window();
        if (m_pTableWindow != m_pView)
            m_pTableWindow->installEventFilter(this);
    }
    // Runs after the filters are installed, so every later move or resize places the sheet again.
    PlaceOverTable();
    if (m_pHost)
        if (CTurnClock* clock = m_pHost->TableClock())
            clock->Start(kClockViewPos, 30, 7000);
    return true;
}

// Keeps only the left-out rectangles lying strictly inside the picture on all four sides. In a
// 400x380 picture, a corner piece at (0,0) is dropped, while a piece at (150,120) sized 100x60 is
// kept.
QRect CMahjongResultDlg::ClockWindow() const
{
    if (!m_imgBack.IsLoaded() || m_rgnShape.isEmpty())
        return {};
    // What the shape leaves out is the picture's key colour: the rounded
    // corners, which reach its edge, and the window, which does not.
    const QRect picture(0, 0, m_imgBack.Width(), m_imgBack.Height());
    QRect window;
    for (const QRect& r : QRegion(picture).subtracted(m_rgnShape))
        if (r.left() > picture.left() && r.top() > picture.top() && r.right() < picture.right()
            && r.bottom() < picture.bottom())
            window |= r;
    return window;
}

// The arrow's name carries kClockViewPos as two digits, giving "时间方向-03"; missing or empty
// elements are skipped.
QRect CMahjongResultDlg::ClockArea() const
{
    if (!m_pView)
        return {};
    const CLayoutController& layout = m_pView->Layout();
    const LayoutElement* frame = layout.FindElementByName(QStringLiteral("时间外框-00"));
    const LayoutElement* arrow
        = layout.FindElementByName(QStringLiteral("时间方向-%1").arg(kClockViewPos, 2, 10, QLatin1Char('0')));
    QRect area;
    for (const LayoutElement* e : { frame, arrow })
        if (e && !e->m_rcPos.IsEmpty())
            area |= e->m_rcPos.ToQRect();
    return area;
}

// Without a window or a clock area, the sheet is centred on the view's centre in global
// coordinates.
void CMahjongResultDlg::PlaceOverTable()
{
    if (!m_pView)
        return;
    const QRect window = ClockWindow();
    const QRect clock = ClockArea();
    if (window.isEmpty() || clock.isEmpty()) {
        const QPoint centre = m_pView->mapToGlobal(m_pView->rect().center());
        move(centre.x() - width() / 2, centre.y() - height() / 2);
        return;
    }
    // The window's middle on the clock's middle; the sheet so lies within a
    // few pixels of the table's centre, where the clock stands.
    const QPoint at = m_pView->mapToGlobal(clock.topLeft());
    // Clock at view (300,200), 80x60; window at sheet (150,120), 100x60. Then x = global 300 − 10
    // − 150, so the window's left lands 10 pixels left of the clock, centring it.
    move(at.x() + (clock.width() - window.width()) / 2 - window.left(),
        at.y() + (clock.height() - window.height()) / 2 - window.top());
}

// The pending flag merges a burst of moves during a drag into one placement. The event always
// continues to the base class.
bool CMahjongResultDlg::eventFilter(QObject* watched, QEvent* event)
{
    const bool table = watched == m_pView || (m_pTableWindow && watched == m_pTableWindow.data());
    if (table && (event->type() == QEvent::Move || event->type() == QEvent::Resize) && !m_bPlacePending) {
        // After the table has handled the event: a resized table lays its
        // elements out again in its own handler.
        m_bPlacePending = true;
        QTimer::singleShot(0, this, [this] {
            m_bPlacePending = false;
            PlaceOverTable();
        });
    }
    return CSkinShapeDlg::eventFilter(watched, event);
}

// Lookers cannot continue. The clock is hidden and the button disabled only when SendReady
// succeeds, so a failed send leaves Continue clickable.
void CMahjongResultDlg::OnContinue()
{
    if (!m_pHost || m_pHost->IsLooker())
        return;
    PlaySound(QStringLiteral("Hit.wav"));
    if (m_pHost->SendReady()) {
        if (CTurnClock* clock = m_pHost->TableClock())
            clock->Hide(true, true);
        m_btnContinue.setEnabled(false);
    }
}

// Only asks the host to close; the sheet does not close itself here.
void CMahjongResultDlg::OnLeave()
{
    if (m_pHost)
        m_pHost->PostClose();
}

QRect CMahjongResultDlg::ElementRect(const QString& name) const
{
    if (!m_pView)
        return {};
    const Rect r = m_pView->Layout().GetElementOffsetRect(name, kSheetCorner);
    // An empty layout rectangle becomes a null QRect, which OnDrawContent skips.
    return r.IsEmpty() ? QRect() : r.ToQRect();
}

// The drawn-hand line comes first, then for each seat: name, total heading and right-aligned
// total, amount heading by game type, right-aligned amount, and item lines. Count lines go
// right-aligned into "结果台数1", the others left-aligned into "结果台数". Without a host there is no
// dealer mark and game type 1 is used.
std::vector<CMahjongResultDlg::SheetText> CMahjongResultDlg::SheetTexts() const
{
    std::vector<SheetText> out;
    if (m_Result.drawnHand)
        out.push_back({ QStringLiteral("结果流局-00"), QStringLiteral("流  局"), 0, 0 });
    const int dealer = m_pHost ? m_pHost->DealerSeat() : -1;
    const int gameType = m_pHost ? m_pHost->GameType() : 1;
    const QFontMetrics metrics(m_pView
            ? FontOf(m_pView->Layout().FindElementByName(QStringLiteral("结果字体-00")), m_font)
            : m_font);
    for (int s = 0; s < 4; ++s) {
        // A name wider than its column ends with an ellipsis at a whole
        // character; the dealer's mark after it always shows.
        const QString mark = s == dealer ? QStringLiteral("(庄)") : QString();
        // A 90-pixel column with a 30-pixel mark leaves 60 pixels for the name. A missing column
        // gives room ≤ 0, and the name is then shown whole.
        const int room = ElementRect(Cell("结果昵称", s)).width() - metrics.horizontalAdvance(mark);
        const QString& name = m_Names[std::size_t(s)];
        out.push_back({ Cell("结果昵称", s),
            (room > 0 ? metrics.elidedText(name, Qt::ElideRight, room) : name) + mark, 0, 0 });
        out.push_back({ Cell("结果合计", s), QStringLiteral("总计："), 0, 0 });
        out.push_back({ Cell("结果合计1", s), QString::number(m_Result.total[std::size_t(s)]), 0, 2 });
        out.push_back({ Cell("结果金币", s), MahjongResultText::AmountHeading(gameType), 0, 0 });
        out.push_back({ Cell("结果金币1", s), QString::number(m_Result.amount[std::size_t(s)]), 0, 2 });
        for (const MahjongResultText::Line& line : MahjongResultText::ItemLines(m_Result, s))
            out.push_back(
                { Cell(line.count ? "结果台数1" : "结果台数", s), line.text, line.dy, line.count ? 2 : 1 });
    }
    return out;
}

void CMahjongResultDlg::OnDrawContent(QPainter& painter)
{
    // The base draws the picture first, so the texts lie on top of it.
    CSkinShapeDlg::OnDrawContent(painter);
    if (!m_pView)
        return;
    const LayoutElement* fontElement = m_pView->Layout().FindElementByName(QStringLiteral("结果字体-00"));
    const QFont sheetFont = FontOf(fontElement, m_font);
    for (const SheetText& t : SheetTexts()) {
        QRect r = ElementRect(t.element);
        if (r.isEmpty())
            continue;
        r.translate(0, t.dy);
        const LayoutElement* e = m_pView->Layout().FindElementByName(t.element);
        // Only the drawn-hand line uses its own element's font; every other line shares the sheet
        // font from "结果字体-00".
        const bool drawn = t.element == QStringLiteral("结果流局-00");
        painter.setFont(drawn ? FontOf(e, m_font) : sheetFont);
        // A text without its element is drawn in white.
        painter.setPen(e ? ToQColor(e->GetTextColor()) : QColor(Qt::white));
        const int align = t.align == 0 ? Qt::AlignHCenter : t.align == 1 ? Qt::AlignLeft : Qt::AlignRight;
        painter.drawText(r, align | Qt::AlignVCenter | Qt::TextSingleLine, t.text);
    }
}
