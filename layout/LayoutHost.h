#pragma once
// What the layout controller needs from the view that shows its layout and
// from the picture store that holds its elements' pictures. The game view
// implements it; every operation has a harmless default so a controller
// without a view (a test, a tool) still works on its maps.
#include "foundation/core/Geometry.h"

#include <QByteArray>
#include <QString>

struct LayoutElement;
struct PictureItem;

class ILayoutHost {
public:
    virtual ~ILayoutHost() = default;

    // The view's window exists.
    virtual bool HasWindow() const { return false; }
    // The view or the frame that holds it is minimised.
    virtual bool IsMinimised() const { return false; }
    virtual Rect ClientRect() const { return {}; }
    // Paints one rectangle of the view at once, without waiting for a paint
    // event (the element operations redraw what they changed this way).
    virtual void PaintRect(const Rect& rect, bool cull) { }
    virtual void InvalidateView() { }
    // The keyboard focus goes to the window that holds the view; the view
    // shows the cursor the editor wants now.
    virtual void FocusParentWindow() { }
    virtual void RefreshEditorCursor() { }

    // Picture store: forget every picture; load or drop one element's
    // picture (an empty password means the default archive password).
    virtual void ClearPictures() { }
    virtual void LoadElementPicture(LayoutElement* element, const QByteArray& password) { }
    virtual void ReleaseElementPicture(LayoutElement* element) { }
    // The picture-store entry that shows an element; nullptr when none does.
    virtual PictureItem* ElementPicture(const LayoutElement* element) { return nullptr; }

    // Starts an item on an element through the view's overridable start
    // (the layout editor's preview).
    virtual void StartElementAnimation(LayoutElement* element, int itemId) { }

    // Start-up of the layout: the animation ticker, the editor's title line
    // and the system's plain message box.
    virtual void StartTicker() { }
    virtual void ShowEditorTitle(const QString& text, COLORREF color) { }
    virtual void ShowSystemMessage(const QString& text) { }
};
