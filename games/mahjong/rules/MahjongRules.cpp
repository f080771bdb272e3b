/*
 * Holds the tile rules: a table of per-tile records (kind, suit and two sort keys), rows of kinds
 * per suit for neighbour lookups, and checks that read the table state through m_pState. Init
 * fills the rows and the table and must run before any lookup; until then WildKindOf gives -1 and
 * sorting uses empty keys. The discard checks and IsWildTile give no refusal or false while
 * m_pState is null. HintInSuit builds on IsLooseTile, which builds on the row neighbours and
 * CountKind.
 */
#include "games/mahjong/rules/MahjongRules.h"

#include <algorithm>
#include <vector>

namespace {
// Every field is set to its unused value (-1 or 255); the table-filling code writes real tiles
// over these.
TileRecord BlankRecord()
{
    TileRecord r;
    r.id = -1;
    r.kind = 255;
    r.reserved = 255;
    r.suitKey = -1;
    r.wildKey = -1;
    r.reserved2 = -1;
    r.suit = -1;
    r.reserved3 = 255;
    return r;
}
} // namespace

// With all rows -1, neighbour lookups find nothing until Init fills them.
CMahjongRules::CMahjongRules()
{
    for (auto& row : m_Rows)
        row.fill(-1);
}

// Always returns true. Rows 0 to 2 get the three suits of nine kinds: row s holds kinds s*9 to
// s*9+8, so row 1 holds 9 to 17.
bool CMahjongRules::Init(int players, int tiles)
{
    m_nPlayers = std::uint8_t(players);
    m_nTileCount = tiles;
    // The table is allocated only on the first call; later calls reuse it and rebuild its
    // contents.
    if (!m_pTable) {
        m_pTable = std::make_unique<TileRecord[]>(kTableRecords);
        for (int i = 0; i < kTableRecords; ++i) {
            m_pTable[std::size_t(i)] = BlankRecord();
            m_pTable[std::size_t(i)].id = std::int16_t(i);
        }
    }
    for (auto& row : m_Rows)
        row.fill(-1);
    for (int suit = 0; suit < 3; ++suit)
        for (int rank = 0; rank < 9; ++rank)
            m_Rows[std::size_t(suit)][std::size_t(rank)] = std::int8_t(suit * 9 + rank);
    // A wild kind of -1 matches no kind, so every wildKey ends up equal to its suitKey.
    BuildTileTable(-1);
    return true;
}

void CMahjongRules::BuildTileTable(int wildKind)
{
    if (!m_pTable)
        return;
    for (int i = 0; i < kTableRecords; ++i)
        m_pTable[std::size_t(i)] = BlankRecord();
    for (int i = 0; i < Mahjong::kTiles; ++i) {
        TileRecord& r = m_pTable[std::size_t(i)];
        r.id = std::int16_t(i);
        r.kind = std::uint8_t(i % Mahjong::kKinds);
        r.suit = std::int8_t(TileSuit(i));
    }
    for (int i = 0; i < kTableRecords; ++i) {
        TileRecord& r = m_pTable[std::size_t(i)];
        // Example: a suit 0 kind 5 record gets 1005, and suit 2 kind 3 gets 3003. A blank record
        // (suit -1, kind 255) gets 255, so sorting by this key groups tiles by suit, then by kind.
        r.suitKey = std::int16_t((r.suit + 1) * 1000 + r.kind);
        // The wild kind keeps only its bare kind number, below 1000, so an ascending wildKey sort
        // puts wild tiles ahead of every tile whose suit is 0 or higher.
        r.wildKey = int(r.kind) == wildKind ? std::int16_t(r.kind) : r.suitKey;
    }
}

// Gives -1 for a negative tile, a missing table, or a TileKind result outside the table.
int CMahjongRules::WildKindOf(int tile) const
{
    if (tile < 0 || !m_pTable)
        return -1;
    const int k = TileKind(tile);
    if (k < 0 || k >= kTableRecords)
        return -1;
    return m_pTable[std::size_t(k)].kind;
}

bool CMahjongRules::IsWildTile(int tile) const
{
    // With no indicator set, no tile is wild. Otherwise a tile is wild when its kind matches the
    // kind of the indicator tile.
    if (!m_pState || m_pState->m_nWildIndicator == -1)
        return false;
    const int key = WildKindOf(tile);
    return key != -1 && key == WildKindOf(m_pState->m_nWildIndicator);
}

// A key of -1 counts zero, so a neighbour that does not exist never counts as held.
int CMahjongRules::CountKind(const TileId* tiles, int count, int key) const
{
    if (key == -1 || !tiles || count < 1)
        return 0;
    int n = 0;
    for (int i = 0; i < count; ++i)
        if (tiles[i] >= 0 && WildKindOf(tiles[i]) == key)
            ++n;
    return n;
}

// Searches row by row and returns the first match's index within its row, with the row number in
// row; returns -1 when the kind is not found.
int CMahjongRules::FindInRows(int kind, int& row) const
{
    for (int r = 0; r < kRows; ++r)
        for (int i = 0; i < kRowLength; ++i)
            if (m_Rows[std::size_t(r)][std::size_t(i)] == kind) {
                row = r;
                return i;
            }
    return -1;
}

int CMahjongRules::NextKind(int kind) const
{
    int row = 0;
    const int i = FindInRows(kind, row);
    // Example: NextKind(3) is 4, and NextKind(8) is -1 because 8 ends row 0.
    if (i < 0 || i + 1 >= kRowLength)
        return -1;
    return m_Rows[std::size_t(row)][std::size_t(i + 1)];
}

int CMahjongRules::PrevKind(int kind) const
{
    // -1 is found after the last kind of the first row, so PrevKind(-1) is
    // 九万 (8): callers treat a chosen -1 as no choice.
    int row = 0;
    const int i = FindInRows(kind, row);
    if (i <= 0)
        return -1;
    return m_Rows[std::size_t(row)][std::size_t(i - 1)];
}

bool CMahjongRules::HasNoTileOfSuit(const TileId* tiles, int count, int suit) const
{
    // An out-of-range suit gives false. A null list gives true for a valid suit.
    if (suit < 0 || suit > 2)
        return false;
    for (int i = 0; tiles && i < count; ++i)
        if (tiles[i] != -1 && TileSuit(tiles[i]) == suit)
            return false;
    return true;
}

bool CMahjongRules::CanDiscard(const TileId* hand, int count, int missingSuit, int tile) const
{
    // Without a declared suit (or with a value no suit has) there is no
    // missing suit to play off first: refusing every tile would leave the
    // seat unable to discard at all.
    if (missingSuit < 0 || missingSuit > 2)
        return true;
    if (TileSuit(tile) == missingSuit)
        return true;
    // Any other tile is allowed only once the hand holds none of the missing suit.
    return HasNoTileOfSuit(hand, count, missingSuit);
}

DiscardCheckResult CMahjongRules::CheckDiscard(int seat, const TileId* tiles, int count) const
{
    DiscardCheckResult result;
    if (CountNonEmptySlots(tiles, count) > 1) {
        result.refused = 1;
        result.text = QStringLiteral("只能出一张");
        return result;
    }
    // Every seat other than one that gave up, and any first tile at or above kDrawnMark, passes
    // with no refusal.
    if (!m_pState || !Mahjong::IsSeat(seat) || m_pState->m_byStatus[std::size_t(seat)] != Mahjong::kStatusGaveUp
        || !tiles || count < 1 || tiles[0] >= Mahjong::kDrawnMark)
        return result;
    // A seat that gave up discards what it draws; but while its hand still
    // holds the missing suit, that suit goes first (CanDiscard), and a turn
    // without a drawn tile (after a claim) leaves it any tile.
    const auto i = std::size_t(seat);
    const HandSlots& hand = m_pState->m_Seats[i].tiles.hand;
    const int missing = m_pState->m_nMissingSuit[i];
    const bool holdsMissing = missing >= 0 && missing <= 2 && !HasNoTileOfSuit(hand.data(), Mahjong::kHandSlots, missing);
    const bool hasDrawn = std::any_of(hand.begin(), hand.end(),
        [](TileId t) { return t >= Mahjong::kDrawnMark && t < 2 * Mahjong::kDrawnMark; });
    // Here the offered tile is below kDrawnMark, so while a marked drawn tile is in the hand, the
    // offered tile is not that one.
    if (!holdsMissing && hasDrawn) {
        result.refused = 1;
        result.text = QStringLiteral("您是放弃方，只能摸一张打一张");
    }
    return result;
}

// Both rules must pass: CheckDiscard on a one-tile list, then the missing-suit rule against the
// seat's hand.
bool CMahjongRules::IsLegalDiscard(int seat, int tile) const
{
    if (!m_pState || !Mahjong::IsSeat(seat) || tile < 0)
        return false;
    const TileId t = TileId(tile);
    if (CheckDiscard(seat, &t, 1).refused)
        return false;
    const auto i = std::size_t(seat);
    return CanDiscard(
        m_pState->m_Seats[i].tiles.hand.data(), Mahjong::kHandSlots, m_pState->m_nMissingSuit[i], tile);
}

// A tile is loose when it is not wild, appears at most once in the list, and no two of its
// neighbours complete a run with it. Example: kind 4 with 3 and 5 held is not loose. With only 2
// and 6 held it is loose.
bool CMahjongRules::IsLooseTile(int tile, const TileId* list, int count) const
{
    const int k = WildKindOf(tile);
    if (IsWildTile(tile))
        return false;
    if (CountKind(list, count, k) > 1)
        return false;
    const int p1 = PrevKind(k);
    // When p1 is -1 this gives 8, but hasP2 only matters paired with hasP1, which is false because
    // CountKind counts zero for -1.
    const int p2 = PrevKind(p1);
    const int s1 = NextKind(k);
    const int s2 = NextKind(s1);
    const bool hasP1 = CountKind(list, count, p1) != 0;
    const bool hasP2 = CountKind(list, count, p2) != 0;
    const bool hasS1 = CountKind(list, count, s1) != 0;
    const bool hasS2 = CountKind(list, count, s2) != 0;
    return !((hasP1 && hasP2) || (hasP1 && hasS1) || (hasS1 && hasS2));
}

// Gathers the hand's tiles of the given suit and returns the first loose one, or else the first
// tile of the suit. Gives -1 when the hand holds none.
int CMahjongRules::HintInSuit(const TileId* hand, int count, int suit) const
{
    HandSlots list = EmptyHand();
    int n = 0;
    for (int i = 0; hand && i < count && n < Mahjong::kHandSlots; ++i)
        if (hand[i] != -1 && TileSuit(hand[i]) == suit)
            list[std::size_t(n++)] = hand[i];
    if (n == 0)
        return -1;
    const int listCount = std::min(count, Mahjong::kHandSlots);
    for (TileId t : list) {
        if (IsLooseTile(t, list.data(), listCount)) {
            // The slots after the suit's tiles are -1, and one of these can test loose; the break
            // then falls back to the first tile.
            if (t != -1)
                return t;
            break;
        }
    }
    return list[0];
}

// Stable-sorts the tiles by the key the mode picks, and unknown modes keep the order. Sorted tiles
// come first, then values below -9 in their original order, then -1 padding, so count slots stay
// filled.
void CMahjongRules::SortTiles(TileId* tiles, int count, int mode) const
{
    if (!tiles || count < 1)
        return;
    // A list with no tile at 0 or above is left untouched.
    if (std::none_of(tiles, tiles + count, [](TileId t) { return t >= 0; }))
        return;
    struct Entry {
        TileId tile;
        std::int16_t kind;
        std::int16_t suitKey;
        std::int16_t wildKey;
    };
    std::vector<Entry> entries;
    std::vector<TileId> faceDown;
    int realTiles = 0;
    entries.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        const TileId t = tiles[i];
        if (t >= 0)
            ++realTiles;
        if (t < -9) {
            faceDown.push_back(t);
            continue;
        }
        if (t == -1)
            continue;
        Entry e { t, -1, -1, -1 };
        // Record keys are used only when the table holds this tile's record. Otherwise the keys
        // stay -1, which sorts ahead of every real record key.
        if (t >= 0 && t < kTableRecords && m_pTable && m_pTable[std::size_t(t)].id == t) {
            const TileRecord& r = m_pTable[std::size_t(t)];
            e.kind = r.kind;
            e.suitKey = r.suitKey;
            e.wildKey = r.wildKey;
        }
        entries.push_back(e);
    }
    switch (mode) {
    case kSortWildAsc:
        std::stable_sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.wildKey < b.wildKey; });
        break;
    case kSortWildDesc:
        std::stable_sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.wildKey > b.wildKey; });
        break;
    case kSortSuitAsc:
        std::stable_sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.suitKey < b.suitKey; });
        break;
    default:
        break;
    }
    int out = 0;
    for (int i = 0; i < realTiles && i < int(entries.size()); ++i)
        tiles[out++] = entries[std::size_t(i)].tile;
    for (TileId t : faceDown)
        tiles[out++] = t;
    while (out < count)
        tiles[out++] = -1;
}
