// The commands of the editor's two menus: arranging against the reference,
// draw order, centring, deleting, creating, the display switches and the
// property window.
#include "layout/editor/LayoutEditor.h"

#include "layout/GameView.h"
#include "layout/editor/FacePropertyDlg.h"

#include <algorithm>

// Turns the editor's command numbers into operations on the layout map, and does nothing unless
// the editor is editing. Arrange numbers go through kArrangeCodes to a code from 0 to 10, which is
// applied against a reference element. The draw-order commands rewrite m_nOrder through
// ShiftedOrder, starting from the map's highest order or from the background's highest order.
// Centring uses the view's client rectangle and is followed by UpdateAnchors. Every other known
// command falls through to one Repaint at the end. Unknown numbers return without a repaint.
void CLayoutEditor::RunEditorCommand(std::uint16_t id)
{
    using namespace EditorCommand;
    if (!IsEditing())
        return;
    CLayoutMap& map = Map();
    // The arrange numbers form one unbroken range, and id - kArrangeFirst indexes kArrangeCodes,
    // so the table needs one entry for each number in that range.
    if (id >= kArrangeFirst && id <= kArrangeLast) {
        // Arranging with nothing to arrange does not even repaint.
        if (ArrangeSelection(kArrangeCodes[id - kArrangeFirst]))
            Repaint();
        return;
    }
    switch (id) {
    case kToFront:
    case kMenuToFront:
        BringSelectionToFront();
        break;
    case kToBack:
    case kMenuToBack:
        SendSelectionToBack();
        break;
    case kNew:
        NewElement();
        break;
    case kOpen:
        OpenMap();
        break;
    case kDelete:
        DeleteSelection();
        break;
    case kSave:
        SaveMap();
        break;
    case kLoadPictures:
        LoadPictures();
        break;
    case kShowRects:
        map.m_bShowRects = !map.m_bShowRects;
        break;
    case kShowPictures:
        map.m_bShowPictures = !map.m_bShowPictures;
        break;
    case kShowHidden:
        map.m_bShowHidden = !map.m_bShowHidden;
        break;
    case kShowBackground:
        map.m_bShowBackground = !map.m_bShowBackground;
        break;
    case kShowFocus:
        SetShowFocus(!m_bShowFocus);
        // m_bShowFocusSetting keeps the designer's choice apart from m_bShowFocus, which the
        // animation page's Play and Stop also change through SetShowFocus.
        m_bShowFocusSetting = m_bShowFocus;
        break;
    case kBackground:
        // BackgroundTarget can give null, and then nothing toggles. Turning an element into
        // background clears its selection and its selection order, so it drops out of the
        // selection and can no longer be an arrange reference.
        if (LayoutElement* e = BackgroundTarget()) {
            e->m_bBackground = !e->m_bBackground;
            if (e->m_bBackground) {
                e->m_bySelected = 0;
                e->m_bySelectOrder = 0;
            }
        }
        break;
    case kCenterVertically:
        CenterSelectionVertically();
        // Centring moves the rectangles directly, so the anchors are worked out again against the
        // client rectangle afterwards.
        map.UpdateAnchors(m_view.ClientRect(), nullptr);
        break;
    case kCenterHorizontally:
        CenterSelectionHorizontally();
        map.UpdateAnchors(m_view.ClientRect(), nullptr);
        break;
    case kProperties:
        ShowPropertyDialog();
        break;
    // This return also skips the repaint.
    default:
        return; // copy, fill and the unused numbers have no operation
    }
    Repaint();
}

// Returns false, and so causes no repaint, for a code outside 0..10, for fewer than two selected
// elements, or for a reference of zero width. Otherwise every selected element except the
// reference is moved or resized, and it returns true.
bool CLayoutEditor::ArrangeSelection(int code)
{
    if (!IsEditing() || code < 0 || code > 10)
        return false;
    std::vector<LayoutElement*> selected;
    Map().FindByProperty(PropSelected, 1, selected);
    if (selected.size() < 2)
        return false;
    // The reference is the first element (in id order) with the lowest
    // selection order: the first one clicked, or else one the band took.
    const auto lowest = std::min_element(
        selected.begin(), selected.end(), [](const LayoutElement* a, const LayoutElement* b) {
            return a->m_bySelectOrder < b->m_bySelectOrder;
        });
    const LayoutElement* reference = *lowest;
    const Rect R = reference->m_rcPos;
    if (R.Width() == 0)
        return false;
    for (LayoutElement* s : selected) {
        // The reference is found by id, so it keeps its own rectangle.
        if (s->m_nId == reference->m_nId)
            continue;
        Rect& r = s->m_rcPos;
        const int w = r.Width();
        const int h = r.Height();
        // Codes 0-2 copy the reference's width, height or both and keep the top-left corner. Codes
        // 3-6 line up the bottom, top, left or right edge and keep the size. Codes 7-10 put the
        // element beside the reference, overlapping by one pixel. For example, with a reference
        // right edge of 150, code 8 and width 30, the element gets left 149 and right 179.
        switch (code) {
        case 0:
            r.right = r.left + R.Width();
            break;
        case 1:
            r.bottom = r.top + R.Height();
            break;
        case 2:
            r.right = r.left + R.Width();
            r.bottom = r.top + R.Height();
            break;
        case 3:
            r.bottom = R.bottom;
            r.top = R.bottom - h;
            break;
        case 4:
            r.top = R.top;
            r.bottom = R.top + h;
            break;
        case 5:
            r.left = R.left;
            r.right = R.left + w;
            break;
        case 6:
            r.right = R.right;
            r.left = R.right - w;
            break;
        case 7: // left of the reference, overlapping it by one pixel
            r.right = R.left + 1;
            r.left = r.right - w;
            break;
        case 8:
            r.left = R.right - 1;
            r.right = r.left + w;
            break;
        case 9:
            r.top = R.bottom - 1;
            r.bottom = r.top + h;
            break;
        case 10:
            r.bottom = R.top + 1;
            r.top = r.bottom - h;
            break;
        }
    }
    return true;
}

// Each selected element, in Selection() order, gets ShiftedOrder of the map's highest order and a
// step of 1, 2, 3 and so on, so the selection ends up above everything and keeps its own order.
void CLayoutEditor::BringSelectionToFront()
{
    if (!IsEditing())
        return;
    const int top = Map().GetMaxOrder();
    long long step = 0;
    for (LayoutElement* e : Selection())
        e->m_nOrder = ShiftedOrder(top, ++step);
}

void CLayoutEditor::SendSelectionToBack()
{
    if (!IsEditing())
        return;
    CLayoutMap& map = Map();
    // base stays 0 when no element is background, or when every background order is negative.
    int base = 0;
    for (int i = 0; i < map.Count(); ++i) {
        const LayoutElement* e = map.GetElement(i);
        if (e->m_bBackground)
            base = std::max(base, e->m_nOrder);
    }
    const std::vector<LayoutElement*> selection = Selection();
    const int n = int(selection.size());
    // The selection goes just above the background; everything else that
    // is not background makes room above it.
    for (int i = 0; i < map.Count(); ++i) {
        LayoutElement* e = map.GetElement(i);
        // Every unselected element that isn't background is shifted by n + base + 5. With base 3
        // and two selected elements that is 10, which leaves room for the selection's steps 5 and
        // 6 from base.
        if (e->m_bySelected == 0 && !e->m_bBackground)
            e->m_nOrder = ShiftedOrder(e->m_nOrder, (long long)n + base + 5);
    }
    // The steps start at 5, which matches the + 5 in the shift above.
    long long step = 5;
    for (LayoutElement* e : selection)
        e->m_nOrder = ShiftedOrder(base, step++);
}

void CLayoutEditor::CenterSelectionVertically()
{
    if (!IsEditing())
        return;
    const Rect C = m_view.ClientRect();
    for (LayoutElement* e : Selection()) {
        const int h = e->m_rcPos.Height();
        // Only the client height is used, not its top, and the division floors. For example, a
        // height of 600 and an element 101 high give top 249 and bottom 350.
        e->m_rcPos.top = (C.Height() - h) / 2;
        e->m_rcPos.bottom = e->m_rcPos.top + h;
    }
}

void CLayoutEditor::CenterSelectionHorizontally()
{
    if (!IsEditing())
        return;
    const Rect C = m_view.ClientRect();
    for (LayoutElement* e : Selection()) {
        const int w = e->m_rcPos.Width();
        // Same as vertical centring, using the client width: a width of 800 and an element 99 wide
        // give left 350 and right 449.
        e->m_rcPos.left = (C.Width() - w) / 2;
        e->m_rcPos.right = e->m_rcPos.left + w;
    }
}

void CLayoutEditor::DeleteSelection()
{
    if (!IsEditing())
        return;
    // The view is told before any element is freed. This method repaints itself, and
    // RunEditorCommand then repaints once more.
    m_view.OnLayoutDeleting();
    // A primary element survives.
    Map().FreeWhere(PropSelected, 1);
    Repaint();
}

LayoutElement* CLayoutEditor::NewElement()
{
    if (!IsEditing())
        return nullptr;
    // When the map gives no element, the selection stays as it was.
    LayoutElement* e = Map().NewElement(&m_rcNewElement);
    if (!e)
        return nullptr;
    // The new element becomes the only selected one, so BringSelectionToFront moves just it above
    // every other element.
    DeselectAll(false);
    e->m_bySelected = 1;
    BringSelectionToFront();
    if (m_pPropertyDlg)
        m_pPropertyDlg->LoadFromSelection();
    Repaint();
    return e;
}

void CLayoutEditor::ShowPropertyDialog()
{
    if (!IsEditing())
        return;
    // The window is made on first use and kept; every call reloads it from the current selection
    // before showing it.
    if (!m_pPropertyDlg)
        m_pPropertyDlg = std::make_unique<CFacePropertyDlg>(*this);
    m_pPropertyDlg->LoadFromSelection();
    m_pPropertyDlg->show();
}
