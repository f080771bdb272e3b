// The climbing table's drawing: every card, badge and text is an element of
// the layout, either one of the file's shown, hidden or given a text, or a
// run-time copy of a template ("new_...") placed from an anchor element and
// removed again by name. Card copies carry the card id in their tag.
//
// The own hand of up to 52 cards wraps into two rows when one row would not
// fit the view: the cards split as evenly as the faces allow (no face is cut
// in two; the front row takes the odd one, and neither row more than fits),
// the back row 60 pixels higher, both from the same margin. The first card
// of each face carries a badge with the number of cards of that face; on the
// back row it sits in the strip the front row leaves in sight.
#include "games/climb/ClimbView.h"

#include "foundation/core/GbkCodec.h"
#include "frame/GameApp.h"
#include "games/climb/ClimbDlg.h"
#include "games/common/HandPieces.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

using namespace Climb;

namespace {

const char* const kHandAnchors[4] = { "左牌-00", "上牌-00", "右牌-00", "下牌-00" };
const char* const kPlayAnchors[4] = { "出牌左-00", "出牌上-00", "出牌右-00", "出牌下-00" };

bool IsRealCard(CardId card)
{
    return card >= 0 && IsClimbCard(card);
}

bool IsPlaceholder(CardId card)
{
    return card <= -10 && card >= -226;
}

QString PlayedGroup(int pos)
{
    return QStringLiteral("new_出_%1_").arg(pos);
}

int CentreY(const Rect& r)
{
    return (r.top + r.bottom) / 2;
}

} // namespace

// ---- Pictures and geometry -------------------------------------------------------------

const LayoutElement* CClimbView::GetCardPicture(int kind, CardId card)
{
    static const char* const kBacks[8] = { "背面大牌-03", "背面大牌-00", "背面大牌-02", "背面大牌-01",
        "背面小牌-03", "背面小牌-00", "背面小牌-02", "背面小牌-01" };
    static const char* const kFaces[6] = { "正面大牌-%02d", "正面小牌-%02d", "上侧小牌-%02d", "左侧小牌-%02d",
        "右侧小牌-%02d", "分数小牌-%02d" };
    if (card <= -10)
        return kind >= 0 && kind <= 7 ? Layout().FindElementByName(QString::fromUtf8(kBacks[kind])) : nullptr;
    if (!IsRealCard(card) || kind < 8 || kind > 13)
        return nullptr;
    return Layout().FindElement(kFaces[kind - 8], int(card % 100));
}

const LayoutElement* CClimbView::GetSeatCardPicture(int pos, CardId card)
{
    static const int kFaceKind[4] = { 11, 9, 12, 8 };
    static const int kBackKind[4] = { 5, 7, 6, 0 };
    if (pos < 0 || pos > 3)
        return nullptr;
    const LayoutElement* e = GetCardPicture(card <= -10 ? kBackKind[pos] : kFaceKind[pos], card);
    // A skin without the side pictures shows the small faces there.
    if (!e && card > -10 && pos != kOwnPos)
        e = GetCardPicture(9, card);
    return e;
}

int CClimbView::GetHandCardSpacing(int pos, const CardId* cards, int count) const
{
    return ::GetHandCardSpacing(pos, kOwnPos, cards, count);
}

Rect CClimbView::GetHandArea(int pos) const
{
    if (pos < 0 || pos > 3)
        return {};
    const LayoutElement* e
        = const_cast<CClimbView*>(this)->Layout().FindElementByName(QString::fromUtf8(kHandAnchors[pos]));
    if (!e)
        return {};
    const Rect c = ClientRect();
    const Rect& a = e->m_rcPos;
    Rect r;
    if (pos == 0 || pos == 2) {
        const int h = a.Height() + 612;
        r.left = pos == 0 ? a.left : a.left - 20;
        r.right = pos == 0 ? a.right + 20 : a.right;
        r.top = (c.Height() - h) / 2 - (CentreY(c) - CentreY(a));
        r.bottom = r.top + h;
    } else if (pos == 1) {
        const int w = a.Width() + 612;
        r.left = (c.Width() - w) / 2;
        r.right = r.left + w;
        r.top = a.top - 20;
        r.bottom = a.bottom;
    } else {
        const int w = std::min(a.Width() + 969, c.Width());
        r.left = (c.Width() - w) / 2 - 38;
        r.right = r.left + w + 76;
        r.top = a.top - 40;
        r.bottom = a.bottom;
    }
    return r;
}

void CClimbView::RedrawHandArea(int seat)
{
    RedrawHandRows(PosOf(seat), !m_BackRowCards.empty());
}

void CClimbView::RedrawHandRows(int pos, bool backRow)
{
    Rect r = GetHandArea(pos);
    if (r.IsEmpty())
        return;
    // The hand area reaches up to a raised front-row card only; the back row
    // stands kBackRowRise higher, and a card lowered there leaves its raised
    // place above that.
    if (pos == kOwnPos && backRow)
        r.top -= kBackRowRise;
    Layout().RedrawRect(r, false);
}

int CClimbView::GetCardStep(int seat, Rect& rect) const
{
    const int pos = PosOf(seat);
    const ClimbCardRow& hand = m_pDlg->Table().m_Scene.m_Seats[std::size_t(IsSeat(seat) ? seat : 0)].m_Hand;
    const int step = GetHandCardSpacing(pos, hand.data(), kHandPlaces);
    if (pos == 0) {
        rect.bottom = rect.top + step;
        return 2;
    }
    if (pos == 2) {
        rect.top = rect.bottom - step;
        return 1;
    }
    rect.right = rect.left + step;
    return 0;
}

// ---- Hands -----------------------------------------------------------------------------

void CClimbView::ClearHandCards(int seat, bool redraw)
{
    CLayoutController& layout = Layout();
    if (seat == 255) {
        layout.RemoveElements(QStringLiteral("new_发"), false);
        for (int p = 0; p < kSeats; ++p)
            if (LayoutElement* e = layout.FindElement("位置张数-%02d", p))
                e->SetText(QString());
        layout.RemoveElements(QStringLiteral("new_辅助字"), false);
    } else {
        const int pos = PosOf(seat);
        if (pos < 0)
            return;
        layout.RemoveElements(QStringLiteral("new_发%1_").arg(pos), false);
        if (LayoutElement* e = layout.FindElement("位置张数-%02d", pos))
            e->SetText(QString());
        layout.RemoveElements(QStringLiteral("new_辅助字%1_").arg(seat), false);
    }
    if (redraw)
        PaintAll();
}

void CClimbView::DrawSeatHand(int seat, bool redraw)
{
    if (!IsSeat(seat))
        return;
    ClimbCardRow& hand = m_pDlg->Table().m_Scene.m_Seats[std::size_t(seat)].m_Hand;
    DrawSeatHand(hand.data(), kHandPlaces, seat, redraw, true, true);
}

void CClimbView::DrawSeatHand(CardId* cards, int count, int seat, bool redraw, bool visible, bool grouping)
{
    // A back row laid out before leaves its place to repaint too.
    const bool hadBackRow = !m_BackRowCards.empty();
    ClearHandCards(seat, false);
    const int pos = PosOf(seat);
    if (pos < 0 || !cards || count <= 0)
        return;
    CClimbTable& table = m_pDlg->Table();
    CClimbCardLogic& rules = table.m_Rules;
    // Placeholders keep their order; real cards sort by the player's mode
    // (255: the deal shows them in the order dealt).
    const bool allReal = std::all_of(cards, cards + count, [](CardId c) { return c == -1 || IsRealCard(c); });
    if (allReal && table.m_Scene.m_bySortMode != 255)
        rules.SortBySuitScore(cards, count, table.m_Scene.m_bySortMode);
    CLayoutController& layout = Layout();
    const int n = int(std::count_if(cards, cards + count, [](CardId c) { return c != -1; }));
    const QSize piece = GetHandPieceSize(layout, pos);
    const int cx = piece.width();
    const int cy = piece.height();
    const int S = GetHandCardSpacing(pos, cards, count);
    const bool hidden = std::any_of(cards, cards + count, IsPlaceholder);
    const LayoutElement* anchor = layout.FindElementByName(QString::fromUtf8(kHandAnchors[pos]));
    if (!anchor)
        return;
    const Rect client = ClientRect();
    const int W = client.Width();
    const int F = (n - 1) * S;

    // The own hand wraps when one row does not fit: the front row takes half
    // the cards (at most the k + 1 that fit), centred by the margin M; the
    // rest go 60 pixels up.
    const bool twoRows = pos == kOwnPos && grouping && W < F + cx + 20;
    int M = 0;
    int frontCards = n;
    if (pos == kOwnPos)
        m_BackRowCards.clear();
    if (twoRows) {
        int k = 0;
        while ((k + 1) * S + cx <= W)
            ++k;
        frontCards = FrontRowCards(cards, count, k + 1);
        const int wider = std::max(frontCards, n - frontCards);
        M = k >= 1 ? std::max(0, (W - ((wider - 1) * S + cx)) / 2) : 0;
    }

    // Badges count per row: a face the split could not keep together shows
    // a badge on each part with the cards of that part.
    std::vector<std::pair<bool, int>> facesDone;
    int k = 0; // cards drawn so far
    int back = 0; // cards of the back row so far
    for (int i = 0; i < count; ++i) {
        const CardId card = cards[i];
        if (card == -1)
            continue;
        const LayoutElement* picture = GetSeatCardPicture(pos, card);
        if (!picture)
            continue;
        const QByteArray pictureName = picture->Name();
        LayoutElement* e = layout.CloneElement(
            picture, "new_发%d_%s_%d", pos, Gbk::Decode(pictureName).toUtf8().constData(), int(card));
        if (!e)
            continue;
        e->m_nTag = card;
        const int w = picture->m_rcPos.Width();
        const int h = picture->m_rcPos.Height();
        int x = 0;
        int y = anchor->m_rcPos.top;
        int order = anchor->m_nOrder;
        if (pos == kOwnPos) {
            if (!twoRows) {
                x = (W - F - cx) / 2 + i * S;
                order += i;
            } else if (k < frontCards) {
                x = M + k * S;
                order += i;
            } else {
                x = M + back * S;
                y -= kBackRowRise;
                order += i - 100;
                ++back;
                m_BackRowCards.insert(card);
            }
            if (IsCardRaised(card))
                y -= kRaise;
        } else if (pos == 1) {
            x = (W - F - cx) / 2 + (n - 1 - k) * S;
            order = hidden ? anchor->m_nOrder + 2 * k : anchor->m_nOrder - k;
        } else {
            x = anchor->m_rcPos.left;
            const int top = (client.Height() - cy - F) / 2 - CentreY(client) + CentreY(anchor->m_rcPos);
            y = top + (pos == 0 ? k : n - 1 - k) * S;
            order += k;
        }
        e->m_rcPos = Rect::FromXYWH(x, y, w, h);
        e->m_nOrder = order;
        e->m_bHidden = !visible;
        layout.UpdateAnchors(e, anchor);
        ++k;

        if (pos != kOwnPos || !IsRealCard(card))
            continue;
        const bool backRow = m_BackRowCards.contains(card);
        const int key = FaceKey(card);
        if (std::find(facesDone.begin(), facesDone.end(), std::pair(backRow, key)) != facesDone.end()
            || facesDone.size() >= 64)
            continue;
        facesDone.emplace_back(backRow, key);
        int held = 0;
        int drawn = 0;
        for (int j = 0; j < count; ++j) {
            if (cards[j] == -1)
                continue;
            const bool sameRow = !twoRows || (drawn >= frontCards) == backRow;
            ++drawn;
            held += sameRow && FaceKey(cards[j]) == key;
        }
        ShowFaceCount(seat, card, e, held);
    }
    if (LayoutElement* countText = layout.FindElement("位置张数-%02d", pos))
        if (n >= 1 && n <= 10)
            countText->SetText(QStringLiteral("（%1张）").arg(n));
    if (redraw)
        RedrawHandRows(pos, hadBackRow || !m_BackRowCards.empty());
}

int CClimbView::FaceKey(CardId card) const
{
    const int face = m_pDlg->Table().m_Rules.FaceOf(card);
    // Both jokers count as one face.
    return face == 16 ? 15 : face;
}

int CClimbView::FrontRowCards(const CardId* cards, int count, int rowMax) const
{
    std::vector<int> keys;
    for (int i = 0; i < count; ++i)
        if (cards[i] != -1)
            keys.push_back(IsRealCard(cards[i]) ? FaceKey(cards[i]) : -1);
    const int n = int(keys.size());
    // An even split keeps a hand that misses one row by a card or two from
    // leaving a lone card up there, where it would look raised.
    const int even = std::min((n + 1) / 2, rowMax);
    // The split nearest the even one that falls between two faces, so no
    // face is cut in two; both rows must fit, and neither may grow so long
    // that it reaches the seat texts and buttons beside the hand (a face
    // that large is split, each part with its own badge). Ties go to the
    // larger front.
    int best = -1;
    for (int front = std::max({ 1, n - rowMax, even - kMaxSplitShift });
         front <= std::min({ n - 1, rowMax, even + kMaxSplitShift }); ++front) {
        if (keys[std::size_t(front - 1)] == keys[std::size_t(front)])
            continue;
        const int d = std::abs(front - even);
        if (best < 0 || d < std::abs(best - even) || (d == std::abs(best - even) && front > best))
            best = front;
    }
    return best > 0 ? best : even;
}

void CClimbView::ShowFaceCount(int seat, CardId card, const LayoutElement* cardElement, int value)
{
    if (!cardElement)
        return;
    CLayoutController& layout = Layout();
    LayoutElement* badge = layout.FindElement("new_辅助字%d_%d", seat, int(card));
    if (!badge)
        badge = layout.CloneElement(nullptr, "new_辅助字%d_%d", seat, int(card));
    if (!badge)
        return;
    if (value == -1) {
        const QString shown = Gbk::Decode(badge->Text());
        if (shown.isEmpty())
            return;
        value = shown.toInt();
    }
    badge->m_nTag = card;
    badge->SetText(QString::number(value));
    if (const LayoutElement* font = layout.FindElementByName(QStringLiteral("数字字体-00"))) {
        badge->SetFont(font->Font());
        badge->m_byTextAlign = font->m_byTextAlign;
    }
    // Two digits need the room of the card's corner: one pixel left of the
    // edge instead of three to the right.
    const Rect& r = cardElement->m_rcPos;
    // A back-row badge stands under the corner's face and suit, above the
    // front row's top. A front-row badge stands low in the card's strip but
    // inside the card: hanging below its edge it would lie on the felt, and
    // on a raised card over the suit of the card beneath.
    constexpr int kBadgeH = 15;
    const int down
        = m_BackRowCards.contains(card) ? kBackRowRise - 24 : std::min(87, r.Height() - kBadgeH - 2);
    badge->m_rcPos = Rect::FromXYWH(r.left + (value < 10 ? 3 : -1), r.top + down, 25, kBadgeH);
    badge->m_nOrder = cardElement->m_nOrder + 1;
    badge->m_bHidden = false;
    layout.UpdateAnchors(badge, cardElement);
}

// ---- Plays, seat texts, points ----------------------------------------------------------

void CClimbView::DrawPlayedCards(int seat, const ClimbCardRow& cards, bool redraw)
{
    const int pos = PosOf(seat);
    if (pos < 0)
        return;
    CLayoutController& layout = Layout();
    layout.RemoveElements(PlayedGroup(pos), false);
    ClimbCardRow play = cards;
    if (std::all_of(play.begin(), play.end(), [](CardId c) { return c == -1 || IsRealCard(c); }))
        m_pDlg->Table().m_Rules.SortBySuitScore(play.data(), kHandPlaces, 2);
    const int n = int(std::count_if(play.begin(), play.end(), [](CardId c) { return c != -1; }));
    if (n > 0) {
        const LayoutElement* own = layout.FindElementByName(QStringLiteral("下牌-00"));
        const int B = own ? own->m_rcPos.Width() : 0;
        const LayoutElement* anchor = layout.FindElementByName(QString::fromUtf8(kPlayAnchors[pos]));
        if (!anchor)
            return;
        const int W = ClientRect().Width();
        int i = 0;
        for (CardId c : play) {
            if (c == -1)
                continue;
            const LayoutElement* picture = GetCardPicture(8, c);
            LayoutElement* e = picture ? layout.CloneElement(picture, "new_出_%d_%d", pos, int(c)) : nullptr;
            if (!e) {
                ++i;
                continue;
            }
            e->m_nTag = c;
            int x = 0;
            if (pos == 0)
                x = anchor->m_rcPos.left + kCardStep * i;
            else if (pos == 2)
                x = anchor->m_rcPos.left - kCardStep * (n - 1 - i);
            else
                x = (W - (kCardStep * (n - 1) + B)) / 2 + kCardStep * i;
            e->m_rcPos
                = Rect::FromXYWH(x, anchor->m_rcPos.top, picture->m_rcPos.Width(), picture->m_rcPos.Height());
            e->m_nOrder = anchor->m_nOrder + i;
            e->m_bHidden = false;
            layout.UpdateAnchors(e, anchor);
            ++i;
        }
    }
    if (redraw)
        layout.RedrawElementsByName(QStringLiteral("new_出_%1").arg(pos), false);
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

void CClimbView::DrawSeatInfo(int seat, bool redraw, bool show)
{
    const int pos = PosOf(seat);
    if (pos < 0)
        return;
    CLayoutController& layout = Layout();
    const ClimbSeat& s = m_pDlg->Table().m_Scene.m_Seats[std::size_t(seat)];
    const bool seated = m_pDlg->GetUserBySeat(std::uint8_t(seat)) != nullptr;
    // A free seat has no texts; a seated one shows them as asked.
    const bool visible = seated && show;
    if (LayoutElement* name = layout.FindElement("名字-%02d", pos)) {
        name->SetText(seated ? m_pDlg->NameOf(seat) : QString());
        name->m_bHidden = !seated;
    }
    LayoutElement* count = layout.FindElement("位置张数-%02d", pos);
    LayoutElement* points = layout.FindElement("抓分-%02d", pos);
    LayoutElement* bonus = layout.FindElement("奖励-%02d", pos);
    if (count) {
        // Eleven cards and more keep the text they had: the backs show it.
        const int held = m_pDlg->Table().CountHandCards(seat);
        if (seated && held >= 1 && held <= 10)
            count->SetText(QStringLiteral("（%1张）").arg(held));
    }
    if (bonus && seated)
        bonus->SetText(QStringLiteral("喜:%1").arg(std::uint32_t(s.m_nBonus)));
    for (LayoutElement* e : { count, points, bonus })
        if (e)
            layout.ShowElement(e, visible, redraw);
    if (redraw)
        layout.RedrawElement(layout.FindElement("名字-%02d", pos), false);
}

void CClimbView::ShowCapturedPoints(int seat, bool redraw)
{
    const int pos = PosOf(seat);
    if (pos < 0)
        return;
    LayoutElement* e = Layout().FindElement("抓分-%02d", pos);
    if (!e)
        return;
    CClimbCardLogic& rules = m_pDlg->Table().m_Rules;
    int sum = 0;
    for (CardId c : m_pDlg->Table().m_Play.m_Taken[std::size_t(seat)].cards)
        if (c != -1)
            sum += rules.CardPoints(c);
    e->SetText(QStringLiteral("分:%1").arg(sum));
    Layout().ShowElement(e, true, redraw);
}

int CClimbView::CaptureTrickPoints(int winner)
{
    if (!IsSeat(winner))
        return 0;
    const int points = m_pDlg->Table().CaptureTrickPoints(winner);
    ShowCapturedPoints(winner, true);
    return points;
}

void CClimbView::DrawTrickPoints(bool redraw)
{
    CLayoutController& layout = Layout();
    layout.RemoveElements(QStringLiteral("new_当前分"), false);
    CClimbCardLogic& rules = m_pDlg->Table().m_Rules;
    std::vector<CardId> cards;
    int sum = 0;
    for (CardId c : m_pDlg->Table().m_Play.m_TrickPoints) {
        if (c == -1 || !IsRealCard(c))
            continue;
        const int points = rules.CardPoints(c);
        if (points == 0)
            continue;
        cards.push_back(c);
        sum += points;
    }
    // A trick without point cards leaves the sum as it was.
    if (LayoutElement* total = layout.FindElementByName(QStringLiteral("中间分数-00")); total && sum != 0) {
        total->SetText(QString::number(sum));
        total->m_bHidden = false;
    }
    const LayoutElement* anchor = layout.FindElementByName(QStringLiteral("位置当前分-00"));
    if (!anchor)
        return;
    const int m = int(cards.size());
    const int width = anchor->m_rcPos.Width() + 12 * m - 12;
    const int x0 = (ClientRect().Width() - width) / 2;
    Rect area;
    for (int k = 0; k < m; ++k) {
        const LayoutElement* picture = GetCardPicture(9, cards[std::size_t(k)]);
        LayoutElement* e
            = picture ? layout.CloneElement(picture, "new_当前分_%d", int(cards[std::size_t(k)])) : nullptr;
        if (!e)
            continue;
        e->m_nTag = cards[std::size_t(k)];
        e->m_fZoom = 0.8f;
        e->m_rcPos = Rect::FromXYWH(
            x0 + 12 * k, anchor->m_rcPos.top, picture->m_rcPos.Width(), picture->m_rcPos.Height());
        e->m_nOrder = anchor->m_nOrder + k;
        e->m_bHidden = false;
        layout.UpdateAnchors(e, anchor);
        area = area.IsEmpty() ? e->m_rcPos : area.United(e->m_rcPos);
    }
    if (redraw)
        PaintAll();
}

void CClimbView::ClearTrickPoints(bool redraw)
{
    Layout().ShowElementByName(QStringLiteral("中间分数-00"), false, false);
    Layout().RemoveElements(QStringLiteral("new_当前分"), redraw);
}

void CClimbView::DrawBaseStake(bool redraw)
{
    LayoutElement* e = Layout().FindElementByName(QStringLiteral("底分文字-01"));
    if (!e)
        return;
    const int type = m_pDlg->GameType();
    const QString unit = type == 1 ? QStringLiteral("金币")
        : type == 0                ? QStringLiteral("积分")
                                   : QStringLiteral("赛分");
    e->SetText(QString::number(m_pDlg->Table().m_Scene.m_nBaseStake) + unit);
    Layout().ShowElement(e, true, redraw);
}

// ---- The centre pile ---------------------------------------------------------------------

void CClimbView::RefreshSmallBottomCards(bool redraw)
{
    CLayoutController& layout = Layout();
    std::vector<LayoutElement*> cards;
    layout.CollectElementsByName(QStringLiteral("new_小底"), cards, -1);
    Rect area;
    for (const LayoutElement* e : cards)
        area = area.IsEmpty() ? e->m_rcPos : area.United(e->m_rcPos);
    if (redraw && !area.IsEmpty())
        layout.RedrawRect(area, false);
}

void CClimbView::LayoutCenterDeck(bool redraw)
{
    CLayoutController& layout = Layout();
    if (const LayoutElement* first = layout.FindElementByName(QStringLiteral("new_中间牌-00"));
        first && !first->m_bHidden)
        return;
    LayoutElement* anchor = layout.FindElementByName(QStringLiteral("中间牌-00"));
    const LayoutElement* back = layout.FindElementByName(QStringLiteral("背面小牌-03"));
    if (!anchor || !back)
        return;
    const int w = anchor->m_rcPos.Width();
    anchor->m_rcPos = Rect::FromXYWH(
        (ClientRect().Width() - (4 * w + 30)) / 2, anchor->m_rcPos.top, w, anchor->m_rcPos.Height());
    Rect area;
    for (int c = 0; c < 4; ++c) {
        for (int j = 0; j < 52; ++j) {
            const int number = 52 * c + j;
            LayoutElement* e = layout.FindElement("new_中间牌-%02d", number);
            if (!e)
                e = layout.CloneElement(back, "new_中间牌-%02d", number);
            if (!e)
                continue;
            e->m_rcPos = Rect::FromXYWH(anchor->m_rcPos.left + c * (w + 10),
                anchor->m_rcPos.top + 2 * (j / 4 + 1), back->m_rcPos.Width(), back->m_rcPos.Height());
            e->m_nOrder = anchor->m_nOrder - j + 52 * c;
            e->m_bHidden = false;
            layout.UpdateAnchors(e, anchor);
            area = area.IsEmpty() ? e->m_rcPos : area.United(e->m_rcPos);
        }
    }
    if (redraw && !area.IsEmpty())
        layout.RedrawRect(area, false);
}

void CClimbView::ClearCenterDeck(bool redraw)
{
    Layout().RemoveElements(QStringLiteral("new_中间牌"), redraw);
}

void CClimbView::RedrawAllSeats(bool redraw)
{
    for (int s = 0; s < kSeats; ++s) {
        DrawSeatHand(s, false);
        DrawSeatInfo(s, false);
        if (m_pDlg->Table().m_Scene.m_byState != kStateNone && m_pDlg->GetUserBySeat(std::uint8_t(s)))
            ShowCapturedPoints(s, false);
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
    if (pos < 0)
        return;
    CLayoutController& layout = Layout();
    if (show) {
        // The seat's robot: a copy of the template standing on the seat's place.
        const LayoutElement* robot = layout.FindElementByName(QStringLiteral("机器1-00"));
        const LayoutElement* place = layout.FindElement("位置托管-%02d", pos);
        LayoutElement* mark = robot && place ? layout.CloneElement(robot, "new_机器_%02d", pos) : nullptr;
        if (mark) {
            mark->m_rcPos = Rect::FromXYWH(
                place->m_rcPos.left, place->m_rcPos.top, robot->m_rcPos.Width(), robot->m_rcPos.Height());
            mark->m_nOrder = place->m_nOrder;
            layout.UpdateAnchors(mark, place);
            // A copy comes visible, so showing it would paint nothing: it is
            // painted here, or it stays off the screen until something else
            // repaints its place.
            mark->m_bHidden = false;
            if (redraw)
                layout.RedrawElement(mark, false);
        }
    } else {
        layout.ShowElement(layout.FindElement("new_机器_%02d", pos), false, redraw);
    }
    if (seat == m_pDlg->OwnSeat())
        layout.ShowElementByName(QStringLiteral("托管中-00"), show, redraw);
}

void CClimbView::StopBombEffects(bool redraw)
{
    CLayoutController& layout = Layout();
    for (const QString& name : { QStringLiteral("爆炸1-00"), QStringLiteral("爆炸2-00") }) {
        if (LayoutElement* burst = layout.FindElementByName(name)) {
            burst->m_bAnimating = false;
            layout.ShowElement(burst, false, redraw);
        }
    }
}

// ---- Raised cards ------------------------------------------------------------------------

bool CClimbView::IsCardRaised(CardId card) const
{
    const auto it = m_RaisedMap.find(card);
    return it != m_RaisedMap.end() && it->second == 1;
}

void CClimbView::RaiseCards(const CardId* cards, int count, bool raise, bool redraw)
{
    RaiseCards(cards, count, raise, redraw, 0);
}

void CClimbView::RaiseCards(const CardId* cards, int count, bool raise, bool redraw, int direction)
{
    if (!cards)
        return;
    CLayoutController& layout = Layout();
    std::vector<LayoutElement*> shown;
    const QString group = QStringLiteral("new_发");
    layout.ElementsInRect(shown, Rect { -2000, -2000, 2000, 2000 }, &group, false, false);
    static const int kDx[4] = { 0, -1, 1, 0 };
    static const int kDy[4] = { -1, 0, 0, 1 };
    const int d = direction >= 0 && direction <= 3 ? direction : 0;
    const int own = m_pDlg->OwnSeat();
    Rect area;
    for (int i = 0; i < count; ++i) {
        const CardId c = cards[i];
        if (c == -1)
            continue;
        const bool raised = IsCardRaised(c);
        const auto it = std::find_if(
            shown.begin(), shown.end(), [c](const LayoutElement* e) { return e->m_nTag == c; });
        if (it == shown.end()) {
            // Not drawn (yet): the flag alone, so the next layout shows it.
            m_RaisedMap[c] = raise ? 1 : 0;
            continue;
        }
        if (raised == raise)
            continue;
        LayoutElement* e = *it;
        const Rect before = e->m_rcPos;
        const int sign = raise ? 1 : -1;
        e->m_rcPos = Rect::FromXYWH(before.left + sign * kDx[d] * kRaise, before.top + sign * kDy[d] * kRaise,
            before.Width(), before.Height());
        m_RaisedMap[c] = raise ? 1 : 0;
        e->m_bHidden = false;
        layout.UpdateAnchors(e, nullptr);
        area = area.IsEmpty() ? before.United(e->m_rcPos) : area.United(before).United(e->m_rcPos);
        if (own < 0)
            continue;
        // The badge hangs below its card's edge: its old place is painted
        // over too, or a piece of it stays on the felt.
        if (const LayoutElement* badge = layout.FindElement("new_辅助字%d_%d", own, int(c))) {
            const Rect old = badge->m_rcPos;
            ShowFaceCount(own, c, e, -1);
            area = area.United(old).United(badge->m_rcPos);
        }
    }
    if (redraw && !area.IsEmpty())
        layout.RedrawRect(area, false);
}

void CClimbView::SetHandRaised(int seat, bool raise, bool redraw)
{
    SetHandRaised(seat, raise, false, redraw);
}

void CClimbView::SetHandRaised(int seat, bool raise, bool sound, bool redraw)
{
    if (!IsSeat(seat))
        return;
    if (sound)
        PlayClick();
    const ClimbCardRow& hand = m_pDlg->Table().m_Scene.m_Seats[std::size_t(seat)].m_Hand;
    Rect strip;
    const int direction = GetCardStep(seat, strip);
    RaiseCards(hand.data(), kHandPlaces, raise, redraw, direction);
    m_pDlg->UpdatePlayButtons(true);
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
    Layout().CollectElementsByName(QStringLiteral("new_发%1_").arg(kOwnPos), cards, -1);
    const LayoutElement* best = nullptr;
    for (const LayoutElement* e : cards)
        if (!e->m_bHidden && e->m_rcPos.Contains(x, y) && (!best || e->m_nOrder > best->m_nOrder))
            best = e;
    return best ? best->m_nTag : CardId(-1);
}
