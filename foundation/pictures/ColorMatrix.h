#pragma once
// The colour effects of layout elements (opacity, brightness scale,
// saturation, hue rotation) as one 5 x 5 matrix in the layout of a GDI+
// colour matrix: a colour is the row vector [R G B A 1] and the transformed
// colour is that vector times the matrix. The hue rotation keeps luminance
// (rotate the grey axis onto blue, shear the luminance plane flat, rotate
// about blue, undo).

class CColorMatrix {
public:
    enum Order { Prepend = 0, Append = 1 };
    enum Status { Ok = 0, InvalidParameter = 2 };

    CColorMatrix() { SetIdentity(); }

    int SetIdentity();
    // Order Append: this := this x g; anything else: this := g x this. Only
    // columns 0 to 3 are recomputed.
    int Multiply(const CColorMatrix* g, int order);
    // v (4 floats) := v x this.
    int TransformColor(float* v) const;

    int ApplyScale(float r, float g, float b, float a, int order);
    int ApplyOpacity(float a, int order);
    int ApplySaturation(float s, int order);
    int ApplyPlaneRotation(float degrees, int x, int y, int order);
    int ApplyShear(int x, int y1, float d1, int y2, float d2, int order);
    int ApplyHueRotation(float degrees);

    // The two fixed matrices of the hue rotation, prepared once per process.
    static void PrepareHueTables();
    static const CColorMatrix& PreHue();
    static const CColorMatrix& PostHue();

    // The matrix of an element's effects: diag(f, f, f, alpha, 1) x
    // saturation x hue rotation (when hue is not 0). skipNeutralSteps leaves
    // out a scale or saturation step of exactly 1.
    static CColorMatrix ForEffects(
        float alpha, float scale, float saturation, float hue, bool skipNeutralSteps = false);

    float m[5][5];
};
