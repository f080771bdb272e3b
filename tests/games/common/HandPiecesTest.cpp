// The hand questions every table of pieces asks: the hit test over the hand
// clones, the size of a hand piece by view position, and the union of two
// areas.
#include "games/common/HandPieces.h"
#include "foundation/core/GbkCodec.h"
#include "layout/LayoutController.h"

#include <gtest/gtest.h>
#include <map>

namespace {

LayoutElement* Add(
    CLayoutController& layout, const QString& name, const Rect& pos, int tag, int order, bool hidden = false)
{
    LayoutElement* e = layout.AddElement(nullptr, Gbk::Encode(name));
    e->m_rcPos = pos;
    e->m_nTag = std::int16_t(tag);
    e->m_nOrder = order;
    e->m_bHidden = hidden;
    e->m_bHasPicture = true; // drawn, so the hit test sees it
    return e;
}

} // namespace

TEST(HandPieces, HitTestFindsAnOwnPieceUnderThePoint)
{
    CLayoutController layout;
    // Seat 0 holds 5 and 1005 (a drawn piece), seat 1 holds 6 and the
    // face-down -20; seat 2 also holds a face-down -20, found later.
    const std::map<int, int> owner { { 5, 0 }, { 1005, 0 }, { 6, 1 }, { -20, 1 } };
    auto ownerOf = [&](int piece) {
        const auto it = owner.find(piece);
        return it == owner.end() ? -1 : it->second;
    };
    // Two overlapping own pieces, another seat's piece on top of them in
    // one corner, an empty slot, a hidden clone and an element outside the
    // group.
    Add(layout, QStringLiteral("new_发3_手里下-05_5"), { 100, 100, 120, 130 }, 5, 10);
    Add(layout, QStringLiteral("new_发3_手里下-05_1005"), { 115, 100, 135, 130 }, 1005, 11);
    Add(layout, QStringLiteral("new_发1_手里上背面-00_-20"), { 130, 100, 140, 110 }, -20, 12);
    Add(layout, QStringLiteral("new_发0_空"), { 200, 100, 220, 130 }, -1, 10);
    Add(layout, QStringLiteral("new_发3_手里下-06_6"), { 300, 100, 320, 130 }, 6, 10, true);
    Add(layout, QStringLiteral("桌面-00"), { 0, 0, 800, 600 }, 5, 0);

    struct Case {
        int seat;
        int x, y;
        bool hit;
    } cases[] = {
        { 0, 100, 100, true }, // the first pixel
        { 0, 119, 129, true }, { 0, 120, 130, false }, // right and bottom edges are outside
        { 0, 132, 105, true }, // under the other seat's piece lies an own one
        { 1, 132, 105, true }, { 1, 110, 110, false }, { 0, 210, 110, false }, // an empty slot
        { 1, 310, 110, false }, // hidden
        { 0, 50, 50, false }, // only the table
        { 2, 132, 105, false }, // the face-down piece is seat 1's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seat << " at " << c.x << "," << c.y);
        EXPECT_EQ(HitTestSeatHand(layout, c.seat, c.x, c.y, ownerOf), c.hit);
    }
    EXPECT_FALSE(HitTestSeatHand(layout, 0, 105, 105, nullptr));
}

TEST(HandPieces, PieceSizeByViewPosition)
{
    CLayoutController layout;
    Add(layout, QStringLiteral("左牌-00"), { 0, 0, 26, 20 }, -1, 0);
    Add(layout, QStringLiteral("上牌-00"), { 0, 0, 22, 33 }, -1, 0);
    Add(layout, QStringLiteral("下牌-00"), { 10, 10, 47, 68 }, -1, 0);
    const struct {
        int pos;
        QSize size;
    } cases[] = { { 0, { 26, 20 } }, { 1, { 22, 33 } }, { 2, { 0, 0 } } /* missing */, { 3, { 37, 58 } },
        { 4, { 0, 0 } }, { -1, { 0, 0 } } };
    for (const auto& c : cases)
        EXPECT_EQ(GetHandPieceSize(layout, c.pos), c.size) << c.pos;
}

TEST(HandPieces, UnionOfTwoAreas)
{
    const struct {
        Rect a, b, united;
    } cases[] = {
        { { 0, 0, 10, 10 }, { 5, 5, 20, 30 }, { 0, 0, 20, 30 } },
        { { 0, 0, 0, 0 }, { 5, 5, 20, 30 }, { 5, 5, 20, 30 } },
        { { 5, 5, 20, 30 }, { 7, 7, 7, 40 }, { 5, 5, 20, 30 } }, // an empty side adds nothing
        { { 3, 3, 3, 3 }, { 9, 9, 1, 1 }, {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(UnionRectOf(c.a, c.b), c.united);
}
