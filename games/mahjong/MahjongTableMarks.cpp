// The parts of the mahjong table that belong to no hand: the wall's four
// segments ("new_未出_%d" copies reused from drawing to drawing, the wild
// tile's mark "new_百搭_%d"), each seat's discard rows ("new_出_%d_%d") with
// the mark on the last discard ("new_指示-%02d"), the dealer marks and the
// turn clock's waiting face.
#include "games/mahjong/MahjongView.h"

#include "games/mahjong/MahjongDlg.h"

#include <algorithm>

using namespace Mahjong;

namespace {

// The segment of a wall position: its owning seat and stack count.
struct Segment {
    int seat;
    int first;
    int stacks;
};

// The 108 positions split 28, 28, 26, 26 by seat, at two tiles per stack. Example: position 60
// belongs to seat 2, which starts at 56 and has 13 stacks. Positions of 108 or more fall to seat
// 3.
Segment SegmentOf(int position)
{
    if (position < 28)
        return { 0, 0, 14 };
    if (position < 56)
        return { 1, 28, 14 };
    if (position < 82)
        return { 2, 56, 13 };
    return { 3, 82, 13 };
}

} // namespace

void CMahjongView::ClearWall(bool redraw)
{
    Layout().RemoveElements(QStringLiteral("new_未出"), redraw);
}

void CMahjongView::DrawWall(const Wall& wall, bool redraw, bool hideWild)
{
    CLayoutController& layout = Layout();
    Rect area;
    struct Look {
        const char* anchor;
        const char* even;
        const char* odd;
        const char* face;
        const char* wildFace;
    };
    // Indexed by view position: left, top, right and bottom. Only the bottom side alternates
    // pictures for even and odd positions. The left and right sides use a second face set for the
    // wild mark.
    static const Look looks[4] = { { "未出左位-00", "未出左-00", "未出左-00", "出牌左", "出牌左2" },
        { "未出上位-00", "未出上-00", "未出上-00", "出牌上", "出牌上" },
        { "未出右位-00", "未出右-00", "未出右-00", "出牌右", "出牌右2" },
        { "未出下位-00", "未出下1-00", "未出下2-00", "出牌下", "出牌下" } };
    std::array<LayoutElement*, kWallSize> tiles {};
    std::array<QPoint, 4> previous {};
    // The first pass clones one hidden element per wall position and places it against its side's
    // anchor. The second pass gives each position that has a wall entry its look and shows it.
    for (int i = 0; i < kWallSize; ++i) {
        const Segment seg = SegmentOf(i);
        const int v = PosOf(seg.seat);
        if (v < 0 || v > 3)
            continue;
        const Look& look = looks[v];
        const LayoutElement* A = layout.FindElementByName(QString::fromUtf8(look.anchor));
        const LayoutElement* pic = layout.FindElementByName(QString::fromUtf8(i % 2 ? look.odd : look.even));
        if (!A || !pic)
            continue;
        LayoutElement* e = layout.CloneElement(pic, "new_未出_%d", i);
        if (!e)
            continue;
        const int n = seg.stacks;
        const int w = pic->m_rcPos.Width();
        const bool first = i == seg.first;
        // Each tile is placed from the last point on its side. An even offset in the segment
        // starts a new stack, and an odd one is the second tile of that stack.
        const QPoint prev = previous[std::size_t(v)];
        QPoint at;
        const bool even = (i - seg.first) % 2 == 0;
        switch (v) {
        case 3:
            // Bottom: the first stack sits half the row's width right of the anchor and 18 pixels
            // up. Each later stack steps w to the left. Odd tiles sit at the anchor's top under
            // the even ones, with orders 100 lower.
            at = first ? QPoint(A->m_rcPos.left + n * w / 2, A->m_rcPos.top - 18)
                : even ? QPoint(prev.x() - w, A->m_rcPos.top - 18)
                       : QPoint(prev.x(), A->m_rcPos.top);
            e->m_nOrder = A->m_nOrder - i - (even ? 0 : 100);
            break;
        case 0:
            // Left: a fixed 22-pixel step is used, so 14 stacks start 154 pixels below the anchor.
            // Each stack moves 4 right and 38 up, and its odd tile 18 down, for a net climb of 20
            // per stack.
            at = first ? QPoint(A->m_rcPos.left, A->m_rcPos.top + n * 22 / 2)
                : even ? QPoint(prev.x() + 4, prev.y() - 38)
                       : QPoint(prev.x(), prev.y() + 18);
            e->m_nOrder = A->m_nOrder - 2 * i;
            break;
        case 1:
            at = first ? QPoint(A->m_rcPos.left - n * w / 2, A->m_rcPos.top - 18)
                : even ? QPoint(prev.x() + w, A->m_rcPos.top - 18)
                       : QPoint(prev.x(), A->m_rcPos.top);
            e->m_nOrder = A->m_nOrder - 4 * i;
            break;
        default:
            // Right: the first stack starts 154 + 20 pixels above the anchor for 13 stacks. Each
            // stack moves 4 right and 2 down, and its odd tile 18 more, so the column descends 20
            // per stack.
            at = first ? QPoint(A->m_rcPos.left + 4, A->m_rcPos.top - n * 22 / 2 - 20)
                : even ? QPoint(prev.x() + 4, prev.y() + 2)
                       : QPoint(prev.x(), prev.y() + 18);
            e->m_nOrder = A->m_nOrder + i + (even ? 100 : 0);
            break;
        }
        previous[std::size_t(v)] = at;
        e->SetPosition(at.x(), at.y());
        layout.UpdateAnchors(e, A);
        // Hidden here, so a position with no wall entry never shows.
        e->m_bHidden = true;
        // Every clone widens area, so one redraw at the end covers the whole wall.
        area = area.United(e->m_rcPos);
        tiles[std::size_t(i)] = e;
    }
    const TileId wildTile = hideWild ? TileId(-1) : State().m_nWildTile;
    const int wildPos = State().m_nWildPos;
    for (int n = 0; n < kWallSize; ++n) {
        LayoutElement* e = tiles[std::size_t(n)];
        if (!e)
            continue;
        // A position missing from the wall stays hidden.
        const auto entry
            = std::find_if(wall.begin(), wall.end(), [n](const WallEntry& w) { return w.position == n; });
        if (entry == wall.end())
            continue;
        const Segment seg = SegmentOf(n);
        const int v = PosOf(seg.seat);
        const Look& look = looks[v];
        // A negative tile shows a back picture, alternating only on the bottom side. A known tile
        // shows its kind's face, e.g. "出牌下-05" for kind 5.
        const LayoutElement* source = entry->tile < 0
            ? layout.FindElementByName(QString::fromUtf8(v == 3 ? (n % 2 ? look.odd : look.even) : look.even))
            : layout.FindElement("%s-%02d", look.face, TileKind(entry->tile));
        if (source)
            layout.CopyElementLook(e, source);
        e->m_bHidden = false;
        // Only the position m_nWildPos gets the mark, and only while the wild tile is known. The
        // mark is raised 18 pixels on the left and right, 16 on the top and bottom, and ordered 10
        // above its tile.
        if (n == wildPos && wildTile >= 0) {
            const LayoutElement* face = layout.FindElement("%s-%02d", look.wildFace, TileKind(wildTile));
            if (face) {
                LayoutElement* mark = layout.CloneElement(face, "new_百搭_%d", n);
                if (mark) {
                    mark->SetPosition(e->m_rcPos.left, e->m_rcPos.top - (v == 0 || v == 2 ? 18 : 16));
                    mark->m_nOrder = e->m_nOrder + 10;
                    mark->CopyAnchors(*e);
                    mark->m_bHidden = false;
                    area = area.United(mark->m_rcPos);
                }
            }
        }
    }
    if (redraw && !area.IsEmpty())
        layout.RedrawRect(area, false);
}

void CMahjongView::ClearSeatDiscards(int seat, bool redraw)
{
    // Seat -1 clears every seat's discards and marks.
    if (seat == -1) {
        Layout().RemoveElements(QStringLiteral("new_出"), redraw);
        Layout().RemoveElements(QStringLiteral("new_指示"), redraw);
        return;
    }
    const int v = PosOf(seat);
    Layout().RemoveElements(QStringLiteral("new_出_%1").arg(v), redraw);
    Layout().RemoveElements(QString::asprintf("new_指示-%02d", v), redraw);
}

void CMahjongView::DrawSeatDiscards(int seat, const TileId* discards, int count, bool redraw)
{
    std::array<TileId, kDiscardSlots> list;
    list.fill(-1);
    int n = 0;
    for (int i = 0; i < std::min(count, kDiscardSlots); ++i) {
        const TileId t = discards[i];
        // Empty slots and values 3000..3999 are skipped, and the rest are packed in order.
        if (t == -1 || (t >= 3000 && t <= 3999))
            continue;
        list[std::size_t(n++)] = t;
    }
    ClearSeatDiscards(seat, false);
    if (n == 0)
        return;
    const int v = PosOf(seat);
    static const char* const anchors[4] = { "出牌位左-00", "出牌位上-00", "出牌位右-00", "出牌位下-00" };
    if (v < 0 || v > 3)
        return;
    CLayoutController& layout = Layout();
    const LayoutElement* A = layout.FindElementByName(QString::fromUtf8(anchors[v]));
    if (!A)
        return;
    const Rect& a = A->m_rcPos;
    int placed = 0;
    for (int k = 0; k < n; ++k) {
        const TileId tile = list[std::size_t(k)];
        if (tile < 0)
            continue;
        // The row and the picture group follow the count of tiles placed so far: ten per row, with
        // a third row from twenty on.
        const int c = placed;
        const char* group = v == 0 ? (c < 10 ? "出牌左" : "出牌左2")
            : v == 1               ? "出牌上"
            : v == 2               ? (c < 10 ? "出牌右" : "出牌右2")
                                   : "出牌下";
        const LayoutElement* pic = layout.FindElement("%s-%02d", group, TileKind(tile));
        if (!pic)
            continue;
        LayoutElement* e = layout.CloneElement(pic, "new_出_%d_%d", v, int(tile));
        if (!e)
            continue;
        const int w = pic->m_rcPos.Width();
        const int row = c < 10 ? 0 : c < 20 ? 1 : 2;
        int x = 0, y = 0, order = 0;
        switch (v) {
        case 0:
            // Left: each tile moves 4 left and 21 down. Example: k = 10 is the first of row 1, at
            // x = left - 40 + 95 = left + 55 and y = top + 210 - 210 = top, so row 1 starts level
            // with row 0.
            x = a.left - 4 * k + (row == 1 ? 95 : row == 2 ? 104 : 0);
            y = a.top + 21 * k - (row == 1 ? 210 : row == 2 ? 410 : 0);
            order = A->m_nOrder + k + (row == 0 ? -9 : row == 1 ? 21 : 41);
            break;
        case 1:
            // Top: the rows run leftwards in steps of w. Row 1 restarts at the anchor 30 pixels
            // below the other rows, and row 2 is shifted half a tile further left.
            x = row == 0 ? a.left - w * k : row == 1 ? a.left - w * (k - 10) : a.left - w * (k - 20) - w / 2;
            y = row == 1 ? a.top : a.top - 30;
            order = A->m_nOrder + k + (row == 0 ? -39 : row == 1 ? -9 : 21);
            break;
        case 2:
            // Right: each tile moves 4 left and 21 up. Example: k = 10 lands at x = left - 40 - 15
            // and y = top, level with the first tile.
            x = a.left - 4 * k + (row == 1 ? -15 : row == 2 ? 50 : 0);
            y = a.top - 21 * k + (row == 1 ? 210 : row == 2 ? 390 : 0);
            order = A->m_nOrder - k + (row == 0 ? 0 : row == 1 ? 20 : 60);
            break;
        default:
            // Bottom: the rows run rightwards. Row 1 sits 40 pixels up and row 2 30 up, shifted
            // half a tile right.
            x = row == 0 ? a.left + w * k : row == 1 ? a.left + w * (k - 10) : a.left + w * (k - 20) + w / 2;
            y = row == 0 ? a.top : row == 1 ? a.top - 40 : a.top - 30;
            order = A->m_nOrder + k + (row == 0 ? -9 : row == 1 ? -39 : 21);
            break;
        }
        e->m_rcPos = Rect::FromXYWH(x, y, w, pic->m_rcPos.Height());
        e->m_nOrder = order;
        e->m_nTag = tile;
        e->m_bHidden = false;
        layout.UpdateAnchors(e, A);
        ++placed;
        // The match is by full value, so only that exact copy gets the mark, not other tiles of
        // its kind.
        if (tile == State().m_nLastDiscard) {
            layout.ShowElementByName(QString::asprintf("new_指示-%02d", v), false, false);
            const LayoutElement* templ = layout.FindElement("指示-%02d", v);
            if (!templ)
                continue;
            LayoutElement* mark = layout.CloneElement(templ, "new_指示-%02d", v);
            if (!mark)
                continue;
            const Rect& t = e->m_rcPos;
            const int mw = templ->m_rcPos.Width();
            const int mh = templ->m_rcPos.Height();
            switch (v) {
            case 0:
                // Left: the mark goes past the tile's right edge. Top: it goes inside the tile.
                // Right: it goes one mark width left of the tile. Bottom: it goes one mark height
                // above the tile.
                mark->SetPosition(t.right, t.top + 4);
                break;
            case 1:
                mark->SetPosition(t.left + 6, t.top + 30);
                break;
            case 2:
                mark->SetPosition(t.left - mw, t.top + 4);
                break;
            default:
                mark->SetPosition(t.left + 7, t.top - mh);
                break;
            }
            const LayoutElement* order0 = layout.FindElementByName(QStringLiteral("指示-00"));
            // The order is at least the "指示-00" template's order and always above the marked tile.
            mark->m_nOrder = std::max(order0 ? order0->m_nOrder : 0, e->m_nOrder + 1);
            mark->m_bHidden = false;
        }
    }
    if (redraw)
        layout.RedrawElementsByName(QStringLiteral("new_出_%1").arg(v), true);
}

void CMahjongView::ShowDealerMark(int pos, bool redraw)
{
    // pos is a view position 0..3 and picks the picture "图片庄-0pos".
    Layout().ShowElement(Layout().FindElement("图片庄-%02d", pos), true, redraw);
}

void CMahjongView::HideDealerMarks(bool redraw)
{
    // Hides the marks of all four view positions, whoever the dealer is.
    for (int v = 0; v < 4; ++v)
        Layout().ShowElement(Layout().FindElement("图片庄-%02d", v), false, redraw);
}
