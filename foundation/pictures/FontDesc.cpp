/*
 * Converts between three forms of a text style: the logical-font record, its comma-separated text,
 * and the QFont used for painting. FromText fills the record field by field, and every path that
 * changes the record rebuilds m_font through CreateFont. Font choice goes through one process-wide
 * chooser, which works on copies and writes back only when confirmed.
 */
#include "foundation/pictures/FontDesc.h"
#include "foundation/pictures/ColorConvert.h"

#include "foundation/core/GbkCodec.h"
#include "foundation/core/Helpers.h"

#include <QPainter>
#include <QPen>
#include <algorithm>

namespace {
constexpr std::uint8_t kFixedPitch = 1;

QString CutFaceName(const QString& face)
{
    // The name is encoded to GBK, cut to 31 bytes, then decoded again, so a long name ends on a
    // whole character within the record's limit.
    return Gbk::Decode(Gbk::EncodeCut(face, 31), false);
}
} // namespace

QString LogFontFields(const LogFont& lf)
{
    // Each of the thirteen numbers is followed by a comma, so the face name comes directly after
    // the last one.
    return QString::asprintf("%i,%i,%i,%i,%i,%i,%i,%i,%i,%i,%i,%i,%i,", lf.lfHeight, lf.lfWidth,
               lf.lfEscapement, lf.lfOrientation, lf.lfWeight, lf.lfItalic, lf.lfUnderline, lf.lfStrikeOut,
               lf.lfCharSet, lf.lfOutPrecision, lf.lfClipPrecision, lf.lfQuality, lf.lfPitchAndFamily)
        + lf.lfFaceName;
}

QFont ToQFont(const LogFont& lf)
{
    QFont font(lf.lfFaceName);
    // A height of 0 asks for the default size; the sign only tells cell from
    // character height, which the painter does not distinguish.
    const std::int64_t height = std::llabs(std::int64_t(lf.lfHeight));
    // Widening to 64 bits keeps the absolute value of the most negative height from overflowing;
    // sizes above 4096 pixels are held there.
    font.setPixelSize(height == 0 ? 12 : int(std::min<std::int64_t>(height, 4096)));
    if (lf.lfWeight > 0)
        font.setWeight(QFont::Weight(std::clamp(lf.lfWeight, 100, 900)));
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    // The high nibble picks the family and the low two bits the pitch. The default 18 (0x12) gives
    // a serif hint and no fixed pitch.
    switch (lf.lfPitchAndFamily & 0xF0) {
    case 0x10:
        font.setStyleHint(QFont::Serif);
        break;
    case 0x20:
        font.setStyleHint(QFont::SansSerif);
        break;
    case 0x30:
        font.setStyleHint(QFont::TypeWriter);
        break;
    case 0x40:
        font.setStyleHint(QFont::Cursive);
        break;
    case 0x50:
        font.setStyleHint(QFont::Decorative);
        break;
    default:
        break;
    }
    if ((lf.lfPitchAndFamily & 0x03) == kFixedPitch)
        font.setFixedPitch(true);
    if (lf.lfQuality == 3) // non-antialiased
        font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

LogFont FromQFont(const QFont& font, const LogFont& base)
{
    LogFont lf = base;
    lf.lfFaceName = CutFaceName(font.family());
    if (font.pixelSize() > 0)
        lf.lfHeight = -font.pixelSize();
    else if (font.pointSizeF() > 0)
        lf.lfHeight = -qRound(font.pointSizeF() * 96.0 / 72.0);
    lf.lfWeight = font.weight();
    lf.lfItalic = font.italic() ? 1 : 0;
    lf.lfUnderline = font.underline() ? 1 : 0;
    lf.lfStrikeOut = font.strikeOut() ? 1 : 0;
    return lf;
}

CFontDesc::CFontDesc()
{
    m_lf.lfHeight = -12;
    m_lf.lfWeight = 400;
    m_lf.lfQuality = 2;
    m_lf.lfPitchAndFamily = 18;
    m_lf.lfFaceName = QStringLiteral("Times New Roman");
    CreateFont();
}

QString CFontDesc::ToText() const
{
    // The thirteen numbers, face name, comma and colour make the fifteen values.
    return LogFontFields(m_lf) + QString::asprintf(",%u", m_crColor);
}

QString CFontDesc::TakeToken(QString& text, const QString& separator)
{
    const qsizetype p = separator.isEmpty() ? -1 : text.indexOf(separator);
    if (p < 0)
        return text;
    const QString head = text.left(p);
    // p + 1 skips exactly one character, the length of the comma used by FromText.
    text = text.mid(p + 1);
    return head;
}

void CFontDesc::FromText(const QString& source)
{
    QString text = source;
    const QString comma = QStringLiteral(",");
    const auto number = [&] { return AtoL(TakeToken(text, comma)); };
    const auto byte = [&] { return std::uint8_t(AtoI(TakeToken(text, comma))); };
    m_lf.lfHeight = number();
    m_lf.lfWidth = number();
    m_lf.lfEscapement = number();
    m_lf.lfOrientation = number();
    m_lf.lfWeight = number();
    m_lf.lfItalic = byte();
    m_lf.lfUnderline = byte();
    m_lf.lfStrikeOut = byte();
    m_lf.lfCharSet = byte();
    m_lf.lfOutPrecision = byte();
    m_lf.lfClipPrecision = byte();
    m_lf.lfQuality = byte();
    m_lf.lfPitchAndFamily = byte();
    m_lf.lfFaceName = CutFaceName(TakeToken(text, comma));
    // Whatever follows the face name's comma is read as the colour.
    m_crColor = static_cast<COLORREF>(AtoL(text));
    CreateFont();
}

void CFontDesc::SetColor(COLORREF color)
{
    m_crColor = color;
    if (m_pPainter)
        m_pPainter->setPen(ToQColor(color));
}

namespace {
CFontDesc::Chooser& TheChooser()
{
    // Built on first use and shared by every CFontDesc.
    static CFontDesc::Chooser chooser;
    return chooser;
}
} // namespace

void CFontDesc::SetChooser(Chooser chooser)
{
    TheChooser() = std::move(chooser);
}

bool CFontDesc::ChooseFont(const QFont* font, QWidget* parent)
{
    // The dialog edits copies, so a cancelled or missing chooser leaves the record and colour
    // unchanged. On confirmation, SetColor also passes the colour to any attached painter.
    LogFont record = font ? FromQFont(*font, m_lf) : m_lf;
    COLORREF color = m_crColor;
    if (!TheChooser() || !TheChooser()(record, color, parent))
        return false;
    m_lf = record;
    CreateFont();
    SetColor(color);
    return true;
}
