/*
 * Shared painters for the skin's pictures, with gradients built one row at a time by linear
 * interpolation from top to bottom. FaceOf maps each State to fixed colours, ButtonFace draws one
 * state through ColouredFace, and Strip splits an image into kStates equal cells, each given a
 * face and then an optional glyph. Helpers that change pen, brush, font or render hints save and
 * restore the painter.
 */
#include "assets/generator/Draw.h"

#include <algorithm>

#include <QLinearGradient>
#include <functional>

namespace Skin {

void VerticalGradient(QPainter& p, const QRect& r, const QColor& top, const QColor& bottom)
{
    // Row by row, so the result is the same on every machine.
    for (int y = 0; y < r.height(); ++y) {
        // t runs from 0 on the first row to 1 on the last, and a one-row rect takes the top
        // colour; for 26 rows from red 66 to 30, row 12 gives 66 - 36 × 12/25 = 48.72, truncated
        // to 48.
        const double t = r.height() > 1 ? double(y) / (r.height() - 1) : 0.0;
        const QColor c(int(top.red() + (bottom.red() - top.red()) * t),
            int(top.green() + (bottom.green() - top.green()) * t),
            int(top.blue() + (bottom.blue() - top.blue()) * t));
        p.fillRect(QRect(r.left(), r.top() + y, r.width(), 1), c);
    }
}

namespace {
// Top and bottom of the gradient, the outline colour and the highlight line below the top edge.
struct Face {
    QColor top, bottom, edge, inner;
};
Face FaceOf(State state)
{
    switch (state) {
    case Pressed:
        return { QColor(168, 190, 224), QColor(210, 224, 244), QColor(52, 84, 136), QColor(150, 174, 212) };
    case Focused:
        return { QColor(240, 246, 253), QColor(196, 214, 238), QColor(36, 92, 200), QColor(130, 170, 236) };
    case Hover:
        return { QColor(255, 251, 232), QColor(250, 222, 150), QColor(196, 142, 50), QColor(255, 240, 196) };
    case Disabled:
        return { QColor(236, 236, 236), QColor(212, 212, 212), QColor(168, 168, 168), QColor(244, 244, 244) };
    case Normal:
    default:
        return { QColor(244, 248, 253), QColor(192, 210, 236), QColor(84, 114, 162), QColor(255, 255, 255) };
    }
}
} // namespace

void ButtonFace(QPainter& p, const QRect& r, State state, int radius)
{
    const Face f = FaceOf(state);
    ColouredFace(p, r, f.top, f.bottom, f.edge, radius);
    // A light inner line under the top edge gives the face some depth.
    if (r.height() > 4)
        p.fillRect(
            QRect(r.left() + radius + 1, r.top() + 1, std::max(0, r.width() - 2 * radius - 2), 1), f.inner);
}

void ColouredFace(
    QPainter& p, const QRect& r, const QColor& top, const QColor& bottom, const QColor& edge, int radius)
{
    const Face f { top, bottom, edge, top };
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // Rounded corners: the corner pixels stay key.
    for (int y = 0; y < r.height(); ++y) {
        // With radius 3 and 18 rows, rows 0 to 2 are inset 3, 2, 1 and rows 15 to 17 inset 1, 2,
        // 3, cutting diagonal corners that stay key.
        int inset = 0;
        if (y < radius)
            inset = radius - y;
        else if (y >= r.height() - radius)
            inset = y - (r.height() - radius) + 1;
        const double t = r.height() > 1 ? double(y) / (r.height() - 1) : 0.0;
        const QColor c(int(f.top.red() + (f.bottom.red() - f.top.red()) * t),
            int(f.top.green() + (f.bottom.green() - f.top.green()) * t),
            int(f.top.blue() + (f.bottom.blue() - f.top.blue()) * t));
        const int left = r.left() + inset;
        const int width = r.width() - 2 * inset;
        if (width <= 0)
            continue;
        // The first and last rows are all edge colour; other rows get the gradient with an edge
        // pixel at each end.
        const bool edgeRow = y == 0 || y == r.height() - 1;
        p.fillRect(QRect(left, r.top() + y, width, 1), edgeRow ? f.edge : c);
        if (!edgeRow) {
            p.fillRect(QRect(left, r.top() + y, 1, 1), f.edge);
            p.fillRect(QRect(left + width - 1, r.top() + y, 1, 1), f.edge);
        }
    }
    p.restore();
}

QColor InkOf(State state)
{
    switch (state) {
    case Disabled:
        return QColor(150, 150, 150);
    case Hover:
        return QColor(120, 60, 0);
    default:
        return kInk;
    }
}

QFont SharpFont(int pixelSize, bool bold)
{
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

void CentredText(
    QPainter& p, const QRect& r, const QString& text, const QColor& colour, int pixelSize, bool bold)
{
    p.save();
    p.setFont(SharpFont(pixelSize, bold));
    p.setPen(colour);
    p.drawText(r, Qt::AlignCenter, text);
    p.restore();
}

void Disc(QPainter& p, const QRect& r, const QColor& fill)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(fill.darker(150), 1));
    p.setBrush(fill);
    // The ellipse box is one pixel smaller because a one-pixel pen reaches one pixel past the
    // rect's width and height.
    p.drawEllipse(r.adjusted(0, 0, -1, -1));
    p.restore();
}

void Strip(QPainter& p, const QRect& area, int radius,
    const std::function<void(QPainter&, const QRect&, State)>& glyph)
{
    // Integer division, so leftover columns on the right stay undrawn: 148 wide would leave 3.
    const int w = area.width() / kStates;
    for (int s = 0; s < kStates; ++s) {
        const QRect r(area.left() + s * w, area.top(), w, area.height());
        ButtonFace(p, r, State(s), radius);
        if (glyph)
            glyph(p, r, State(s));
    }
}

// A rounded panel with a border on the key, hard-edged.
void Panel(QPainter& p, const QRect& r, int radius, const QColor& fill, const QColor& edge, int edgeWidth)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(edge);
    p.drawRoundedRect(QRectF(r).adjusted(0, 0, -1, -1), radius, radius);
    p.setBrush(fill);
    // The edge colour shows only in the ring between the outer shape and this inner one, which is
    // inset by edgeWidth with a radius reduced by it but kept at least 1.
    const QRectF inner = QRectF(r).adjusted(edgeWidth, edgeWidth, -1 - edgeWidth, -1 - edgeWidth);
    p.drawRoundedRect(inner, std::max(1, radius - edgeWidth), std::max(1, radius - edgeWidth));
    p.restore();
}

} // namespace Skin
