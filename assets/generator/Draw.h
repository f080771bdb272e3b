#pragma once
// Drawing shared by the skin's pictures: the palette of the default skin,
// gradients, five-state button faces and glyphs. Keyed pictures are drawn
// without antialiasing so that no pixel blends with the magenta key.
#include <QColor>
#include <QFont>
#include <QPainter>
#include <functional>

namespace Skin {

inline const QColor kKey(255, 0, 255);
inline const QColor kTitleTop(66, 120, 190);
inline const QColor kTitleBottom(30, 72, 142);
inline const QColor kBorder(28, 62, 120);
inline const QColor kBack(226, 234, 244);
inline const QColor kInk(24, 32, 48);

// The five button states, left to right in every strip.
enum State { Normal, Pressed, Focused, Hover, Disabled };
constexpr int kStates = 5;

void VerticalGradient(QPainter& p, const QRect& r, const QColor& top, const QColor& bottom);
// A button face of one state in `r`; outside the rounded corners stays key.
void ButtonFace(QPainter& p, const QRect& r, State state, int radius = 3);
// A face in explicit colours (top and bottom of the gradient, edge).
void ColouredFace(
    QPainter& p, const QRect& r, const QColor& top, const QColor& bottom, const QColor& edge, int radius);
// Colour of glyphs and texts on a face of that state.
QColor InkOf(State state);
// A font that never antialiases (for keyed pictures).
QFont SharpFont(int pixelSize, bool bold);
// Text centred in r.
void CentredText(
    QPainter& p, const QRect& r, const QString& text, const QColor& colour, int pixelSize, bool bold);
// A circle filled with `fill` and a darker edge, no antialiasing.
void Disc(QPainter& p, const QRect& r, const QColor& fill);
// Five states of a face drawn side by side over the whole image, with an
// optional glyph painter for each state.
void Strip(QPainter& p, const QRect& area, int radius,
    const std::function<void(QPainter&, const QRect&, State)>& glyph = nullptr);

// A rounded panel with a border on the key, hard-edged.
void Panel(
    QPainter& p, const QRect& r, int radius, const QColor& fill, const QColor& edge, int edgeWidth = 1);

} // namespace Skin
