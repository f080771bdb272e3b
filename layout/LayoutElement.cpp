/*
 * Keeps an element's fixed GBK text fields terminated and zero-padded, tests anchors against the
 * unset marker, reads a text colour from a comma-separated font text and resolves relative
 * Windows-form picture paths against a base folder.
 */
#include "layout/LayoutElement.h"

#include "foundation/core/GbkCodec.h"

#include <bit>
#include <cstdlib>
#include <cstring>

void LayoutElement::SetField(char* field, std::size_t size, const QByteArray& gbk)
{
    // Zeroing the whole field means no bytes of a longer old value are left behind the new one.
    std::memset(field, 0, size);
    // Input stops at its first NUL and is cut to size - 1 bytes, 15 for the resource field.
    const QByteArray cut = Gbk::CutBytes(
        gbk.left(gbk.indexOf('\0') >= 0 ? gbk.indexOf('\0') : gbk.size()), qsizetype(size) - 1);
    std::memcpy(field, cut.constData(), size_t(cut.size()));
}

void LayoutElement::SetText(const char* gbk)
{
    if (gbk)
        SetField(m_szText, sizeof m_szText, QByteArray(gbk));
}

void LayoutElement::SetText(const QString& text)
{
    SetField(m_szText, sizeof m_szText, Gbk::Encode(text));
}

void LayoutElement::CopyAnchors(const LayoutElement& other)
{
    m_fAnchorX = other.m_fAnchorX;
    m_fAnchorY = other.m_fAnchorY;
    m_nCenterX = other.m_nCenterX;
    m_nCenterY = other.m_nCenterY;
    m_nRightOff = other.m_nRightOff;
    m_nBottomOff = other.m_nBottomOff;
}

COLORREF LayoutElement::GetTextColor() const
{
    return FontTextColor(Font());
}

bool LayoutElement::NameContains(const QByteArray& gbk) const
{
    // An empty search part matches every named element, since strstr finds an empty string at
    // once.
    return m_szName[0] && std::strstr(m_szName, gbk.constData()) != nullptr;
}

bool IsAnchorSet(float value)
{
    // Comparing bits means only the exact -9999.0f pattern counts as unset.
    return std::bit_cast<std::uint32_t>(value) != std::bit_cast<std::uint32_t>(LAYOUT_UNSET_F);
}

bool IsAnchorSet(std::int16_t value)
{
    return value != LAYOUT_UNSET;
}

COLORREF FontTextColor(const QByteArray& fontText)
{
    // A text with fewer fields leaves the remainder in place, as taking a
    // token without a separator does.
    QByteArray rest = fontText;
    for (int i = 0; i < 14; ++i) {
        const qsizetype comma = rest.indexOf(',');
        if (comma < 0)
            break;
        rest = rest.mid(comma + 1);
    }
    const QByteArray digits = rest.left(63);
    // strtoll stops at the first non-digit, and text with no digits gives 0.
    return COLORREF(std::strtoll(digits.constData(), nullptr, 10));
}

QByteArray ResolveRelativePath(const QByteArray& relative, const QByteArray& base)
{
    QByteArray rel = relative;
    QByteArray folder = base;
    // Each "..\" becomes a marker, so the search moves on, and the folder loses one level:
    // "C:\game\skin\" with "..\pic.bmp" gives "C:\game\pic.bmp".
    for (qsizetype at = rel.indexOf("..\\"); at >= 0; at = rel.indexOf("..\\")) {
        rel.replace(at, 3, "\\\\\\");
        qsizetype cut = folder.lastIndexOf('\\');
        if (cut >= 0)
            folder.truncate(cut);
        cut = folder.lastIndexOf('\\');
        if (cut >= 0)
            folder.truncate(cut + 1);
    }
    rel.replace("\\\\\\", "");
    rel.replace(".\\", "");
    return (folder + rel).left(259);
}

QByteArray ResolvePicturePath(const LayoutElement* element, const QByteArray& base)
{
    return element ? ResolveRelativePath(element->Picture(), base) : QByteArray();
}
