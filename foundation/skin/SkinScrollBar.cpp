/*
 * Skins a scroll area's bars through a proxy style. While a skin picture is loaded, the style
 * takes over the bars' layout and drawing; otherwise it falls back to the base style. Attach puts
 * the style on both bars and adds a corner widget. The style computes arrow, track and thumb
 * rectangles and asks the owning CSkinScrollBar to draw each part. PiecesOf maps a bar, part,
 * state and target rectangle to source rectangles in the picture, and DrawPart copies or stretches
 * each piece. The style and corner widget keep a plain pointer back to the CSkinScrollBar, whose
 * destructor takes its style off bars still using it.
 */
#include "foundation/skin/SkinScrollBar.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleOptionSlider>

namespace {

// Column of a state: hot only for the hot flag alone, pressed only for the
// selected flag alone.
enum Column { kNormal, kPressed, kHot };
// Compares for equality, so a state with both flags (0x41) or any other flag falls to the normal
// column.
Column ColumnOf(unsigned state)
{
    if (state == CSkinScrollBar::kStateHot)
        return kHot;
    if (state == CSkinScrollBar::kStateSelected)
        return kPressed;
    return kNormal;
}

struct PartRects {
    Rect arrowUp, arrowDown, track, thumbFirst, thumbMiddle, thumbSecond, grip;
};

// Source rectangles of one state's parts: each part is 16 pixels wide with 1-pixel gaps between
// columns. Track pieces are 1 pixel long and get stretched, and the thumb is two 8-pixel ends
// around a 1-pixel middle. Vertical parts move across the picture by column (x 53, 87, 70 for
// normal, pressed, hot). Horizontal arrows do the same at x 0, 34, 17, while their thumb moves
// down by row (y 34, 68, 51).
PartRects SourceRects(bool vertical, Column column)
{
    auto r = [](int x, int y, int w, int h) { return Rect::FromXYWH(x, y, w, h); };
    if (vertical) {
        const int x = column == kNormal ? 53 : (column == kPressed ? 87 : 70);
        return { r(x, 0, 16, 16), r(x, 17, 16, 16), r(17, 102, 16, 1), r(x, 34, 16, 8), r(x, 51, 16, 1),
            r(x, 76, 16, 8), r(x, 85, 16, 16) };
    }
    const int ax = column == kNormal ? 0 : (column == kPressed ? 34 : 17);
    const int ty = column == kNormal ? 34 : (column == kPressed ? 68 : 51);
    return { r(ax, 0, 16, 16), r(ax, 17, 16, 16), r(0, 102, 1, 16), r(0, ty, 8, 16), r(17, ty, 1, 16),
        r(42, ty, 8, 16), r(ax, 85, 16, 16) };
}

class ScrollSkinStyle : public QProxyStyle {
public:
    explicit ScrollSkinStyle(const CSkinScrollBar* skin)
        : m_skin(skin)
    {
    }

    // Without hover events the style option never carries State_MouseOver, so the hot column would
    // never be drawn.
    void polish(QWidget* widget) override
    {
        QProxyStyle::polish(widget);
        // Hot parts need hover events.
        if (qobject_cast<QScrollBar*>(widget))
            widget->setAttribute(Qt::WA_Hover, true);
    }
    using QProxyStyle::polish;

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        // Bar thickness and the smallest thumb match the picture's 16-pixel parts.
        if (metric == PM_ScrollBarExtent || metric == PM_ScrollBarSliderMin)
            return 16;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    // Worked example: length 200 gives track 168. Range 100 with page step 20 gives thumb
    // 168*20/120 = 28. Position 50 gives pos (168-28)*50/100 = 70. So the sub-page is 16..86, the
    // thumb 86..114, the add-page 114..184 and the add arrow 184..200. An empty range fills the
    // whole track with the thumb.
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
        const QWidget* widget) const override
    {
        if (control != CC_ScrollBar || !m_skin->HasSkin())
            return QProxyStyle::subControlRect(control, option, sub, widget);
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (!bar)
            return QProxyStyle::subControlRect(control, option, sub, widget);
        // Arrows at both ends, 16 pixels each; the thumb in between.
        const QRect r = bar->rect;
        const bool vertical = bar->orientation == Qt::Vertical;
        const int length = vertical ? r.height() : r.width();
        const int track = std::max(0, length - 32);
        const int range = bar->maximum - bar->minimum;
        // The products go through 64-bit integers so large ranges or long bars cannot overflow
        // int.
        int thumb = range > 0 ? int(qint64(track) * bar->pageStep / (range + bar->pageStep)) : track;
        // The 16-pixel minimum gives way on short bars: with a track under 16 the thumb fills it.
        thumb = std::clamp(thumb, std::min(16, track), track);
        const int pos
            = range > 0 ? int(qint64(track - thumb) * (bar->sliderPosition - bar->minimum) / range) : 0;
        auto span = [&](int from, int len) {
            return vertical ? QRect(r.left(), r.top() + from, r.width(), len)
                            : QRect(r.left() + from, r.top(), len, r.height());
        };
        switch (sub) {
        case SC_ScrollBarSubLine:
            // On a bar shorter than 32 pixels each arrow takes half the length, e.g. 20 gives two
            // 10-pixel arrows and a zero-length track.
            return span(0, std::min(16, length / 2));
        case SC_ScrollBarAddLine:
            return span(length - std::min(16, length / 2), std::min(16, length / 2));
        case SC_ScrollBarSubPage:
            return span(16, pos);
        case SC_ScrollBarAddPage:
            return span(16 + pos + thumb, track - pos - thumb);
        case SC_ScrollBarSlider:
            return span(16 + pos, thumb);
        case SC_ScrollBarGroove:
            return span(16, track);
        default:
            return QProxyStyle::subControlRect(control, option, sub, widget);
        }
    }

    // Only the arrows, the two page areas and the thumb are drawn; the groove is covered by the
    // page areas.
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
        const QWidget* widget) const override
    {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (control != CC_ScrollBar || !bar || !m_skin->HasSkin()) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        const int barKind
            = bar->orientation == Qt::Vertical ? CSkinScrollBar::kBarVert : CSkinScrollBar::kBarHorz;
        const struct {
            SubControl sub;
            int part;
        } parts[] = { { SC_ScrollBarSubLine, CSkinScrollBar::kPartLineUp },
            { SC_ScrollBarAddLine, CSkinScrollBar::kPartLineDown },
            { SC_ScrollBarSubPage, CSkinScrollBar::kPartPageUp },
            { SC_ScrollBarAddPage, CSkinScrollBar::kPartPageDown },
            { SC_ScrollBarSlider, CSkinScrollBar::kPartThumb } };
        for (const auto& p : parts) {
            const QRect rect = subControlRect(control, option, p.sub, widget);
            // Page areas are empty when the thumb sits at an end, and are skipped.
            if (rect.isEmpty())
                continue;
            unsigned state = 0;
            // Only the part under the pointer or the mouse takes a state; pressed wins over hover.
            if (bar->activeSubControls & p.sub) {
                if (bar->state & State_Sunken)
                    state = CSkinScrollBar::kStateSelected;
                else if (bar->state & State_MouseOver)
                    state = CSkinScrollBar::kStateHot;
            }
            m_skin->DrawPart(*painter, barKind, p.part, state, Rect::FromQRect(rect));
        }
    }

private:
    const CSkinScrollBar* m_skin;
};

class CornerWidget : public QWidget {
public:
    CornerWidget(const CSkinScrollBar* skin, QWidget* parent)
        : QWidget(parent)
        , m_skin(skin)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // With no skin picture DrawPart returns false, and the corner is filled with the window
        // colour instead.
        if (!m_skin->DrawPart(p, CSkinScrollBar::kBarCorner, 0, 0, Rect::FromQRect(rect())))
            p.fillRect(rect(), palette().window());
    }

private:
    const CSkinScrollBar* m_skin;
};

} // namespace

// The corner always uses the same 16-by-16 source whatever the state. An unknown bar or part gives
// no pieces.
std::vector<CSkinScrollBar::Piece> CSkinScrollBar::PiecesOf(
    int bar, int part, unsigned state, const Rect& rect)
{
    if (bar == kBarCorner)
        return { { Rect::FromXYWH(87, 102, 16, 16), rect } };
    if (bar != kBarHorz && bar != kBarVert)
        return {};
    const bool vertical = bar == kBarVert;
    const PartRects src = SourceRects(vertical, ColumnOf(state));
    switch (part) {
    case kPartLineUp:
        return { { src.arrowUp, rect } };
    case kPartLineDown:
        return { { src.arrowDown, rect } };
    case kPartPageUp:
    case kPartPageDown:
        return { { src.track, rect } };
    case kPartThumb:
        break;
    default:
        return {};
    }
    // Along the bar: a = position, n = length; across it: the rectangle's own.
    const int n = vertical ? rect.Height() : rect.Width();
    auto along = [&](int from, int len) {
        return vertical ? Rect::FromXYWH(rect.left, rect.top + from, rect.Width(), len)
                        : Rect::FromXYWH(rect.left + from, rect.top, len, rect.Height());
    };
    auto cut = [&](const Rect& r, int from, int len) {
        return vertical ? Rect::FromXYWH(r.left, r.top + from, r.Width(), len)
                        : Rect::FromXYWH(r.left + from, r.top, len, r.Height());
    };
    std::vector<Piece> pieces;
    // Worked example: a 40-pixel thumb gets ends at 0..8 and 32..40 and a middle of 24 stretched
    // from 1 pixel. The grip goes at 12..28, centred on the thumb. A middle under 16 gets no grip.
    if (n >= 16) {
        pieces.push_back({ src.thumbFirst, along(0, 8) });
        pieces.push_back({ src.thumbMiddle, along(8, n - 16) });
        pieces.push_back({ src.thumbSecond, along(n - 8, 8) });
        if (n - 16 >= 16) {
            const int at = (n - 16) / 2;
            pieces.push_back({ src.grip,
                vertical ? Rect::FromXYWH(rect.left, rect.top + at, 16, 16)
                         : Rect::FromXYWH(rect.left + at, rect.top, 16, 16) });
        }
    } else {
        const int half = n / 2;
        pieces.push_back({ cut(src.thumbFirst, 0, half), along(0, half) });
        pieces.push_back({ cut(src.thumbSecond, 8 - half, half), along(half, half) });
    }
    return pieces;
}

CSkinScrollBar::CSkinScrollBar() = default;

CSkinScrollBar::~CSkinScrollBar()
{
    // m_hWnd is a QPointer, so a scroll area already destroyed is skipped. Only bars still using
    // this style are reset before it is deleted.
    if (m_hWnd) {
        for (QScrollBar* bar : { m_hWnd->horizontalScrollBar(), m_hWnd->verticalScrollBar() })
            if (bar && bar->style() == m_pStyle)
                bar->setStyle(nullptr);
    }
    delete m_pStyle;
}

// Always returns true; whether the picture loaded shows through HasSkin.
bool CSkinScrollBar::LoadSkin(const QString& path, bool loadNow)
{
    m_strPath = path;
    m_imgSkin.SetFile(path, loadNow);
    m_ref.Attach(&m_imgSkin);
    // Repaints the bars, the corner and the attached area so the new picture is seen.
    SendNcPaint();
    return true;
}

// A null area is ignored. The style is made once and shared by both bars and by later Attach
// calls, and each call adds a new corner widget. The second argument is not read.
void CSkinScrollBar::Attach(QAbstractScrollArea* area, int)
{
    if (!area)
        return;
    m_hWnd = area;
    if (!m_pStyle)
        m_pStyle = new ScrollSkinStyle(this);
    for (QScrollBar* bar : { area->horizontalScrollBar(), area->verticalScrollBar() })
        bar->setStyle(m_pStyle);
    area->setCornerWidget(new CornerWidget(this, area));
}

// False leaves the default look to the caller. An inserted bar draws nothing yet counts as drawn.
bool CSkinScrollBar::DrawPart(QPainter& painter, int bar, int part, unsigned state, const Rect& rect) const
{
    if (!m_imgSkin.HasSource())
        return false;
    if (bar == kBarInserted)
        return true;
    for (const Piece& piece : PiecesOf(bar, part, state, rect)) {
        // Pieces of the source's own size are copied from its top-left; any other size is
        // stretched.
        if (piece.dst.Width() == piece.src.Width() && piece.dst.Height() == piece.src.Height())
            m_imgSkin.DrawPart(&painter, piece.dst, piece.src.TopLeft());
        else
            m_imgSkin.StretchDraw(&painter, piece.dst, piece.src);
    }
    return true;
}

void CSkinScrollBar::SendNcPaint(QWidget* window)
{
    // Without an argument the attached area is repainted; with neither, nothing happens.
    QWidget* target = window ? window : m_hWnd.data();
    if (!target)
        return;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(target)) {
        area->horizontalScrollBar()->update();
        area->verticalScrollBar()->update();
        if (area->cornerWidget())
            area->cornerWidget()->update();
    }
    target->update();
}
