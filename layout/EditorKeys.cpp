// The layout editor's keyboard: the switch of the editing mode and, while
// editing, the arrow keys on the selection, the selection states, delete,
// the animation points and saving.
#include "layout/LayoutController.h"

#include <QKeyEvent>

namespace {

// Virtual key codes: the editor's keys keep their classic numbers, so the
// held-key table reads like the keyboard tables of the layout tools.
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_SPACE = 0x20;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_DELETE = 0x2E;
constexpr int VK_F5 = 0x74;
constexpr int VK_F9 = 0x78;
// A side pushed this far reaches past every element of a layout.
constexpr int kFarSide = 9999;

// Gives -1 for keys the editor ignores, which OnEditorKey reports as unhandled. Every code
// returned is used as an index into m_keysHeld.
int VirtualKey(int qtKey)
{
    // Letters and digits have the same codes in both tables.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey;
    switch (qtKey) {
    case Qt::Key_Shift:
        return VK_SHIFT;
    case Qt::Key_Control:
        return VK_CONTROL;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Delete:
        return VK_DELETE;
    case Qt::Key_F5:
        return VK_F5;
    case Qt::Key_F9:
        return VK_F9;
    default:
        return -1;
    }
}

bool IsArrow(int vk)
{
    // This relies on the four arrow codes being consecutive, from 0x25 to 0x28.
    return vk >= VK_LEFT && vk <= VK_DOWN;
}

} // namespace

bool CLayoutController::OnEditorKey(const QKeyEvent& event)
{
    const int vk = VirtualKey(event.key());
    if (vk < 0)
        return false;
    if (event.type() == QEvent::KeyPress)
        return OnEditorKeyDown(vk);
    // A release is never reported as handled, so other handlers still see it.
    if (event.type() == QEvent::KeyRelease) {
        // Releasing any mapped key while the selection is being extended marks it changed.
        if (IsEditing() && m_pEditor && m_pEditor->IsExtendingSelection())
            m_bSelectionChanged = true;
        m_keysHeld[std::size_t(vk)] = false;
    }
    return false;
}

bool CLayoutController::OnEditorKeyDown(int vk)
{
    // F9 toggles editing even when not editing. Entering edit mode reloads the map from its own
    // path. F9 and F5 return before the held-key table is updated.
    if (vk == VK_F9) {
        m_Map.m_bEditing = !m_Map.m_bEditing;
        if (m_Map.m_bEditing)
            LoadMap(m_Map.Path(), true);
        m_pHost->InvalidateView();
        return true;
    }
    if (vk == VK_F5) {
        m_pHost->InvalidateView();
        return true;
    }
    // Outside edit mode the other keys are unhandled and not recorded as held.
    if (!IsEditing())
        return false;

    ILayoutEditor* editor = m_pEditor.get();
    const bool extending = editor && editor->IsExtendingSelection();
    const bool resizing = editor && editor->IsResizing();
    if (vk == VK_CONTROL || vk == VK_SHIFT) {
        if (editor)
            editor->ClearCursorMode();
        m_pHost->RefreshEditorCursor();
    } else if ((vk == 'A' || vk == 'B') && editor && !extending && !resizing) {
        editor->TakeAnimationPoint(vk == 'B');
    } else if (IsArrow(vk)) {
        if (extending)
            ExtendSelection(vk);
        else
            NudgeSelection(vk);
    } else if (vk == VK_DELETE) {
        if (editor)
            editor->DeleteSelected();
    } else if (vk == VK_SPACE) {
        // Selected elements become primary ones; without any, the primary
        // ones fall back to selected.
        std::uint8_t from = 0;
        // The scan stops at the first state 1, so state 1 wins. Example: with states 2 and 1, from
        // is 1, the 1 becomes 2 and all end as 2. With only 2s, each becomes 1.
        for (int i = 0; i < m_Map.Count() && from != 1; ++i) {
            const LayoutElement* e = m_Map.GetElement(i);
            if (!e->m_bFree && (e->m_bySelected == 1 || e->m_bySelected == 2))
                from = e->m_bySelected;
        }
        if (from != 0) {
            for (int i = 0; i < m_Map.Count(); ++i) {
                LayoutElement* e = m_Map.GetElement(i);
                if (!e->m_bFree && e->m_bySelected == from)
                    e->m_bySelected = from == 1 ? 2 : 1;
            }
        }
        m_pHost->InvalidateView();
    } else if (vk == 'S' && extending && editor) {
        editor->SaveLayout();
    }
    // Every other mapped key handled in edit mode is recorded as held, arrows included.
    m_keysHeld[std::size_t(vk)] = true;
    return true;
}

void CLayoutController::ExtendSelection(int vk)
{
    std::vector<LayoutElement*> selection;
    m_Map.GetSelection(selection);
    Rect area;
    for (const LayoutElement* e : selection) {
        // Background elements neither widen the area nor get selected below. With no other element
        // selected, the key only repaints.
        if (!e->m_bBackground)
            area = area.United(e->m_rcPos);
    }
    if (area.IsEmpty()) {
        m_pHost->InvalidateView();
        return;
    }
    // The default case is the down arrow, the only other key that reaches here.
    switch (vk) {
    case VK_LEFT:
        // Example: area {100,50,200,80} with Left becomes {-9999,50,200,80}. Every shown,
        // non-background element touching that band is selected. Nothing is ever deselected here.
        area.left = -kFarSide;
        break;
    case VK_UP:
        area.top = -kFarSide;
        break;
    case VK_RIGHT:
        area.right = kFarSide;
        break;
    default:
        area.bottom = kFarSide;
        break;
    }
    for (int i = 0; i < m_Map.Count(); ++i) {
        LayoutElement* e = m_Map.GetElement(i);
        if (!e->m_bFree && !e->m_bHidden && !e->m_bBackground && e->m_rcPos.Intersects(area))
            e->m_bySelected = 1;
    }
    m_pHost->InvalidateView();
}

void CLayoutController::NudgeSelection(int vk)
{
    std::vector<LayoutElement*> selection;
    m_Map.GetSelection(selection);
    if (selection.empty()) {
        // With nothing selected, the arrows hand focus to the parent window.
        m_pHost->FocusParentWindow();
        return;
    }
    const bool resizing = m_pEditor && m_pEditor->IsResizing();
    // Only with a primary selection does the picture rectangle follow the position.
    const bool withPicture = m_Map.HasPrimarySelection();
    const int dx = vk == VK_LEFT ? -1 : vk == VK_RIGHT ? 1 : 0;
    const int dy = vk == VK_UP ? -1 : vk == VK_DOWN ? 1 : 0;
    for (auto it = selection.rbegin(); it != selection.rend(); ++it) {
        LayoutElement* e = *it;
        const Rect old = e->m_rcPos;
        if (resizing) {
            // Only the right and bottom edges move; nothing shrinks below 0.
            if (dx < 0 ? e->m_rcPos.Width() > 0 : dx > 0)
                e->m_rcPos.right += dx;
            if (dy < 0 ? e->m_rcPos.Height() > 0 : dy > 0)
                e->m_rcPos.bottom += dy;
            if (withPicture) {
                // The picture part never drops below 1 pixel: a width of 1 with dx -1 would give
                // 0, so it is left unchanged.
                if (dx != 0 && e->m_rcPic.Width() + dx > 0)
                    e->m_rcPic.right += dx;
                if (dy != 0 && e->m_rcPic.Height() + dy > 0)
                    e->m_rcPic.bottom += dy;
            }
        } else {
            e->m_rcPos.Offset(dx, dy);
            if (withPicture)
                e->m_rcPic.Offset(dx, dy);
        }
        // Each element's redraw covers its old rectangle grown by 4 pixels on every side, together
        // with its new one.
        const Rect grown { old.left - 4, old.top - 4, old.right + 4, old.bottom + 4 };
        RedrawRect(grown.United(e->m_rcPos), false);
    }
}
