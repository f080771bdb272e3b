// The chat box's and the user list's built-in bitmaps: the two list badges
// (red 2260, blue 2261, 15 x 12 on the magenta key) and the speaker icon of
// chat lines (10001, 21 x 22; its top-left pixel is its key).
#include "assets/generator/Catalog.h"
#include "assets/generator/Draw.h"
#include "assets/generator/Parts.h"

#include <QPolygon>

using namespace Skin;

namespace {

void Diamond(QPainter& p, const QRect& r, const QColor& fill)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    const int cx = r.left() + r.width() / 2;
    const int cy = r.top() + r.height() / 2;
    QPolygon shape;
    shape << QPoint(cx, r.top()) << QPoint(r.right() - 1, cy) << QPoint(cx, r.bottom())
          << QPoint(r.left() + 1, cy);
    p.setPen(fill.darker(160));
    p.setBrush(fill);
    p.drawPolygon(shape);
    // A highlight on the upper left facet.
    p.setPen(fill.lighter(160));
    p.drawLine(cx - 1, r.top() + 2, r.left() + 4, cy);
    p.restore();
}

// A speech bubble with three dots.
void SpeakerIcon(QPainter& p, const QRect& r)
{
    p.fillRect(r, kKey);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    const QRect bubble(r.left() + 1, r.top() + 2, r.width() - 3, r.height() - 9);
    p.setPen(QColor(30, 90, 160));
    p.setBrush(QColor(120, 180, 240));
    p.drawRoundedRect(bubble, 4, 4);
    QPolygon tail;
    tail << QPoint(r.left() + 5, bubble.bottom()) << QPoint(r.left() + 11, bubble.bottom())
         << QPoint(r.left() + 4, r.bottom() - 1);
    p.drawPolygon(tail);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    for (int i = 0; i < 3; ++i)
        p.drawRect(bubble.left() + 4 + i * 5, bubble.center().y() - 1, 2, 2);
    p.restore();
    p.fillRect(QRect(r.left(), r.top(), 1, 1), kKey);
}

} // namespace

void AddChatAndListPictures(Catalog& c)
{
    c.AddResource(2260, 15, 12, [](QPainter& p, const QRect& r) { Diamond(p, r, QColor(220, 40, 40)); });
    c.AddResource(2261, 15, 12, [](QPainter& p, const QRect& r) { Diamond(p, r, QColor(40, 90, 220)); });
    c.AddResource(10001, 21, 22, [](QPainter& p, const QRect& r) { SpeakerIcon(p, r); });
}
