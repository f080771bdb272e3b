#pragma once
// Where a text put ink: the pixels that differ between a picture with the
// text and the same picture without it, looked for in and around the text's
// box. A text cut by its box leaves ink on the box's edge rows or columns.
#include <QImage>
#include <QRect>

namespace TestSupport {

// The bounding rectangle of the pixels that differ between the two
// pictures within `area` (clipped to the pictures); empty when none do.
inline QRect InkBounds(const QImage& with, const QImage& without, const QRect& area)
{
    QRect ink;
    const QRect inside = area.intersected(with.rect()).intersected(without.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y))
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// True when the box cut the text: its ink reaches the box's top or bottom
// row, both of its sides, or the side away from where the text is aligned
// (hAlign 0 left, 1 centred, 2 right). A text laid against a side may touch
// that side, and one that fills the box's width may touch one side.
inline bool InkCutByBox(const QRect& ink, const QRect& box, int hAlign)
{
    if (ink.isEmpty())
        return false;
    const bool top = ink.top() <= box.top();
    const bool bottom = ink.bottom() >= box.bottom();
    const bool left = ink.left() <= box.left();
    const bool right = ink.right() >= box.right();
    return top || bottom || (left && right) || (hAlign == 0 && right) || (hAlign == 2 && left);
}

} // namespace TestSupport
