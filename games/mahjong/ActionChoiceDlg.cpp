/*
 * Draws and runs the claim popup. It lists the offered options as rows of small tile pictures with
 * their claim word, sends the chosen option through the main dialog, and passes when it is
 * cancelled or its countdown runs out. Place trims m_Options to kRows, sizes the popup with
 * HeightFor and anchors it above a layout element. OnDrawContent lays out the rows and records
 * each row's rectangle in m_Rows, which RowAt, HoverAt and Choose use for hits. A one-second timer
 * started in OnInitDialog drives the countdown, and hovering a row lifts the matching hand tiles
 * until DropLiftedTiles restores them.
 */
#include "games/mahjong/ActionChoiceDlg.h"

#include "foundation/core/GbkCodec.h"
#include "foundation/pictures/ColorConvert.h"
#include "foundation/pictures/FontText.h"
#include "foundation/skin/DlgItem.h"
#include "frame/GameApp.h"
#include "games/mahjong/MahjongDlg.h"
#include "games/mahjong/MahjongView.h"
#include "layout/ElementPictures.h"

#include <QMouseEvent>
#include <QPainter>

using namespace Mahjong;

namespace {

int TileCount(const ChoiceOption& o)
{
    // Counts the filled slots among all eight tile slots of an option; HeightFor and the drawing
    // switch to two lines at five or more.
    return CountNonEmptySlots(o.tiles.data(), 8);
}

const char* WordOf(int code)
{
    // Maps an action code to the name of its word picture; a code with no word gets null, and its
    // row is drawn without one.
    switch (code) {
    case 1:
        return "吃1-00";
    case 2:
        return "碰1-00";
    case 3:
    case 5:
    case 6:
    case 11:
        return "杠1-00";
    case 4:
        return "胡1-00";
    case 12:
        return "躺1-00";
    default:
        return nullptr;
    }
}

} // namespace

CActionChoiceDlg::CActionChoiceDlg(CMahjongView* view)
    : CSkinShapeDlg(view)
    , m_pView(view)
    , m_btnCancel(this)
{
    // Non-modal, so the table beneath keeps taking input while the popup waits.
    setModal(false);
    // Dragged aside, it lets the player see the hand beneath it.
    SetDrag(true);
    SetDlgItemId(&m_btnCancel, IDC_CANCEL);
    connect(&m_btnCancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    // A starting size only; Place sets the real height from the options.
    resize(kWidth, 242);
}

CActionChoiceDlg::~CActionChoiceDlg()
{
    DropLiftedTiles();
}

int CActionChoiceDlg::HeightFor(const std::vector<ChoiceOption>& options)
{
    // For example, one option of 3 tiles and one of 6 give 70 + 56 + 112 = 238. Options past kRows
    // are ignored, matching what Place keeps.
    int h = 70;
    for (std::size_t i = 0; i < options.size() && i < std::size_t(kRows); ++i)
        h += TileCount(options[i]) < 5 ? 56 : 112;
    return h;
}

int CActionChoiceDlg::AutoChoiceIndex(const std::vector<ChoiceOption>& options)
{
    // Tries the wanted codes in the priority order 4, 3, 2, and within each the first matching
    // option wins; 3 stands for the whole group 3, 5, 6 and 11. With options coded {2, 5, 4} the
    // result is index 2. With {1} it is -1, and AutoChoose then passes.
    for (int wanted : { 4, 3, 2 }) {
        for (std::size_t i = 0; i < options.size(); ++i) {
            const int code = options[i].action;
            const bool kong = code == 3 || code == 5 || code == 6 || code == 11;
            if ((wanted == 3 && kong) || (wanted != 3 && code == wanted))
                return int(i);
        }
    }
    return -1;
}

bool CActionChoiceDlg::OnInitDialog()
{
    CSkinShapeDlg::OnInitDialog();
    const CGameApp* app = CGameApp::Instance();
    m_btnCancel.SetBitmapFile(
        (app ? app->GetCommonImageDir() : QString()) + QStringLiteral("取消.bmp"), false, 0, 0, QString());
    m_btnCancel.setGeometry(0, 0, 25, 25);
    m_btnCancel.show();
    // The guard keeps a repeated initialisation from starting a second timer; timerEvent compares
    // against this id.
    if (m_nTimer == 0)
        m_nTimer = startTimer(1000);
    return true;
}

void CActionChoiceDlg::Place(int viewPos)
{
    // Each placement restarts the countdown and forgets the previous rows' rectangles and hover
    // marks, which the next paint fills in again.
    m_nTicks = kCountdown;
    m_Rows = {};
    // Options beyond kRows are dropped for good, so neither the drawing nor Choose can reach them.
    if (m_Options.size() > std::size_t(kRows))
        m_Options.resize(std::size_t(kRows));
    // The anchor is the layout element for this view position; without it the popup keeps its old
    // geometry.
    const LayoutElement* anchor = m_pView ? m_pView->Layout().FindElement("选择框-%02d", viewPos) : nullptr;
    if (!anchor)
        return;
    const int h = HeightFor(m_Options);
    // The popup's bottom edge sits on the anchor's top, so the popup grows upward as options are
    // added.
    QPoint at(anchor->m_rcPos.left, anchor->m_rcPos.top - h);
    // As a top-level window the popup needs screen coordinates, so the anchor point is mapped from
    // view coordinates.
    if (isWindow() && m_pView)
        at = m_pView->mapToGlobal(at);
    setGeometry(at.x(), at.y(), kWidth, h);
    const int W = width();
    const int H = height();
    // The countdown area starts 33 pixels inside the bottom-right corner; its top-left corner is
    // where OnDrawContent draws the number.
    m_rcCount = QRect(QPoint(W - 33, H - 33), QPoint(W + 20, H + 20));
    // Falls back to 25 pixels when the button's picture gives no size.
    const int bw = m_btnCancel.GetStateWidth() > 0 ? m_btnCancel.GetStateWidth() : 25;
    m_btnCancel.setGeometry(
        (W - bw) / 2, H - 40, bw, m_btnCancel.GetButtonHeight() > 0 ? m_btnCancel.GetButtonHeight() : 25);
}

void CActionChoiceDlg::OnCancel()
{
    // Once the options are cleared, a later paint or click finds no option to draw or choose.
    m_Options.clear();
    if (m_pView)
        m_pView->m_pDlg->SendChoice(m_nSeat, ChoiceOption::Pass(), true);
}

void CActionChoiceDlg::AutoChoose()
{
    // A hidden popup makes no automatic choice.
    if (!isVisible())
        return;
    const int i = AutoChoiceIndex(m_Options);
    if (i < 0) {
        OnCancel();
        return;
    }
    // The option is copied, so the message does not depend on m_Options staying intact during the
    // call.
    const ChoiceOption chosen = m_Options[std::size_t(i)];
    if (m_pView)
        m_pView->m_pDlg->SendChoice(m_nSeat, chosen, true);
}

void CActionChoiceDlg::OnCountdownTick()
{
    // Counts down and repaints only the number. With kCountdown 10, ticks one to ten bring the
    // count to zero, and the eleventh tick stops the timer and passes, about eleven seconds after
    // placement.
    if (m_nTicks > 0) {
        update(m_rcCount);
        --m_nTicks;
        return;
    }
    // The timer is killed before passing, so the pass is sent only once.
    if (m_nTimer != 0) {
        killTimer(m_nTimer);
        m_nTimer = 0;
    }
    OnCancel();
}

void CActionChoiceDlg::timerEvent(QTimerEvent* event)
{
    // Only the countdown timer's events are acted on; any other timer id is ignored here.
    if (event->timerId() == m_nTimer)
        OnCountdownTick();
}

int CActionChoiceDlg::RowAt(const QPoint& p) const
{
    for (int i = 0; i < kRows; ++i) {
        const Row& r = m_Rows[std::size_t(i)];
        // A row counts only when the last paint gave it a valid option index; rows reset by Place
        // keep option -1 and are never hit.
        if (r.option >= 0 && std::size_t(r.option) < m_Options.size() && r.rect.contains(p))
            return i;
    }
    return -1;
}

void CActionChoiceDlg::Choose(int row)
{
    // Out-of-range rows, including RowAt's -1 for a miss, send nothing.
    if (row < 0 || row >= kRows)
        return;
    const int option = m_Rows[std::size_t(row)].option;
    if (option < 0 || std::size_t(option) >= m_Options.size() || !m_pView)
        return;
    const ChoiceOption chosen = m_Options[std::size_t(option)];
    m_pView->m_pDlg->SendChoice(m_nSeat, chosen, true);
}

void CActionChoiceDlg::mousePressEvent(QMouseEvent* event)
{
    CSkinShapeDlg::mousePressEvent(event);
    // The base class sees the press first; only a left press answers.
    if (event->button() == Qt::LeftButton)
        Choose(RowAt(event->position().toPoint()));
}

void CActionChoiceDlg::mouseMoveEvent(QMouseEvent* event)
{
    CSkinShapeDlg::mouseMoveEvent(event);
    HoverAt(event->position().toPoint());
}

void CActionChoiceDlg::HoverAt(const QPoint& p)
{
    // Keeps at most one row marked as hovered. Entering a new row plays the choice sound once, and
    // the next paint lifts that row's hand tiles.
    const int row = RowAt(p);
    if (row >= 0) {
        m_bHover = true;
        bool changed = false;
        for (int i = 0; i < kRows; ++i) {
            Row& r = m_Rows[std::size_t(i)];
            if (i != row && r.hover) {
                r.hover = false;
                changed = true;
            }
        }
        if (!m_Rows[std::size_t(row)].hover) {
            if (CGameApp* app = CGameApp::Instance())
                app->PlaySoundFile(app->GetSoundDir() + QStringLiteral("选择吃碰杠.wav"), -1, false);
            m_Rows[std::size_t(row)].hover = true;
            changed = true;
            // The previous row's tiles go back down before the repaint lifts this row's tiles.
            DropLiftedTiles();
        }
        if (changed)
            update();
        setCursor(Qt::PointingHandCursor);
        return;
    }
    // Leaving all rows clears every mark and lowers the lifted tiles only once, guarded by
    // m_bHover, so further moves over empty space repaint nothing.
    if (m_bHover) {
        for (Row& r : m_Rows)
            r.hover = false;
        DropLiftedTiles();
        m_bHover = false;
        update();
    }
    unsetCursor();
}

const QImage* CActionChoiceDlg::Picture(const LayoutElement* e) const
{
    if (!e || !m_pView)
        return nullptr;
    const QImage* img = ElementPictures::GetElementBitmap(m_pView->Pictures(), e);
    if (!img) {
        // A picture that is not loaded yet is loaded once on demand and looked up again; a missing
        // or empty image yields null, and callers then skip it or fall back.
        m_pView->LoadElementPicture(const_cast<LayoutElement*>(e), QByteArray());
        img = ElementPictures::GetElementBitmap(m_pView->Pictures(), e);
    }
    return img && !img->isNull() ? img : nullptr;
}

const QImage* CActionChoiceDlg::Picture(const QString& name) const
{
    return m_pView ? Picture(m_pView->Layout().FindElementByName(name)) : nullptr;
}

// Pictures are drawn transparent where they have their top-left pixel's
// colour, or the given key colour.
void CActionChoiceDlg::DrawPicture(QPainter& p, const QString& name, int x, int y, std::optional<QRgb> keyColor) const
{
    const QImage* img = Picture(name);
    if (!img)
        return;
    // Works on a 32-bit copy, so the stored picture is left untouched. Alpha is ignored in the
    // comparison, and matched pixels become fully transparent; with a key of qRgb(255, 0, 255),
    // every magenta pixel is cleared whatever its alpha.
    QImage keyed = img->convertToFormat(QImage::Format_ARGB32);
    const QRgb key = keyColor ? *keyColor : keyed.pixel(0, 0);
    for (int yy = 0; yy < keyed.height(); ++yy) {
        QRgb* line = reinterpret_cast<QRgb*>(keyed.scanLine(yy));
        for (int xx = 0; xx < keyed.width(); ++xx)
            if ((line[xx] & 0xFFFFFF) == (key & 0xFFFFFF))
                line[xx] = 0;
    }
    p.drawImage(x, y, keyed);
}

void CActionChoiceDlg::LiftHandTile(int tile, bool lift)
{
    if (!m_pView)
        return;
    std::vector<LayoutElement*> list;
    // A hand-tile element matches either by the tile's id or by that id plus 1000.
    m_pView->Layout().CollectElementsByName(QStringLiteral("new_发"), list, 1);
    for (LayoutElement* e : list) {
        if (e->m_nTag != tile && e->m_nTag != tile + 1000)
            continue;
        if (lift) {
            // The first lift records the element's original top, so repeated paints of a hovered
            // row reuse it, and the tile stays 20 pixels above that top instead of climbing
            // further.
            if (std::none_of(
                    m_Lifted.begin(), m_Lifted.end(), [e](const auto& l) { return l.first == e->m_nTag; }))
                m_Lifted.emplace_back(e->m_nTag, e->m_rcPos.top);
            const int saved = std::find_if(m_Lifted.begin(), m_Lifted.end(), [e](const auto& l) {
                return l.first == e->m_nTag;
            })->second;
            const Rect before = e->m_rcPos;
            e->SetPosition(e->m_rcPos.left, saved - 20);
            m_pView->Layout().RedrawRect(before.United(e->m_rcPos), false);
        }
        // Stops at the first matching element, so only one copy of a tile is raised.
        return;
    }
}

void CActionChoiceDlg::DropLiftedTiles()
{
    if (!m_pView || m_Lifted.empty())
        return;
    std::vector<LayoutElement*> list;
    m_pView->Layout().CollectElementsByName(QStringLiteral("new_发"), list, -1);
    // Each saved tag puts the first element carrying it back at its saved top and redraws the
    // union of the old and new rectangles; clearing the list afterwards makes a second call do
    // nothing.
    for (const auto& [tag, top] : m_Lifted)
        for (LayoutElement* e : list)
            if (e->m_nTag == tag) {
                const Rect before = e->m_rcPos;
                e->SetPosition(e->m_rcPos.left, top);
                m_pView->Layout().RedrawRect(before.United(e->m_rcPos), false);
                break;
            }
    m_Lifted.clear();
}

void CActionChoiceDlg::OnDrawContent(QPainter& p)
{
    const int W = width();
    const int H = height();
    // Tiles the background picture over the whole popup, or fills a plain colour when the layout
    // has no such picture.
    if (const QImage* fill = Picture(QStringLiteral("c平铺-00")))
        p.drawTiledPixmap(rect(), QPixmap::fromImage(*fill));
    else
        p.fillRect(rect(), QColor(36, 52, 86));
    auto stretch = [&](const char* name, const QRect& r) {
        if (const QImage* img = Picture(QString::fromUtf8(name)))
            p.drawImage(r, *img);
    };
    const QImage* left = Picture(QStringLiteral("c左-00"));
    const QImage* top = Picture(QStringLiteral("c上-00"));
    // Edge thickness comes from the left and top pictures; when they are missing, the borders get
    // zero size.
    const int ew = left ? left->width() : 0;
    const int eh = top ? top->height() : 0;
    stretch("c左-00", QRect(0, 0, ew, H));
    stretch("c右-00", QRect(W - ew, 0, ew, H));
    stretch("c上-00", QRect(0, 0, W, eh));
    stretch("c下-00", QRect(0, H - eh, W, eh));
    // Corners are keyed on their own top-left pixel, so whatever lies outside the rounded shape
    // shows through.
    DrawPicture(p, QStringLiteral("c左上-00"), 0, 0);
    DrawPicture(p, QStringLiteral("c右上-00"), W - ew, 0);
    DrawPicture(p, QStringLiteral("c左下-00"), 0, H - eh);
    DrawPicture(p, QStringLiteral("c右下-00"), W - ew, H - eh);

    const QImage* mini = Picture(QStringLiteral("最小牌-00"));
    // Tile cell size comes from the first small-tile picture, falling back to 24 by 34.
    const int tw = mini ? mini->width() : 24;
    const int th = mini ? mini->height() : 34;
    // Rows start 24 pixels down. A row of up to four tiles takes th + 4 pixels, and a longer row
    // takes 2 * th + 4; with th 34 that is 38 and 72.
    int y = 24;
    for (int i = 0; i < int(m_Options.size()) && i < kRows; ++i) {
        const ChoiceOption& o = m_Options[std::size_t(i)];
        Row& row = m_Rows[std::size_t(i)];
        // Row i always answers option i, even when the row is skipped below.
        row.option = i;
        if (o.action == 255)
            continue;
        // Action 9 is drawn as one line of text instead of tiles and ends the list, so options
        // after it are not drawn.
        if (o.action == 9) {
            const QImage* hl = Picture(QStringLiteral("罩子-00"));
            const QRect r(2, y, hl ? hl->width() : 186, hl ? hl->height() : 38);
            const LayoutElement* te = m_pView->Layout().FindElementByName(QStringLiteral("承包文字-00"));
            const FontText::Font f = FontText::Parse(te ? Gbk::Decode(te->Font()) : FontText::DefaultText());
            p.setFont(f.font);
            p.setPen(ToQColor(f.color));
            p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("有人吃三摊，继续坚持"));
            row.rect = r;
            if (row.hover)
                DrawPicture(p, QStringLiteral("罩子-00"), 2, y);
            break;
        }
        const int n = TileCount(o);
        if (n == 0)
            continue;
        // Left offset of a line by how many tiles it holds: a single tile starts at 75 and four
        // tiles start at 15, so shorter lines start further right.
        static const int starts[4] = { 75, 45, 33, 15 };
        // The arrow marks the claimed tile of a chow, as the tiles say.
        Meld first;
        for (int s = 0; s < 4; ++s)
            first.tiles[std::size_t(s)] = o.tiles[std::size_t(s)];
        // The arrow is drawn only when ClassifyMeld returns 1 for the first four slots.
        const bool chow = m_pView && ClassifyMeld(first, m_pView->m_pDlg->Rules()) == 1;
        int k = 0;
        for (int s = 0; s < 8; ++s) {
            const TileId t = o.tiles[std::size_t(s)];
            if (t == -1)
                continue;
            // Drawn tiles 0 to 3 go on the first line and tiles 4 to 7 on the second. For n = 6,
            // the first line starts at starts[3] = 15 and the second at starts[clamp(2,1,4) - 1] =
            // starts[1] = 45.
            const int line = k < 4 ? 0 : 1;
            const int inLine = k < 4 ? k : k - 4;
            const int x0 = line == 0 ? starts[std::min(n, 4) - 1] : starts[std::clamp(n - 4, 1, 4) - 1];
            const int x = x0 + inLine * tw;
            const int ty = y + 2 + line * th;
            DrawPicture(p, QStringLiteral("最小牌-%1").arg(TileKind(t), 2, 10, QChar(u'0')), x, ty);
            if (row.hover)
                LiftHandTile(t, true);
            if (chow && t == o.claimedTile) {
                if (const QImage* arrow = Picture(QStringLiteral("方向-00")))
                    DrawPicture(p, QStringLiteral("方向-00"), x + (tw - arrow->width()) / 2,
                        ty + (th - arrow->height()) / 2, qRgb(255, 0, 255));
            }
            ++k;
        }
        // The word is right-aligned 10 pixels from the edge and drawn lower on two-line rows.
        if (const char* word = WordOf(o.action)) {
            if (const QImage* img = Picture(QString::fromUtf8(word)))
                DrawPicture(
                    p, QString::fromUtf8(word), W - 10 - img->width(), n > 4 ? y + th - 15 : y + 8);
        }
        const QString highlight = n > 4 ? QStringLiteral("罩子-01") : QStringLiteral("罩子-00");
        const QImage* hl = Picture(highlight);
        // The hit rectangle takes the highlight picture's size, or is 186 wide and one or two tile
        // heights tall when there is no picture.
        row.rect = QRect(2, y, hl ? hl->width() : 186, hl ? hl->height() : (n > 4 ? 2 * th : th));
        if (row.hover)
            DrawPicture(p, highlight, 2, y);
        y += (n > 4 ? 2 * th : th) + 4;
    }
    p.setPen(Qt::white);
    QFont f(QStringLiteral("宋体"));
    f.setPixelSize(14);
    f.setBold(true);
    p.setFont(f);
    // Shows the remaining ticks as two digits, never below 00.
    p.drawText(m_rcCount.topLeft() + QPoint(0, 14), QString::asprintf("%02d", std::max(0, m_nTicks)));
}
