#pragma once
// What the game server decides about a seat's tiles and the client never
// does: whether they win (four sets and a pair, the wild kind standing in
// for any tile, no tile of the missing suit), whether a hand waits on a
// tile, and the score items of a win.
#include "games/mahjong/rules/MahjongRecords.h"

#include <array>
#include <vector>

struct MahjongHandView {
    // The tiles held (drawn mark stripped) plus a claimed tile, if any.
    std::vector<TileId> tiles;
    const std::array<Meld, Mahjong::kMeldSlots>* melds = nullptr;
    int wildKind = -1;
    int missingSuit = -1;
};

namespace MahjongHand {
// Kongs count as three tiles here: a complete hand holds 14.
int MeldCount(const std::array<Meld, Mahjong::kMeldSlots>& melds);
bool IsWinning(const MahjongHandView& hand);
// True when some tile would complete the hand.
bool IsWaiting(const MahjongHandView& hand);
// No run needed: every set a pung (and no chow among the melds).
bool IsAllPungs(const MahjongHandView& hand);
// Every tile, wild ones included, of one suit.
bool IsOneSuit(const MahjongHandView& hand);
// Kinds of which the seat holds all four (in hand and melds), wild ones left out.
int FourOfAKindCount(const MahjongHandView& hand);
int WildCount(const MahjongHandView& hand);
} // namespace MahjongHand
