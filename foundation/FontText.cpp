#include "FontText.h"

#include <QHash>
#include <QStringList>

namespace FontText {

QString DefaultText()
{
    return QStringLiteral("-12,0,0,0,400,0,0,0,0,3,2,1,2,宋体,0");
}

namespace {

// Takes the part before the first separator; without one the whole text is
// the token and the text stays as it is.
QString TakeToken(QString& text)
{
    const qsizetype p = text.indexOf(QLatin1Char(','));
    if (p < 0)
        return text;
    const QString token = text.left(p);
    text = text.mid(p + 1);
    return token;
}

long ToLong(const QString& s)
{
    // atol: leading digits only, 0 when there are none.
    qsizetype i = 0;
    while (i < s.size() && s[i].isSpace())
        ++i;
    qsizetype j = i;
    if (j < s.size() && (s[j] == QLatin1Char('-') || s[j] == QLatin1Char('+')))
        ++j;
    while (j < s.size() && s[j].isDigit() && j - i < 18)
        ++j;
    return s.mid(i, j - i).toLong();
}

Font Build(const QString& input)
{
    QString text = input;
    long fields[13] = {};
    for (long& f : fields)
        f = ToLong(TakeToken(text));
    const QString face = TakeToken(text).left(31);
    const long colour = ToLong(text);

    Font result;
    QFont font(face.isEmpty() ? QStringLiteral("宋体") : face);
    const long height = fields[0];
    font.setPixelSize(height == 0 ? 12 : int(std::min<long>(std::labs(height), 512)));
    const long weight = fields[4];
    font.setWeight(QFont::Weight(weight <= 0 ? 400 : std::clamp<long>(weight, 100, 900)));
    font.setItalic((fields[5] & 0xFF) != 0);
    font.setUnderline((fields[6] & 0xFF) != 0);
    font.setStrikeOut((fields[7] & 0xFF) != 0);
    result.font = font;
    result.color = COLORREF(colour) & 0xFFFFFF;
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
    if (cache.size() < 256)
        cache.insert(text, f);
    return f;
}

} // namespace FontText
