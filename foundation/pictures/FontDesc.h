#pragma once
// A text style stored as text: the fields of a logical font and a text
// colour as one line of fifteen comma-separated values, such as
// "-12,0,0,0,400,0,0,0,0,3,2,1,2,宋体,0".
#include "foundation/core/Geometry.h"

#include <QFont>
#include <QString>
#include <cstdint>
#include <functional>

class QPainter;
class QWidget;

// The logical-font record, field for field.
struct LogFont {
    std::int32_t lfHeight = 0; // < 0: character height in pixels; > 0: cell height
    std::int32_t lfWidth = 0;
    std::int32_t lfEscapement = 0; // text angle in tenths of a degree
    std::int32_t lfOrientation = 0;
    std::int32_t lfWeight = 0; // 400 normal, 700 bold
    std::uint8_t lfItalic = 0;
    std::uint8_t lfUnderline = 0;
    std::uint8_t lfStrikeOut = 0;
    std::uint8_t lfCharSet = 0;
    std::uint8_t lfOutPrecision = 0;
    std::uint8_t lfClipPrecision = 0;
    std::uint8_t lfQuality = 0;
    std::uint8_t lfPitchAndFamily = 0;
    QString lfFaceName; // at most 31 GBK bytes

    friend bool operator==(const LogFont&, const LogFont&) = default;
};

// The first fourteen fields of the font text (no colour, no final comma).
QString LogFontFields(const LogFont& lf);
// The font the record asks for, with the installed substitutes.
QFont ToQFont(const LogFont& lf);
// A font picked in a font dialog as a record: face, height, weight, italic,
// underline and strike-out from the font, every other field from base.
LogFont FromQFont(const QFont& font, const LogFont& base);

class CFontDesc {
public:
    // "Times New Roman", -12, normal weight, proof quality, roman family,
    // black: -12,0,0,0,400,0,0,0,0,0,0,2,18,Times New Roman,0.
    CFontDesc();

    QString ToText() const;
    // Parses a font text. Missing fields take the value of the whole
    // remainder (a text without commas sets every number to its leading
    // number and the face name to the text); bad numbers read as 0, huge
    // ones are held at the 32-bit range, a long face name is cut.
    void FromText(const QString& text);

    void SetColor(COLORREF color);
    COLORREF GetColor() const { return m_crColor; }

    // Lets the user pick a font, its angle and colour, starting from font
    // (or the current record when none). Returns true when confirmed. The
    // dialog lives in the widget layer, which installs it at start-up
    // (InstallSkinServices); without it nothing is chosen.
    bool ChooseFont(const QFont* font, QWidget* parent);
    // Runs the font dialog on the record and colour; true when confirmed,
    // with both updated.
    using Chooser = std::function<bool(LogFont& record, COLORREF& color, QWidget* parent)>;
    static void SetChooser(Chooser chooser);

    // Removes and returns the part of text before the first separator; with
    // no separator returns the whole text and leaves text unchanged.
    static QString TakeToken(QString& text, const QString& separator);

    // The painter colour changes go to at once (not owned), or none.
    void Attach(QPainter* painter) { m_pPainter = painter; }

    const QFont& Font() const { return m_font; }
    const LogFont& Record() const { return m_lf; }

private:
    void CreateFont() { m_font = ToQFont(m_lf); }

    QFont m_font;
    LogFont m_lf;
    COLORREF m_crColor = 0;
    QPainter* m_pPainter = nullptr;
};
