/*
 * Places the arena table's cards at their pictures' size on the layout's anchors. The own hand
 * fans horizontally, centred across the client width. The side hands stack vertically, centred on
 * their anchors. Played cards are spaced kPlayStep apart. GetHandArea gives the rectangle each
 * hand can cover, which RedrawHandArea repaints.
 */
#include "games/landlord-arena/ArenaLandlordView.h"

#include "games/common/HandPieces.h"
#include "games/landlord-arena/ArenaSetDlg.h"
#include "layout/LayoutController.h"

#include <algorithm>

namespace {
// The side hands' areas reach this far beyond their anchors' height, and the
// own hand's fan this far beyond its anchor's width.
constexpr int kSideAreaExtra = 252;
constexpr int kOwnFanExtra = 399;
// Pixels between neighbouring played cards.
constexpr int kPlayStep = 19;
} // namespace

CArenaLandlordView::CArenaLandlordView(CLandlordDlg* dlg)
    : CLandlordView(dlg)
{
    m_bHasStartButton = false;
}

CArenaLandlordView::~CArenaLandlordView() = default;

CGameSetDlg* CArenaLandlordView::MakeSetDlg()
{
    return new CArenaSetDlg(this);
}

void CArenaLandlordView::ResetTable()
{
    LayoutCenterDeck(false);
    CLandlordView::ResetTable();
}

QSize CArenaLandlordView::GetAnchorSize(int pos)
{
    const LayoutElement* anchor = GetCenterArea(pos);
    return anchor ? QSize(anchor->m_rcPos.Width(), anchor->m_rcPos.Height()) : QSize(0, 0);
}

QSize CArenaLandlordView::GetCardSize(int pos)
{
    // No scaling: a card is as large as its position's anchor.
    return GetAnchorSize(pos);
}

int CArenaLandlordView::GetHandCardSpacing(int pos, const CardId* cards, int count) const
{
    return ::GetHandCardSpacing(pos, kOwnPos, cards, count);
}

QPoint CArenaLandlordView::HandCardPoint(const CardPlace& p, int& order) const
{
    const Rect& a = p.anchor->m_rcPos;
    if (p.pos == kOwnPos) {
        order = p.slot + p.anchor->m_nOrder;
        // The fan is centred on the client width. For example, with width 800, 5 cards, step 19
        // and anchor width 71, the first card is at (800-76-71)/2 = 326 and slot 2 is at 364.
        // Adding the slot to the anchor's order puts later cards above earlier ones.
        return { (ClientRect().Width() - (p.n - 1) * p.step - a.Width()) / 2 + p.slot * p.step, a.top };
    }
    order = p.k + p.anchor->m_nOrder;
    // Centres the column's full span, (n-1)*step plus one card height, on the anchor's vertical
    // centre.
    const int top = (a.top + a.bottom) / 2 - ((p.n - 1) * p.step + a.Height()) / 2;
    // The right-hand hand runs upwards: its first card is the lowest.
    const int steps = p.pos == 0 ? p.k : p.n - 1 - p.k;
    return { a.left, top + steps * p.step };
}

QPoint CArenaLandlordView::PlayedCardPoint(const CardPlace& p)
{
    const int top = p.anchor->m_rcPos.top;
    const int left = p.anchor->m_rcPos.left;
    if (p.pos == 0)
        return { left + kPlayStep * p.k, top };
    // Position 1's played cards end at the anchor's left edge: the last card is at left, and the
    // first is (n-1)*19 pixels to its left.
    if (p.pos == 1)
        return { left - kPlayStep * (p.n - 1 - p.k), top };
    const int own = GetAnchorSize(kOwnPos).width();
    // The own played cards are centred like the own hand, taking the own anchor's width as the
    // card width.
    return { (ClientRect().Width() - kPlayStep * (p.n - 1) - own) / 2 + kPlayStep * p.k, top };
}

bool CArenaLandlordView::GetHandArea(int pos, Rect& out)
{
    const LayoutElement* anchor = GetCenterArea(pos);
    // Without an anchor, or for a position outside 0..kOwnPos, it returns false and out is left
    // unchanged.
    if (!anchor || pos < 0 || pos > kOwnPos)
        return false;
    const Rect& a = anchor->m_rcPos;
    // Side hands: the anchor's height grows by kSideAreaExtra around its centre (for example, 96
    // becomes 348, with 174 above the centre), and the width grows by kRaise toward the table's
    // middle.
    if (pos == 0 || pos == 1) {
        const int height = a.Height() + kSideAreaExtra;
        const int centre = (a.top + a.bottom) / 2;
        out.left = pos == 0 ? a.left : a.left - kRaise;
        out.right = pos == 0 ? a.right + kRaise : a.right;
        out.top = centre - height / 2;
        out.bottom = out.top + height;
        return true;
    }
    const Rect client = ClientRect();
    // The fan is capped at the client width, then widened by 38 on each side (left minus 38, right
    // plus 76 in total).
    const int fan = std::min(client.Width(), a.Width() + kOwnFanExtra);
    out.top = a.top - kRaise;
    out.bottom = a.bottom;
    out.left = (client.Width() - fan) / 2 - 38;
    out.right = out.left + fan + 76;
    return true;
}

void CArenaLandlordView::RedrawHandArea(int seat)
{
    Rect area;
    if (GetHandArea(PosOf(seat), area))
        ::RedrawHandArea(Layout(), area, 0);
}
