#pragma once
// Page "高级" of the property window: six sliders for the element's colour
// and geometry effects. Moving a slider changes the selected element at
// once; "还原" puts every effect back to its neutral value.
#include "layout/editor/EditorPage.h"

class QSlider;

// One slider: its value label, range, neutral position, and value = position
// x scale shown with that many decimals.
struct EditorSliderRow {
    int id;
    int labelId;
    const char* caption;
    int minimum;
    int maximum;
    int defaultPosition;
    float scale;
    int decimals;
};

inline constexpr EditorSliderRow EditorSliderTable[6] = {
    { 2062, 2069, "旋转角度", -180, 180, 0, 1.0f, 0 }, // m_nRotate
    { 2059, 2070, "透明度", 0, 100, 100, 0.01f, 2 }, // m_fAlpha
    { 2060, 2071, "对比度", 4, 80, 20, 0.05f, 2 }, // m_fContrast
    { 2061, 2072, "饱和度", 0, 60, 20, 0.05f, 2 }, // m_fSaturation
    { 2063, 2074, "缩放度", 1, 100, 10, 0.1f, 1 }, // m_fZoom
    { 2075, 2077, "色样", -180, 180, 0, 1.0f, 0 }, // m_nHue
};

class CFaceMapPage4 : public CEditorPage {
    Q_OBJECT
public:
    CFaceMapPage4(CLayoutEditor& editor, CFacePropertyDlg& dialog, QWidget* parent);

    QSlider* Slider(int id) const;
    // Position x scale; 0 for a number that is no slider.
    float GetSliderValue(int id) const;
    // The nearest position (held in the range), its label updated.
    void SetSliderValue(int id, float value);
    void UpdateSliderLabel(int id);
    void ResetSliders();
    // A slider moved by the designer: the selection takes the values.
    void OnHScroll(int id);
    // 2064 "还原".
    void OnRestore();

private:
    static const EditorSliderRow* Row(int id);

    bool m_bSetting = false; // positions set by the program, not the designer
};
