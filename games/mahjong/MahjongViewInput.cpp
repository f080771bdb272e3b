// The mahjong table's mouse: hovering raises the one own tile under the
// pointer (the topmost), a click discards it (in the playing state), passes
// a pending claim and discards as soon as play returns (timer 6000).
#include "games/mahjong/MahjongView.h"

#include "games/mahjong/ActionChoiceDlg.h"
#include "games/mahjong/MahjongDlg.h"

#include <QMouseEvent>
#include <algorithm>

using namespace Mahjong;

void CMahjongView::OnMouseMove(int x, int y)
{
    const MahjongTableState& s = State();
    if (s.m_byState == 0 || s.m_byState == 1)
        return;
    std::vector<LayoutElement*> list;
    Layout().CollectElementsByName(QStringLiteral("new_发3"), list, 1);
    // Sorting by draw order, ascending and stable, and then walking the list backwards visits the
    // topmost tile first. Tiles with equal orders keep the order they were collected in.
    std::stable_sort(list.begin(), list.end(),
        [](const LayoutElement* a, const LayoutElement* b) { return a->m_nOrder < b->m_nOrder; });
    const LayoutElement* H = Layout().FindElementByName(QStringLiteral("手里牌位-03"));
    bool found = false;
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        LayoutElement* e = *it;
        int seat = -1;
        // Only tiles found in a hand whose seat sits at the own view position take part; every
        // other collected element is skipped.
        if (!FindTileInHands(e->m_nTag, &seat) || PosOf(seat) != kOwnPos)
            continue;
        Rect r = e->m_rcPos;
        // The hit area of a tile standing above the hand row is stretched down by the gap. For
        // example, a tile whose top is 5 above the row's top gains 5 at its bottom, so the pointer
        // stays on it in the space it left.
        if (H)
            r.bottom += std::max(0, H->m_rcPos.top - e->m_rcPos.top);
        const TileId tile = e->m_nTag;
        const auto raised = m_RaisedSet.find(tile);
        const bool isRaised = raised != m_RaisedSet.end() && raised->second;
        const bool inside = r.Contains(x, y);
        // Once one tile has been found, every later (lower) tile is lowered, even one the pointer
        // is also inside. This way at most one own tile stays raised.
        if (!inside || found) {
            if (isRaised)
                RaiseHandTiles(kOwnPos, &tile, 1, false, true, GetRaiseDirection(seat));
            continue;
        }
        found = true;
        if (!isRaised) {
            RaiseHandTiles(kOwnPos, &tile, 1, true, true, GetRaiseDirection(seat));
            // The sound plays only when a tile goes up, not on each move over a tile that is
            // already raised.
            PlayWave(QStringLiteral("move.wav"));
        }
    }
    m_bHoverTile = found;
    UpdateCursor();
}

void CMahjongView::UpdateCursor()
{
    if (m_bHoverTile)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

// Presses outside the own hand, or with no own seat, do nothing, and state 1 ignores even those.
// OnMouseMove runs first so the raised tile matches the click point before anything is sent. In
// state 3 the pending claim is passed, through the popup's cancel when it is open or a direct pass
// otherwise, and timer 6000 fires 50 ms later. In state 2 the click sends the discard.
void CMahjongView::OnLButtonDown(int x, int y)
{
    const int mine = MySeat();
    if (mine < 0 || !HitTestSeatHand(mine, x, y))
        return;
    MahjongTableState& s = State();
    if (s.m_byState == 1)
        return;
    OnMouseMove(x, y);
    if (s.m_byState == 3) {
        if (m_pChoiceDlg) {
            m_pChoiceDlg->OnCancel();
        } else {
            // The pass goes out whether or not the popup is shown.
            m_pDlg->SendChoice(mine, ChoiceOption::Pass(), true);
        }
        SetTimer(TIMER_CLICK_DISCARD, 50);
    } else if (s.m_byState == 2) {
        m_pDlg->SendDiscard();
    }
}

void CMahjongView::mousePressEvent(QMouseEvent* event)
{
    if (IsLooker())
        return;
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        const int mine = MySeat();
        // In state 1 a press on the own hand returns before the base class sees it. Lookers'
        // presses never reach it either.
        if (mine >= 0 && State().m_byState == 1 && HitTestSeatHand(mine, p.x(), p.y()))
            return;
        OnLButtonDown(p.x(), p.y());
    }
    CGameView::mousePressEvent(event);
}

void CMahjongView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A quick second click is one more press.
    mousePressEvent(event);
}

void CMahjongView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    OnMouseMove(p.x(), p.y());
    CGameView::mouseMoveEvent(event);
}
