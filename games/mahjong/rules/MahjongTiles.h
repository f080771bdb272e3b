#pragma once
// How the mahjong table encodes its tiles: 108 tiles, four copies of 27
// kinds (一万..九万, 一条..九条, 一筒..九筒); id = copy * 27 + kind. Values
// around the ids carry meaning of their own: +1000 marks the tile a seat has
// just drawn, -1 an empty slot, anything below -9 a face-down tile, -2000 a
// drawn tile the viewer may not see, and 3000 + id a discard another seat
// has claimed.
#include <QString>
#include <cstdint>

using TileId = std::int16_t;

namespace Mahjong {
constexpr int kSeats = 4;
constexpr int kTiles = 108;
constexpr int kKinds = 27;
constexpr int kHandSlots = 18;
constexpr int kDiscardSlots = 30;
constexpr int kMeldSlots = 5;
constexpr int kWallSize = 108;
constexpr std::uint8_t kNoSeat = 255;

constexpr TileId kEmpty = -1;
constexpr TileId kFaceDown = -10;
// Another seat's hidden tiles are sent face down, each slot with a value of
// its own (-10, -11, ...): the table draws a tile per distinct value.
constexpr TileId FaceDownAt(int slot)
{
    return TileId(kFaceDown - slot);
}
constexpr bool IsFaceDown(TileId t)
{
    return t <= kFaceDown && t > kFaceDown - kHandSlots;
}
constexpr TileId kHiddenDraw = -2000;
constexpr TileId kDrawnMark = 1000;
constexpr TileId kClaimedMark = 3000;

// Suits (the missing suit, 定缺).
constexpr std::int16_t kSuitNone = -1;
constexpr std::int16_t kSuitWan = 0;
constexpr std::int16_t kSuitTiao = 1;
constexpr std::int16_t kSuitTong = 2;

inline bool IsSeat(int seat)
{
    return seat >= 0 && seat < kSeats;
}
// A seat, or 255 for none.
inline bool IsSeatOrNone(int seat)
{
    return IsSeat(seat) || seat == kNoSeat;
}
// The seat that plays after `seat`: play runs to the next lower number.
inline int PrevSeat(int seat)
{
    return (seat + kSeats - 1) % kSeats;
}
// A real tile, with or without the drawn mark.
inline bool IsTileValue(int v)
{
    return (v >= 0 && v < kTiles) || (v >= kDrawnMark && v < kDrawnMark + kTiles);
}
// The tile id without the drawn mark (other values unchanged).
inline TileId StripDrawn(TileId v)
{
    return v >= kDrawnMark && v < kDrawnMark + kTiles ? TileId(v - kDrawnMark) : v;
}
} // namespace Mahjong

// 0..26 for a tile (any whole thousands stripped first), 108 for 108, -1 for
// anything else.
int TileKind(int value);
// 0 万, 1 条, 2 筒 for a tile; -1 otherwise.
int TileSuit(int value);
// The spoken name of a kind ("一万" .. "九筒", the honours 27..41, "无效"
// for -1, "未知" otherwise).
QString TileName(int kind);
// Entries other than -1 among the first `count`; 0 when count is below 1.
int CountNonEmptySlots(const TileId* tiles, int count);
