/*
 * Turns stored tile values into kinds, suits and display names, and counts filled slots; TileSuit
 * relies on TileKind, so each mark TileKind strips applies to suits too.
 */
#include "games/mahjong/rules/MahjongTiles.h"

#include <array>

int TileKind(int value)
{
    int v = value;
    // Whole thousands below one million are removed: 1030, the drawn id 30, becomes 30 and so kind
    // 3. Larger values stay as they are and give -1.
    if (v >= 1000) {
        for (int k = 1; 1000 * k < 1000000; ++k) {
            if (1000 * k <= v && v < 1000 * (k + 1)) {
                v -= 1000 * k;
                break;
            }
        }
    }
    if (v >= 0 && v < Mahjong::kTiles)
        return v % Mahjong::kKinds;
    // 108, one past the last id, comes back as 108 rather than as kind 0.
    if (v == Mahjong::kTiles)
        return Mahjong::kTiles;
    return -1;
}

int TileSuit(int value)
{
    const int k = TileKind(value);
    // Kinds 0..8, 9..17 and 18..26 give suits 0, 1 and 2; 108 and -1 give -1.
    return k >= 0 && k < Mahjong::kKinds ? k / 9 : -1;
}

QString TileName(int kind)
{
    static const std::array<const char*, 42> kNames { "一万", "二万", "三万", "四万", "五万", "六万", "七万",
        "八万", "九万", "一条", "二条", "三条", "四条", "五条", "六条", "七条", "八条", "九条", "一筒",
        "二筒", "三筒", "四筒", "五筒", "六筒", "七筒", "八筒", "九筒", "东风", "南风", "西风", "北风",
        "红中", "发财", "白板", "春", "夏", "秋", "冬", "梅", "兰", "竹", "菊" };
    if (kind == -1)
        return QStringLiteral("无效");
    if (kind < 0 || kind >= int(kNames.size()))
        return QStringLiteral("未知");
    return QString::fromUtf8(kNames[std::size_t(kind)]);
}

int CountNonEmptySlots(const TileId* tiles, int count)
{
    int n = 0;
    // A null pointer counts as no entries.
    for (int i = 0; tiles && i < count; ++i)
        if (tiles[i] != Mahjong::kEmpty)
            ++n;
    return n;
}
