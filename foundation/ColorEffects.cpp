/*
 * Builds a 5x5 colour matrix for a sprite's opacity, brightness, saturation and hue, and runs it
 * over an image's pixels. Colours are row vectors (R, G, B, A, 1) on the left of the matrix, so
 * row 4 holds offsets. A matrix multiplied on the right acts later. ElementMatrix chains the steps
 * into one matrix and flattens it row by row, and Apply uses that flat form on each pixel.
 */
#include "ColorEffects.h"

#include <algorithm>
#include <cmath>

namespace ColorEffects {

namespace {

// Stand-in for the shared colour-matrix kit until it is merged: the same
// operations, only those the sprites need.
struct CColorMatrix {
    float m[5][5] = {};

    void SetIdentity()
    {
        for (auto& row : m)
            std::fill(std::begin(row), std::end(row), 0.0f);
        for (int i = 0; i < 5; ++i)
            m[i][i] = 1.0f;
    }
    // Order 1 makes m = m x g, so g acts after the existing steps; any other order makes m = g x
    // m, so g acts first. Only four columns are recomputed, and the last column keeps its values.
    void Multiply(const CColorMatrix& g, int order)
    {
        const float(*left)[5] = order == 1 ? m : g.m;
        const float(*right)[5] = order == 1 ? g.m : m;
        float out[5][4];
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 4; ++x) {
                long double sum = 0;
                for (int i = 0; i < 5; ++i)
                    sum += (long double)left[y][i] * right[i][x];
                out[y][x] = float(sum);
            }
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 4; ++x)
                m[y][x] = out[y][x];
    }
    static CColorMatrix Identity()
    {
        CColorMatrix g;
        g.SetIdentity();
        return g;
    }
    void ApplyOpacity(float a, int order)
    {
        CColorMatrix g = Identity();
        g.m[3][3] = a;
        Multiply(g, order);
    }
    void ApplyScale(float r, float gr, float b, float a, int order)
    {
        CColorMatrix g = Identity();
        g.m[0][0] = r;
        g.m[1][1] = gr;
        g.m[2][2] = b;
        g.m[3][3] = a;
        Multiply(g, order);
    }
    void ApplySaturation(float s, int order)
    {
        // With s = 1 the matrix stays the identity; with s = 0 each channel becomes 0.3086 R +
        // 0.6094 G + 0.0820 B.
        const float k = 1.0f - s;
        const float kr = 0.3086f * k, kg = 0.6094f * k, kb = 0.0820f * k;
        CColorMatrix g = Identity();
        g.m[0][0] = kr + s, g.m[0][1] = kr, g.m[0][2] = kr;
        g.m[1][0] = kg, g.m[1][1] = kg + s, g.m[1][2] = kg;
        g.m[2][0] = kb, g.m[2][1] = kb, g.m[2][2] = kb + s;
        Multiply(g, order);
    }
    void ApplyPlaneRotation(float degrees, int x, int y, int order)
    {
        const float rad = degrees * 0.017453294f;
        CColorMatrix g = Identity();
        g.m[x][x] = g.m[y][y] = std::cos(rad);
        g.m[y][x] = std::sin(rad);
        g.m[x][y] = -std::sin(rad);
        Multiply(g, order);
    }
    void ApplyShear(int x, int y1, float d1, int y2, float d2, int order)
    {
        CColorMatrix g = Identity();
        g.m[y1][x] = d1;
        g.m[y2][x] = d2;
        Multiply(g, order);
    }
    void ApplyHueRotation(float degrees)
    {
        // These are built once, on the first call. pre turns the grey diagonal onto the blue axis
        // with two plane turns, then shears by the transformed luminance weights divided by their
        // blue part. post undoes the shear, then the turns in reverse. A red-green turn placed
        // between them rotates hue about that axis.
        static const auto tables = [] {
            std::pair<CColorMatrix, CColorMatrix> t { Identity(), Identity() };
            CColorMatrix& pre = t.first;
            CColorMatrix& post = t.second;
            pre.ApplyPlaneRotation(45, 2, 1, 0);
            pre.ApplyPlaneRotation(-35, 0, 2, 1);
            const float v[4] = { 0.3086f, 0.6094f, 0.0820f, 1.0f };
            float out[3];
            for (int i = 0; i < 3; ++i)
                out[i] = v[0] * pre.m[0][i] + v[1] * pre.m[1][i] + v[2] * pre.m[2][i] + v[3] * pre.m[3][i]
                    + pre.m[4][i];
            const float red = out[0] * (1.0f / out[2]);
            const float green = out[1] * (1.0f / out[2]);
            pre.ApplyShear(2, 0, red, 1, green, 1);
            post.ApplyShear(2, 0, -red, 1, -green, 0);
            post.ApplyPlaneRotation(35, 0, 2, 1);
            post.ApplyPlaneRotation(-45, 2, 1, 1);
            return t;
        }();
        Multiply(tables.first, 1);
        ApplyPlaneRotation(degrees, 1, 0, 1);
        Multiply(tables.second, 1);
    }
};

} // namespace

Matrix ElementMatrix(float alpha, float brightness, float saturation, float hue, bool skipNeutralSteps)
{
    CColorMatrix cm;
    cm.SetIdentity();
    // Opacity and brightness are diagonal and prepended, while saturation and hue are appended.
    // Pixels are therefore scaled, then desaturated, then hue-rotated. skipNeutralSteps leaves out
    // only a brightness or saturation of exactly 1, and hue 0 is always left out.
    cm.ApplyOpacity(alpha, 0);
    if (!(skipNeutralSteps && brightness == 1.0f))
        cm.ApplyScale(brightness, brightness, brightness, 1.0f, 0);
    if (!(skipNeutralSteps && saturation == 1.0f))
        cm.ApplySaturation(saturation, 1);
    if (hue != 0.0f)
        cm.ApplyHueRotation(hue);
    Matrix m;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            m[size_t(r * 5 + c)] = cm.m[r][c];
    return m;
}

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
    // Values are clamped to 0..1 and rounded to a byte: alpha 1 times opacity 0.5 gives 127.5 +
    // 0.5, stored as 128.
    auto clamp = [](float v) { return int(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    constexpr float k = 1.0f / 255.0f;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            const float in[4] = { qRed(p) * k, qGreen(p) * k, qBlue(p) * k, qAlpha(p) * k };
            float out[4];
            for (int c = 0; c < 4; ++c)
                out[c] = in[0] * m[size_t(c)] + in[1] * m[size_t(5 + c)] + in[2] * m[size_t(10 + c)]
                    + in[3] * m[size_t(15 + c)] + m[size_t(20 + c)];
            line[x] = qRgba(clamp(out[0]), clamp(out[1]), clamp(out[2]), clamp(out[3]));
        }
    }
}

} // namespace ColorEffects
