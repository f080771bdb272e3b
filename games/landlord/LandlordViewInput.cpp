// Selecting the own cards with the mouse: a click raises or lowers the card
// under it, a drag with the left button takes every card it passes that
// stands as the first one stood, a click on the empty table lowers them all,
// and a right click plays what is raised.
#include "games/landlord/LandlordView.h"

#include "foundation/skin/SkinButton.h"
#include "foundation/skin/SkinMsgBoxDlg.h"
#include "games/landlord/LandlordDlg.h"

#include <QMouseEvent>

using namespace Landlord;

namespace {
const QString kHandCards = QStringLiteral("new_发");
}

void CLandlordView::OnLButtonDown(int x, int y)
{
    const int mine = MySeat();
    if (IsAutoPlay(mine))
        return;
    if (!IsLooker() && IsSeat(mine)) {
        std::vector<LayoutElement*> under;
        Layout().ElementsInRect(under, Rect { x, y, x + 1, y + 1 }, &kHandCards, false, false);
        bool hit = false;
        for (auto it = under.rbegin(); it != under.rend() && !hit; ++it) {
            LayoutElement* e = *it;
            const CardId card = e->m_nTag;
            const int owner = FindCardOwner(card);
            if (owner < 0 || PosOf(owner) != kOwnPos || !e->m_rcPos.Contains(x, y))
                continue;
            m_DragMap[card] = 1;
            m_bDragRaise = IsCardRaised(card);
            Rect strip = e->m_rcPos;
            RaiseCards(&card, 1, !m_bDragRaise, true, GetCardStep(owner, strip));
            PlayWave(QStringLiteral("card_click.wav"));
            hit = true;
        }
        if (!hit && CountSelectedCards(mine) > 0 && !HitTestHand(mine, x, y))
            SetHandRaised(mine, false, true, true);
    }
    m_pDlg->RefreshPlayButtons(true);
}

void CLandlordView::OnMouseMove(int x, int y, bool leftDown)
{
    const int mine = MySeat();
    if (IsAutoPlay(mine) || IsLooker() || !IsSeat(mine))
        return;
    std::vector<LayoutElement*> under;
    Layout().ElementsInRect(under, Rect { x, y, x + 1, y + 1 }, &kHandCards, false, false);
    if (!leftDown) {
        m_bOverOwnCard = HitTestHand(mine, x, y);
        UpdateCursor();
        return;
    }
    for (auto it = under.rbegin(); it != under.rend(); ++it) {
        LayoutElement* e = *it;
        const CardId card = e->m_nTag;
        const int owner = FindCardOwner(card);
        if (owner < 0 || PosOf(owner) != kOwnPos)
            continue;
        // Only the strip of a card that the next card leaves uncovered
        // counts, so a drag takes each card once, in fan order.
        Rect strip = e->m_rcPos;
        const int direction = GetCardStep(owner, strip);
        if (!strip.Contains(x, y))
            continue;
        m_bOverOwnCard = true;
        const auto visited = m_DragMap.find(card);
        if ((visited == m_DragMap.end() || visited->second != 1) && IsCardRaised(card) == m_bDragRaise) {
            m_DragMap[card] = 1;
            RaiseCards(&card, 1, !m_bDragRaise, true, direction);
            PlayWave(QStringLiteral("card_click.wav"));
            m_pDlg->RefreshPlayButtons(true);
        }
    }
    UpdateCursor();
}

void CLandlordView::OnLButtonUp(int, int)
{
    m_DragMap.clear();
}

void CLandlordView::OnRButtonDown(int, int)
{
    const int mine = MySeat();
    if (IsAutoPlay(mine) || !IsSeat(mine))
        return;
    if (CountSelectedCards(mine) == 0 || State().m_byPhase != kPhasePlaying || m_pDlg->IsHandOver())
        return;
    CSkinRgnButton* play = Button(IDC_PLAY);
    const bool playable = play && play->isVisible() && play->isEnabled();
    if (m_pDlg->IsOwnTurn() && !playable) {
        ShowMessageBoxModeless(QStringLiteral("抱歉，这样不能出牌"), QStringLiteral("提示"), MB_OK, this, 3);
        return;
    }
    OnPlayCards();
}

void CLandlordView::UpdateCursor()
{
    const bool actorOnAutoPlay = IsAutoPlay(State().m_nActSeat);
    if (m_bOverOwnCard && !actorOnAutoPlay)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void CLandlordView::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(p.x(), p.y());
    else if (event->button() == Qt::RightButton)
        OnRButtonDown(p.x(), p.y());
    CGameView::mousePressEvent(event);
}

void CLandlordView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A quick second click is one more click on a card.
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(p.x(), p.y());
    else if (event->button() == Qt::RightButton)
        OnRButtonDown(p.x(), p.y());
    // In the layout editor a double click opens the property window.
    if (Layout().IsEditing() && event->button() == Qt::LeftButton)
        CGameView::mouseDoubleClickEvent(event);
}

void CLandlordView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    OnMouseMove(p.x(), p.y(), event->buttons() & Qt::LeftButton);
    CGameView::mouseMoveEvent(event);
}

void CLandlordView::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        OnLButtonUp(p.x(), p.y());
    CGameView::mouseReleaseEvent(event);
}
