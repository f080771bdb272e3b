// The climbing table's drawing: every card, badge and text is an element of
// the layout, either one of the file's shown, hidden or given a text, or a
// run-time copy of a template ("new_...") placed from an anchor element and
// removed again by name. Card copies carry the card id in their tag.
//
// The own hand of up to 52 cards wraps into two rows when one row would not
// fit the view: the first cards go to a back row 60 pixels higher, the rest
// stay in the front row, both centred. A face held four times or more gets
// a badge with its count on its first card.
#include "games/climb/ClimbView.h"

#include "frame/GameApp.h"
#include "games/climb/ClimbDlg.h"

#include <algorithm>
#include <map>

using namespace Climb;

namespace {

const char* const kHandAnchors[4] = { "左牌-00", "上牌-00", "右牌-00", "下牌-00" };
const char* const kPlayAnchors[4] = { "出牌左-00", "出牌上-00", "出牌右-00", "出牌下-00" };

bool IsRealCard(CardId card)
{
    return card >= 0 && IsClimbCard(card);
}

QString HandGroup(int pos)
{
    return QStringLiteral("new_发%1_").arg(pos);
}

QString PlayedGroup(int pos)
{
    return QStringLiteral("new_出_%1_").arg(pos);
}

} // namespace

LayoutElement* CClimbView::FacePicture(CardId card, bool big)
{
    if (!IsRealCard(card))
        return BackPicture(big);
    return Layout().FindElement(big ? "正面大牌-%02d" : "正面小牌-%02d", int(card % 100));
}

LayoutElement* CClimbView::BackPicture(bool big)
{
    return Layout().FindElementByName(big ? QStringLiteral("背面大牌-00") : QStringLiteral("背面小牌-00"));
}

void CClimbView::DrawSeatHand(int seat, bool redraw)
{
    const int pos = PosOf(seat);
    if (pos < 0)
        return;
    CLayoutController& layout = Layout();
    layout.RemoveElements(HandGroup(pos), false);
    if (pos == kOwnPos)
        layout.RemoveElements(QStringLiteral("new_辅助字"), false);
    LayoutElement* anchor = layout.FindElementByName(QString::fromUtf8(kHandAnchors[pos]));
    if (!anchor) {
        if (redraw)
            update();
        return;
    }
    CClimbTable& table = m_pDlg->Table();
    ClimbCardRow hand = table.m_Scene.m_Seats[std::size_t(seat)].m_Hand;
    std::vector<CardId> cards;
    const bool allReal
        = std::all_of(hand.begin(), hand.end(), [](CardId c) { return c == -1 || IsRealCard(c); });
    if (allReal && table.m_Scene.m_bySortMode != 255)
        table.m_Rules.SortBySuitScore(hand.data(), kHandPlaces, table.m_Scene.m_bySortMode);
    for (CardId c : hand)
        if (c != -1)
            cards.push_back(c);
    const int n = int(cards.size());
    const Rect client = ClientRect();
    const bool own = pos == kOwnPos;
    const LayoutElement* sample = own ? FacePicture(0, true) : BackPicture(false);
    if (!sample) {
        if (redraw)
            update();
        return;
    }
    const int W = sample->m_rcPos.Width();
    const int H = sample->m_rcPos.Height();

    // The own hand: rows of at most perRow cards.
    const int perRow = std::max(1, (client.Width() - W - 20) / kCardStep + 1);
    const int backCount = own && n > perRow ? n - perRow : 0;
    std::map<int, int> faceCount;
    if (own)
        for (CardId c : cards)
            if (IsRealCard(c))
                ++faceCount[table.m_Rules.FaceOf(c)];
    std::map<int, bool> badged;
    const bool spread = std::any_of(cards.begin(), cards.end(), IsRealCard) || n <= 10;
    const int sideStep = spread ? 12 : 3;

    for (int i = 0; i < n; ++i) {
        const CardId card = cards[std::size_t(i)];
        const LayoutElement* picture = own
            ? FacePicture(card, true)
            : (IsRealCard(card) ? FacePicture(card, false) : BackPicture(false));
        if (!picture)
            continue;
        LayoutElement* e = layout.CloneElement(picture, "new_发%d_%d", pos, i);
        if (!e)
            continue;
        e->m_nTag = card;
        int x = 0;
        int y = 0;
        if (own) {
            const bool back = i < backCount;
            const int inRow = back ? i : i - backCount;
            const int rowCount = back ? backCount : n - backCount;
            x = (client.Width() - (rowCount - 1) * kCardStep - W) / 2 + inRow * kCardStep;
            y = client.bottom - H - 10 - (back ? kBackRowRise : 0);
            if (IsCardRaised(card))
                y -= kRaise;
            e->m_nOrder = anchor->m_nOrder + (back ? 0 : 100) + inRow;
        } else if (pos == 1) {
            x = (client.Width() - (n - 1) * sideStep - W) / 2 + i * sideStep;
            y = anchor->m_rcPos.top;
            e->m_nOrder = anchor->m_nOrder + i;
        } else {
            const int centreY = (anchor->m_rcPos.top + anchor->m_rcPos.bottom) / 2;
            x = anchor->m_rcPos.left;
            y = centreY - ((n - 1) * sideStep + H) / 2 + i * sideStep;
            e->m_nOrder = anchor->m_nOrder + i;
        }
        e->m_rcPos = Rect::FromXYWH(x, y, picture->m_rcPos.Width(), picture->m_rcPos.Height());
        e->m_bHidden = false;
        layout.UpdateAnchors(e, anchor);
        if (!own || !IsRealCard(card))
            continue;
        const int face = table.m_Rules.FaceOf(card);
        const int count = faceCount[face];
        if (count < 4 || badged[face])
            continue;
        badged[face] = true;
        const LayoutElement* font = layout.FindElementByName(QStringLiteral("数字字体-00"));
        if (!font)
            continue;
        LayoutElement* badge = layout.CloneElement(font, "new_辅助字%d_%d", pos, i);
        if (!badge)
            continue;
        // Two digits need the room of the card's corner: one pixel from the
        // edge instead of three.
        const int bx = x + (count >= 10 ? 1 : 3);
        badge->m_rcPos = Rect::FromXYWH(bx, y + 50, 20, 14);
        badge->m_nOrder = e->m_nOrder;
        badge->SetText(QString::number(count));
        badge->m_bHidden = false;
        layout.UpdateAnchors(badge, anchor);
    }
    if (redraw)
        PaintAll();
}

void CClimbView::DrawPlayedCards(int seat, const ClimbCardRow& cards, bool redraw)
{
    const int pos = PosOf(seat);
    if (pos < 0)
        return;
    CLayoutController& layout = Layout();
    layout.RemoveElements(PlayedGroup(pos), false);
    const LayoutElement* anchor = layout.FindElementByName(QString::fromUtf8(kPlayAnchors[pos]));
    ClimbCardRow play = MakeClimbRow(cards);
    const int n = CountClimbCards(play);
    if (anchor && n > 0) {
        if (std::all_of(play.begin(), play.begin() + n, IsRealCard))
            m_pDlg->Table().m_Rules.SortBySuitScore(play.data(), n, 2);
        const int W = anchor->m_rcPos.Width();
        const int width = (n - 1) * kCardStep + W;
        int left = anchor->m_rcPos.left;
        if (pos == 1 || pos == kOwnPos)
            left = (anchor->m_rcPos.left + anchor->m_rcPos.right) / 2 - width / 2;
        else if (pos == 2)
            left = anchor->m_rcPos.right - width;
        for (int i = 0; i < n; ++i) {
            const LayoutElement* picture = FacePicture(play[std::size_t(i)], true);
            if (!picture)
                continue;
            LayoutElement* e = layout.CloneElement(picture, "new_出_%d_%d", pos, i);
            if (!e)
                continue;
            e->m_nTag = play[std::size_t(i)];
            e->m_rcPos = Rect::FromXYWH(left + i * kCardStep, anchor->m_rcPos.top, picture->m_rcPos.Width(),
                picture->m_rcPos.Height());
            e->m_nOrder = anchor->m_nOrder + i;
            e->m_bHidden = false;
            layout.UpdateAnchors(e, anchor);
        }
    }
    if (redraw)
        PaintAll();
}

void CClimbView::ClearPlayedCards(int seat, bool redraw)
{
    if (seat == -1) {
        Layout().RemoveElements(QStringLiteral("new_出"), redraw);
        return;
    }
    const int pos = PosOf(seat);
    if (pos >= 0)
        Layout().RemoveElements(PlayedGroup(pos), redraw);
}

void CClimbView::DrawSeatInfo(int seat, bool redraw)
{
    const int pos = PosOf(seat);
    if (pos < 0)
        return;
    CLayoutController& layout = Layout();
    const ClimbSeat& s = m_pDlg->Table().m_Scene.m_Seats[std::size_t(seat)];
    if (LayoutElement* name = layout.FindElement("名字-%02d", pos)) {
        name->SetText(m_pDlg->NameOf(seat));
        name->m_bHidden = false;
    }
    const int held = m_pDlg->Table().CountHandCards(seat);
    if (LayoutElement* count = layout.FindElement("位置张数-%02d", pos)) {
        count->SetText(QStringLiteral("（%1张）").arg(held));
        count->m_bHidden = m_pDlg->Table().m_Scene.m_byState == kStateNone;
    }
    if (LayoutElement* bonus = layout.FindElement("奖励-%02d", pos)) {
        bonus->SetText(QStringLiteral("喜:%1").arg(s.m_nBonus));
        bonus->m_bHidden = false;
    }
    if (LayoutElement* points = layout.FindElement("抓分-%02d", pos)) {
        points->SetText(QStringLiteral("分:%1").arg(s.m_nPoints));
        points->m_bHidden = false;
    }
    if (redraw)
        PaintAll();
}

void CClimbView::DrawTrickPoints(bool redraw)
{
    CLayoutController& layout = Layout();
    layout.RemoveElements(QStringLiteral("new_当前分_"), false);
    const LayoutElement* anchor = layout.FindElementByName(QStringLiteral("位置当前分-00"));
    const ClimbCardRow& trick = m_pDlg->Table().m_Play.m_TrickPoints;
    int i = 0;
    for (CardId c : trick) {
        if (c == -1 || !anchor)
            continue;
        const LayoutElement* picture = layout.FindElement("分数小牌-%02d", int(c % 100));
        if (!picture)
            continue;
        LayoutElement* e = layout.CloneElement(picture, "new_当前分_%d", i);
        if (!e)
            continue;
        e->m_rcPos = Rect::FromXYWH(anchor->m_rcPos.left + 14 * i, anchor->m_rcPos.top,
            picture->m_rcPos.Width(), picture->m_rcPos.Height());
        e->m_nOrder = anchor->m_nOrder + i;
        e->m_bHidden = false;
        layout.UpdateAnchors(e, anchor);
        ++i;
    }
    // A trick without point cards leaves the sum as it was.
    if (i > 0)
        if (LayoutElement* sum = layout.FindElementByName(QStringLiteral("中间分数-00"))) {
            sum->SetText(QStringLiteral("本轮分数：%1").arg(m_pDlg->Table().PointsOf(trick)));
            sum->m_bHidden = false;
        }
    if (redraw)
        PaintAll();
}

void CClimbView::ClearTrickPoints(bool redraw)
{
    Layout().RemoveElements(QStringLiteral("new_当前分_"), false);
    Layout().ShowElementByName(QStringLiteral("中间分数-00"), false, false);
    if (redraw)
        PaintAll();
}

void CClimbView::DrawBaseStake(bool redraw)
{
    if (LayoutElement* e = Layout().FindElementByName(QStringLiteral("底分文字-01"))) {
        e->SetText(QStringLiteral("底分：%1").arg(m_pDlg->Table().m_Scene.m_nBaseStake));
        e->m_bHidden = false;
    }
    if (redraw)
        PaintAll();
}

void CClimbView::RedrawAllSeats(bool redraw)
{
    for (int s = 0; s < kSeats; ++s) {
        DrawSeatHand(s, false);
        DrawSeatInfo(s, false);
        DrawPlayedCards(s, m_pDlg->Table().m_Play.m_Played[std::size_t(s)].cards, false);
    }
    if (redraw)
        PaintAll();
}

void CClimbView::ShowRank(int seat, int rank, bool redraw)
{
    LayoutElement* e = Layout().FindElement("位置名次-%02d", PosOf(seat) < 0 ? 99 : PosOf(seat));
    if (!e)
        return;
    static const char* const kRanks[] = { "上 游", "二 游", "三 游" };
    if (rank >= 0 && rank <= 2)
        e->SetText(QString::fromUtf8(kRanks[rank]));
    Layout().ShowElement(e, true, redraw);
}

void CClimbView::ShowRefusal(int pos, bool show, bool redraw)
{
    if (pos >= 0 && pos < kSeats)
        Layout().ShowElement(Layout().FindElement("不亮-%02d", pos), show, redraw);
}

void CClimbView::ShowAutoPlayMark(int seat, bool show, bool redraw)
{
    const int pos = PosOf(seat);
    if (pos >= 0)
        Layout().ShowElement(Layout().FindElement("位置托管-%02d", pos), show, redraw);
}

// ---- Raised cards ------------------------------------------------------------------------

bool CClimbView::IsCardRaised(CardId card) const
{
    const auto it = m_RaisedMap.find(card);
    return it != m_RaisedMap.end() && it->second == 1;
}

void CClimbView::RaiseCards(const CardId* cards, int count, bool raise, bool redraw)
{
    for (int i = 0; i < count; ++i)
        if (cards[i] != -1)
            m_RaisedMap[cards[i]] = raise ? 1 : 0;
    if (redraw)
        DrawSeatHand(m_pDlg->OwnSeat(), true);
}

void CClimbView::SetHandRaised(int seat, bool raise, bool redraw)
{
    if (!IsSeat(seat))
        return;
    const ClimbCardRow& hand = m_pDlg->Table().m_Scene.m_Seats[std::size_t(seat)].m_Hand;
    RaiseCards(hand.data(), kHandPlaces, raise, false);
    if (redraw)
        DrawSeatHand(seat, true);
}

ClimbCardRow CClimbView::RaisedCards(int seat) const
{
    ClimbCardRow out = EmptyClimbRow();
    if (!IsSeat(seat))
        return out;
    std::size_t k = 0;
    for (CardId c : m_pDlg->Table().m_Scene.m_Seats[std::size_t(seat)].m_Hand)
        if (c != -1 && IsCardRaised(c))
            out[k++] = c;
    return out;
}

int CClimbView::CountRaisedCards(int seat) const
{
    return CountClimbCards(RaisedCards(seat));
}

CardId CClimbView::HitTestOwnHand(int x, int y)
{
    std::vector<LayoutElement*> cards;
    Layout().CollectElementsByName(HandGroup(kOwnPos), cards, -1);
    const LayoutElement* best = nullptr;
    for (const LayoutElement* e : cards)
        if (!e->m_bHidden && e->m_rcPos.Contains(x, y) && (!best || e->m_nOrder > best->m_nOrder))
            best = e;
    return best ? best->m_nTag : CardId(-1);
}
