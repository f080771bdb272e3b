#pragma once
// Where a layout element's text puts ink on the table: the view painted with
// the element and again without it, compared inside the element's box. A
// text cut by its box leaves ink on the box's edge rows; a text on one line
// inks no more rows than one line of its font takes.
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
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x) {
            const QRgb a = with.pixel(x, y);
            const QRgb b = without.pixel(x, y);
            if (std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b))
                > 60)
                t.ink |= QRect(t.box.left() + x, t.box.top() + y, 1, 1);
        }
    return t;
}

} // namespace TestSupport
