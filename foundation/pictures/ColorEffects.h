#pragma once
// Colour effects of sprites: the element's opacity, brightness, saturation
// and hue as one 5 x 5 colour matrix applied to every pixel.
#include <QImage>
#include <array>

namespace ColorEffects {

// Row-major, a colour is the row vector [R G B A 1] (channels 0..1).
using Matrix = std::array<float, 25>;

// diag(brightness, brightness, brightness, alpha) x saturation x hue
// rotation. The scaled drawing leaves out the brightness and saturation
// steps when they are exactly 1.
Matrix ElementMatrix(float alpha, float brightness, float saturation, float hue, bool skipNeutralSteps);

bool IsIdentity(const Matrix& m);

// Applies the matrix to every pixel of a 32-bit ARGB (not premultiplied)
// image; other formats are converted first.
void Apply(QImage& image, const Matrix& m);

} // namespace ColorEffects
