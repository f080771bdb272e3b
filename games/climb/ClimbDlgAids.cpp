// The climbing dialog's card selection aids: the buttons that raise every
// card of a kind of group at once, the sort menu of the own hand and the
// queries on the raised cards. A 52-card hand is slow to pick by hand.
#include "games/climb/ClimbDlg.h"

#include "foundation/skin/SkinButton.h"
#include "layout/ViewCommands.h"

#include <QMenu>
#include <algorithm>

using namespace Climb;

int CClimbDlg::CountRaisedCards(int seat) const
{
    return m_View.CountRaisedCards(seat);
}

// Every slot of out is set to -1 first, so any slot past the raised row (count above kHandPlaces)
// or past the raised cards reads as empty.
void CClimbDlg::GetRaisedCards(int seat, CardId* out, int count) const
{
    if (!out || count <= 0)
        return;
    std::fill(out, out + count, CardId(-1));
    const ClimbCardRow raised = m_View.RaisedCards(seat);
    for (int i = 0; i < count && i < kHandPlaces; ++i)
        out[i] = raised[std::size_t(i)];
}

// Raises every own card whose face the rule accepts, judged by how many times the whole hand holds
// that face, so all cards of a face rise together. For example, with three 7s and one 9 in hand,
// SelectTriples raises the three 7s and leaves the 9. Lookers and unseated clients get nothing.
void CClimbDlg::SelectByFaceCount(std::uint8_t mode, const std::function<bool(int held)>& rule)
{
    const int mine = OwnSeat();
    if (IsLooker() || mine < 0)
        return;
    // The same mode pressed again lowers the hand and clears the mode.
    if (m_SelectMode == mode) {
        m_View.SetHandRaised(mine, false, true, true);
        m_SelectMode = 0;
        return;
    }
    m_SelectMode = mode;
    // The hand is lowered before raising, so the cards of the previous mode do not stay up.
    m_View.SetHandRaised(mine, false, true, false);
    const ClimbCardRow hand = m_Table.m_Scene.m_Seats[std::size_t(mine)].m_Hand;
    CClimbCardLogic& rules = m_Table.m_Rules;
    std::vector<CardId> chosen;
    // -1 marks an empty hand place.
    for (CardId c : hand)
        if (c != -1 && rule(rules.CountFace(hand.data(), kHandPlaces, rules.FaceOf(c))))
            chosen.push_back(c);
    m_View.RaiseCards(chosen.data(), int(chosen.size()), true, true, 0);
    m_View.RedrawHandArea(mine);
    UpdatePlayButtons(true);
}

void CClimbDlg::SelectBombFaces()
{
    // Three of a face already raise: the climbing sets start at three.
    SelectByFaceCount(1, [](int held) { return held >= 3; });
}

void CClimbDlg::SelectSingles()
{
    SelectByFaceCount(2, [](int held) { return held == 1; });
}

void CClimbDlg::SelectPairs()
{
    SelectByFaceCount(3, [](int held) { return held == 2; });
}

void CClimbDlg::SelectTriples()
{
    // A face held exactly three times is picked by this and by the bomb button, but under another
    // mode, so pressing one after the other switches modes rather than lowering.
    SelectByFaceCount(5, [](int held) { return held == 3; });
}

void CClimbDlg::SelectRuns()
{
    const int mine = OwnSeat();
    if (IsLooker() || mine < 0)
        return;
    constexpr std::uint8_t kRuns = 4;
    if (m_SelectMode == kRuns) {
        m_View.SetHandRaised(mine, false, true, true);
        m_SelectMode = 0;
        return;
    }
    m_SelectMode = kRuns;
    m_View.SetHandRaised(mine, false, false, false);
    const ClimbCardRow hand = m_Table.m_Scene.m_Seats[std::size_t(mine)].m_Hand;
    CClimbCardLogic& rules = m_Table.m_Rules;
    // The floor of 1 keeps a run of at least one card even if the rules return zero.
    const int minRun = std::max(1, rules.MinStraight());
    for (CardId c : hand) {
        if (c == -1 || rules.FaceOf(c) > 16)
            continue;
        std::vector<CardId> run;
        // From each card's face the walk takes one card of each next face and stops at the first
        // face the hand lacks. Every prefix of at least minRun cards that Analyse reports as a
        // straight is raised. With minRun 5 and faces 3 to 8 held, the walk from 3 raises 3–7 and
        // 3–8.
        for (int face = rules.FaceOf(c); face <= 16; ++face) {
            const CardId next = rules.FindCardOfFace(hand.data(), kHandPlaces, face, 255);
            if (next == -1)
                break;
            run.push_back(next);
            if (int(run.size()) < minRun)
                continue;
            PatternResults kinds;
            rules.Analyse(run.data(), int(run.size()), kinds);
            const bool straight = std::any_of(kinds.begin(), kinds.end(),
                [](const PatternResult& r) { return r.kind == PatternKind::Straight; });
            if (straight)
                m_View.RaiseCards(run.data(), int(run.size()), true, true, 0);
        }
    }
    m_View.RedrawHandArea(mine);
    UpdatePlayButtons(true);
}

void CClimbDlg::ShowSortMenu()
{
    QMenu menu(&m_View);
    QAction* byCount = menu.addAction(QStringLiteral("按数量排"));
    byCount->setData(CClimbView::ID_SORT_BY_COUNT);
    QAction* bySize = menu.addAction(QStringLiteral("按大小排"));
    bySize->setData(CClimbView::ID_SORT_BY_SIZE);
    byCount->setCheckable(true);
    bySize->setCheckable(true);
    // Sort mode 2 checks the count entry and 0 the size entry; any other mode checks neither.
    byCount->setChecked(m_Table.m_Scene.m_bySortMode == 2);
    bySize->setChecked(m_Table.m_Scene.m_bySortMode == 0);
    const CSkinButton* sort = m_View.Button(CClimbView::IDC_SORT);
    // The menu opens at the sort button's top-left corner, or at the view's when the button is
    // missing.
    const QPoint at = sort ? sort->mapToGlobal(QPoint(0, 0)) : m_View.mapToGlobal(QPoint(0, 0));
    const int chosen = CGameView::RunMenu(menu, at);
    if (chosen == CClimbView::ID_SORT_BY_COUNT)
        OnSortByCount();
    else if (chosen == CClimbView::ID_SORT_BY_SIZE)
        OnSortBySize();
}

void CClimbDlg::OnSortByCount()
{
    m_Table.m_Scene.m_bySortMode = 2;
    const int mine = OwnSeat();
    if (mine >= 0) {
        m_View.DrawSeatHand(mine, false);
        m_View.DrawSeatInfo(mine, false);
    }
    m_View.PaintAll();
}

void CClimbDlg::OnSortBySize()
{
    m_Table.m_Scene.m_bySortMode = 0;
    m_View.RedrawAllSeats(false);
    m_View.PaintAll();
}
