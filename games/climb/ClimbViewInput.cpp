// The climbing table's input: the left button toggles an own card or, on a
// face-count badge, every card of that face; a drag raises or lowers the
// cards it passes to the state the first card takes; a click on empty space
// lowers the hand; the right button plays the raised cards. The voice
// button opens the phrase menu.
#include "games/climb/ClimbView.h"

#include "foundation/skin/SkinButton.h"
#include "foundation/skin/SkinMsgBoxDlg.h"
#include "frame/GameApp.h"
#include "games/climb/ClimbDlg.h"
#include "games/common/HandPieces.h"

#include <QMenu>
#include <QMouseEvent>
#include <algorithm>
#include <cstdlib>

using namespace Climb;

namespace {
// The time limit passed to the modeless box that OnRButtonDown shows when the play button refuses.
constexpr int kNoPlayBoxSeconds = 3;
} // namespace

void CClimbView::PlayClick()
{
    if (CGameApp* app = CGameApp::Instance())
        app->PlayWaveFile(app->GetSoundDir() + QStringLiteral("card_click.wav"), 1);
}

// Probes a 1×1 rectangle in the "new_发" group. The elements are sorted with the highest m_nOrder
// first, so where fanned cards overlap the card drawn on top wins. Elements that are hidden,
// untagged or held by a seat other than the own position are skipped.
LayoutElement* CClimbView::OwnCardAt(int x, int y, bool strip)
{
    const QString group = QStringLiteral("new_发");
    std::vector<LayoutElement*> under;
    Layout().ElementsInRect(under, Rect { x, y, x + 1, y + 1 }, &group, false, false);
    std::sort(under.begin(), under.end(),
        [](const LayoutElement* a, const LayoutElement* b) { return a->m_nOrder > b->m_nOrder; });
    const CClimbTable& table = m_pDlg->Table();
    for (LayoutElement* e : under) {
        const CardId c = CardId(e->m_nTag);
        if (c == -1 || e->m_bHidden)
            continue;
        const int owner = table.FindCardOwner(c);
        if (owner < 0 || PosOf(owner) != kOwnPos)
            continue;
        Rect r = e->m_rcPos;
        // With strip, GetCardStep cuts the rectangle to the exposed part of the card. A probe on a
        // covered part then falls through to the card above it, which keeps drag probes from
        // taking a card twice.
        if (strip)
            GetCardStep(owner, r);
        if (r.Contains(x, y))
            return e;
    }
    return nullptr;
}

// Lookers, a player without a seat and a seat under 托管 get no input. The seat is checked for 0 or
// more before IsAutoPlay reads it.
void CClimbView::OnLButtonDown(int x, int y)
{
    const int mine = m_pDlg->OwnSeat();
    if ((mine >= 0 && m_pDlg->IsAutoPlay(mine)) || m_pDlg->IsLooker() || mine < 0)
        return;
    // The press point becomes the start of the first move event's line.
    m_ptDrag = QPoint(x, y);
    m_bHasDragPoint = true;
    CClimbTable& table = m_pDlg->Table();
    CClimbCardLogic& rules = table.m_Rules;

    // A badge stands for every card of its face (both jokers together).
    const QString badges = QStringLiteral("new_辅助字");
    std::vector<LayoutElement*> under;
    Layout().ElementsInRect(under, Rect { x, y, x + 1, y + 1 }, &badges, false, false);
    // The topmost badge gives the face. Toggling uses the badge card's own state: if that card is
    // down, every card of its face is raised, even cards already up. The cards are marked in
    // m_DragMap, so a drag that starts on the badge does not flip them back.
    if (!under.empty()) {
        const LayoutElement* top = *std::max_element(under.begin(), under.end(),
            [](const LayoutElement* a, const LayoutElement* b) { return a->m_nOrder < b->m_nOrder; });
        const CardId c = CardId(top->m_nTag);
        if (table.FindCardOwner(c) < 0)
            return;
        const int face = rules.FaceOf(c);
        const bool joker = face == 15 || face == 16;
        std::vector<CardId> same;
        for (CardId h : table.m_Scene.m_Seats[std::size_t(mine)].m_Hand) {
            if (h == -1)
                continue;
            const int f = rules.FaceOf(h);
            if (joker ? (f == 15 || f == 16) : f == face)
                same.push_back(h);
        }
        for (CardId h : same)
            m_DragMap[h] = 1;
        RaiseCards(same.data(), int(same.size()), !IsCardRaised(c), true, 0);
        PlayClick();
        m_pDlg->UpdatePlayButtons(true);
        return;
    }

    if (LayoutElement* hit = OwnCardAt(x, y, false)) {
        const CardId c = CardId(hit->m_nTag);
        const bool raised = IsCardRaised(c);
        m_DragMap[c] = 1;
        // Holds the card's state from before the toggle. OnMouseMove flips only cards still in
        // that state, so a drag gives every card it passes the state this card took.
        m_bDragRaise = raised;
        Rect r = hit->m_rcPos;
        const int direction = GetCardStep(mine, r);
        RaiseCards(&c, 1, !raised, true, direction);
    } else if (CountRaisedCards(mine) > 0 && !HitTestSeatHand(Layout(), mine, x, y, [&table](int card) {
                   return table.FindCardOwner(CardId(card));
               })) {
        SetHandRaised(mine, false, true, true);
    }
    m_pDlg->UpdatePlayButtons(true);
}

void CClimbView::OnLButtonUp()
{
    // Forgets the visited cards and the last point, so the next drag starts afresh.
    m_DragMap.clear();
    m_bHasDragPoint = false;
}

void CClimbView::OnMouseMove(bool leftDown, int x, int y)
{
    if (m_pDlg->IsLooker())
        return;
    const int mine = m_pDlg->OwnSeat();
    // Without the button held, the move only updates the hover flag and the cursor.
    if (!leftDown) {
        CClimbTable& table = m_pDlg->Table();
        m_bOverOwnCard = mine >= 0 && HitTestSeatHand(Layout(), mine, x, y, [&table](int card) {
            return table.FindCardOwner(CardId(card));
        });
        UpdateCursor();
        return;
    }
    // A quick drag crosses several cards between two move events: every
    // card under the line from the last pointer position to this one is
    // taken, in the order the pointer passed it.
    const QPoint from = m_bHasDragPoint ? m_ptDrag : QPoint(x, y);
    m_ptDrag = QPoint(x, y);
    m_bHasDragPoint = true;
    const std::vector<CardId> passed = OwnCardsAlong(from, QPoint(x, y));
    if (passed.empty())
        return;
    m_bOverOwnCard = true;
    UpdateCursor();
    bool toggled = false;
    for (const CardId c : passed) {
        const bool raised = IsCardRaised(c);
        const auto visited = m_DragMap.find(c);
        // A card toggled earlier in this drag no longer matches m_bDragRaise, so it is skipped
        // here even without a map entry.
        if ((visited != m_DragMap.end() && visited->second == 1) || raised != m_bDragRaise)
            continue;
        LayoutElement* e = OwnCardElement(c);
        if (!e)
            continue;
        Rect r = e->m_rcPos;
        const int direction = GetCardStep(mine, r);
        RaiseCards(&c, 1, !raised, true, direction);
        toggled = true;
    }
    // One click sound and one button update per event, and only when some card changed.
    if (!toggled)
        return;
    PlayClick();
    m_pDlg->UpdatePlayButtons(true);
}

std::vector<CardId> CClimbView::OwnCardsAlong(QPoint from, QPoint to)
{
    // One probe a pixel along the longer axis: no card strip is narrower.
    const int dx = to.x() - from.x();
    const int dy = to.y() - from.y();
    // Probes along the longer axis. For example, from (100,50) to (110,53) the steps are 10, and
    // the probes fall at x 101 to 110 with y rising 50, 50, 50, 51, 51, 51, 52, 52, 52, 53. A line
    // longer than kMaxDragProbes pixels is spread over that many probes.
    const int steps = std::min(std::max(std::abs(dx), std::abs(dy)), kMaxDragProbes);
    std::vector<CardId> out;
    // The probes start at i = 1 because the start point belongs to the previous event. A still
    // pointer (0 steps) probes only its own point.
    for (int i = steps == 0 ? 0 : 1; i <= steps; ++i) {
        const int px = steps == 0 ? to.x() : from.x() + (dx * i) / steps;
        const int py = steps == 0 ? to.y() : from.y() + (dy * i) / steps;
        const LayoutElement* hit = OwnCardAt(px, py, true);
        if (!hit)
            continue;
        const CardId c = CardId(hit->m_nTag);
        // Each card counts once, at the place where the line first crosses it.
        if (std::find(out.begin(), out.end(), c) == out.end())
            out.push_back(c);
    }
    return out;
}

LayoutElement* CClimbView::OwnCardElement(CardId card)
{
    std::vector<LayoutElement*> cards;
    // The first element that is not hidden, among those collected under the own position's card
    // name, and whose tag is the card.
    Layout().CollectElementsByName(QStringLiteral("new_发%1_").arg(kOwnPos), cards, -1);
    for (LayoutElement* e : cards)
        if (e->m_nTag == card && !e->m_bHidden)
            return e;
    return nullptr;
}

void CClimbView::OnRButtonDown(int, int)
{
    const int mine = m_pDlg->OwnSeat();
    // Does nothing without a seat, without raised cards or outside the playing state.
    if (mine < 0 || CountRaisedCards(mine) == 0 || m_pDlg->Table().m_Scene.m_byState != kStatePlaying)
        return;
    if (m_pDlg->Table().ActSeat() == mine) {
        const CSkinButton* play = Button(IDC_PLAY);
        // On the own turn the play button has to be shown and enabled. Otherwise a modeless box
        // explains the refusal, and nothing is sent.
        if (!play || !play->isVisible() || !play->isEnabled()) {
            ShowMessageBoxModeless(
                QStringLiteral("抱歉，这样不能出牌"), QStringLiteral("提示"), 0, nullptr, kNoPlayBoxSeconds);
            return;
        }
    }
    // Not the own turn: the play refuses by itself.
    m_pDlg->SendPlay();
}

void CClimbView::UpdateCursor()
{
    setCursor(m_bOverOwnCard ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void CClimbView::OnVoiceMenu()
{
    if (m_pDlg->IsLooker() || !Layout().FindElementByName(QStringLiteral("按钮语音-01")))
        return;
    QMenu menu(this);
    const std::vector<QString>& voices = m_pDlg->Voices();
    // One item for each voice file, without its extension. The item carries ID_FIRST_PHRASE plus
    // its index, so the third voice sends 5002 through OnCommand. The menu opens at the voice
    // button's top-left corner, or at the view's when there is no button.
    for (std::size_t i = 0; i < voices.size(); ++i) {
        const qsizetype dot = voices[i].lastIndexOf(u'.');
        menu.addAction(dot < 0 ? voices[i] : voices[i].left(dot))->setData(ID_FIRST_PHRASE + int(i));
    }
    const CSkinButton* button = Button(IDC_VOICE);
    const QPoint at = button ? button->mapToGlobal(QPoint(0, 0)) : mapToGlobal(QPoint(0, 0));
    const int chosen = RunMenu(menu, at);
    if (chosen != 0)
        OnCommand(std::uintptr_t(chosen));
}

void CClimbView::OnSortMenu()
{
    m_pDlg->ShowSortMenu();
}

// ---- Qt events ------------------------------------------------------------------------

void CClimbView::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(at.x(), at.y());
    else if (event->button() == Qt::RightButton)
        OnRButtonDown(at.x(), at.y());
    CGameView::mousePressEvent(event);
}

void CClimbView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A quick second click toggles again, as a plain press does.
    mousePressEvent(event);
}

void CClimbView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // Whether the left button is held picks between a hover update and a drag.
    OnMouseMove(event->buttons() & Qt::LeftButton, at.x(), at.y());
    CGameView::mouseMoveEvent(event);
}

void CClimbView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonUp();
    CGameView::mouseReleaseEvent(event);
}
