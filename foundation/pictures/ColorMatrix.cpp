/*
 * Builds 5 x 5 colour matrices by multiplying small elementary matrices (scale, opacity,
 * saturation, plane rotation, shear) into the current one, on the right for Append or on the left
 * otherwise. Each Apply method starts from an identity, sets a few entries and hands it to
 * Multiply. The hue rotation uses two process-wide matrices that PrepareHueTables builds the first
 * time PreHue, PostHue or ApplyHueRotation is called. ForEffects chains the steps for one element.
 */
#include "foundation/pictures/ColorMatrix.h"

#include <cmath>

namespace {

// The degree factor as single-precision pi times single-precision 1/180.
const float kDegree = float(4.0 * std::atan(1.0)) * float(1.0 / 180.0);

// Luminance weights for saturation and hue; they sum to 1, so a grey [v v v] keeps its value under
// saturation: column 0 gives v x (kr + kg + kb) + v x s = v x (1 - s) + v x s = v.
constexpr float kLumR = 0.3086f;
constexpr float kLumG = 0.6094f;
constexpr float kLumB = 0.0820f;

// Filled once by PrepareHueTables; theHueReady is set when they have been built.
CColorMatrix thePreHue;
CColorMatrix thePostHue;
bool theHueReady = false;

// Only the colour and alpha rows (0 to 3) may be rotated or sheared; index 4 is the constant term.
bool IsAxis(int a)
{
    return a >= 0 && a <= 3;
}

} // namespace

int CColorMatrix::SetIdentity()
{
    for (auto& row : m)
        for (float& v : row)
            v = 0.0f;
    for (int i = 0; i < 5; ++i)
        m[i][i] = 1.0f;
    return Ok;
}

// The product goes to a temporary and is copied back afterwards, because left or right is m itself
// (and g may be this). Column 4 is never written, so it keeps the identity values set by the
// constructor.
int CColorMatrix::Multiply(const CColorMatrix* g, int order)
{
    if (!g)
        return InvalidParameter;
    const auto& left = order == Append ? m : g->m;
    const auto& right = order == Append ? g->m : m;
    float out[5][4];
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 4; ++x) {
            long double sum = 0;
            for (int i = 0; i < 5; ++i)
                sum += static_cast<long double>(left[y][i]) * right[i][x];
            out[y][x] = float(sum);
        }
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 4; ++x)
            m[y][x] = out[y][x];
    return Ok;
}

// The fifth input component is an implicit 1, which picks up row 4 (the offsets). The results go
// to a temporary first because every output channel reads all four inputs.
int CColorMatrix::TransformColor(float* v) const
{
    if (!v)
        return InvalidParameter;
    float out[4];
    for (int i = 0; i < 4; ++i)
        out[i] = v[0] * m[0][i] + v[1] * m[1][i] + v[2] * m[2][i] + v[3] * m[3][i] + m[4][i];
    for (int i = 0; i < 4; ++i)
        v[i] = out[i];
    return Ok;
}

int CColorMatrix::ApplyScale(float r, float g, float b, float a, int order)
{
    CColorMatrix s;
    s.m[0][0] = r;
    s.m[1][1] = g;
    s.m[2][2] = b;
    s.m[3][3] = a;
    return Multiply(&s, order);
}

int CColorMatrix::ApplyOpacity(float a, int order)
{
    CColorMatrix s;
    s.m[3][3] = a;
    return Multiply(&s, order);
}

int CColorMatrix::ApplySaturation(float s, int order)
{
    // s = 1 gives the identity; s = 0 makes every column (kr, kg, kb), so each channel becomes the
    // luminance.
    const float k = 1.0f - s;
    const float kr = kLumR * k;
    const float kg = kLumG * k;
    const float kb = kLumB * k;
    CColorMatrix g;
    g.m[0][0] = kr + s;
    g.m[0][1] = kr;
    g.m[0][2] = kr;
    g.m[1][0] = kg;
    g.m[1][1] = kg + s;
    g.m[1][2] = kg;
    g.m[2][0] = kb;
    g.m[2][1] = kb;
    g.m[2][2] = kb + s;
    return Multiply(&g, order);
}

// Worked example: 90 degrees with x = 0, y = 1 gives c about 0 and s = 1, so the new red is the
// old green and the new green is minus the old red.
int CColorMatrix::ApplyPlaneRotation(float degrees, int x, int y, int order)
{
    if (!IsAxis(x) || !IsAxis(y))
        return InvalidParameter;
    const float rad = degrees * kDegree;
    const float c = float(std::cos(double(rad)));
    const float s = float(std::sin(double(rad)));
    CColorMatrix g;
    g.m[x][x] = c;
    g.m[y][y] = c;
    g.m[y][x] = s;
    g.m[x][y] = -s;
    return Multiply(&g, order);
}

// Adds d1 times channel y1 and d2 times channel y2 into channel x. When y1 equals y2 the second
// value replaces the first, and when y1 or y2 equals x a diagonal entry is replaced.
int CColorMatrix::ApplyShear(int x, int y1, float d1, int y2, float d2, int order)
{
    if (!IsAxis(x) || !IsAxis(y1) || !IsAxis(y2))
        return InvalidParameter;
    CColorMatrix g;
    g.m[y1][x] = d1;
    g.m[y2][x] = d2;
    return Multiply(&g, order);
}

// The flag is set before the tables are built, so the construction runs once. The luminance
// vector, put through the two rotations, gives the shear factors (its red and green divided by its
// blue). PostHue applies the negated shears and the opposite rotations in reverse order.
void CColorMatrix::PrepareHueTables()
{
    if (theHueReady)
        return;
    theHueReady = true;
    thePreHue.ApplyPlaneRotation(45.0f, 2, 1, Prepend);
    thePreHue.ApplyPlaneRotation(-35.0f, 0, 2, Append);
    float v[4] = { kLumR, kLumG, kLumB, 1.0f };
    thePreHue.TransformColor(v);
    const float inv = 1.0f / v[2];
    const float red = v[0] * inv;
    const float green = v[1] * inv;
    thePreHue.ApplyShear(2, 0, red, 1, green, Append);
    thePostHue.ApplyShear(2, 0, -red, 1, -green, Prepend);
    thePostHue.ApplyPlaneRotation(35.0f, 0, 2, Append);
    thePostHue.ApplyPlaneRotation(-45.0f, 2, 1, Append);
}

const CColorMatrix& CColorMatrix::PreHue()
{
    PrepareHueTables();
    return thePreHue;
}

const CColorMatrix& CColorMatrix::PostHue()
{
    PrepareHueTables();
    return thePostHue;
}

// Only the status of the last multiplication is returned.
int CColorMatrix::ApplyHueRotation(float degrees)
{
    PrepareHueTables();
    Multiply(&thePreHue, Append);
    ApplyPlaneRotation(degrees, 1, 0, Append);
    return Multiply(&thePostHue, Append);
}

// Opacity and scale are diagonal, so prepending both gives diag(scale, scale, scale, alpha).
// Saturation is appended after them. A hue of exactly 0 is always skipped, whatever
// skipNeutralSteps says.
CColorMatrix CColorMatrix::ForEffects(float alpha, float scale, float saturation, float hue, bool skipNeutralSteps)
{
    CColorMatrix c;
    c.ApplyOpacity(alpha, Prepend);
    if (!(skipNeutralSteps && scale == 1.0f))
        c.ApplyScale(scale, scale, scale, 1.0f, Prepend);
    if (!(skipNeutralSteps && saturation == 1.0f))
        c.ApplySaturation(saturation, Append);
    if (hue != 0.0f)
        c.ApplyHueRotation(hue);
    return c;
}
