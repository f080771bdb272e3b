#pragma once
// Where a text put ink: the pixels that differ between a picture with the
// text and the same picture without it, looked for in and around the text's
// box. A text cut by its box leaves ink on the box's edge rows or columns; a
// text on one line inks no more rows than one line of its font takes.
#include "foundation/core/GbkCodec.h"
#include "foundation/pictures/FontText.h"
#include "layout/GameView.h"
#include "layout/LayoutElement.h"

#include <QFontMetrics>
#include <QImage>
#include <QRect>
#include <cstdlib>
#include <ostream>

namespace TestSupport {

// The bounding rectangle of the pixels that differ between the two
// pictures within `area` (clipped to the pictures) by more than `threshold`
// in the sum of their red, green and blue; empty when none do.
inline QRect InkBounds(const QImage& with, const QImage& without, const QRect& area, int threshold = 0)
{
    QRect ink;
    const QRect inside = area.intersected(with.rect()).intersected(without.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb a = with.pixel(x, y);
            const QRgb b = without.pixel(x, y);
            if (a == b)
                continue;
            if (std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b))
                > threshold)
                ink |= QRect(x, y, 1, 1);
        }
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

// A layout element's text on the table: the view painted with the element
// and again without it, compared inside the element's box.
struct TextInk {
    QRect box; // the element's box on the view
    QRect ink; // the rows and columns its text inks, in view coordinates
    int lineSpacing = 0; // of the element's font

    bool Inked() const { return !ink.isNull(); }
    // Ink on the box's first or last row: a glyph cut by the box.
    bool TouchesTopOrBottom() const { return ink.top() <= box.top() || ink.bottom() >= box.bottom(); }
    bool OnOneLine() const { return ink.height() <= lineSpacing; }
};

inline std::ostream& operator<<(std::ostream& out, const TextInk& t)
{
    return out << "box " << t.box.x() << "," << t.box.y() << " " << t.box.width() << "x" << t.box.height()
               << ", ink " << t.ink.x() << "," << t.ink.y() << " " << t.ink.width() << "x" << t.ink.height()
               << ", line " << t.lineSpacing;
}

inline TextInk InkOfText(CGameView& view, LayoutElement& e)
{
    TextInk t;
    t.box = e.m_rcPos.ToQRect();
    const QString font = e.m_szFont[0] ? Gbk::Decode(e.Font()) : FontText::DefaultText();
    t.lineSpacing = QFontMetrics(FontText::Parse(font).font).lineSpacing();
    view.PaintAll();
    const QImage with = view.Screen().copy(t.box);
    const bool hidden = e.m_bHidden;
    e.m_bHidden = true;
    view.PaintAll();
    const QImage without = view.Screen().copy(t.box);
    e.m_bHidden = hidden;
    view.PaintAll();
    // Antialiased edges that barely differ are no ink of the text's own.
    t.ink = InkBounds(with, without, with.rect(), 60).translated(t.box.topLeft());
    return t;
}

} // namespace TestSupport
