// The landlord table's drawing: every card, mark and text is an element of
// the layout, either one of the file's shown, hidden or given a text, or a
// run-time copy of a template ("new_...") placed from an anchor element and
// removed again by name. Card copies carry the card id in their tag and the
// card scale in their zoom.
#include "games/landlord/LandlordView.h"

#include "foundation/core/GbkCodec.h"
#include "frame/GameApp.h"
#include "games/common/GameSetDlg.h"
#include "games/common/HandPieces.h"
#include "games/landlord/LandlordDlg.h"

#include <algorithm>

using namespace Landlord;

namespace {

// Builds the landlord table's picture out of layout elements. Lookup helpers turn a screen
// position and a card id into a template picture. The draw methods clone those templates under
// name prefixes and set each copy's position, draw order, zoom and tag, and the clear methods
// remove the copies again by prefix. Hand, played, bottom and centre-deck cards all size
// themselves from m_fScale, and m_RaisedMap records raised cards: DrawHand reads it to lift
// own-hand cards, and RaiseCards updates it while moving the copies it finds by tag.
// PlayDealAnimation relies on DrawHand having built hidden hand copies, and it hides one
// LayoutCenterDeck copy for each card it reveals.
const char* const kBackNames[] = { "背面大牌-03", "背面大牌-00", "背面大牌-02", "背面大牌-01", "背面小牌-03",
    "背面小牌-00", "背面小牌-02", "背面小牌-01" };
// Indexed by kind - 8, so face kinds run from 8 to 13. GetCardPicture appends a two-digit
// CardIndex to the group name: kind 8 with index 5 looks up the first group's "-05" element.
const char* const kFaceGroups[] = { "正面大牌", "正面小牌", "上侧小牌", "左侧小牌", "右侧小牌", "分小牌" };

// Ids of -10 and below stand for face-down cards. -1 marks an empty slot everywhere in this file,
// so -2 to -9 are neither face-down nor face-up here.
bool IsPlaceholder(CardId card)
{
    return card <= -10;
}

// Used by GetHandCardSpacing to tell whether an opponent's hand is showing faces.
bool IsFaceUp(CardId card)
{
    return card >= 0 && card <= 9999;
}

// Truncates toward zero, so 19 * 1.25 = 23.75 gives 23.
int Truncate(double v)
{
    return int(v);
}

// DrawHand names hand copies new_发<pos>_<picture>_<card>, so this prefix selects one position's
// copies, while "new_发" alone selects every position's.
QString HandGroup(int pos)
{
    return QStringLiteral("new_发%1_").arg(pos);
}

// ShowPlayedCards names its copies new_出_<pos>_<card>; this prefix selects one position's played
// cards.
QString PlayedGroup(int pos)
{
    return QStringLiteral("new_出_%1_").arg(pos);
}

} // namespace

// ---- Pictures and sizes --------------------------------------------------------------

LayoutElement* CLandlordView::GetCardPicture(int kind, CardId card)
{
    // For a placeholder the kind indexes kBackNames directly, so only kinds 0 to 7 are valid; any
    // other kind returns null.
    if (IsPlaceholder(card)) {
        if (kind < 0 || kind > 7)
            return nullptr;
        return Layout().FindElementByName(QString::fromUtf8(kBackNames[kind]));
    }
    // Face-up or unknown ids need a face kind of 8 to 13, and a negative CardIndex also returns
    // null.
    if (kind < 8 || kind > 13)
        return nullptr;
    const int index = CardIndex(card);
    if (index < 0)
        return nullptr;
    return Layout().FindElement("%s-%02d", kFaceGroups[kind - 8], index);
}

// Positions 0 and 1 use small side pictures (backs 5 and 6, faces 11 and 12), and position 2 uses
// the large front pictures (back 0, face 8). For example, position 1 with card -10 resolves to
// kBackNames[6]. Any other position returns null.
LayoutElement* CLandlordView::GetSeatCardPicture(int pos, CardId card)
{
    const bool back = IsPlaceholder(card);
    switch (pos) {
    case 0:
        return GetCardPicture(back ? 5 : 11, card);
    case 1:
        return GetCardPicture(back ? 6 : 12, card);
    case 2:
        return GetCardPicture(back ? 0 : 8, card);
    default:
        return nullptr;
    }
}

QSize CLandlordView::GetCardSize(int pos)
{
    // The size comes from the group's "-00" template, scaled. A missing template gives 0 x 0,
    // which later placement arithmetic then treats as a zero-sized card.
    const char* name = pos == 0 ? "左侧小牌-00" : pos == 1 ? "右侧小牌-00" : "正面大牌-00";
    const LayoutElement* e = Layout().FindElementByName(QString::fromUtf8(name));
    if (!e)
        return { 0, 0 };
    return { Truncate(e->m_rcPos.Width() * m_fScale), Truncate(e->m_rcPos.Height() * m_fScale) };
}

int CLandlordView::GetHandCardSpacing(int pos, const CardId* cards, int count) const
{
    // The own hand always uses a scaled step of 19, e.g. 23 at scale 1.25.
    if (pos == kOwnPos)
        return Truncate(19 * m_fScale);
    int held = 0;
    bool faceUp = false;
    // Counts non-empty slots and notes whether any of them is face-up.
    for (int i = 0; i < count; ++i) {
        if (cards[i] == -1)
            continue;
        ++held;
        faceUp = faceUp || IsFaceUp(cards[i]);
    }
    if (faceUp)
        return Truncate(15 * m_fScale);
    // A face-down opponent hand uses an unscaled step: 15 px for up to 10 cards and 3 px for more,
    // which keeps a long face-down stack short.
    return held <= 10 ? 15 : 3;
}

LayoutElement* CLandlordView::GetCenterArea(int pos)
{
    return Layout().FindElement("居中-%02d", pos);
}

bool CLandlordView::GetHandArea(int pos, Rect& out)
{
    // Produces the rectangle that RedrawHandArea repaints for one position.
    const Rect client = ClientRect();
    if (pos == 0 || pos == 1) {
        const LayoutElement* anchor = GetCenterArea(pos);
        if (!anchor)
            return false;
        const Rect& a = anchor->m_rcPos;
        // A side area is 315 px taller than its anchor and centred on it. For an anchor spanning
        // top 100 to bottom 200: height is 415, centre is 150, so top is -57 and bottom is 358.
        // Position 0 widens 20 px to the right and position 1 20 px to the left.
        const int height = a.Height() + 315;
        const int centre = (a.top + a.bottom) / 2;
        out.left = pos == 0 ? a.left : a.left - 20;
        out.right = pos == 0 ? a.right + 20 : a.right;
        out.top = centre - height / 2;
        out.bottom = out.top + height;
        return true;
    }
    // Any other position, or a missing own anchor, returns false and leaves out untouched.
    if (pos != kOwnPos || !GetCenterArea(kOwnPos))
        return false;
    const QSize card = GetCardSize(kOwnPos);
    // The own fan is 399 scaled px plus one card width, capped at the client width. The area is
    // centred, padded by 38 px on each side, and runs from 20 px above the card top to the client
    // bottom.
    const int fan = std::min(Truncate(399 * m_fScale + card.width()), client.Width());
    out.top = client.bottom - card.height() - 20;
    out.bottom = client.bottom;
    out.left = (client.Width() - fan) / 2 - 38;
    out.right = out.left + fan + 76;
    return true;
}

void CLandlordView::RedrawHandArea(int seat)
{
    Rect area;
    // Nothing is repainted when the position has no area.
    if (GetHandArea(PosOf(seat), area))
        ::RedrawHandArea(Layout(), area, kRaise);
}

// Narrows rect to one card step along the fan and returns the RaiseCards direction for the
// position: 2 (shift right) for position 0, 1 (shift left) for position 1, and 0 (up) otherwise.
// An invalid seat gives a step of 0.
int CLandlordView::GetCardStep(int seat, Rect& rect)
{
    const int pos = PosOf(seat);
    const CardId* hand = IsSeat(seat) ? State().m_Hands[std::size_t(seat)].cards.data() : nullptr;
    const int step = hand ? GetHandCardSpacing(pos, hand, kRowSlots) : 0;
    switch (pos) {
    case 0:
        rect.bottom = rect.top + step;
        return 2;
    case 1:
        rect.top = rect.bottom - step;
        return 1;
    default:
        rect.right = rect.left + step;
        return 0;
    }
}

Rect CLandlordView::GetPlayedCardsRect(int seat)
{
    return Layout().GetElementsRect(PlayedGroup(PosOf(seat)), true);
}

// ---- Removing and marking ---------------------------------------------------------------

Rect CLandlordView::ClearHandCards(int seat, bool redraw)
{
    // Seat -1 clears every position, because all hand copies share the "new_发" prefix. The
    // returned rect is whatever RemoveElements reports.
    if (seat == -1)
        return Layout().RemoveElements(QStringLiteral("new_发"), redraw);
    return Layout().RemoveElements(HandGroup(PosOf(seat)), redraw);
}

void CLandlordView::ClearPlayedCards(int seat, bool redraw)
{
    // Seat -1 clears all played cards. Any other invalid seat does nothing.
    if (seat == -1)
        Layout().RemoveElements(QStringLiteral("new_出"), redraw);
    else if (IsSeat(seat))
        Layout().RemoveElements(PlayedGroup(PosOf(seat)), redraw);
}

void CLandlordView::ClearBidMarks(bool redraw)
{
    Layout().RemoveElements(QStringLiteral("new_叫分"), redraw);
}

void CLandlordView::ClearBidChoice(bool redraw)
{
    // Hides the fixed base panel of the bid choice as well as removing the cloned choice elements.
    Layout().ShowElementByName(QStringLiteral("叫分底盘-00"), false, redraw);
    Layout().RemoveElements(QStringLiteral("new_选叫"), redraw);
}

void CLandlordView::ShowNoBidMark(int pos, bool redraw)
{
    // These marks are fixed elements, one per position, that are only shown or hidden.
    Layout().SetElementVisible(Layout().FindElement("图片不叫-%02d", pos), true, redraw);
}

void CLandlordView::HideNoBidMark(int pos, bool redraw)
{
    Layout().SetElementVisible(Layout().FindElement("图片不叫-%02d", pos), false, redraw);
}

void CLandlordView::ClearCenterDeck(bool redraw)
{
    Layout().RemoveElements(QStringLiteral("new_中间牌"), redraw);
}

void CLandlordView::ClearLandlordMark(bool redraw)
{
    Layout().RemoveElements(QStringLiteral("new_地主"), redraw);
}

void CLandlordView::ClearSmallBottomCards(bool redraw)
{
    Layout().RemoveElements(QStringLiteral("new_小底"), redraw);
}

void CLandlordView::ClearBottomCards(bool redraw)
{
    Layout().RemoveElements(QStringLiteral("new_底"), redraw);
    // Also hides the background that ShowBottomCards and PlayDealAnimation make visible.
    Layout().SetElementVisible(Layout().FindElement("分背景-00"), false, redraw);
}

void CLandlordView::ShowBidMark(int pos, int bid, bool redraw)
{
    CLayoutController& layout = Layout();
    const LayoutElement* picture = layout.FindElement("叫%d分-00", bid);
    // "%d%d" with pos and 0 looks up e.g. "-20" for position 2.
    const LayoutElement* anchor = layout.FindElement("位置叫分-%d%d", pos, 0);
    if (!picture || !anchor)
        return;
    // Only one bid mark is shown at a time. The old marks are removed only after both lookups
    // succeed, so a missing picture leaves them in place.
    ClearBidMarks(redraw);
    LayoutElement* mark = layout.CloneElement(picture, "new_叫分");
    if (!mark)
        return;
    mark->MoveToElement(anchor);
    layout.UpdateAnchors(mark, anchor);
    layout.SetElementVisible(mark, true, redraw);
}

void CLandlordView::ShowLandlordMark(int pos, bool redraw)
{
    CLayoutController& layout = Layout();
    // Unlike ShowBidMark, the old mark is removed before the lookups, so a missing element leaves
    // no landlord mark at all.
    ClearLandlordMark(redraw);
    const LayoutElement* picture = layout.FindElement("地主-00");
    const LayoutElement* anchor = layout.FindElement("地主位-%02d", pos);
    if (!picture || !anchor)
        return;
    LayoutElement* mark = layout.CloneElement(picture, "new_地主");
    if (!mark)
        return;
    mark->MoveToElement(anchor);
    layout.UpdateAnchors(mark, anchor);
    layout.SetElementVisible(mark, true, redraw);
}

void CLandlordView::ShowCardCount(const CardId* cards, int count, int seat, bool redraw, bool visible)
{
    LayoutElement* e = Layout().FindElement("位置张数-%02d", PosOf(seat));
    if (!e)
        return;
    int held = 0;
    // Counts non-empty slots; three cards give "（3张）".
    for (int i = 0; i < count; ++i)
        held += cards[i] != -1;
    e->SetText(QStringLiteral("（%1张）").arg(held));
    Layout().SetElementVisible(e, visible, redraw);
}

void CLandlordView::HideBidControls(bool redraw)
{
    // Hides every button id from IDC_NO_BID through IDC_BID3 inclusive, skipping ids that have no
    // button.
    for (int id = IDC_NO_BID; id <= IDC_BID3; ++id) {
        if (CSkinRgnButton* b = Button(id))
            b->hide();
    }
    for (int pos = 0; pos < kSeats; ++pos)
        HideNoBidMark(pos, redraw);
    ClearBidMarks(redraw);
    ClearBidChoice(redraw);
}

void CLandlordView::ClearTable(bool redraw)
{
    CLayoutController& layout = Layout();
    // Hides the play, hint and pass buttons.
    for (int id : { IDC_PLAY, IDC_HINT, IDC_PASS }) {
        if (CSkinRgnButton* b = Button(id))
            b->hide();
    }
    ClearLandlordMark(redraw);
    ClearSmallBottomCards(redraw);
    ClearPlayedCards(-1, redraw);
    ClearHandCards(-1, redraw);
    m_Clock.Hide(redraw, true);
    ClearBottomCards(redraw);
    layout.RemoveElements(QStringLiteral("new_飞刀"), redraw);
    layout.ShowElementByName(QStringLiteral("文字叫分-00"), false, redraw);
    layout.ShowElementByName(QStringLiteral("文字庄家-00"), false, redraw);
    layout.ShowElementByName(QStringLiteral("new_左上角刀-00"), false, redraw);
    // m_RaisedMap is keyed by card id, so it is emptied here; otherwise the next deal would draw
    // those ids raised.
    m_RaisedMap.clear();
}

// ---- Hands ------------------------------------------------------------------------------------

void CLandlordView::DrawHand(CardId* cards, int count, int seat, bool redraw, bool visible, int)
{
    const int pos = PosOf(seat);
    // A null array or an out-of-range position returns before anything is cleared.
    if (!cards || pos < 0 || pos >= kSeats)
        return;
    // Cleared without a redraw; the hand is repainted once at the end.
    ClearHandCards(seat, false);
    int held = 0;
    bool hidden = false;
    for (int i = 0; i < count; ++i) {
        held += cards[i] != -1;
        hidden = hidden || IsPlaceholder(cards[i]);
    }
    // Face-down places have no rank to sort by: such a hand keeps its order.
    if (State().m_bySortMode != 255 && held > 0 && !hidden)
        m_pDlg->Rules().SortBySuitScore(cards, count, State().m_bySortMode);

    CLayoutController& layout = Layout();
    // Without an anchor the old hand has already been removed, and nothing new is drawn.
    LayoutElement* anchor = GetCenterArea(pos);
    if (!anchor)
        return;
    const QSize size = GetCardSize(pos);
    const int W = size.width();
    const int H = size.height();
    // The step is computed over all count slots, including empty ones.
    const int S = GetHandCardSpacing(pos, cards, count);
    const int n = held;
    const int raise = Truncate(kRaise * m_fScale);
    // i counts slots and k counts drawn cards. The own hand is placed by slot and the side hands
    // by k, so empty slots leave gaps only in the own row.
    int k = 0;
    for (int i = 0; i < count; ++i) {
        const CardId card = cards[i];
        if (card == -1)
            continue;
        const LayoutElement* picture = GetSeatCardPicture(pos, card);
        if (!picture)
            continue;
        // The copy name carries the position, the GBK-decoded template name and the card id.
        LayoutElement* e = layout.CloneElement(
            picture, "new_发%d_%s_%d", pos, Gbk::Decode(picture->Name()).toUtf8().constData(), int(card));
        if (!e)
            continue;
        e->m_fZoom = float(m_fScale);
        // The tag holds the card id so that HandCardElement can find this copy.
        e->m_nTag = card;
        const int w = Truncate(picture->m_rcPos.Width() * m_fScale);
        const int h = Truncate(picture->m_rcPos.Height() * m_fScale);
        int order = 0;
        QPoint at = HandCardPoint({ pos, i, k, n, S, QSize(W, H), anchor }, order);
        // A raised own card is drawn kRaise * m_fScale px higher.
        if (pos == kOwnPos && IsCardRaised(card))
            at.ry() -= raise;
        e->m_nOrder = order;
        e->m_rcPos = Rect::FromXYWH(at.x(), at.y(), w, h);
        e->m_bHidden = !visible;
        layout.UpdateAnchors(e, anchor);
        ++k;
    }
    // Stretches the own anchor over the card row.
    if (pos == kOwnPos)
        FitOwnHandAnchor(anchor, H);
    if (redraw)
        RedrawHandArea(seat);
}

QPoint CLandlordView::HandCardPoint(const CardPlace& p, int& order) const
{
    const Rect client = ClientRect();
    const Rect& a = p.anchor->m_rcPos;
    if (p.pos == kOwnPos) {
        // The own row is centred on the client width. With a width of 800, n = 17, a step of 19
        // and a card width of 71, slot 0 sits at x = (800 - 304 - 71) / 2 = 212 and slot 16 at
        // 516. Order rises with the slot, so later cards cover earlier ones.
        order = p.slot + p.anchor->m_nOrder;
        return { (client.Width() - (p.n - 1) * p.step - p.card.width()) / 2 + p.slot * p.step,
            client.bottom - p.card.height() };
    }
    const int centreY = (a.top + a.bottom) / 2;
    // Side stacks are centred vertically on the anchor. Position 0 sits at the anchor's left edge
    // with rising order; position 1 sits 92 px inside the right edge with falling order, so its
    // earlier cards lie on top.
    order = p.pos == 0 ? p.k + p.anchor->m_nOrder : p.anchor->m_nOrder - p.k;
    return { p.pos == 0 ? a.left : client.right - p.card.width() - 92,
        centreY - ((p.n - 1) * p.step + p.card.height()) / 2 + p.k * p.step };
}

void CLandlordView::FitOwnHandAnchor(LayoutElement* anchor, int cardHeight)
{
    const Rect client = ClientRect();
    // Makes the anchor span from the card top to 10 px above the client bottom.
    anchor->m_rcPos.top = client.bottom - cardHeight;
    anchor->m_rcPos.bottom = client.bottom - 10;
}

QPoint CLandlordView::PlayedCardPoint(const CardPlace& p)
{
    const Rect client = ClientRect();
    const int W = p.card.width();
    const int H = p.card.height();
    // Position 0 starts 100 px plus one card width right of the client left and grows rightward.
    if (p.pos == 0)
        return { client.left + 100 + W + p.k * p.step, p.anchor->m_rcPos.top };
    // Position 1 is right-aligned: its last card (k = n - 1) sits at client.right - W - W1 - 112,
    // and earlier cards step left.
    if (p.pos == 1) {
        const int W1 = GetCardSize(1).width();
        return { client.right - W - W1 - 112 - (p.n - 1 - p.k) * p.step, p.anchor->m_rcPos.top };
    }
    // The own row is centred, 2H + 30 px above the client bottom.
    return { (client.Width() - (p.n - 1) * p.step - W) / 2 + p.k * p.step, client.bottom - 2 * H - 30 };
}

void CLandlordView::DrawAllHands(bool redraw)
{
    // Each hand is built without its own repaint, then one PaintAll covers everything. The count
    // texts still use redraw.
    for (int seat = 0; seat < kSeats; ++seat) {
        CardRow& hand = State().m_Hands[std::size_t(seat)].cards;
        DrawHand(hand.data(), kRowSlots, seat, false, true);
        ShowCardCount(hand.data(), kRowSlots, seat, redraw, true);
    }
    // The bottom cards are rebuilt on every call.
    ShowBottomCards(State().m_BottomCards.data(), kBottomCards, false);
    if (redraw)
        PaintAll();
}

void CLandlordView::ShowPlayedCards(const CardId* cards, int count, int seat, bool redraw)
{
    const int pos = PosOf(seat);
    if (pos < 0 || pos >= kSeats)
        return;
    CLayoutController& layout = Layout();
    ClearPlayedCards(seat, false);
    CardRow play = EmptyRow();
    // Copies at most kRowSlots ids, then sorts them with the fixed mode 2, whatever the player's
    // sort mode is.
    std::copy_n(cards, std::min(count, kRowSlots), play.begin());
    m_pDlg->Rules().SortBySuitScore(play.data(), kRowSlots, 2);
    const int n = CountCards(play);
    const LayoutElement* anchor = layout.FindElement("出牌位-%02d", pos);
    if (n > 0 && anchor) {
        // Played cards use the own card size and the own step of 19 scaled px for every position.
        const QSize size = GetCardSize(kOwnPos);
        const int d = Truncate(19 * m_fScale);
        int k = 0;
        for (CardId card : play) {
            if (card == -1)
                continue;
            // Face-down cards use back kind 0 and the others large face kind 8.
            const LayoutElement* picture = GetCardPicture(IsPlaceholder(card) ? 0 : 8, card);
            if (!picture)
                continue;
            LayoutElement* e = layout.CloneElement(picture, "new_出_%d_%d", pos, int(card));
            if (!e)
                continue;
            e->m_fZoom = float(m_fScale);
            e->m_nTag = card;
            const QPoint at = PlayedCardPoint({ pos, k, k, n, d, size, anchor });
            e->m_rcPos = Rect::FromXYWH(at.x(), at.y(), Truncate(picture->m_rcPos.Width() * m_fScale),
                Truncate(picture->m_rcPos.Height() * m_fScale));
            e->m_bHidden = false;
            e->m_nOrder = k + anchor->m_nOrder;
            layout.UpdateAnchors(e, anchor);
            ++k;
        }
    }
    // Repaints only the union of this position's played copies.
    if (redraw)
        layout.RedrawRect(layout.GetElementsRect(PlayedGroup(pos), false), false);
}

void CLandlordView::ShowBottomCards(const CardId* cards, int count, bool redraw)
{
    CLayoutController& layout = Layout();
    layout.RemoveElements(QStringLiteral("new_底"), false);
    const LayoutElement* anchor = layout.FindElement("位置底牌-00");
    if (!anchor)
        return;
    const int B = anchor->m_rcPos.Width();
    // Orders start 10000 above the topmost hand copy, so the background and then each bottom card
    // draw over the hands.
    int order = layout.GetGroupTopOrder(QStringLiteral("new_发")) + 10000;
    LayoutElement* back = layout.FindElement("分背景-00");
    if (back) {
        back->m_nOrder = ++order;
        back->m_bHidden = false;
    }
    const Rect client = ClientRect();
    Rect area = back ? back->m_rcPos : Rect {};
    for (int i = 0; i < count; ++i) {
        const CardId card = cards[i];
        if (card == -1)
            continue;
        // Any negative id uses the large back picture; only -1 is skipped.
        const LayoutElement* picture = card < 0 ? layout.FindElement("背面大牌-03") : GetCardPicture(8, card);
        if (!picture)
            continue;
        LayoutElement* e = layout.CloneElement(picture, "new_底_%d", i);
        if (!e)
            continue;
        // Cards are 80 px apart, unscaled, and centred using the anchor width B. For a width of
        // 800, B = 70 and count 3: x = (800 - 70 - 160) / 2 = 285, then 365 and 445.
        e->SetPosition((client.Width() - B - 80 * (count - 1)) / 2 + 80 * i, anchor->m_rcPos.top);
        e->m_nTag = card;
        e->m_nOrder = ++order;
        layout.UpdateAnchors(e, anchor);
        area = area.United(e->m_rcPos);
    }
    if (redraw && back)
        layout.RedrawRect(area, false);
}

void CLandlordView::LayoutCenterDeck(bool redraw)
{
    CLayoutController& layout = Layout();
    // A visible first copy means the deck is already laid out; otherwise copies are built again.
    if (const LayoutElement* first = layout.FindElement("new_中间牌-00"); first && !first->m_bHidden)
        return;
    LayoutElement* anchor = layout.FindElement("中间牌-00");
    const LayoutElement* back = layout.FindElement("背面小牌-03");
    if (!anchor || !back)
        return;
    const Rect client = ClientRect();
    anchor->SetPosition((client.Width() - anchor->m_rcPos.Width()) / 2, anchor->m_rcPos.top);
    Rect area;
    // Builds 54 back copies. Every four share a 2 px offset step, so y offsets run from 2 (copies
    // 0-3) to 28 (copies 52-53). Order falls with i, so copy 00 lies on top.
    for (int i = 0; i < 54; ++i) {
        LayoutElement* e = layout.CloneElement(back, "new_中间牌-%02d", i);
        if (!e)
            continue;
        const int group = i / 4;
        e->SetPosition(anchor->m_rcPos.left, anchor->m_rcPos.top + 2 * (group + 1));
        e->m_nOrder = anchor->m_nOrder - i;
        e->m_bHidden = false;
        layout.UpdateAnchors(e, anchor);
        area = area.United(e->m_rcPos);
    }
    if (redraw)
        layout.RedrawRect(area, false);
}

void CLandlordView::PlayDealAnimation()
{
    if (g_bLargeTable)
        m_fScale = ScaleForSize();
    LandlordState& s = State();
    const std::uint8_t keptSort = s.m_bySortMode;
    // Mode 255 makes DrawHand skip sorting, so cards appear in dealt order. The mode is restored
    // before DrawAllHands sorts again.
    s.m_bySortMode = 255;

    CLayoutController& layout = Layout();
    ClearHandCards(-1, false);
    for (int seat = 0; seat < kSeats; ++seat)
        DrawHand(s.m_Hands[std::size_t(seat)].cards.data(), kRowSlots, seat, false, false);

    int deck = 0;
    auto takeFromDeck = [&] {
        if (LayoutElement* d = layout.FindElement("new_中间牌-%02d", deck++))
            layout.SetElementVisible(d, false, true);
    };
    // Deals round-robin: slot k of every seat, then the next slot, with one sound per round. Each
    // reveal hides the next deck copy, with a 10 ms pause between reveals.
    for (int k = 0; k < kRowSlots; ++k) {
        for (int seat = 0; seat < kSeats; ++seat) {
            const CardId card = s.m_Hands[std::size_t(seat)].cards[std::size_t(k)];
            if (card == -1)
                continue;
            layout.SetElementVisible(HandCardElement(card), true, true);
            takeFromDeck();
            Pause(10);
        }
        PlaySound(QStringLiteral("发牌.wav"));
    }

    // The three bottom cards, face down on their background.
    const LayoutElement* anchor = layout.FindElement("位置底牌-00");
    const LayoutElement* back = layout.FindElement("背面大牌-03");
    LayoutElement* background = layout.FindElement("分背景-00");
    int order = layout.GetGroupTopOrder(QStringLiteral("new_发")) + 10000;
    if (background) {
        background->m_nOrder = ++order;
        background->m_bHidden = false;
    }
    if (anchor && back) {
        const Rect client = ClientRect();
        const int B = anchor->m_rcPos.Width();
        layout.RemoveElements(QStringLiteral("new_底"), false);
        // The fixed 160 equals ShowBottomCards' 80 * (count - 1) for three cards. Each bottom card
        // also takes a copy from the deck.
        for (int i = 0; i < kBottomCards; ++i) {
            LayoutElement* e = layout.CloneElement(back, "new_底_%d", i);
            if (!e)
                continue;
            e->SetPosition((client.Width() - B - 160) / 2 + 80 * i, anchor->m_rcPos.top);
            e->m_nOrder = ++order;
            layout.UpdateAnchors(e, anchor);
            layout.RedrawElement(e, false);
            takeFromDeck();
        }
    }
    if (background)
        layout.RedrawElement(background, false);

    s.m_bySortMode = keptSort;
    // Rebuilds every hand visible and sorted, and replaces these bottom copies through
    // ShowBottomCards.
    DrawAllHands(true);
    ApplyScale();
}

LayoutElement* CLandlordView::HandCardElement(CardId card)
{
    std::vector<LayoutElement*> cards;
    // Linear search over all hand copies; returns the first one whose tag matches, or null.
    Layout().CollectElementsByName(QStringLiteral("new_发"), cards, -1);
    for (LayoutElement* e : cards) {
        if (e->m_nTag == card)
            return e;
    }
    return nullptr;
}

// ---- Selection ---------------------------------------------------------------------------

void CLandlordView::RaiseCards(const CardId* cards, int count, bool raise, bool redraw, int direction)
{
    // Direction 0 moves up, 1 left, 2 right and 3 down; out-of-range values are clamped.
    static constexpr int dx[] = { 0, -1, 1, 0 };
    static constexpr int dy[] = { -1, 0, 0, 1 };
    const int d = std::clamp(direction, 0, 3);
    Rect area;
    for (int i = 0; i < count; ++i) {
        const CardId card = cards[i];
        if (card == -1)
            continue;
        const bool raised = IsCardRaised(card);
        // Cards already in the wanted state are skipped, so repeated calls do not move them twice.
        if (raised == raise)
            continue;
        // The map is updated even when no copy exists for the card.
        m_RaisedMap[card] = raise ? 1 : 0;
        LayoutElement* e = HandCardElement(card);
        if (!e)
            continue;
        const Rect before = e->m_rcPos;
        // Moves by the unscaled kRaise, while DrawHand lifts by the scaled value.
        const int step = raise ? kRaise : -kRaise;
        e->SetPosition(before.left + dx[d] * step, before.top + dy[d] * step);
        e->m_bHidden = false;
        Layout().UpdateAnchors(e, nullptr);
        // The repaint area covers both the old and the new spot.
        area = area.United(before).United(e->m_rcPos);
    }
    if (redraw && !area.IsEmpty())
        Layout().RedrawRect(area, false);
}

bool CLandlordView::IsCardRaised(CardId card) const
{
    const auto it = m_RaisedMap.find(card);
    // A card missing from the map counts as not raised.
    return it != m_RaisedMap.end() && it->second == 1;
}

void CLandlordView::SetHandRaised(int seat, bool raise, bool sound, bool redraw)
{
    if (sound)
        PlayWave(QStringLiteral("card_click.wav"));
    if (IsSeat(seat)) {
        Rect strip;
        const CardRow& hand = State().m_Hands[std::size_t(seat)].cards;
        // strip is only needed to get the seat's direction. The play buttons are refreshed even
        // for an invalid seat.
        RaiseCards(hand.data(), kRowSlots, raise, redraw, GetCardStep(seat, strip));
    }
    m_pDlg->RefreshPlayButtons(true);
}

int CLandlordView::CountHandCards(int seat) const
{
    return IsSeat(seat) ? CountCards(State().m_Hands[std::size_t(seat)].cards) : 0;
}

int CLandlordView::CountSelectedCards(int seat) const
{
    if (!IsSeat(seat))
        return 0;
    int n = 0;
    for (CardId c : State().m_Hands[std::size_t(seat)].cards)
        n += c != -1 && IsCardRaised(c);
    return n;
}

void CLandlordView::GetRaisedCards(int seat, CardId* out, int n) const
{
    // out is filled with -1 first, then receives up to n raised cards in hand order.
    std::fill(out, out + n, CardId(-1));
    if (!IsSeat(seat))
        return;
    int k = 0;
    for (CardId c : State().m_Hands[std::size_t(seat)].cards) {
        if (k >= n)
            break;
        if (c != -1 && IsCardRaised(c))
            out[k++] = c;
    }
}

int CLandlordView::FindCardOwner(CardId card, bool* found) const
{
    if (found)
        *found = false;
    // -1 is never searched. Otherwise the first seat holding the card wins.
    if (card == -1)
        return -1;
    for (int seat = 0; seat < kSeats; ++seat) {
        const CardRow& hand = State().m_Hands[std::size_t(seat)].cards;
        if (std::find(hand.begin(), hand.end(), card) != hand.end()) {
            if (found)
                *found = true;
            return seat;
        }
    }
    return -1;
}

bool CLandlordView::HitTestHand(int seat, int x, int y)
{
    return HitTestSeatHand(Layout(), seat, x, y, [this](int card) { return FindCardOwner(CardId(card)); });
}

// ---- Texts, sounds and the bomb -------------------------------------------------------------

void CLandlordView::UpdateScoreInfo(bool redraw)
{
    CLayoutController& layout = Layout();
    const LandlordState& s = State();
    LayoutElement* multiplier = layout.FindElement("左上角倍数-00");
    LayoutElement* bid = layout.FindElement("左上角叫分-00");
    LayoutElement* base = layout.FindElement("左上角底分-00");
    // During phases 1 to 3, a zero multiplier leaves that text untouched, and a zero highest bid
    // hides any visible bid text.
    if (s.m_byPhase >= 1 && s.m_byPhase <= 3) {
        if (s.m_nMultiplier != 0 && multiplier) {
            multiplier->SetText(QStringLiteral("×%1").arg(s.m_nMultiplier));
            layout.SetElementVisible(multiplier, true, redraw);
        }
        if (s.m_Bids.highestBid != 0 && bid) {
            bid->SetText(QStringLiteral("%1 分").arg(s.m_Bids.highestBid));
            layout.SetElementVisible(bid, true, redraw);
        } else if (bid && !bid->m_bHidden) {
            // A new deal before any bid: the last hand's bid is not this one's.
            layout.SetElementVisible(bid, false, redraw);
        }
        return;
    }
    // Outside those phases the bid text is hidden, the multiplier is reset to "1倍", and the base
    // score shows "未定".
    layout.SetElementVisible(bid, false, redraw);
    if (multiplier) {
        multiplier->SetText(QStringLiteral("1倍"));
        layout.RedrawElement(multiplier, false);
    }
    if (base) {
        base->SetText(QStringLiteral("未定"));
        layout.SetElementVisible(base, true, redraw);
    }
}

void CLandlordView::PlayCardSound(int seat, const CardId* cards, int count)
{
    PatternResults kinds;
    m_pDlg->Rules().Analyse(cards, count, kinds);
    // When the first analysed pattern is a four-of-a-face or a rocket, the bomb effect plays and
    // brings its own sound; anything else plays the throw sound.
    if (!kinds.empty() && (kinds[0].kind == PatternKind::FourOfAFace || kinds[0].kind == PatternKind::Rocket))
        PlayBombEffect(seat);
    else
        PlaySound(QStringLiteral("throw.wav"));
}

void CLandlordView::PlayBombEffect(int seat)
{
    CLayoutController& layout = Layout();
    LayoutElement* bomb = layout.FindElement("爆炸1-00");
    const Rect played = GetPlayedCardsRect(seat);
    // Nothing happens when the seat has no played copies.
    if (!bomb || played.IsEmpty())
        return;
    const int pos = PosOf(seat);
    // The bomb is centred over the played cards. For cards spanning 300 to 500 and a bomb 100 px
    // wide, x = 350. Side positions are shifted 150 px lower.
    const int x = (played.left + played.right - bomb->m_rcPos.Width()) / 2;
    int y = played.top + GetCardSize(kOwnPos).height() - bomb->m_rcPos.Height();
    if (pos == 0 || pos == 1)
        y += 150;
    // Order 9999 puts the explosion above the cards. The call blocks until the animation ends.
    bomb->m_nOrder = 9999;
    PlayAnimation(bomb, Gbk::Encode(QStringLiteral("爆炸1")), x, y, x, y);
    PlaySound(QStringLiteral("炸弹678.wav"));
    WaitForAnimation(bomb, true);
}
