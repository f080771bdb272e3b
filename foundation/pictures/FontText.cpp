/*
 * Turns a font text into a QFont and a colour by way of CFontDesc, and keeps each result in one
 * table shared by every caller.
 */
#include "foundation/pictures/FontText.h"

#include "foundation/pictures/FontDesc.h"

#include <QHash>

namespace FontText {

QString DefaultText()
{
    return QStringLiteral("-12,0,0,0,400,0,0,0,0,3,2,1,2,宋体,0");
}

namespace {

Font Build(const QString& text)
{
    CFontDesc desc;
    desc.FromText(text);
    Font result;
    result.font = desc.Font();
    // Only the low 24 bits of the colour are kept, so whatever sits in the top byte is dropped.
    result.color = desc.GetColor() & 0xFFFFFF;
    return result;
}

} // namespace

Font Parse(const QString& text)
{
    // Elements repeat a handful of font texts: build each font once.
    static QHash<QString, Font> cache;
    const auto it = cache.constFind(text);
    if (it != cache.constEnd())
        return *it;
    Font f = Build(text);
    // Once 256 distinct texts are cached, further texts are built on every call but not stored, so
    // the table stops growing.
    if (cache.size() < 256)
        cache.insert(text, f);
    return f;
}

} // namespace FontText
