#pragma once
// Page "基本" of the property window: position, picture rectangles, picture
// text, resource library, colour key, anchors, text and font of the selected
// element; and the three buttons that work on the whole selection at once.
// Its edits write nothing until the window's "save" asks for them.
#include "layout/editor/EditorPage.h"

class CFaceMapPage1 : public CEditorPage {
    Q_OBJECT
public:
    CFaceMapPage1(CLayoutEditor& editor, CFacePropertyDlg& dialog, QWidget* parent);

    // 1015 "批": the picture text for every selected element, reloaded.
    void OnBatchPicture();
    // 1016 "批": resource ids in steps of 4 from left to right.
    void OnBatchResId();
    // 1042 "字体": the font dialog on the text of "字体：".
    void OnFont();
};
