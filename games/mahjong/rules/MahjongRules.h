#pragma once
// The mahjong rules helper that the game dialog owns (and the game server's
// table uses the same way): the tile table with its sort keys, the wild
// kind, the missing-suit discard rule, the discard limit of a seat that gave
// up after a three-chows claim, the hand sort and the loose-tile test of the
// automatic discard. It reads the wild indicator and the seat status bytes
// of a table state through a pointer set after construction.
#include "games/mahjong/rules/MahjongRecords.h"

#include <QString>
#include <array>
#include <memory>

struct TileRecord {
    std::int16_t id = -1;
    std::uint8_t kind = 255; // the rules key of the tile
    std::uint8_t reserved = 255;
    std::int16_t suitKey = -1; // (suit + 1) * 1000 + kind
    std::int16_t wildKey = -1; // the kind for the wild kind, else the suit key
    std::int16_t reserved2 = -1;
    std::int8_t suit = -1;
    std::uint8_t reserved3 = 255;
};

struct DiscardCheckResult {
    std::uint8_t refused = 0;
    QString text; // empty when allowed
};

class CMahjongRules {
public:
    static constexpr int kTableRecords = 144;
    static constexpr int kRows = 5;
    static constexpr int kRowLength = 20;

    // Sort modes of SortTiles.
    static constexpr int kSortWildAsc = 0;
    static constexpr int kSortWildDesc = 1;
    static constexpr int kSortKeep = 2;
    static constexpr int kSortSuitAsc = 3;

    CMahjongRules();

    const MahjongTableState* m_pState = nullptr;
    std::uint8_t m_nPlayers = 0;
    std::int32_t m_nTileCount = 0;
    std::array<std::array<std::int8_t, kRowLength>, kRows> m_Rows {};

    bool Init(int players, int tiles);
    void BuildTileTable(int wildKind);
    const TileRecord& Record(int index) const { return m_pTable[std::size_t(index)]; }

    int WildKindOf(int tile) const;
    bool IsWildTile(int tile) const;
    int CountKind(const TileId* tiles, int count, int key) const;
    int NextKind(int kind) const;
    int PrevKind(int kind) const;
    bool HasNoTileOfSuit(const TileId* tiles, int count, int suit) const;
    bool CanDiscard(const TileId* hand, int count, int missingSuit, int tile) const;
    DiscardCheckResult CheckDiscard(int seat, const TileId* tiles, int count) const;
    // The one discard rule of the client, its automatic discard and the
    // server: the tile (as stored, a drawn tile with its +1000) passes
    // CheckDiscard and CanDiscard for the seat's hand and missing suit in
    // the table state. While the hand holds the missing suit only that suit
    // may go; otherwise a seat that gave up sends its drawn tile (any tile
    // when it has none); any other seat any tile.
    bool IsLegalDiscard(int seat, int tile) const;
    int HintInSuit(const TileId* hand, int count, int suit) const;
    // The loose-tile test: a single tile that completes no run of three with
    // the list and is neither wild nor part of a pair.
    bool IsLooseTile(int tile, const TileId* list, int count) const;
    void SortTiles(TileId* tiles, int count, int mode) const;
    void SortHand(TileId* tiles, int count) const { SortTiles(tiles, count, kSortWildAsc); }

private:
    int FindInRows(int kind, int& row) const;

    std::unique_ptr<TileRecord[]> m_pTable;
};
