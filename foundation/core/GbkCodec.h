#pragma once
// GBK (code page 936) at the edges: every text in a file or on the wire is GBK
// bytes, every text inside the program is a QString.
#include <QByteArray>
#include <QString>
#include <string_view>

namespace Gbk {

// Decodes GBK bytes. A byte sequence that is not GBK becomes U+FFFD, one per
// offending byte, so nothing after it is lost. Stops at the first NUL when
// stopAtNul is set (fixed-size text fields on the wire).
QString Decode(const char* data, qsizetype size, bool stopAtNul = true);
inline QString Decode(const QByteArray& bytes, bool stopAtNul = true)
{
    return Decode(bytes.constData(), bytes.size(), stopAtNul);
}

// Encodes to GBK. A character GBK cannot hold becomes "?".
QByteArray Encode(const QString& text);

// Cuts GBK bytes to at most maxBytes without splitting a double-byte
// character.
QByteArray CutBytes(const QByteArray& gbk, qsizetype maxBytes);

// Encodes and cuts in one step: at most maxBytes GBK bytes.
inline QByteArray EncodeCut(const QString& text, qsizetype maxBytes)
{
    return CutBytes(Encode(text), maxBytes);
}

// Writes text as GBK into a fixed field of fieldSize bytes, always leaving
// room for the terminating zero; the rest of the field is zero-filled.
void WriteField(char* field, qsizetype fieldSize, const QString& text);

// Length in bytes of the GBK character starting at p (1 or 2), given that
// `left` bytes remain.
inline int CharLength(const char* p, qsizetype left)
{
    const auto b = static_cast<unsigned char>(*p);
    return (b >= 0x81 && b <= 0xFE && left >= 2) ? 2 : 1;
}

} // namespace Gbk
