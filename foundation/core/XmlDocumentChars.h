#pragma once
// The character tests and message helpers that the parts of CXmlDocument
// share. Internal to the document: nothing outside foundation/core includes
// it.
#include <QByteArray>
#include <QtGlobal>

namespace XmlChars {

// Texts beyond this size are refused: every offset is an int.
inline constexpr qint64 kMaxText = 1 << 30;

// Length of the GBK character at p: a lead byte counts as a pair only with
// a real trail byte after it, so a stray lead byte can never swallow a quote
// or a "<" that follows it.
inline int CharLen(const char* p, qsizetype left)
{
    const auto lead = static_cast<unsigned char>(p[0]);
    if (lead < 0x81 || lead > 0xFE || left < 2)
        return 1;
    const auto trail = static_cast<unsigned char>(p[1]);
    return (trail >= 0x40 && trail <= 0xFE && trail != 0x7F) ? 2 : 1;
}

inline bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

inline bool IsNameStartByte(unsigned char c)
{
    return c == ':' || c == '_' || (c >= 'A' && c <= 'Z') || c >= 'a';
}

// Fills a format holding "%s" and then "%d" (the name may itself hold a "%").
inline QByteArray Format(const char* format, const QByteArray& a, int n)
{
    const QByteArray f(format);
    const qsizetype s = f.indexOf("%s");
    const qsizetype d = f.indexOf("%d", s + 2);
    return f.left(s) + a + f.mid(s + 2, d - s - 2) + QByteArray::number(n) + f.mid(d + 2);
}

} // namespace XmlChars
