/*
 * Turns an element's opacity, brightness, saturation and hue into a flat 25-float colour matrix
 * built by CColorMatrix, then multiplies every pixel of an ARGB image by it. Apply returns early
 * on a null image or an identity matrix, so neutral effects leave both the pixels and the image
 * format untouched.
 */
#include "foundation/pictures/ColorEffects.h"

#include "foundation/pictures/ColorMatrix.h"

#include <algorithm>
#include <cmath>

namespace ColorEffects {

// Flattens the matrix row by row: row r, column c goes to index r*5+c, so row 4 (indices 20..24)
// holds the constant offsets.
Matrix ElementMatrix(float alpha, float brightness, float saturation, float hue, bool skipNeutralSteps)
{
    const CColorMatrix cm = CColorMatrix::ForEffects(alpha, brightness, saturation, hue, skipNeutralSteps);
    Matrix m;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            m[size_t(r * 5 + c)] = cm.m[r][c];
    return m;
}

// The comparison is exact, so a matrix that is the identity only within rounding still counts as
// non-identity and is applied.
bool IsIdentity(const Matrix& m)
{
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            if (m[size_t(r * 5 + c)] != (r == c ? 1.0f : 0.0f))
                return false;
    return true;
}

void Apply(QImage& image, const Matrix& m)
{
    if (image.isNull() || IsIdentity(m))
        return;
    if (image.format() != QImage::Format_ARGB32)
        image.convertTo(QImage::Format_ARGB32);
    // Clamps to 0..1, then maps to 0..255 with rounding; for example, 0.5 gives 127.5+0.5, which
    // truncates to 128.
    auto clamp = [](float v) { return int(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    constexpr float k = 1.0f / 255.0f;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            const float in[4] = { qRed(p) * k, qGreen(p) * k, qBlue(p) * k, qAlpha(p) * k };
            float out[4];
            // Output channel c is [R G B A 1] times column c: indices c, 5+c, 10+c and 15+c weight
            // the inputs, and 20+c adds the offset.
            for (int c = 0; c < 4; ++c)
                out[c] = in[0] * m[size_t(c)] + in[1] * m[size_t(5 + c)] + in[2] * m[size_t(10 + c)]
                    + in[3] * m[size_t(15 + c)] + m[size_t(20 + c)];
            line[x] = qRgba(clamp(out[0]), clamp(out[1]), clamp(out[2]), clamp(out[3]));
        }
    }
}

} // namespace ColorEffects
