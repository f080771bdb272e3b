// The colour matrix: the fixed hue tables, luminance-preserving hue rotation,
// saturation, and the order of composition.
#include "foundation/pictures/ColorMatrix.h"

#include <gtest/gtest.h>

namespace {

// Compares only the 3×3 colour block, to within 2e-6.
void ExpectRows(const CColorMatrix& c, const float expected[3][3], const char* what)
{
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(c.m[r][k], expected[r][k], 2e-6) << what << " [" << r << "][" << k << "]";
}

// Column 4 must stay as in the identity: zero, except 1 in the last row.
void ExpectFifthColumnIntact(const CColorMatrix& c)
{
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(c.m[r][4], r == 4 ? 1.0f : 0.0f) << r;
}

} // namespace

TEST(ColorMatrix, HueTablesAndRotation)
{
    const float pre[3][3] = { { 0.819152f, 0.000000f, 0.534387f }, { -0.405580f, 0.707107f, 1.055267f },
        { -0.405580f, -0.707107f, 0.141995f } };
    const float post[3][3] = { { 0.846593f, -0.377869f, -0.377869f }, { -0.370405f, 0.333052f, -1.081161f },
        { 0.573577f, 0.579228f, 0.579228f } };
    ExpectRows(CColorMatrix::PreHue(), pre, "pre-hue");
    ExpectRows(CColorMatrix::PostHue(), post, "post-hue");

    CColorMatrix rot;
    rot.ApplyHueRotation(120.0f);
    const float r120[3][3] = { { -0.303000f, 0.700568f, -0.302685f }, { 0.519587f, 0.531275f, 1.528007f },
        { 0.770700f, -0.225007f, -0.228276f } };
    ExpectRows(rot, r120, "hue 120");
    // Applying the rotated block to these luminance weights must give the same weights back, so
    // the rotation leaves luminance unchanged.
    const float weights[3] = { 0.3086f, 0.6094f, 0.0820f };
    for (int r = 0; r < 3; ++r) {
        const float dot = rot.m[r][0] * weights[0] + rot.m[r][1] * weights[1] + rot.m[r][2] * weights[2];
        EXPECT_NEAR(dot, weights[r], 1e-5) << "luminance of row " << r;
    }
    ExpectFifthColumnIntact(rot);

    // Rotations of 0 and 360 degrees both leave a colour and its alpha unchanged.
    for (float angle : { 0.0f, 360.0f }) {
        CColorMatrix c;
        c.ApplyHueRotation(angle);
        float v[4] = { 0.2f, 0.5f, 0.9f, 1.0f };
        c.TransformColor(v);
        EXPECT_NEAR(v[0], 0.2f, 1e-5) << angle;
        EXPECT_NEAR(v[1], 0.5f, 1e-5) << angle;
        EXPECT_NEAR(v[2], 0.9f, 1e-5) << angle;
        EXPECT_NEAR(v[3], 1.0f, 1e-6) << angle;
    }
}

TEST(ColorMatrix, SaturationEndsAndCompositionOrder)
{
    // Saturation 1 leaves the identity.
    CColorMatrix one;
    one.ApplySaturation(1.0f, CColorMatrix::Append);
    for (int r = 0; r < 5; ++r)
        for (int k = 0; k < 5; ++k)
            EXPECT_FLOAT_EQ(one.m[r][k], r == k ? 1.0f : 0.0f);

    CColorMatrix grey;
    grey.ApplySaturation(0.0f, CColorMatrix::Append);
    float v[4] = { 0.8f, 0.4f, 0.1f, 0.5f };
    grey.TransformColor(v);
    // Saturation 0 sets each colour channel to the weighted sum 0.3086 × 0.8 + 0.6094 × 0.4 +
    // 0.0820 × 0.1 = 0.49884, while alpha stays 0.5.
    const float lum = 0.3086f * 0.8f + 0.6094f * 0.4f + 0.0820f * 0.1f;
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(v[i], lum, 1e-6);
    EXPECT_FLOAT_EQ(v[3], 0.5f);

    // Diagonal matrices commute; saturation and hue do not.
    CColorMatrix a;
    CColorMatrix b;
    // a prepends opacity then scale, and b appends them in the other order; both are diagonal, so
    // the products agree.
    a.ApplyOpacity(0.5f, CColorMatrix::Prepend);
    a.ApplyScale(2, 2, 2, 1, CColorMatrix::Prepend);
    b.ApplyScale(2, 2, 2, 1, CColorMatrix::Append);
    b.ApplyOpacity(0.5f, CColorMatrix::Append);
    for (int r = 0; r < 5; ++r)
        for (int k = 0; k < 5; ++k)
            EXPECT_FLOAT_EQ(a.m[r][k], b.m[r][k]);

    CColorMatrix hue;
    hue.ApplyHueRotation(60.0f);
    CColorMatrix satThenHue;
    // Appending rather than prepending the hue rotation to the same saturation changes the result,
    // and the summed difference of the colour blocks must exceed 1e-3.
    satThenHue.ApplySaturation(0.3f, CColorMatrix::Append);
    satThenHue.Multiply(&hue, CColorMatrix::Append);
    CColorMatrix hueThenSat;
    hueThenSat.ApplySaturation(0.3f, CColorMatrix::Append);
    hueThenSat.Multiply(&hue, CColorMatrix::Prepend);
    float diff = 0;
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
            diff += std::abs(satThenHue.m[r][k] - hueThenSat.m[r][k]);
    EXPECT_GT(diff, 1e-3f);

    // Whatever effects are combined, the last column stays as in the identity.
    CColorMatrix effects = CColorMatrix::ForEffects(0.5f, 1.5f, 0.2f, 33.0f);
    ExpectFifthColumnIntact(effects);
    ExpectFifthColumnIntact(hueThenSat);
}

TEST(ColorMatrix, NullArgumentsChangeNothing)
{
    CColorMatrix c;
    c.ApplyScale(3, 3, 3, 1, CColorMatrix::Append);
    const CColorMatrix before = c;
    // Each rejected call returns InvalidParameter and leaves the matrix as it was, which is
    // checked against the copy taken before.
    EXPECT_EQ(c.Multiply(nullptr, CColorMatrix::Append), CColorMatrix::InvalidParameter);
    EXPECT_EQ(c.TransformColor(nullptr), CColorMatrix::InvalidParameter);
    EXPECT_EQ(c.ApplyPlaneRotation(10, 7, 0, CColorMatrix::Append), CColorMatrix::InvalidParameter);
    for (int r = 0; r < 5; ++r)
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(c.m[r][k], before.m[r][k]);
}
