#pragma once
// Questions every table view with hands of pieces (cards or tiles) asks of
// its layout: is an own piece under the mouse, how large is a hand piece at a
// view position, and the area two changes cover together. The hand clones
// carry their piece id in their tag and have "new_发" in their names.
#include "foundation/core/Geometry.h"

#include <QSize>
#include <cstdint>
#include <functional>

class CLayoutController;

// The seat whose hand holds a piece id, the seats searched in order; -1 when
// no hand holds it. The game's table state answers it.
using PieceOwnerFn = std::function<int(int piece)>;

// True when a displayed hand clone covers the client point (x, y) and the
// piece it carries is in the seat's hand.
bool HitTestSeatHand(const CLayoutController& layout, int seat, int x, int y, const PieceOwnerFn& ownerOf);

// Width and height of the hand piece of a view position of a four-seat
// table: "左牌-00" (0), "上牌-00" (1), "右牌-00" (2), "下牌-00" (3); (0, 0)
// for another position or a missing element.
QSize GetHandPieceSize(const CLayoutController& layout, int viewPos);

// The union of two rectangles; an empty one adds nothing.
inline Rect UnionRectOf(const Rect& a, const Rect& b)
{
    return a.United(b);
}

// Pixels between neighbouring hand cards of a card table: 19 at the own
// (bottom) position; 12 at the other positions, closed up to 3 when the
// hand holds more than 10 cards and none of them face up (entries other
// than -1 are held; face-up ids are 0 or more).
int GetHandCardSpacing(int pos, int ownPos, const std::int16_t* cards, int count);

// Repaints a hand's area at once (no culling), widened above and below by
// the margin.
void RedrawHandArea(CLayoutController& layout, Rect area, int margin);
