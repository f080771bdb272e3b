#pragma once
// What the layout controller hands to the built-in layout editor: the view's
// mouse input in editing mode, the cursor the editor wants, and its menu
// commands. The editor itself (layout/editor) attaches to a view; without
// one every editor operation does nothing.
#include "foundation/core/Geometry.h"
#include "layout/ViewCommands.h"

// Key flags of the mouse operations (the bits of the window messages).
constexpr unsigned MK_LBUTTON = 0x0001;
constexpr unsigned MK_RBUTTON = 0x0002;
constexpr unsigned MK_SHIFT = 0x0004;
constexpr unsigned MK_CONTROL = 0x0008;
constexpr unsigned MK_MBUTTON = 0x0010;

class ILayoutEditor : public ILayoutEditorCommands {
public:
    virtual void OnMouseMove(unsigned flags, Point point) = 0;
    virtual void OnLButtonDown(unsigned flags, Point point) = 0;
    virtual void OnLButtonUp(unsigned flags, Point point) = 0;
    virtual void OnLButtonDblClk(unsigned flags, Point point) = 0;
    virtual void OnRButtonDown(unsigned flags, Point point) = 0;
    // Shows the resize cursor the last move asked for; false when it wants
    // none (the view then shows its own).
    virtual bool SetEditorCursor() = 0;

    // The keyboard (CLayoutController::OnEditorKey). Extend-selection: the
    // arrows add every element in their direction to the selection. Resize:
    // the arrows size the selected elements instead of moving them.
    virtual bool IsExtendingSelection() const { return false; }
    virtual bool IsResizing() const { return false; }
    // No resize handle under the cursor any more (Ctrl and Shift).
    virtual void ClearCursorMode() { }
    // The first selected element's position becomes the property sheet's
    // animation start (or end) point; nothing without the sheet.
    virtual void TakeAnimationPoint(bool end) { }
    virtual void DeleteSelected() { }
    virtual void SaveLayout() { }
};
