/*
 * Keeps the layout's elements and answers questions about them. m_Elements owns every record, and
 * a record's m_nId is its index there; GetElement(e->m_nId) == e is how the code tells a record of
 * this map from any other pointer. Freeing resets a record, marks it m_bFree and queues it in
 * m_FreeList, so a later NewElement or AddElementCopy reuses it with the same id, while
 * m_NameIndex maps names to ids. Besides Clear, only Renumber destroys records; it compacts the
 * list and rebuilds the ids and the name index. The other methods read or change elements by
 * property code, build sorted draw lists, and place elements by anchors against the client
 * rectangle.
 */
#include "layout/LayoutMap.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace {

// Truncates toward zero into the int range; NaN counts as 0 so a bad anchor
// in a file cannot make a conversion undefined.
int TruncToInt(double v)
{
    // For example, 3e9 gives the int maximum and -2.7 gives -2.
    if (std::isnan(v))
        return 0;
    if (v >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(v);
}

// Keeps placed rectangles inside a range where widths and sums cannot
// overflow, whatever a file or an anchor asks for.
constexpr int kCoordLimit = 1 << 28;
// Values beyond plus or minus 2^28 are pulled to the limit, so 300000000 gives 268435456.
int ClampCoord(long long v)
{
    return int(std::clamp<long long>(v, -kCoordLimit, kCoordLimit));
}

long long Area(const Rect& r)
{
    // Within the coordinate limit, widths up to 2^29 multiply safely in 64 bits. An empty
    // rectangle has area 0.
    return r.IsEmpty() ? 0 : (long long)r.Width() * r.Height();
}

} // namespace

// A null element is ignored. Otherwise every field goes back to its default and only the id is
// set.
void CLayoutMap::InitElement(LayoutElement* element, int id)
{
    if (!element)
        return;
    *element = LayoutElement {};
    element->m_nId = id;
}

// Returns one above the largest od of any record, freed ones included because FreeElement keeps
// their od. Ods 3 and 7 give 8, and an empty map gives 1. At the int maximum the same value is
// returned again instead of overflowing.
int CLayoutMap::NextOd() const
{
    int od = 0;
    for (const auto& e : m_Elements)
        od = std::max(od, e->m_nOd);
    return od == std::numeric_limits<int>::max() ? od : od + 1;
}

// Takes the first listed record still marked free out of the list. Entries no longer marked free
// are passed over and stay in the list; nullptr is returned when there is none.
LayoutElement* CLayoutMap::TakeFreeRecord()
{
    for (auto it = m_FreeList.begin(); it != m_FreeList.end(); ++it) {
        if ((*it)->m_bFree) {
            LayoutElement* e = *it;
            m_FreeList.erase(it);
            return e;
        }
    }
    return nullptr;
}

// The new record's index, and so its id, is the old size of the list.
LayoutElement* CLayoutMap::AppendRecord()
{
    // A record that cannot be allocated is a null element for the caller,
    // not the end of the program.
    try {
        m_Elements.push_back(std::make_unique<LayoutElement>());
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return m_Elements.back().get();
}

// A reused record keeps its id, and a new one takes its index. Either way every field is reset,
// and then the next od is set, along with the position when one is given.
LayoutElement* CLayoutMap::NewElement(const Rect* rect)
{
    const int od = NextOd();
    LayoutElement* e = TakeFreeRecord();
    if (e) {
        InitElement(e, e->m_nId);
    } else {
        e = AppendRecord();
        if (!e)
            return nullptr;
        InitElement(e, int(m_Elements.size()) - 1);
    }
    e->m_nOd = od;
    if (rect)
        e->m_rcPos = *rect;
    return e;
}

// The record copies everything from templ, then takes its own id, the next od and the given name.
// A name already in the index passes to this element.
LayoutElement* CLayoutMap::AddElementCopy(const LayoutElement* templ, const QByteArray& name)
{
    if (!templ)
        return nullptr;
    const int od = NextOd();
    const LayoutElement copy = *templ; // the template may be the record reused
    LayoutElement* e = TakeFreeRecord();
    int id;
    if (e) {
        id = e->m_nId;
    } else {
        e = AppendRecord();
        if (!e)
            return nullptr;
        id = int(m_Elements.size()) - 1;
    }
    *e = copy;
    e->m_nId = id;
    e->m_nOd = od;
    e->m_bFree = false;
    e->SetName(name);
    e->m_nOrder = copy.m_nOrder;
    // An empty name is not indexed, so the element cannot be found by name.
    if (e->m_szName[0])
        IndexName(e);
    return e;
}

// Nothing happens for null, for a pointer that is not this map's record at its id, or for a record
// already in the free list, so freeing twice queues a record once.
void CLayoutMap::FreeElement(LayoutElement* element)
{
    if (!element || element != GetElement(element->m_nId))
        return;
    for (const LayoutElement* f : m_FreeList)
        if (f->m_nId == element->m_nId)
            return;
    // Its name goes, and so does every other name that leads here: a
    // renamed element's old name must not find whatever reuses the record.
    const int id = element->m_nId;
    if (element->m_szName[0])
        m_NameIndex.erase(std::string(element->m_szName));
    std::erase_if(m_NameIndex, [id](const auto& entry) { return entry.second == id; });
    const int od = element->m_nOd;
    InitElement(element, id);
    // The od survives the reset, so NextOd keeps handing out values above any freed record's od.
    element->m_nOd = od;
    element->m_bFree = true;
    element->m_bySelected = 0;
    element->m_bySelectOrder = 0;
    m_FreeList.push_back(element);
}

// Frees every record whose property equals value. An unknown code reads as 1 for every record, so
// FreeWhere with an unknown code and 1 frees them all.
void CLayoutMap::FreeWhere(int code, int value)
{
    for (const auto& e : m_Elements)
        if (GetProperty(e.get(), code) == value)
            FreeElement(e.get());
}

// A name already in the index is pointed at this element, replacing any other holder of that name.
// A freed element's name is removed instead.
void CLayoutMap::IndexName(LayoutElement* element)
{
    if (!element || !element->m_szName[0])
        return;
    if (element->m_bFree)
        m_NameIndex.erase(std::string(element->m_szName));
    else
        m_NameIndex[std::string(element->m_szName)] = element->m_nId;
}

// Returns -1 when the name is not indexed; otherwise the id, which is also the index for
// GetElement.
int CLayoutMap::FindIndexByName(const QByteArray& name) const
{
    const auto it = m_NameIndex.find(std::string(name.constData(), size_t(name.size())));
    return it == m_NameIndex.end() ? -1 : it->second;
}

LayoutElement* CLayoutMap::GetElement(int index) const
{
    return index >= 0 && index < int(m_Elements.size()) ? m_Elements[size_t(index)].get() : nullptr;
}

// Freed records count, and with only negative orders the result is 0.
int CLayoutMap::GetMaxOrder() const
{
    int order = 0;
    for (const auto& e : m_Elements)
        order = std::max(order, e->m_nOrder);
    return order;
}

void CLayoutMap::CopyElementList(std::vector<LayoutElement*>& out) const
{
    out.clear();
    for (const auto& e : m_Elements)
        out.push_back(e.get());
}

// Unknown codes read as 1, and a null element reads as 0.
int CLayoutMap::GetProperty(const LayoutElement* e, int code)
{
    if (!e)
        return 0;
    switch (code) {
    case PropId:
        return e->m_nId;
    case PropLeft:
        return e->m_rcPos.left;
    case PropTop:
        return e->m_rcPos.top;
    case PropSelected:
        return e->m_bySelected;
    case PropSelectOrder:
        return e->m_bySelectOrder;
    case PropOrder:
        return e->m_nOrder;
    case PropBackground:
        return e->m_bBackground ? 1 : 0;
    default:
        return 1;
    }
}

// The selection fields are eight bits, so 300 is stored as 44. Unknown codes are ignored.
void CLayoutMap::SetProperty(LayoutElement* e, int code, int value)
{
    if (!e)
        return;
    switch (code) {
    case PropId:
        e->m_nId = value;
        break;
    case PropLeft:
        e->m_rcPos.left = value;
        break;
    case PropTop:
        e->m_rcPos.top = value;
        break;
    case PropSelected:
        e->m_bySelected = std::uint8_t(value);
        break;
    case PropSelectOrder:
        e->m_bySelectOrder = std::uint8_t(value);
        break;
    case PropOrder:
        e->m_nOrder = value;
        break;
    case PropBackground:
        e->m_bBackground = value != 0;
        break;
    default:
        break;
    }
}

// low and high are both inclusive, so with low above high nothing matches.
void CLayoutMap::SetPropertyWhere(int code, int low, int high, int value)
{
    for (const auto& e : m_Elements) {
        const int v = GetProperty(e.get(), code);
        if (v >= low && v <= high)
            SetProperty(e.get(), code, value);
    }
}

void CLayoutMap::FindByProperty(int code, int value, std::vector<LayoutElement*>& out) const
{
    FindByPropertyRange(code, value, value, out);
}

void CLayoutMap::FindByPropertyRange(int code, int low, int high, std::vector<LayoutElement*>& out) const
{
    out.clear();
    for (const auto& e : m_Elements) {
        const int v = GetProperty(e.get(), code);
        if (v >= low && v <= high)
            out.push_back(e.get());
    }
}

// There is one entry per record, freed ones included, each cut to 16 bits, so 70000 becomes 4464.
void CLayoutMap::GetPropertyAll(int code, std::vector<std::int16_t>& out) const
{
    out.resize(m_Elements.size());
    for (size_t i = 0; i < m_Elements.size(); ++i)
        out[i] = std::int16_t(GetProperty(m_Elements[i].get(), code));
}

void CLayoutMap::GetSelection(std::vector<LayoutElement*>& out) const
{
    // Both selection values, 1 and 2, count; HasPrimarySelection looks for 2 alone.
    FindByPropertyRange(PropSelected, 1, 2, out);
}

bool CLayoutMap::HasPrimarySelection() const
{
    return std::any_of(
        m_Elements.begin(), m_Elements.end(), [](const auto& e) { return e->m_bySelected == 2; });
}

// The checks run in order. A freed element is never displayed, a hidden one only with
// includeHidden and m_bShowHidden, and a background one by m_bShowBackground alone. After that, an
// element with a picture name needs m_bShowPictures, and one without needs m_bShowRects.
bool CLayoutMap::IsDisplayed(const LayoutElement* e, bool includeHidden) const
{
    if (!e || e->m_bFree)
        return false;
    if (e->m_bHidden)
        return includeHidden && m_bShowHidden;
    if (e->m_bBackground)
        return m_bShowBackground;
    const bool hasPictureText = e->m_szPicture[0] != 0;
    if (!m_bShowPictures && hasPictureText)
        return false;
    return m_bShowRects || hasPictureText;
}

// Appends to out without clearing it and ignores the display switches, so background elements are
// hit too.
void CLayoutMap::HitTest(std::vector<LayoutElement*>& out, int x, int y) const
{
    for (const auto& e : m_Elements)
        if (!e->m_bHidden && !e->m_bFree && e->m_rcPos.Contains(x, y))
            out.push_back(e.get());
}

// Returns the first match in list order, not in drawing order.
LayoutElement* CLayoutMap::FindOverlappingPicture(const LayoutElement* element) const
{
    if (!element)
        return nullptr;
    for (const auto& e : m_Elements) {
        if (e.get() == element || e->m_bBackground || !e->m_rcPos.Intersects(element->m_rcPos))
            continue;
        if (IsDisplayed(e.get(), false) && e->m_bHasPicture)
            return e.get();
    }
    return nullptr;
}

void CLayoutMap::CollectDrawList(
    std::vector<LayoutElement*>& out, const Rect& area, bool cull, bool includeHidden, bool includeAll) const
{
    // Called for every redrawn rectangle, many times a second while
    // something animates: the scratch list keeps its memory.
    std::vector<LayoutElement*>& sorted = m_drawScratch;
    sorted.clear();
    out.clear();
    for (const auto& p : m_Elements) {
        LayoutElement* e = p.get();
        if (!e->m_rcPos.Intersects(area) || (!includeHidden && e->m_bHidden) || e->m_bFree)
            continue;
        // Unless includeAll or editing is on, only elements with something to draw are kept: a
        // picture, text, or a frame colour other than 0xFFFFFFFF.
        if (includeAll || m_bEditing || e->m_bHasPicture || e->m_szText[0] || e->m_crFrame != 0xFFFFFFFFu)
            sorted.push_back(e);
    }
    // Sorting is stable by m_nOrder, so equal orders keep list order, and later entries draw on
    // top.
    const auto before
        = [](const LayoutElement* a, const LayoutElement* b) { return a->m_nOrder < b->m_nOrder; };
    if (sorted.size() <= 64) {
        // Insertion sort: stable, and no temporary buffer for the usual few.
        for (size_t i = 1; i < sorted.size(); ++i) {
            LayoutElement* e = sorted[i];
            size_t j = i;
            for (; j > 0 && before(e, sorted[j - 1]); --j)
                sorted[j] = sorted[j - 1];
            sorted[j] = e;
        }
    } else {
        std::stable_sort(sorted.begin(), sorted.end(), before);
    }
    // Without culling, every collected element is drawn.
    if (!cull) {
        out.assign(sorted.begin(), sorted.end());
        return;
    }
    // An element stays unless a later one covers its visible part without a
    // colour key, or four colour-keyed ones do.
    for (size_t j = 0; j < sorted.size(); ++j) {
        const Rect visible = sorted[j]->m_rcPos.Intersected(area);
        if (visible.IsEmpty())
            continue;
        const long long visibleArea = Area(visible);
        int keyedCovers = 0;
        bool hidden = false;
        for (size_t k = j + 1; k < sorted.size() && !hidden; ++k) {
            const Rect cover = visible.Intersected(sorted[k]->m_rcPos);
            // cover lies inside visible, so an equal area means it covers all of it. With visible
            // at 10x10 = 100, a later element covering 10x5 = 50 is passed over.
            if (cover.IsEmpty() || Area(cover) < visibleArea)
                continue;
            // One full cover without a colour key hides the element; keyed covers are counted, and
            // the fourth hides it.
            if (!sorted[k]->m_bColorKey || ++keyedCovers == 4)
                hidden = true;
        }
        if (!hidden)
            out.push_back(sorted[j]);
    }
}

// On each axis later anchors override earlier ones: for x the right offset wins over the centre
// offset, which wins over the proportion, and y works the same way. With a client of 0..800 and a
// width of 100, anchor 0.5 gives left 350, centre offset 0 gives 350, and right offset 20 gives
// 730, putting the centre 20 from the right edge. The size is kept unless clamping cuts it.
void CLayoutMap::ApplyAnchors(const Rect& client)
{
    const int L = client.left, T = client.top, R = client.right, B = client.bottom;
    for (const auto& p : m_Elements) {
        LayoutElement* e = p.get();
        const int w = e->m_rcPos.Width();
        const int h = e->m_rcPos.Height();
        int left = e->m_rcPos.left;
        int top = e->m_rcPos.top;
        if (IsAnchorSet(e->m_fAnchorX))
            left = TruncToInt(float(R - L) * e->m_fAnchorX - float(w / 2));
        if (IsAnchorSet(e->m_fAnchorY))
            top = TruncToInt(float(B - T) * e->m_fAnchorY - float(h / 2));
        if (IsAnchorSet(e->m_nCenterX))
            left = e->m_nCenterX + (L + R) / 2 - w / 2;
        if (IsAnchorSet(e->m_nCenterY))
            top = e->m_nCenterY + (T + B) / 2 - h / 2;
        if (IsAnchorSet(e->m_nRightOff))
            left = R - w / 2 - e->m_nRightOff;
        if (IsAnchorSet(e->m_nBottomOff))
            top = B - h / 2 - e->m_nBottomOff;
        left = ClampCoord(left);
        top = ClampCoord(top);
        e->m_rcPos = { left, top, ClampCoord((long long)left + w), ClampCoord((long long)top + h) };
    }
}

// Works as the inverse of ApplyAnchors: only anchors already set are recomputed, from the
// element's current centre, so that applying them to the same client puts the element back near
// there. A centre at 400 in 0..800 gives anchor 0.5. Pass an element to update one, or nullptr for
// all. Integer offsets are cut to 16 bits.
void CLayoutMap::UpdateAnchors(const Rect& client, LayoutElement* element)
{
    const int L = client.left, T = client.top, R = client.right, B = client.bottom;
    auto update = [&](LayoutElement* e) {
        const int cx = (e->m_rcPos.left + e->m_rcPos.right) / 2;
        const int cy = (e->m_rcPos.top + e->m_rcPos.bottom) / 2;
        // An empty client area gives no proportion; the anchor is kept.
        if (IsAnchorSet(e->m_fAnchorX) && R != L)
            e->m_fAnchorX = float(cx - L) / float(R - L);
        if (IsAnchorSet(e->m_fAnchorY) && B != T)
            e->m_fAnchorY = float(cy - T) / float(B - T);
        if (IsAnchorSet(e->m_nCenterX))
            e->m_nCenterX = std::int16_t(cx - (R + L) / 2);
        if (IsAnchorSet(e->m_nCenterY))
            e->m_nCenterY = std::int16_t(cy - (B + T) / 2);
        if (IsAnchorSet(e->m_nRightOff))
            e->m_nRightOff = std::int16_t(R - cx);
        if (IsAnchorSet(e->m_nBottomOff))
            e->m_nBottomOff = std::int16_t(B - cy);
    };
    if (element) {
        update(element);
        return;
    }
    for (const auto& p : m_Elements)
        update(p.get());
}

// Every record is destroyed, so earlier pointers to elements are no longer valid. The path and the
// display switches are kept.
void CLayoutMap::Clear()
{
    m_Elements.clear();
    m_FreeList.clear();
    m_NameIndex.clear();
}

// Keeps exactly the live records named in order, in that order. Null, freed and foreign pointers
// are skipped, and a record listed twice is kept once because its slot is already empty on the
// second visit. Every record not listed is destroyed.
void CLayoutMap::Renumber(const std::vector<LayoutElement*>& order)
{
    std::vector<std::unique_ptr<LayoutElement>> kept;
    kept.reserve(order.size());
    for (LayoutElement* e : order) {
        if (!e || e->m_bFree || e != GetElement(e->m_nId))
            continue;
        kept.push_back(std::move(m_Elements[size_t(e->m_nId)]));
    }
    // Taken records left null entries behind; the rest is deleted now.
    m_Elements = std::move(kept);
    m_FreeList.clear();
    m_NameIndex.clear();
    // Ids become the new positions and names are indexed again. The free list ends up empty
    // because no freed record is kept.
    for (size_t i = 0; i < m_Elements.size(); ++i) {
        m_Elements[i]->m_nId = int(i);
        IndexName(m_Elements[i].get());
    }
}

// The group is the text before the first dash, so "btn-ok" gives "btn", and a name without a dash
// gives false. group may be null to test only.
bool GetElementGroupName(const LayoutElement* element, QByteArray* group)
{
    if (!element)
        return false;
    const QByteArray name = element->Name();
    const qsizetype dash = name.indexOf('-');
    if (dash < 0)
        return false;
    if (group)
        *group = name.left(dash);
    return true;
}

// The highest m_nOrder wins, and on a tie the first in the list. Nulls are skipped, and an empty
// list gives nullptr.
LayoutElement* GetTopmostElement(const std::vector<LayoutElement*>& list)
{
    LayoutElement* top = nullptr;
    for (LayoutElement* e : list)
        if (e && (!top || e->m_nOrder > top->m_nOrder))
            top = e;
    return top;
}

namespace {
// Nulls go to the end and the rest is sorted, not stably. By left, [B, null, A] gives [A, B, null]
// when A is left of B.
template <typename Less> void SortElements(LayoutElement** list, int count, Less less)
{
    if (!list || count <= 0)
        return;
    LayoutElement** end = std::remove(list, list + count, nullptr);
    std::sort(list, end, less);
    std::fill(end, list + count, nullptr);
}
} // namespace

// Sorts by left edge, ascending. The other three sort by left descending, top ascending and top
// descending.
void SortElementsByLeft(LayoutElement** list, int count)
{
    SortElements(list, count, [](auto* a, auto* b) { return a->m_rcPos.left < b->m_rcPos.left; });
}

void SortElementsByLeftDesc(LayoutElement** list, int count)
{
    SortElements(list, count, [](auto* a, auto* b) { return a->m_rcPos.left > b->m_rcPos.left; });
}

void SortElementsByTop(LayoutElement** list, int count)
{
    SortElements(list, count, [](auto* a, auto* b) { return a->m_rcPos.top < b->m_rcPos.top; });
}

void SortElementsByTopDesc(LayoutElement** list, int count)
{
    SortElements(list, count, [](auto* a, auto* b) { return a->m_rcPos.top > b->m_rcPos.top; });
}
