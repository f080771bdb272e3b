/*
 * Helpers for the hand pieces drawn by a layout. They test whether a point lies on a piece of a
 * given seat and give one piece's size for each view position. They also choose the gap between a
 * hand's cards and redraw a hand's area stretched vertically.
 */
#include "games/common/HandPieces.h"

#include "layout/LayoutController.h"

#include <vector>

bool HitTestSeatHand(const CLayoutController& layout, int seat, int x, int y, const PieceOwnerFn& ownerOf)
{
    if (!ownerOf)
        return false;
    const QString group = QStringLiteral("new_发");
    std::vector<LayoutElement*> under;
    layout.ElementsInRect(under, Rect { x, y, x + 1, y + 1 }, &group, false, false);
    // Topmost first: the piece the player sees under the mouse.
    for (auto it = under.rbegin(); it != under.rend(); ++it) {
        const LayoutElement* e = *it;
        // Tag -1 marks an element that is no piece. The element's own rectangle must also hold the
        // point before its owner is asked.
        if (e->m_nTag != -1 && e->m_rcPos.Contains(x, y) && ownerOf(e->m_nTag) == seat)
            return true;
    }
    return false;
}

QSize GetHandPieceSize(const CLayoutController& layout, int viewPos)
{
    static const char16_t* const kNames[] = { u"左牌-00", u"上牌-00", u"右牌-00", u"下牌-00" };
    // View positions 0 to 3 are left, top, right and bottom, in the order of kNames.
    if (viewPos < 0 || viewPos > 3)
        return { 0, 0 };
    const LayoutElement* e = layout.FindElementByName(QString::fromUtf16(kNames[viewPos]));
    if (!e)
        return { 0, 0 };
    return { e->m_rcPos.Width(), e->m_rcPos.Height() };
}

int GetHandCardSpacing(int pos, int ownPos, const std::int16_t* cards, int count)
{
    if (pos == ownPos)
        return 19;
    int held = 0;
    bool faceUp = false;
    for (int i = 0; cards && i < count; ++i) {
        if (cards[i] == -1)
            continue;
        ++held;
        faceUp = faceUp || cards[i] >= 0;
    }
    // The player's own hand gets 19. For another hand, a place holding any value other than -1
    // counts as held, and only non-negative values count as face up. So 13 face-down places give
    // 3, while 10 or fewer, or any face-up card, give 12.
    return held > 10 && !faceUp ? 3 : 12;
}

void RedrawHandArea(CLayoutController& layout, Rect area, int margin)
{
    // Only the height grows, by margin above and below.
    area.top -= margin;
    area.bottom += margin;
    layout.RedrawRect(area, false);
}
