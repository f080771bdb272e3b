/*
 * Picks a seat's automatic discard and its missing suit from plain hand data. ChooseAutoDiscard
 * works on a sorted copy, so the caller's hand is untouched. It tries the missing suit, then a
 * loose tile, then the first slot, and avoids a wild tile where it can. A seat that gave up and no
 * longer holds its missing suit sends its drawn tile instead.
 */
#include "games/mahjong/rules/MahjongAutoPlay.h"

#include <algorithm>

namespace {
bool HoldsSuit(const HandSlots& hand, int suit)
{
    // Only suits 0..2 count, and empty slots (-1) are skipped, so a missing suit of -1 never
    // matches.
    return suit >= 0 && suit <= 2
        && std::any_of(hand.begin(), hand.end(), [suit](TileId t) { return t != -1 && TileSuit(t) == suit; });
}
} // namespace

namespace MahjongAutoPlay {
int ChooseAutoDiscard(const CMahjongRules& rules, const HandSlots& hand, int missingSuit, int status)
{
    HandSlots copy = hand;
    rules.SortTiles(copy.data(), Mahjong::kHandSlots, CMahjongRules::kSortWildDesc);
    int c = HoldsSuit(copy, missingSuit) ? rules.HintInSuit(copy.data(), Mahjong::kHandSlots, missingSuit) : -1;
    if (c == -1) {
        for (TileId t : copy)
            if (rules.IsLooseTile(t, copy.data(), Mahjong::kHandSlots)) {
                c = t;
                break;
            }
        if (c == -1)
            c = copy[0];
        if (c != -1 && rules.IsWildTile(c)) {
            // Only a tile: an empty slot after the wild tiles is no choice.
            for (TileId t : copy)
                if (t != -1 && t >= 0 && !rules.IsWildTile(t)) {
                    c = t;
                    break;
                }
        }
    }
    // The missing suit goes first; only without it does a seat that gave
    // up send its drawn tile.
    if (status == Mahjong::kStatusGaveUp && !HoldsSuit(copy, missingSuit)) {
        for (TileId t : copy)
            if (t >= Mahjong::kDrawnMark && t < 2 * Mahjong::kDrawnMark) {
                c = t;
                break;
            }
    }
    return c;
}

int ChooseMissingSuit(const TileId* hand, int count)
{
    int n[3] = { 0, 0, 0 };
    for (int i = 0; hand && i < count; ++i) {
        const int s = TileSuit(hand[i]);
        if (hand[i] != -1 && s >= 0)
            ++n[s];
    }
    // Ties fall to 万. For counts 3,3,3 neither test holds, giving 万; for 4,2,2 筒 loses the tie
    // with 条, and 条 < 万 gives 条.
    if (n[2] < n[0] && n[2] < n[1])
        return Mahjong::kSuitTong;
    if (n[1] < n[0])
        return Mahjong::kSuitTiao;
    return Mahjong::kSuitWan;
}
} // namespace MahjongAutoPlay
