// The layout editor's arrange menu pictures, 16 x 16 on the magenta key,
// built-in bitmaps 24912 to 24922 in the order of the menu: arrows to the
// left, right, up and down (place beside the reference); a bar at the left,
// right, top and bottom edge with two shapes pushed against it (align an
// edge); a horizontal, a vertical and a two-way double arrow in a box (same
// width, height, size).
#include "assets/generator/Catalog.h"
#include "assets/generator/Draw.h"
#include "assets/generator/Parts.h"

#include <QPolygon>
#include <QTransform>

using namespace Skin;

namespace {

const QColor kArrow(30, 72, 142);
const QColor kBar(200, 40, 40);
const QColor kShape(80, 140, 210);

// Everything is drawn for the left-pointing or left-edge case and turned.
void Turned(QPainter& p, const QRect& r, int quarterTurns, const std::function<void(QPainter&)>& draw)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(r, kKey);
    p.translate(r.center() + QPointF(0.5, 0.5));
    p.rotate(90.0 * quarterTurns);
    p.translate(-8, -8);
    draw(p);
    p.restore();
}

// An arrow pointing left, head at x 2.
void LeftArrow(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kArrow);
    QPolygon head;
    head << QPoint(2, 8) << QPoint(8, 2) << QPoint(8, 14);
    p.drawPolygon(head);
    p.drawRect(8, 6, 6, 4);
}

// A bar at the left edge and two shapes of different widths against it.
void LeftBar(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kBar);
    p.drawRect(1, 1, 2, 14);
    p.setBrush(kShape);
    p.setPen(kArrow);
    p.drawRect(4, 3, 9, 3);
    p.drawRect(4, 9, 5, 3);
}

// A box with a double arrow across it; both: one each way.
void BoxedArrows(QPainter& p, bool horizontal, bool vertical)
{
    p.setPen(kArrow);
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, 15, 15);
    p.setPen(Qt::NoPen);
    p.setBrush(kArrow);
    if (horizontal) {
        p.drawRect(4, 7, 8, 2);
        p.drawPolygon(QPolygon({ QPoint(2, 8), QPoint(5, 5), QPoint(5, 11) }));
        p.drawPolygon(QPolygon({ QPoint(13, 8), QPoint(10, 5), QPoint(10, 11) }));
    }
    if (vertical) {
        p.drawRect(7, 4, 2, 8);
        p.drawPolygon(QPolygon({ QPoint(8, 2), QPoint(5, 5), QPoint(11, 5) }));
        p.drawPolygon(QPolygon({ QPoint(8, 13), QPoint(5, 10), QPoint(11, 10) }));
    }
}

} // namespace

void AddLayoutEditorPictures(Catalog& c)
{
    constexpr unsigned first = 24912;
    // Arrows: left, right, up, down (quarter turns clockwise from left).
    const int arrowTurns[4] = { 0, 2, 1, 3 };
    for (int i = 0; i < 4; ++i)
        c.AddResource(first + unsigned(i), 16, 16,
            [turns = arrowTurns[i]](QPainter& p, const QRect& r) { Turned(p, r, turns, LeftArrow); });
    // Edge bars: left, right, top, bottom.
    for (int i = 0; i < 4; ++i)
        c.AddResource(first + 4 + unsigned(i), 16, 16,
            [turns = arrowTurns[i]](QPainter& p, const QRect& r) { Turned(p, r, turns, LeftBar); });
    const bool sizes[3][2] = { { true, false }, { false, true }, { true, true } };
    for (int i = 0; i < 3; ++i)
        c.AddResource(
            first + 8 + unsigned(i), 16, 16, [h = sizes[i][0], v = sizes[i][1]](QPainter& p, const QRect& r) {
                Turned(p, r, 0, [h, v](QPainter& q) { BoxedArrows(q, h, v); });
            });
}
