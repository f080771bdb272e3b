// The mahjong table's seat drawing: each seat's hand and melds are run-time
// copies ("new_发", "new_碰", "new_杠") of the layout's tile templates,
// placed by fixed steps from the seat's anchors and tagged with their tile
// id; claim arrows mark where a meld's tile came from; raising and dimming
// change the copies in place.
#include "games/mahjong/MahjongView.h"

#include "foundation/core/GbkCodec.h"
#include "frame/GameApp.h"
#include "games/common/HandPieces.h"
#include "games/mahjong/MahjongDlg.h"

#include <algorithm>

using namespace Mahjong;

namespace {

// Hand ids 1000 to 1999 are drawn tiles. DrawSeatHand places such a tile apart, after the sorted
// hand, and subtracts 1000 from it when looking it up in the lying set.
bool IsDrawn(int tile)
{
    return tile >= 1000 && tile <= 1999;
}

// What differs between the four seats' melds.
struct MeldGeometry {
    // Name of the layout element whose top-left corner is where the seat's first meld starts.
    const char* anchor;
    // Format of the face templates, filled with the tile kind.
    const char* face;
    // Template for the first three tiles of a concealed kong.
    const char* back;
    QPoint step; // per tile; x of the top seat and the bottom is the width
    // Added after every meld slot, empty slots included.
    QPoint gap;
    QPoint stacked; // the kong's fourth tile from the next free place
    // When true, step.x and stacked.x count tile widths rather than pixels. For example, the top
    // seat's -1 moves one tile width to the left.
    bool stepByWidth;
};

// Indexed by position 0 to 3.
const MeldGeometry kMeldGeometry[4] = {
    { "碰位-00", "出牌左-%02d", "未出左-00", { -5, 23 }, { -2, 13 }, { 8, -58 }, false },
    { "碰位-01", "出牌上-%02d", "未出上-00", { -1, 0 }, { -5, 0 }, { 2, -23 }, true },
    { "碰位-02", "出牌右-%02d", "未出右-00", { -5, -23 }, { 0, -13 }, { 8, 35 }, false },
    { "碰位-03", "出牌下-%02d", "未出下2-00", { 1, 0 }, { 5, 0 }, { -2, -23 }, true },
};

} // namespace

int ClassifyMeld(const Meld& meld, const CMahjongRules& rules)
{
    // Four filled tiles give 2, and a count other than three or four gives -1. With three tiles,
    // the result is 0 when CountKind finds all three of the first tile's kind, and 1 otherwise.
    // PlaceMeldArrow picks its reference tile from this value.
    int filled = 0;
    for (TileId t : meld.tiles)
        filled += t != -1;
    if (filled == 4)
        return 2;
    if (filled != 3)
        return -1;
    const int key = rules.WildKindOf(meld.tiles[0]);
    return rules.CountKind(meld.tiles.data(), 3, key) == 3 ? 0 : 1;
}

LayoutElement* CMahjongView::GetSeatTilePicture(int pos, int tile, bool lying)
{
    static const char* const backs[4][2]
        = { { "手里左背面-00", "未出左-00" }, { "手里上背面-00", "未出上-00" },
              { "手里右背面-00", "未出右-00" }, { "手里下背面-00", "未出下1-00" } };
    static const char* const faces[4][2]
        = { { "出牌左", "出牌左" }, { "出牌下", "出牌上" }, { "出牌右", "出牌右" }, { "手里下", "出牌下" } };
    // Positions outside 0 to 3 give null. An id below -9 picks the back template; lying picks the
    // second column of either table.
    if (pos < 0 || pos > 3)
        return nullptr;
    if (tile < -9)
        return Layout().FindElementByName(QString::fromUtf8(backs[pos][lying ? 1 : 0]));
    // Kinds outside 0 to 26 give null. For example, kind 5 finds the face group of the chosen
    // column with the suffix -05.
    const int kind = TileKind(tile);
    if (kind < 0 || kind > 26)
        return nullptr;
    return Layout().FindElement("%s-%02d", faces[pos][lying ? 1 : 0], kind);
}

LayoutElement* CMahjongView::GetTilePicture(int set, int tile)
{
    // Face-down ids give a back only for sets 0, 5, 6 and 7. Faces exist only for sets 8 and 15 to
    // 21; every other set gives null.
    if (tile < -9) {
        switch (set) {
        case 0:
            return Layout().FindElementByName(QStringLiteral("手里下背面-00"));
        case 5:
            return Layout().FindElementByName(QStringLiteral("手里左背面-00"));
        case 6:
            return Layout().FindElementByName(QStringLiteral("手里右背面-00"));
        case 7:
            return Layout().FindElementByName(QStringLiteral("手里上背面-00"));
        default:
            return nullptr;
        }
    }
    const int kind = TileKind(tile);
    if (kind < 0 || kind > 26)
        return nullptr;
    const char* group = nullptr;
    switch (set) {
    case 8:
        group = "手里下";
        break;
    case 15:
        group = "出牌左";
        break;
    case 16:
        group = "出牌左2";
        break;
    case 17:
        group = "出牌右";
        break;
    case 18:
        group = "出牌右2";
        break;
    case 19:
        group = "出牌上";
        break;
    case 20:
        group = "出牌下";
        break;
    case 21:
        group = "最小牌";
        break;
    default:
        return nullptr;
    }
    return Layout().FindElement("%s-%02d", group, kind);
}

void CMahjongView::ClearSeatTiles(int seat, bool redraw)
{
    CLayoutController& layout = Layout();
    // Seat -1 removes the copies of every seat, plus the wild marks. Wild marks are numbered 3 and
    // are made only for position 3, so a single seat removes them only when its position is
    // kOwnPos.
    if (seat == -1) {
        for (const char* part : { "new_发", "new_碰", "new_杠" })
            layout.RemoveElements(QString::fromUtf8(part), redraw);
        layout.RemoveElements(QStringLiteral("new_百搭标记3"), redraw);
        return;
    }
    const int v = PosOf(seat);
    if (v < 0 || v > 3)
        return;
    for (const char* part : { "new_发%1", "new_碰%1", "new_杠%1", "new_碰方向%1", "new_杠方向%1" })
        layout.RemoveElements(QString::fromUtf8(part).arg(v), redraw);
    if (v == kOwnPos)
        layout.RemoveElements(QStringLiteral("new_百搭标记3"), redraw);
}

void CMahjongView::RedrawSeatHand(int seat)
{
    const int v = PosOf(seat);
    if (v < 0 || v > 3)
        return;
    // Redraws the bounding rectangle of the seat's hand copies, and does nothing when there are
    // none.
    const Rect r = Layout().GetElementsRect(QStringLiteral("new_发%1").arg(v), true);
    if (!r.IsEmpty())
        Layout().RedrawRect(r, false);
}

QPoint CMahjongView::DrawSeatMelds(int pos, const std::array<Meld, kMeldSlots>& melds, bool lying)
{
    // Returns the point just past the last meld's gap, or a null point when no tile was placed;
    // DrawSeatHand uses that to decide where the hand starts.
    if (pos < 0 || pos > 3)
        return {};
    const MeldGeometry& g = kMeldGeometry[pos];
    CLayoutController& layout = Layout();
    const LayoutElement* anchor = layout.FindElementByName(QString::fromUtf8(g.anchor));
    if (!anchor)
        return {};
    int x = anchor->m_rcPos.left;
    int y = anchor->m_rcPos.top;
    int nonEmpty = 0;
    for (const Meld& m : melds)
        nonEmpty += m.tiles[0] != -1;
    // When lying, top and bottom move by the meld count. For example, top with two melds gives x
    // += -100 + 10 = -90, and bottom with two melds gives x += 100.
    if (lying && nonEmpty >= 1 && nonEmpty <= 4) {
        if (pos == 1)
            x += -100 + 10 * (nonEmpty - 1);
        else if (pos == 3)
            x += 110 - 10 * (nonEmpty - 1);
    }
    bool placedAny = false;
    // Draw order starts at 2000 for the left seat, 3000 for the top seat, and the anchor's order
    // otherwise. The right seat's order counts down, the others' count up.
    int order = pos == 0 ? 2000 : pos == 1 ? 3000 : anchor->m_nOrder;
    for (int m = 0; m < kMeldSlots; ++m) {
        const Meld& meld = melds[std::size_t(m)];
        int filled = 0;
        for (TileId t : meld.tiles)
            filled += t != -1;
        std::array<LayoutElement*, 4> placed {};
        const bool kong = filled == 4;
        // A concealed kong (type 5) shows its first three tiles as backs and its fourth as a face.
        const bool concealed = kong && meld.type == 5;
        QPoint afterThree;
        int firstOrder = order;
        for (int s = 0; s < 4; ++s) {
            const TileId t = meld.tiles[std::size_t(s)];
            if (t == -1)
                continue;
            const LayoutElement* templ = (concealed && s < 3)
                ? layout.FindElementByName(QString::fromUtf8(g.back))
                : layout.FindElement(g.face, TileKind(t));
            if (!templ)
                continue;
            const char* fmt = kong ? "new_杠%d_%d%d" : "new_碰%d_%d%d";
            // Kongs of the top seat in the first three slots use a name with an extra underscore
            // before the tile id.
            LayoutElement* e = pos == 1 && kong && m < 3
                ? layout.CloneElement(templ, "new_杠%d_%d_%d", pos, m, int(t))
                : layout.CloneElement(templ, fmt, pos, m, int(t));
            if (!e)
                continue;
            e->m_nTag = t;
            const int w = templ->m_rcPos.Width();
            // The fourth kong tile is placed from afterThree, the point after the third tile. For
            // example, at the bottom seat with width 40 it lands at afterThree.x - 80 and
            // afterThree.y - 23, one order above.
            if (s == 3 && kong) {
                e->m_rcPos
                    = Rect::FromXYWH(afterThree.x() + (g.stepByWidth ? g.stacked.x() * w : g.stacked.x()),
                        afterThree.y() + g.stacked.y(), w, templ->m_rcPos.Height());
                e->m_nOrder = pos == 2 ? firstOrder + 1 : order + 1;
            } else {
                e->m_rcPos = Rect::FromXYWH(x, y, w, templ->m_rcPos.Height());
                e->m_nOrder = pos == 2 ? order-- : order++;
                x += g.stepByWidth ? g.step.x() * w : g.step.x();
                y += g.step.y();
                if (s == 2)
                    afterThree = QPoint(x, y);
            }
            e->m_bHidden = false;
            layout.UpdateAnchors(e, anchor);
            placed[std::size_t(s)] = e;
            placedAny = true;
        }
        // After a kong, the order counter moves one further, past the stacked tile's order.
        if (kong)
            ++order;
        x += g.gap.x();
        y += g.gap.y();
        PlaceMeldArrow(pos, meld, m, placed);
    }
    return placedAny ? QPoint(x, y) : QPoint();
}

void CMahjongView::PlaceMeldArrow(
    int pos, const Meld& meld, int index, const std::array<LayoutElement*, 4>& placed)
{
    // No arrow is drawn for a concealed meld or when the low byte of fromSeat is 255. The
    // reference tile is the middle one for kind 0, the claimed tile for kind 1 (falling back to
    // the middle one), and the fourth tile for kind 2.
    if (meld.type == 5 || (meld.fromSeat & 0xFF) == 255)
        return;
    const int kind = ClassifyMeld(meld, m_pDlg->Rules());
    if (kind < 0)
        return;
    LayoutElement* ref = nullptr;
    if (kind == 0) {
        ref = placed[1];
    } else if (kind == 1) {
        for (int s = 0; s < 4 && !ref; ++s)
            if (meld.tiles[std::size_t(s)] == meld.claimedTile)
                ref = placed[std::size_t(s)];
        if (!ref)
            ref = placed[1];
    } else {
        ref = placed[3];
    }
    if (!ref)
        return;
    const int from = meld.fromSeat & 0xFF;
    const int fromPos = from < 4 ? PosOf(from) : -1;
    LayoutElement* templ = Layout().FindElement("方向-%02d", fromPos);
    if (!templ)
        return;
    LayoutElement* e
        = Layout().CloneElement(templ, "new_碰方向%d%d_%d%d-00", pos, from, index, int(meld.tiles[0]));
    if (!e)
        return;
    // Fixed places from the tile's corner: beside the left seat's tiles,
    // below the top seat's, on the right and bottom seats' tiles; the
    // skin's tiles and arrows are sized for them.
    static const QPoint offsets[4] = { { 53, 7 }, { 14, 25 }, { 0, 5 }, { 14, 0 } };
    const QPoint off = offsets[pos];
    e->SetPosition(ref->m_rcPos.left + off.x(), ref->m_rcPos.top + off.y());
    const LayoutElement* order = Layout().FindElementByName(QStringLiteral("方向-00"));
    // Every arrow takes the order of the element "方向-00" when it exists, and the template's own
    // order otherwise.
    e->m_nOrder = order ? order->m_nOrder : templ->m_nOrder;
    e->m_bHidden = false;
    // The arrow copies the reference tile's anchors, so it follows that tile.
    e->CopyAnchors(*ref);
}

void CMahjongView::DrawSeatHand(const std::array<Meld, kMeldSlots>& melds, const TileId* hand, int count,
    int seat, bool lying, bool redraw, bool visible)
{
    // Copies at most kHandSlots tiles, for example 20 is clamped down, and removes the seat's old
    // copies. It then takes out the first drawn id (1000 to 1999 or -2000) and sorts the rest
    // before placing them.
    std::array<TileId, kHandSlots> work;
    work.fill(-1);
    count = std::clamp(count, 0, kHandSlots);
    std::copy(hand, hand + count, work.begin());
    ClearSeatTiles(seat, false);
    TileId drawn = -1;
    for (int i = 0; i < count; ++i) {
        if (IsDrawn(work[std::size_t(i)]) || work[std::size_t(i)] == -2000) {
            drawn = work[std::size_t(i)];
            work[std::size_t(i)] = -1;
            break;
        }
    }
    if (count > 0)
        m_pDlg->Rules().SortHand(work.data(), count);
    // The position is checked after ClearSeatTiles; that call makes the same check for itself.
    const int v = PosOf(seat);
    if (v < 0 || v > 3)
        return;
    const QPoint end = DrawSeatMelds(v, melds, lying);
    CLayoutController& layout = Layout();
    LayoutElement* H = layout.FindElement("手里牌位-%02d", v);
    if (!H)
        return;
    int x = H->m_rcPos.left;
    int y = H->m_rcPos.top;
    const LayoutElement* meldAnchor3 = layout.FindElementByName(QStringLiteral("碰位-03"));
    // With melds present, the hand starts past them with a per-position offset. Without melds, it
    // starts at the hand anchor, moved for lying at positions 3 and 2.
    if (!end.isNull()) {
        int k = 0;
        for (const Meld& m : melds)
            k += m.tiles[0] != -1;
        x = end.x();
        y = end.y();
        switch (v) {
        case 0:
            x += lying ? -5 : 8;
            y += lying ? 23 : 14;
            break;
        case 1:
            if (lying) {
                x -= 10;
            } else {
                // The top seat shifts left by its meld count, for example two melds give x -= 40,
                // and goes back to the anchor's top unless it has five melds.
                static const int shift[6] = { 0, 68, 40, 25, 10, 0 };
                x -= shift[std::clamp(k, 0, 5)];
                if (k != 5)
                    y = H->m_rcPos.top;
            }
            break;
        case 2:
            x += lying ? -5 : 8;
            y += lying ? -23 : -50;
            break;
        default:
            x += 10;
            if (!lying)
                y = H->m_rcPos.top;
            break;
        }
    } else if (lying) {
        if (v == 3) {
            x += 140;
            y = meldAnchor3 ? meldAnchor3->m_rcPos.top : y;
        } else if (v == 2) {
            x -= 20;
        }
    }
    const LayoutElement* W = layout.FindElementByName(QStringLiteral("百搭标记-00"));
    // Clones the wild mark over a wild tile of position 3, hides it together with the hand, and
    // puts it above that tile's group.
    auto wildMark = [&](LayoutElement* tileElement, const LayoutElement* picture, int tile) {
        if (!W || !m_pDlg->Rules().IsWildTile(tile))
            return;
        LayoutElement* mark = layout.CloneElement(
            W, "new_百搭标记%d_%s_%d", 3, Gbk::Decode(picture->Name()).toUtf8().constData(), tile);
        if (!mark)
            return;
        mark->CopyAnchors(*tileElement);
        mark->SetPosition(tileElement->m_rcPos.left, tileElement->m_rcPos.top);
        mark->m_bHidden = !visible;
        layout.PutAboveGroup(mark, Gbk::Decode(tileElement->Name()));
    };
    auto flagged = [](const std::unordered_map<TileId, std::uint8_t>& set, int tile) {
        const auto it = set.find(TileId(tile));
        return it != set.end() && it->second != 0;
    };
    bool pictureFlag = lying;
    for (int i = 0; i < count; ++i) {
        const TileId tile = work[std::size_t(i)];
        if (tile == -1)
            continue;
        // An own tile in the lying set uses the lying picture and gets no wild mark, though it can
        // still be dimmed or raised.
        pictureFlag = lying || (v == 3 && flagged(m_LyingSet, tile));
        const LayoutElement* E = GetSeatTilePicture(v, tile, pictureFlag);
        if (!E)
            continue;
        LayoutElement* e = layout.CloneElement(
            E, "new_发%d_%s_%d", v, Gbk::Decode(E->Name()).toUtf8().constData(), int(tile));
        if (!e)
            continue;
        e->m_nTag = tile;
        e->m_rcPos = Rect::FromXYWH(x, y, E->m_rcPos.Width(), E->m_rcPos.Height());
        e->m_fAlpha = 1.0f;
        layout.UpdateAnchors(e, H);
        // Bottom steps right by one width and top steps left by one width. Left steps 4 left and
        // 21 down, right steps 4 left and 21 up. Order rises for positions 3 and 0 and falls for 1
        // and 2.
        switch (v) {
        case 3:
            e->m_nOrder = H->m_nOrder + i;
            if (flagged(m_DimmedSet, tile))
                e->m_fAlpha = kDimAlpha;
            if (flagged(m_RaisedSet, tile))
                e->m_rcPos.Offset(0, -kRaise);
            if (!pictureFlag)
                wildMark(e, E, tile);
            x += E->m_rcPos.Width();
            break;
        case 1:
            e->m_nOrder = H->m_nOrder - i;
            x -= e->m_rcPos.Width();
            break;
        case 0:
            e->m_nOrder = H->m_nOrder + i;
            x -= 4;
            y += 21;
            break;
        default:
            e->m_nOrder = H->m_nOrder - i;
            x -= 4;
            y -= 21;
            break;
        }
        e->m_bHidden = !visible;
    }
    // Leaves a gap before the drawn tile. At the bottom, the tile goes back to the anchor's top,
    // or to the bottom meld anchor's top when lying.
    switch (v) {
    case 0:
        x -= 2;
        y += 10;
        break;
    case 1:
        x -= 12;
        break;
    case 2:
        x -= 2;
        y -= 10;
        break;
    default:
        x += 20;
        y = lying ? (meldAnchor3 ? meldAnchor3->m_rcPos.top : H->m_rcPos.top) : H->m_rcPos.top;
        break;
    }
    if (drawn != -1) {
        bool flag = lying;
        // The lying set is keyed without the 1000 offset, while the dimmed and raised sets use the
        // drawn id as it is.
        if (v == 3 && !lying && flagged(m_LyingSet, drawn - 1000))
            flag = true;
        const LayoutElement* E = GetSeatTilePicture(v, drawn == -2000 ? -2000 : drawn, flag);
        if (E) {
            LayoutElement* e = layout.CloneElement(
                E, "new_发%d_%s_%d", v, Gbk::Decode(E->Name()).toUtf8().constData(), int(drawn));
            if (e) {
                e->m_nTag = drawn;
                e->m_rcPos = Rect::FromXYWH(x, y, E->m_rcPos.Width(), E->m_rcPos.Height());
                e->m_fAlpha = 1.0f;
                layout.UpdateAnchors(e, H);
                // The right seat's drawn tile keeps its template's order; the others go count
                // above the hand anchor's order.
                e->m_nOrder = v == 2 ? E->m_nOrder : H->m_nOrder + count;
                if (v == 3) {
                    if (flagged(m_DimmedSet, drawn))
                        e->m_fAlpha = kDimAlpha;
                    if (flagged(m_RaisedSet, drawn))
                        e->m_rcPos.Offset(0, -kRaise);
                    if (!lying)
                        wildMark(e, E, drawn);
                }
                e->m_bHidden = !visible;
            }
        }
    }
    if (redraw)
        RedrawSeatHand(seat);
}

LayoutElement* CMahjongView::HandTileElement(int tile) const
{
    // Copies of every seat share the prefix, so the first copy by draw order whose tag matches is
    // returned, or null if there is none.
    std::vector<LayoutElement*> list;
    const_cast<CMahjongView*>(this)->Layout().CollectElementsByName(QStringLiteral("new_发"), list, 1);
    std::stable_sort(list.begin(), list.end(),
        [](const LayoutElement* a, const LayoutElement* b) { return a->m_nOrder < b->m_nOrder; });
    for (LayoutElement* e : list)
        if (e->m_nTag == tile)
            return e;
    return nullptr;
}

void CMahjongView::RaiseHandTiles(
    int pos, const TileId* tiles, int count, bool raise, bool redraw, int direction)
{
    Rect area;
    const LayoutElement* H = Layout().FindElement("手里牌位-%02d", pos);
    // Skips -1, tiles without a copy, dimmed tiles when raising and tiles that are not raised when
    // lowering. Direction 0 raises to a fixed top above the anchor, so raising twice does not add
    // up. Lowering undoes each direction's offset.
    for (int i = 0; i < count; ++i) {
        const TileId t = tiles[i];
        if (t == -1)
            continue;
        LayoutElement* e = HandTileElement(t);
        if (!e)
            continue;
        const Rect before = e->m_rcPos;
        auto it = m_RaisedSet.find(t);
        const bool isRaised = it != m_RaisedSet.end() && it->second;
        if (raise) {
            if (std::abs(e->m_fAlpha - kDimAlpha) < 0.001f || isRaised)
                continue;
            switch (direction) {
            case 0:
                e->SetPosition(e->m_rcPos.left, (H ? H->m_rcPos.top : e->m_rcPos.top) - kRaise);
                break;
            case 1:
                e->m_rcPos.Offset(-kRaise, 0);
                break;
            case 2:
                e->m_rcPos.Offset(kRaise, 0);
                break;
            default:
                e->m_rcPos.Offset(0, kRaise);
                break;
            }
            m_RaisedSet[t] = 1;
        } else {
            if (!isRaised)
                continue;
            m_RaisedSet.erase(t);
            switch (direction) {
            case 0:
                e->m_rcPos.Offset(0, kRaise);
                break;
            case 1:
                e->m_rcPos.Offset(kRaise, 0);
                break;
            case 2:
                e->m_rcPos.Offset(-kRaise, 0);
                break;
            default:
                e->m_rcPos.Offset(0, -kRaise);
                break;
            }
        }
        e->m_bHidden = false;
        Layout().UpdateAnchors(e, nullptr);
        // A wild tile's marks move with it, and the redraw area grows to cover the tile's and the
        // marks' old and new places.
        if (m_pDlg->Rules().IsWildTile(t)) {
            std::vector<LayoutElement*> marks;
            Layout().CollectElementsByName(QStringLiteral("new_百搭标记%1_").arg(pos), marks, -1);
            const QByteArray suffix = QByteArray("_") + QByteArray::number(int(t));
            for (LayoutElement* m : marks)
                if (m->Name().endsWith(suffix)) {
                    area = area.United(m->m_rcPos);
                    m->SetPosition(e->m_rcPos.left, e->m_rcPos.top);
                    area = area.United(m->m_rcPos);
                }
        }
        area = area.United(before).United(e->m_rcPos);
    }
    if (redraw && !area.IsEmpty())
        Layout().RedrawRect(area, false);
}

int CMahjongView::GetRaiseDirection(int seat) const
{
    // Left position raises rightwards (2), right position leftwards (1), and the others upwards
    // (0).
    switch (PosOf(seat)) {
    case 0:
        return 2;
    case 2:
        return 1;
    default:
        return 0;
    }
}

void CMahjongView::RaiseSeatHand(int seat, bool raise, bool redraw)
{
    if (seat < 0 || seat > 3)
        return;
    const auto& hand = State().m_Seats[std::size_t(seat)].tiles.hand;
    // Passes every hand slot; RaiseHandTiles skips the -1 slots.
    RaiseHandTiles(PosOf(seat), hand.data(), kHandSlots, raise, redraw, GetRaiseDirection(seat));
}

void CMahjongView::DimHandTiles(const TileId* tiles, int count, bool dim, bool redraw)
{
    if (IsLooker())
        return;
    Rect area;
    for (int i = 0; i < count; ++i) {
        const TileId t = tiles[i];
        if (t == -1)
            continue;
        LayoutElement* e = HandTileElement(t);
        if (!e)
            continue;
        // The alpha and m_DimmedSet change together, so a later DrawSeatHand, which reads the set,
        // draws the dimming again.
        e->m_fAlpha = dim ? kDimAlpha : 1.0f;
        if (dim)
            m_DimmedSet[t] = 1;
        else
            m_DimmedSet.erase(t);
        area = area.United(e->m_rcPos);
    }
    if (redraw && !area.IsEmpty())
        Layout().RedrawRect(area, false);
}

void CMahjongView::DimOwnHandExcept(bool dim, int tile, bool redraw)
{
    const int mine = MySeat();
    if (mine < 0)
        return;
    std::array<TileId, kHandSlots> list = State().m_Seats[std::size_t(mine)].tiles.hand;
    // Every copy of the excepted tile is left out. A tile of -1 dims or undims the whole own hand.
    for (TileId& t : list)
        if (tile != -1 && t == tile)
            t = -1;
    DimHandTiles(list.data(), kHandSlots, dim, redraw);
}

void CMahjongView::DimTilesOutsideSuit(bool dim, int suit, bool redraw)
{
    const int mine = MySeat();
    if (mine < 0)
        return;
    const auto& hand = State().m_Seats[std::size_t(mine)].tiles.hand;
    // A hand without a tile of the suit (or a value that is no suit) leaves
    // every tile as it is.
    if (suit < 0 || suit > 2 || std::none_of(hand.begin(), hand.end(), [suit](TileId t) {
            return t != -1 && TileSuit(t) == suit;
        }))
        return;
    std::array<TileId, kHandSlots> list;
    // Lists only the tiles of other suits; for example, suit 1 dims the tiles whose suit is 0 or
    // 2.
    list.fill(-1);
    for (int i = 0; i < kHandSlots; ++i)
        if (hand[std::size_t(i)] != -1 && TileSuit(hand[std::size_t(i)]) != suit)
            list[std::size_t(i)] = hand[std::size_t(i)];
    DimHandTiles(list.data(), kHandSlots, dim, redraw);
}

bool CMahjongView::HitTestSeatHand(int seat, int x, int y) const
{
    // The shared hit test gets a lookup that maps a tile to the seat whose hand holds it, or -1
    // when no hand does.
    return ::HitTestSeatHand(const_cast<CMahjongView*>(this)->Layout(), seat, x, y, [this](int tile) {
        int found = -1;
        return FindTileInHands(tile, &found) ? found : -1;
    });
}
