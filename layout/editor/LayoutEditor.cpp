// The canvas: selecting, dragging, duplicating, resizing, the rubber band,
// the selection frames and the two right-button menus.
#include "layout/editor/LayoutEditor.h"

#include "foundation/core/Helpers.h"
#include "foundation/pictures/DrawHelpers.h"
#include "foundation/pictures/FaceDraw.h"
#include "foundation/pictures/PictureStore.h"
#include "layout/ElementPictures.h"
#include "layout/GameView.h"
#include "layout/editor/FaceMapPage2.h"
#include "layout/editor/FacePropertyDlg.h"

#include <QBitmap>
#include <QMenu>
#include <QPixmap>
#include <algorithm>
#include <limits>
#include <map>

namespace {

// The handle that stays fixed while a handle is dragged, and the side that
// keeps its size (0 none, 1 width, 2 height).
struct ResizeRule {
    // A handle code from 0 to 7, passed to HandlePoint.
    int anchor;
    int fixed;
};
// Indexed by m_nHandle. For example, dragging handle 1 (top-left) keeps handle 5 (bottom-right)
// fixed and lets both sides change.
constexpr ResizeRule kResizeRules[8] = {
    { 3, 2 }, // left-middle: top-right, height
    { 5, 0 }, // top-left: bottom-right
    { 7, 1 }, // top-middle: bottom-left, width
    { 7, 0 }, // top-right: bottom-left
    { 1, 2 }, // right-middle: top-left, height
    { 1, 0 }, // bottom-right: top-left
    { 1, 1 }, // bottom-middle: top-left, width
    { 3, 0 }, // bottom-left: top-right
};

Point HandlePoint(const Rect& r, int code)
{
    return GetRectHandlePoint(r.left, r.top, r.right, r.bottom, code);
}

// The 6 x 6 square of a handle.
Rect HandleSquare(const Rect& r, int code)
{
    // The square spans 3 pixels on each side of the handle point, which is why repaint areas grow
    // by 4.
    const Point p = HandlePoint(r, code);
    return { p.x - 3, p.y - 3, p.x + 3, p.y + 3 };
}

// Grown on every side, a zero-size rectangle too: its handle squares
// reach beyond it.
Rect Inflated(const Rect& r, int by)
{
    return { r.left - by, r.top - by, r.right + by, r.bottom + by };
}

// Only kinds 3 to 6 reach this switch, because SetEditorCursor refuses the rest; 6 and any other
// value give the vertical cursor.
Qt::CursorShape CursorShapeOf(int kind)
{
    switch (kind) {
    case 3:
        return Qt::SizeBDiagCursor;
    case 4:
        return Qt::SizeFDiagCursor;
    case 5:
        return Qt::SizeHorCursor;
    default:
        return Qt::SizeVerCursor;
    }
}

// A function-local static that holds the runner all menus use. The default one runs the menu
// modally and returns the chosen action's integer data, or 0 when the menu is dismissed.
CLayoutEditor::MenuRunner& MenuRunnerRef()
{
    static CLayoutEditor::MenuRunner runner = [](QMenu& menu, const QPoint& at) {
        const QAction* chosen = menu.exec(at);
        return chosen ? chosen->data().toInt() : 0;
    };
    return runner;
}

} // namespace

// Adds in long long and clamps to the int range, so an order of INT_MAX - 2 shifted by 5 gives
// INT_MAX.
int ShiftedOrder(int order, long long delta)
{
    return int(std::clamp<long long>(
        (long long)order + delta, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Starts from a default LayoutElement and zeroes only the fields listed; every other field keeps
// its default. It is the base for an empty selection and for the scratch element of
// ApplyToSelection.
LayoutElement ZeroElement()
{
    LayoutElement e;
    e.m_rcPos = {};
    e.m_crFrame = 0;
    e.m_bColorKey = false;
    e.m_crKey = 0;
    e.m_fContrast = e.m_fAlpha = e.m_fSaturation = e.m_fZoom = 0.0f;
    e.m_nAnimItem = 0;
    e.m_fAnchorX = e.m_fAnchorY = 0.0f;
    e.m_nCenterX = e.m_nCenterY = e.m_nRightOff = e.m_nBottomOff = 0;
    e.m_nTag = 0;
    e.m_nPicture = e.m_nDrawnPicture = 0;
    return e;
}

// Hooks the painter so that selection frames and the band are drawn through this editor; the
// show-focus flag is copied so both agree from the start.
CLayoutEditor::CLayoutEditor(CGameView& view)
    : m_view(view)
{
    CElementPainter& painter = m_view.Painter();
    painter.m_drawSelectionFrame = [this](QPainter& p, LayoutElement& copy) { DrawSelectionFrame(p, copy); };
    painter.m_drawOverlay = [this](QPainter& p, const Rect& R) { DrawBand(p, R); };
    painter.m_bShowFocus = m_bShowFocus;
    // Hovering over a handle shows its cursor: moves without a button
    // reach the view.
    m_view.setMouseTracking(true);
}

CLayoutEditor::~CLayoutEditor()
{
    // The dialog holds a reference to this editor, so it is destroyed first; after that the
    // painter's hooks are cleared so they no longer call into this object.
    m_pPropertyDlg.reset();
    CElementPainter& painter = m_view.Painter();
    painter.m_drawSelectionFrame = nullptr;
    painter.m_drawOverlay = nullptr;
    painter.m_bShowFocus = true;
}

// Ownership moves to the view's layout; the returned pointer does not own the editor.
CLayoutEditor* CLayoutEditor::Attach(CGameView& view)
{
    auto editor = std::make_unique<CLayoutEditor>(view);
    CLayoutEditor* raw = editor.get();
    view.Layout().SetEditor(std::move(editor));
    return raw;
}

CLayoutController& CLayoutEditor::Layout() const
{
    return m_view.Layout();
}

CLayoutMap& CLayoutEditor::Map() const
{
    return m_view.Layout().Map();
}

CAnimationMap& CLayoutEditor::Animations() const
{
    return m_view.Layout().Animations();
}

bool CLayoutEditor::IsEditing() const
{
    return Map().m_bEditing;
}

// A fresh list from the map on each call, so callers that change selection flags must call again
// to see the result.
std::vector<LayoutElement*> CLayoutEditor::Selection() const
{
    std::vector<LayoutElement*> list;
    Map().GetSelection(list);
    return list;
}

void CLayoutEditor::SetShowFocus(bool on)
{
    m_bShowFocus = on;
    m_view.Painter().m_bShowFocus = on;
}

// Uses the id remembered when the edit menu was last opened; -1, an unknown id or a freed record
// gives null.
LayoutElement* CLayoutEditor::BackgroundTarget() const
{
    LayoutElement* e = Map().GetElement(m_nBackgroundTarget);
    return e && !e->m_bFree ? e : nullptr;
}

void CLayoutEditor::Repaint()
{
    m_view.PaintAll();
}

void CLayoutEditor::RedrawRect(const Rect& rect)
{
    Layout().RedrawRect(rect, false);
}

void CLayoutEditor::ShowMessage(const QString& text)
{
    m_view.ShowSystemMessage(text);
}

// After the view loads the element, a bitmap sprite is made only when none exists yet and the
// picture index lies within the store.
void CLayoutEditor::LoadPicture(LayoutElement* element)
{
    if (!element)
        return;
    m_view.LoadElementPicture(element, QByteArray());
    CPictureStore& store = m_view.Pictures();
    if (!store.GetSprite(element->m_nId) && element->m_bHasPicture && element->m_nPicture >= 0
        && element->m_nPicture < store.Count()) {
        CFaceDraw* sprite = store.GetOrCreateSprite(element->m_nId, CFaceDraw::KindBmp);
        ElementPictures::AttachPicture(store, sprite, element, element->m_nPicture);
    }
}

// Every element with a valid picture index is attached again; whatever AttachPicture leaves in
// m_rcPic, the element ends with the rectangle it had before.
void CLayoutEditor::RetiePictures()
{
    CPictureStore& store = m_view.Pictures();
    for (int i = 0; i < Map().Count(); ++i) {
        LayoutElement* e = Map().GetElement(i);
        if (!e->m_bHasPicture || e->m_nPicture < 0 || e->m_nPicture >= store.Count())
            continue;
        const Rect pic = e->m_rcPic;
        CFaceDraw* sprite = store.GetOrCreateSprite(e->m_nId, CFaceDraw::KindBmp);
        ElementPictures::AttachPicture(store, sprite, e, e->m_nPicture);
        e->m_rcPic = pic;
    }
}

// ---------------------------------------------------------------- selection

void CLayoutEditor::DeselectAll(bool clearOrders)
{
    for (int i = 0; i < Map().Count(); ++i) {
        LayoutElement* e = Map().GetElement(i);
        e->m_bySelected = 0;
        if (clearOrders)
            e->m_bySelectOrder = 0;
    }
}

// The clicked element joins the numbered order after every numbered one,
// unless it holds a number already or is no longer selected.
void CLayoutEditor::Number(LayoutElement* element)
{
    // The largest order is taken over every element, selected or not; past 255 the cast to uint8
    // gives 0.
    int largest = 0;
    for (int i = 0; i < Map().Count(); ++i)
        largest = std::max(largest, int(Map().GetElement(i)->m_bySelectOrder));
    // For example, with orders 1 and 2 in use, a newly selected element gets 3; a deselected or
    // already numbered one goes back to 0.
    if (element->m_bySelected != 0 && element->m_bySelectOrder == 0)
        element->m_bySelectOrder = std::uint8_t(largest + 1);
    else
        element->m_bySelectOrder = 0;
}

LayoutElement* CLayoutEditor::HitTest(Point point) const
{
    std::vector<LayoutElement*> list;
    // The draw list is in paint order, so walking it backwards finds the topmost element first;
    // background elements cannot be hit.
    Map().CollectDrawList(list, m_view.ClientRect(), false, false, false);
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        LayoutElement* e = *it;
        if (e->m_bBackground || !Map().IsDisplayed(e, false))
            continue;
        if (e->m_rcPos.Contains(point))
            return e;
    }
    return nullptr;
}

void CLayoutEditor::RefreshAnimationStart()
{
    if (m_pPropertyDlg)
        m_pPropertyDlg->Page2()->OnCurrentStart();
}

void CLayoutEditor::ClearCursorMode()
{
    m_nHandle = EDITOR_NO_HANDLE;
    m_nCursorKind = 0;
}

void CLayoutEditor::TakeAnimationPoint(bool end)
{
    if (!m_pPropertyDlg)
        return;
    if (end)
        m_pPropertyDlg->Page2()->OnCurrentEnd();
    else
        m_pPropertyDlg->Page2()->OnCurrentStart();
}

// The handle is set by Hover during moves and a primary selection is checked before any selection
// change, so a click on a handle or with a primary element never changes what is selected.
void CLayoutEditor::OnLButtonDown(unsigned flags, Point point)
{
    if (!IsEditing())
        return;
    // A preview turned the frames off; the next click brings the
    // designer's own choice back.
    SetShowFocus(m_bShowFocusSetting);
    if (m_nHandle != EDITOR_NO_HANDLE) {
        m_bDragArmed = false; // the resize runs in the moves
        return;
    }
    if (Map().HasPrimarySelection()) {
        m_bDragArmed = true; // a primary element holds the selection
        return;
    }
    const bool ctrl = flags & MK_CONTROL;
    const bool shift = flags & MK_SHIFT;
    // Without Ctrl, outside multi-select and outside a band restart, the selection flags are
    // cleared but the numbered order is kept.
    if (!ctrl && !m_bMultiSelect && !m_bBandRestart)
        DeselectAll(false);
    if (LayoutElement* hit = HitTest(point)) {
        if (ctrl) {
            m_bMultiSelect = true;
            m_bDragArmed = true;
            // A Ctrl-click that adds an element blocks duplicating until the button is released,
            // so the same drag does not copy it.
            if (hit->m_bySelected == 0) {
                m_bDuplicateAllowed = false;
                hit->m_bySelected = 1;
                Number(hit);
            }
        } else if (shift) {
            m_bMultiSelect = true;
            // Shift toggles the element; Number then gives a newly selected element the next order
            // and clears the order of one that was toggled off.
            hit->m_bySelected = hit->m_bySelected ? 0 : 1;
            if (hit->m_bySelected)
                m_bDragArmed = true;
            Number(hit);
        } else {
            // A click on a member of the selection keeps it, so that it can
            // be dragged, and makes that member the arrange reference.
            if (hit->m_bySelected == 0) {
                m_bMultiSelect = false;
                DeselectAll(false);
            }
            for (int i = 0; i < Map().Count(); ++i)
                Map().GetElement(i)->m_bySelectOrder = 0;
            hit->m_bySelectOrder = 1;
            hit->m_bySelected = 1;
            m_bDragArmed = true;
        }
        // A clicked element stops any running animation.
        hit->m_bAnimating = false;
    } else if (!ctrl) {
        m_bDragArmed = false;
        m_bMultiSelect = false;
        DeselectAll(true);
    }
    RefreshAnimationStart();
    Repaint();
}

void CLayoutEditor::OnLButtonUp(unsigned flags, Point point)
{
    if (!IsEditing())
        return;
    // Only a release that ended neither a resize nor a drag finishes a band.
    if (m_nHandle == EDITOR_NO_HANDLE && !m_bDragArmed) {
        // The band adds every element it encloses wholly to the selection.
        const Rect band = m_rcBand;
        for (int i = 0; i < Map().Count(); ++i) {
            LayoutElement* e = Map().GetElement(i);
            if (e->m_bBackground || !Map().IsDisplayed(e, false))
                continue;
            const Rect& r = e->m_rcPos;
            // All four corners must lie in the band, so an element that the band only touches is
            // not selected.
            if (band.Contains(r.left, r.top) && band.Contains(r.left, r.bottom)
                && band.Contains(r.right, r.top) && band.Contains(r.right, r.bottom)) {
                e->m_bySelected = 1;
                m_bBandRestart = true;
            }
        }
        m_rcBand = {};
        RedrawRect(Inflated(band, 1));
    }
    std::vector<LayoutElement*> hits;
    // The anchor update runs only when the release is over some element.
    Map().HitTest(hits, point.x, point.y);
    // A dragged or resized element keeps its new place when the view's
    // size changes.
    if (!hits.empty())
        Map().UpdateAnchors(m_view.ClientRect(), nullptr);
    if (m_pPropertyDlg && m_pPropertyDlg->isVisible())
        ShowPropertyDialog();
    RefreshAnimationStart();
    // Re-arms duplicating, so the next Ctrl-drag makes fresh copies.
    m_bDuplicateAllowed = true;
    m_bDuplicatePending = true;
}

void CLayoutEditor::OnLButtonDblClk(unsigned flags, Point point)
{
    if (!IsEditing())
        return;
    // Unlike HitTest, this checks every displayed element, background ones too, and opens the
    // window on the first that contains the point.
    for (int i = 0; i < Map().Count(); ++i) {
        const LayoutElement* e = Map().GetElement(i);
        if (Map().IsDisplayed(e, false) && e->m_rcPos.Contains(point)) {
            ShowPropertyDialog();
            return;
        }
    }
}

// ---------------------------------------------------------------- moves

void CLayoutEditor::OnMouseMove(unsigned flags, Point point)
{
    if (!IsEditing())
        return;
    // The branches are tested in order: an empty selection clears the handle; a plain drag moves;
    // a Ctrl drag copies; a handle drag resizes; any other move hovers. The band is updated after
    // every branch except the plain drag and a multiple-selection resize.
    const std::vector<LayoutElement*> selection = Selection();
    const bool left = flags & MK_LBUTTON;
    const bool ctrl = flags & MK_CONTROL;
    const bool handle = m_nHandle != EDITOR_NO_HANDLE;
    bool band = true;
    if (selection.empty()) {
        m_nHandle = EDITOR_NO_HANDLE;
        m_nCursorKind = 0;
    } else if (left && !ctrl && !handle && m_bDragArmed) {
        Drag(selection, point);
        band = false;
    } else if (left && ctrl && !handle && m_bDragArmed && m_bDuplicateAllowed) {
        DuplicateDrag(selection, point);
    } else if (left && !ctrl && handle) {
        // Only a single element is resized; a multiple selection shows the
        // cursor but does not change.
        if (selection.size() == 1)
            Resize(selection.front(), point);
        else
            band = false;
    } else {
        Hover(selection, flags, point);
    }
    if (band)
        BandStep(flags, point);
}

void CLayoutEditor::Drag(const std::vector<LayoutElement*>& selection, Point point)
{
    // The grab offsets are taken on the first step, or again when the selection count changes. For
    // example, with the cursor at (100,50) and an element at (80,40) the offset is (20,10); the
    // cursor at (130,70) then puts the element at (110,60).
    if (m_bFirstDragStep || m_grabOffsets.size() != selection.size()) {
        m_grabOffsets.resize(selection.size());
        for (size_t i = 0; i < selection.size(); ++i)
            m_grabOffsets[i] = { point.x - selection[i]->m_rcPos.left, point.y - selection[i]->m_rcPos.top };
    }
    const bool primary = Map().HasPrimarySelection();
    Rect dirty;
    for (size_t i = selection.size(); i-- > 0;) {
        LayoutElement* e = selection[i];
        const Rect old = e->m_rcPos;
        e->SetPosition(point.x - m_grabOffsets[i].x, point.y - m_grabOffsets[i].y);
        // Only the primary element (state 2) takes a cut-out, and only while a primary selection
        // exists.
        if (primary && e->m_bySelected == 2)
            TakePrimaryCutOut(e);
        // The old rectangle grows by 4, so its frame and its 3-pixel handle squares are erased as
        // well.
        dirty = dirty.United(Inflated(old, 4)).United(e->m_rcPos);
    }
    RedrawRect(dirty);
    m_view.OnLayoutMoved();
    m_bFirstDragStep = false;
}

// A primary element moved over a picture shows the part of that picture
// that lies under it.
void CLayoutEditor::TakePrimaryCutOut(LayoutElement* e)
{
    const LayoutElement* other = Map().FindOverlappingPicture(e);
    if (!other)
        return;
    // The cut-out is the element's offset within the other picture. For example, the element at
    // (120,80), 50 x 30, over a picture at (100,60) takes the part at (20,20), 50 x 30.
    e->m_rcPic = Rect::FromXYWH(e->m_rcPos.left - other->m_rcPos.left, e->m_rcPos.top - other->m_rcPos.top,
        e->m_rcPos.Width(), e->m_rcPos.Height());
    e->m_rcPicOrig = e->m_rcPic;
    e->m_bHasPicture = true;
    e->SetPicture(other->Picture());
    LoadPicture(e);
}

void CLayoutEditor::DuplicateDrag(std::vector<LayoutElement*> selection, Point point)
{
    // Copies are made only on the first step after the button went down; m_bDuplicatePending is
    // cleared at the end and set again on button up.
    if (m_bDuplicatePending) {
        // The copies take the selection; each keeps its source's grab
        // offset wherever its record lands in the list.
        std::map<int, Point> offsets;
        for (LayoutElement* source : selection) {
            LayoutElement* copy = Map().AddElementCopy(source, QByteArray());
            if (!copy)
                continue;
            copy->m_bySelected = 1;
            // A copy's order is its source's order plus 5, clamped to the int range.
            copy->m_nOrder = ShiftedOrder(source->m_nOrder, 5);
            LoadPicture(copy);
            source->m_bySelected = 0;
            offsets[copy->m_nId] = { point.x - source->m_rcPos.left, point.y - source->m_rcPos.top };
        }
        // The list is read again from the map, whose order may differ from the copy order, so
        // offsets are found by record id; any selected element that is not a new copy gets an
        // offset from the cursor.
        Map().FindByProperty(PropSelected, 1, selection);
        m_grabOffsets.assign(selection.size(), Point {});
        for (size_t i = 0; i < selection.size(); ++i) {
            const auto it = offsets.find(selection[i]->m_nId);
            m_grabOffsets[i] = it != offsets.end()
                ? it->second
                : Point { point.x - selection[i]->m_rcPos.left, point.y - selection[i]->m_rcPos.top };
        }
    } else {
        Map().FindByProperty(PropSelected, 1, selection);
        // Later steps reuse the offsets and rebuild them only when the selected count has changed.
        if (m_grabOffsets.size() != selection.size()) {
            m_grabOffsets.resize(selection.size());
            for (size_t i = 0; i < selection.size(); ++i)
                m_grabOffsets[i]
                    = { point.x - selection[i]->m_rcPos.left, point.y - selection[i]->m_rcPos.top };
        }
    }
    Rect dirty;
    for (size_t i = selection.size(); i-- > 0;) {
        LayoutElement* e = selection[i];
        const Rect old = e->m_rcPos;
        e->SetPosition(point.x - m_grabOffsets[i].x, point.y - m_grabOffsets[i].y);
        dirty = dirty.United(Inflated(old, 4)).United(e->m_rcPos);
    }
    RedrawRect(dirty);
    m_bDuplicatePending = false;
}

void CLayoutEditor::Resize(LayoutElement* e, Point point)
{
    // The first step records the start rectangle, the fixed anchor from the rule table and any
    // kept side; Hover resets these between drags.
    if (m_bFirstResizeStep) {
        const ResizeRule rule = kResizeRules[m_nHandle];
        m_rcResizeStart = e->m_rcPos;
        m_ptAnchor = HandlePoint(m_rcResizeStart, rule.anchor);
        m_nFixedWidth = rule.fixed == 1 ? m_rcResizeStart.Width() : 0;
        m_nFixedHeight = rule.fixed == 2 ? m_rcResizeStart.Height() : 0;
        m_bFirstResizeStep = false;
    }
    // Spanned between the anchor and the cursor, so that dragging past the
    // anchor flips the element instead of giving it a negative size.
    Rect r = NormalizeRect(m_ptAnchor.x, m_ptAnchor.y, point.x, point.y);
    // For example, a top-middle drag of (10,10,110,60) to y = 0, with its anchor at (10,60) and
    // the width kept, gives (10,0,110,60).
    if (m_nFixedWidth) {
        r.left = m_ptAnchor.x;
        r.right = r.left + m_nFixedWidth;
    }
    if (m_nFixedHeight) {
        r.top = m_ptAnchor.y;
        r.bottom = r.top + m_nFixedHeight;
    }
    const Rect old = e->m_rcPos;
    e->m_rcPos = r;
    // With a primary selection, both picture rectangles keep their top-left and take the new size.
    if (Map().HasPrimarySelection()) {
        e->m_rcPic = Rect::FromXYWH(e->m_rcPic.left, e->m_rcPic.top, r.Width(), r.Height());
        e->m_rcPicOrig = Rect::FromXYWH(e->m_rcPicOrig.left, e->m_rcPicOrig.top, r.Width(), r.Height());
    }
    RedrawRect(Inflated(old, 4).United(r));
}

void CLayoutEditor::Hover(const std::vector<LayoutElement*>& selection, unsigned flags, Point point)
{
    // Any move without a button resets the drag and resize state, so the next press starts with
    // new offsets and a new anchor.
    m_bFirstDragStep = true;
    m_bFirstResizeStep = true;
    m_nFixedWidth = 0;
    m_nFixedHeight = 0;
    m_rcResizeStart = {};
    m_nHandle = EDITOR_NO_HANDLE;
    m_nCursorKind = 0;
    // With Ctrl held, no handle is offered, so a Ctrl-drag copies and does not resize.
    if (flags & MK_CONTROL)
        return;
    // The first handle hit within an element counts; a later element's hit
    // replaces an earlier one.
    for (const LayoutElement* e : selection) {
        for (int code = 0; code < 8; ++code) {
            if (HandleSquare(e->m_rcPos, code).Contains(point)) {
                m_nHandle = code;
                m_nCursorKind = CLayoutController::GetHandleCursor(code);
                break;
            }
        }
    }
}

void CLayoutEditor::BandStep(unsigned flags, Point point)
{
    // Only the left button with no other button or key held grows the band; Ctrl or Shift stops
    // it.
    if (flags == MK_LBUTTON && m_nHandle == EDITOR_NO_HANDLE && !m_bDragArmed) {
        // The first step of a band takes the cursor as its fixed corner.
        if (m_bBandRestart) {
            m_rcBand = {};
            m_ptBandStart = point;
        }
        const Rect old = m_rcBand;
        m_rcBand = NormalizeRect(m_ptBandStart.x, m_ptBandStart.y, point.x, point.y);
        // The band's frame is drawn over the elements when its area is
        // painted.
        RedrawRect(Inflated(old, 1).United(m_rcBand));
        m_bBandRestart = false;
        return;
    }
    // Any other move ends the band, marks the next band step as a new start, and erases the old
    // frame.
    const Rect old = m_rcBand;
    m_rcBand = {};
    m_bBandRestart = true;
    if (!old.IsEmpty())
        RedrawRect(Inflated(old, 1));
}

bool CLayoutEditor::SetEditorCursor()
{
    // Kinds outside 3 to 6 return false and set no cursor.
    if (!IsEditing() || m_nCursorKind < 3 || m_nCursorKind > 6)
        return false;
    m_view.setCursor(CursorShapeOf(m_nCursorKind));
    return true;
}

// ---------------------------------------------------------------- drawing

void CLayoutEditor::DrawSelectionFrame(QPainter& painter, LayoutElement& copy)
{
    if (!IsEditing() || !Map().IsDisplayed(&copy, false))
        return;
    // State 2 is primary and state 1 is selected; any other state draws the unselected colour and
    // no handles.
    const COLORREF colour = copy.m_bySelected == 2 ? EDITOR_COLOR_PRIMARY
        : copy.m_bySelected == 1                   ? EDITOR_COLOR_SELECTED
                                                   : EDITOR_COLOR_UNSELECTED;
    // The frame colour chosen is stored in the element that was passed in.
    copy.m_crFrame = colour;
    if (copy.m_bySelected == 1 || copy.m_bySelected == 2) {
        for (int code = 0; code < 8; ++code)
            FillRectColor(&painter, HandleSquare(copy.m_rcPos, code), colour);
    }
    FrameRectColor(&painter, copy.m_rcPos, colour);
}

void CLayoutEditor::DrawBand(QPainter& painter, const Rect& R)
{
    if (m_rcBand.IsEmpty())
        return;
    Rect band = m_rcBand;
    // The band is kept in view coordinates and moved into those of the painted area R, whose
    // top-left is the painter's origin.
    band.Offset(-R.left, -R.top);
    FrameRectColor(&painter, band, EDITOR_COLOR_BAND);
}

// ---------------------------------------------------------------- menus

void CLayoutEditor::SetMenuRunner(MenuRunner runner)
{
    // A null runner brings back the default, which waits for the menu and returns the chosen data
    // or 0.
    MenuRunnerRef() = runner ? std::move(runner) : MenuRunner([](QMenu& menu, const QPoint& at) {
        const QAction* chosen = menu.exec(at);
        return chosen ? chosen->data().toInt() : 0;
    });
}

QString CLayoutEditor::ArrangePicturePath(int index)
{
    // The resource name is the number kFirstArrangePicture plus the index, for example index 2
    // gives that number plus 2.
    return QStringLiteral(":/res/%1.bmp").arg(EditorCommand::kFirstArrangePicture + unsigned(index));
}

void CLayoutEditor::OnRButtonDown(unsigned flags, Point point)
{
    if (!IsEditing())
        return;
    m_nHandle = EDITOR_NO_HANDLE;
    m_nCursorKind = 0;
    // Remembers a 100 x 100 rectangle whose top-left is the click point.
    m_rcNewElement = Rect::FromXYWH(point.x, point.y, 100, 100);
    std::vector<LayoutElement*> selected;
    Map().FindByProperty(PropSelected, 1, selected);
    // Two or more selected elements get the arrange menu; otherwise the edit menu is shown.
    if (selected.size() >= 2)
        ShowArrangeMenu(point);
    else
        ShowEditMenu(point);
}

void CLayoutEditor::RunMenu(QMenu& menu, Point point)
{
    // Just below and right of the cursor, clear of its tip.
    const QPoint at = m_view.mapToGlobal(QPoint(point.x + 5, point.y + 23));
    const int chosen = MenuRunnerRef()(menu, at);
    // 0 means the menu was dismissed or the entry had no data, and then no command is sent.
    if (chosen != 0)
        m_view.OnCommand(std::uintptr_t(chosen));
}

void CLayoutEditor::ShowArrangeMenu(Point point)
{
    using namespace EditorCommand;
    QMenu menu(&m_view);
    // Eleven arrange entries, with separators before the fifth and the ninth; their command ids
    // run from kArrangeFirst upward.
    for (int i = 0; i < 11; ++i) {
        if (i == 4 || i == 8)
            menu.addSeparator();
        QAction* action = menu.addAction(QString::number(i + 1));
        action->setData(int(kArrangeFirst + i));
        QPixmap picture(ArrangePicturePath(i));
        // When the picture loads, magenta becomes transparent and the number label is removed;
        // when it does not, the number stays as the entry's text.
        if (!picture.isNull()) {
            picture.setMask(picture.createMaskFromColor(QColor(255, 0, 255)));
            action->setIcon(QIcon(picture));
            action->setText(QString());
        }
    }
    menu.addSeparator();
    menu.addAction(QStringLiteral("到最前"))->setData(int(kToFront));
    menu.addAction(QStringLiteral("到最后"))->setData(int(kToBack));
    RunMenu(menu, point);
}

void CLayoutEditor::ShowEditMenu(Point point)
{
    using namespace EditorCommand;
    QMenu menu(&m_view);
    auto add = [&menu](const char* text, std::uint16_t id) {
        QAction* action = menu.addAction(QString::fromUtf8(text));
        action->setData(int(id));
        return action;
    };
    auto check = [](QAction* action, bool on) {
        action->setCheckable(true);
        action->setChecked(on);
    };
    add("新建", kNew);
    add("打开", kOpen);
    add("删除", kDelete);
    add("保存", kSave);
    // "复制" and "填充" appear but cannot be chosen.
    add("复制", kCopy)->setEnabled(false);
    menu.addSeparator();
    add("填充", kFill)->setEnabled(false);
    add("载入", kLoadPictures);
    check(add("显示矩形", kShowRects), Map().m_bShowRects);
    check(add("显示图形", kShowPictures), Map().m_bShowPictures);
    check(add("显示图矩", kShowHidden), Map().m_bShowHidden);
    check(add("显示背景", kShowBackground), Map().m_bShowBackground);
    check(add("显示焦点", kShowFocus), m_bShowFocus);
    menu.addSeparator();
    // "背景" works on the topmost visible element under this click; after
    // a click on empty space it does nothing.
    std::vector<LayoutElement*> hits;
    Map().HitTest(hits, point.x, point.y);
    QAction* background = add("背景", kBackground);
    background->setCheckable(true);
    LayoutElement* top = GetTopmostElement(hits);
    // The id is remembered for BackgroundTarget; -1 when nothing is under the click.
    m_nBackgroundTarget = top ? top->m_nId : -1;
    background->setChecked(top && top->m_bBackground);
    add("到最前", kMenuToFront);
    add("到最后", kMenuToBack);
    menu.addSeparator();
    add("上下居中", kCenterVertically);
    add("左右居中", kCenterHorizontally);
    menu.addSeparator();
    add("属性", kProperties);
    RunMenu(menu, point);
}
