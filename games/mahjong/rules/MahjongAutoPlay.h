#pragma once
// The choices automatic play makes for a seat, widget-free so that the
// client's view and the game server's computer players take the same ones.
#include "games/mahjong/rules/MahjongRules.h"

namespace MahjongAutoPlay {
// The tile the automatic discard sends from an 18-slot hand, as stored (a
// drawn tile keeps its +1000); -1 when the hand holds no tile. While the
// hand holds its missing suit a tile of that suit is chosen, the highest
// loose one first; otherwise the highest loose tile, never a wild tile while
// another is held, never an empty slot; a seat that gave up after a
// three-chows claim sends its drawn tile.
int ChooseAutoDiscard(const CMahjongRules& rules, const HandSlots& hand, int missingSuit, int status);
// The suit with the fewest tiles in the hand; ties go to 万, then 条, then 筒.
int ChooseMissingSuit(const TileId* hand, int count);
} // namespace MahjongAutoPlay
