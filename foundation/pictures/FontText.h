#pragma once
// The font text of a layout element ("-12,0,0,0,400,0,0,0,0,3,2,1,2,宋体,0":
// the fields of a logical font, then the text colour) turned into a QFont.
#include "foundation/core/Geometry.h"

#include <QFont>
#include <QString>

namespace FontText {

struct Font {
    QFont font;
    COLORREF color = 0;
};

// The font text elements without one of their own are drawn with.
QString DefaultText();

// The font of a font text (read as the font descriptor reads it), kept for
// the next drawing with the same text.
Font Parse(const QString& text);

} // namespace FontText
