// STAND-IN, to be deleted once games/mahjong/rules lands (see the header).
#include "games/mahjong/MahjongStandIn.h"

#include "foundation/core/ByteIo.h"
#include "foundation/core/GbkCodec.h"

#include <algorithm>
#include <vector>

namespace Mahjong {

// Values from 1000 up to 999999 are first cut to their last three digits, e.g. 1053 → 53. Values
// 0..107 hold four copies of each of 27 kinds, so 53 and 26 are both kind 26. Value 108 passes
// through, and any other value gives -1.
int TileKind(int v)
{
    if (v >= 1000 && v < 1000000)
        v %= 1000;
    if (v >= 0 && v < 108)
        return v % 27;
    if (v == 108)
        return 108;
    return -1;
}

int TileSuit(int v)
{
    const int k = TileKind(v);
    // Example: kind 20 gives suit 20 / 9 = 2. Kind 108 and -1 have no suit.
    return k >= 0 && k <= 26 ? k / 9 : -1;
}

QString TileName(int kind)
{
    static const char* const numerals[9] = { "一", "二", "三", "四", "五", "六", "七", "八", "九" };
    static const char* const suits[3] = { "万", "条", "筒" };
    static const char* const honours[15]
        = { "东风", "南风", "西风", "北风", "红中", "发财", "白板", "春", "夏", "秋", "冬", "梅", "兰", "竹", "菊" };
    // Example: kind 12 gives numerals[3] + suits[1] = 四条. TileKind never returns 27..41, so those
    // names are reached only when a caller passes the kind directly.
    if (kind >= 0 && kind <= 26)
        return QString::fromUtf8(numerals[kind % 9]) + QString::fromUtf8(suits[kind / 9]);
    if (kind >= 27 && kind <= 41)
        return QString::fromUtf8(honours[kind - 27]);
    if (kind == -1)
        return QStringLiteral("无效");
    return QStringLiteral("未知");
}

int CountNonEmptySlots(const Tile* tiles, int count)
{
    int n = 0;
    for (int i = 0; i < count; ++i)
        n += tiles[i] != -1;
    return n;
}

ChoiceOption ChoiceOption::Pass()
{
    ChoiceOption o;
    o.code = 255;
    // A default ChoiceOption has -1 tiles and claimed; the pass carries zeros, so the two compare
    // unequal.
    o.tiles.fill(0);
    o.claimed = 0;
    return o;
}

QString ScoreItem::Name() const
{
    // The name ends at the first NUL, or uses all 20 bytes when none is found, and is decoded as
    // GBK.
    const auto end = std::find(name.begin(), name.end(), '\0');
    return Gbk::Decode(QByteArray(name.data(), qsizetype(end - name.begin())));
}

static Tile I16(ByteReader& r)
{
    // The word is read unsigned and cast to int16, so 0xFFFF comes back as -1. This lets empty
    // slots survive the uint16 cast in the writers.
    return Tile(r.U16());
}

SeatTiles ReadSeatTiles(ByteReader& r)
{
    SeatTiles t;
    // This order must match WriteSeatTiles exactly: 18 hand words, 30 discards, then each meld's
    // four tiles, fromSeat, claimed and type. That is 83 words, the 166 bytes of SeatTiles::kSize.
    for (Tile& v : t.hand)
        v = I16(r);
    for (Tile& v : t.discards)
        v = I16(r);
    for (Meld& m : t.melds) {
        for (Tile& v : m.tiles)
            v = I16(r);
        m.fromSeat = I16(r);
        m.claimed = I16(r);
        m.type = I16(r);
    }
    return t;
}

void WriteSeatTiles(ByteWriter& w, const SeatTiles& t)
{
    for (Tile v : t.hand)
        w.U16(std::uint16_t(v));
    for (Tile v : t.discards)
        w.U16(std::uint16_t(v));
    for (const Meld& m : t.melds) {
        for (Tile v : m.tiles)
            w.U16(std::uint16_t(v));
        w.U16(std::uint16_t(m.fromSeat)).U16(std::uint16_t(m.claimed)).U16(std::uint16_t(m.type));
    }
}

MahjongSeat ReadSeat(ByteReader& r)
{
    MahjongSeat s;
    // 1 + 1 + 14 bytes ahead of the 166 tile bytes make MahjongSeat::kSize = 182.
    s.won = r.U8();
    s.reserved1 = r.U8();
    for (auto& b : s.reserved2)
        b = r.U8();
    s.tiles = ReadSeatTiles(r);
    return s;
}

void WriteSeat(ByteWriter& w, const MahjongSeat& s)
{
    w.U8(s.won).U8(s.reserved1);
    for (auto b : s.reserved2)
        w.U8(b);
    WriteSeatTiles(w, s.tiles);
}

Wall ReadWall(ByteReader& r)
{
    Wall wall;
    // Each entry takes 4 bytes, so the 108-entry wall spans 432 bytes.
    for (WallEntry& e : wall) {
        e.pos = r.U8();
        e.reserved = r.U8();
        e.tile = I16(r);
    }
    return wall;
}

void WriteWall(ByteWriter& w, const Wall& wall)
{
    for (const WallEntry& e : wall)
        w.U8(e.pos).U8(e.reserved).U16(std::uint16_t(e.tile));
}

ChoiceOption ReadOption(ByteReader& r)
{
    ChoiceOption o;
    // 2 bytes, 8 tile words and claimed make ChoiceOption::kSize = 20.
    o.code = r.U8();
    o.reserved = r.U8();
    for (Tile& v : o.tiles)
        v = I16(r);
    o.claimed = I16(r);
    return o;
}

void WriteOption(ByteWriter& w, const ChoiceOption& o)
{
    w.U8(o.code).U8(o.reserved);
    for (Tile v : o.tiles)
        w.U16(std::uint16_t(v));
    w.U16(std::uint16_t(o.claimed));
}

// Each element of the byte array is read or written in index order. The writer overload takes the
// array as const.
template <typename A> static void Bytes(ByteReader& r, A& a)
{
    for (auto& b : a)
        b = r.U8();
}
template <typename A> static void Bytes(ByteWriter& w, const A& a)
{
    for (auto b : a)
        w.U8(b);
}

QByteArray MahjongTableState::Encode() const
{
    // The write order is the wire layout, and Decode reads the same order. The fields add up to
    // kSize = 1416 bytes. The numbers in the reserved names are byte offsets; e.g. the seats fill
    // 10..737, and the wall runs from 782 to 1214.
    ByteWriter w(kSize);
    Bytes(w, m_Reserved0);
    w.U8(m_nCurrentSeat).U8(m_byDealer).U8(m_byReserved4).U8(m_byReserved5).U16(std::uint16_t(m_nReserved6));
    w.U8(m_byReserved8).U8(m_byState);
    for (const MahjongSeat& s : m_Seats)
        WriteSeat(w, s);
    Bytes(w, m_Reserved738);
    Bytes(w, m_HandExtras);
    w.U16(std::uint16_t(m_nWildTile)).U16(std::uint16_t(m_nWildIndicator)).U16(std::uint16_t(m_nWildPos));
    Bytes(w, m_Reserved778);
    w.U16(std::uint16_t(m_nLastDiscard));
    WriteWall(w, m_Wall);
    w.U8(m_byReserved1214);
    Bytes(w, m_Reserved1215);
    w.U8(m_byReserved1218);
    Bytes(w, m_byStatus);
    w.U8(m_byReserved1223).U16(std::uint16_t(m_nReserved1224)).U8(m_byReserved1226).U8(m_byReserved1227);
    w.U32(m_nBaseScore).U16(std::uint16_t(m_nSuitSeconds));
    Bytes(w, m_bHu);
    for (auto v : m_nMissingSuit)
        w.U16(std::uint16_t(v));
    Bytes(w, m_Reserved1246);
    for (const auto& row : m_LyingTiles)
        for (Tile v : row)
            w.U16(std::uint16_t(v));
    Bytes(w, m_bLying);
    for (auto v : m_nWindCount)
        w.U16(std::uint16_t(v));
    for (auto v : m_nRainCount)
        w.U16(std::uint16_t(v));
    Bytes(w, m_Reserved1414);
    return w.Take();
}

MahjongTableState MahjongTableState::Decode(const void* data)
{
    // Fields are read in exactly Encode's order, so a change to one must be mirrored in the other.
    ByteReader r(data, kSize);
    MahjongTableState s;
    Bytes(r, s.m_Reserved0);
    s.m_nCurrentSeat = r.U8();
    s.m_byDealer = r.U8();
    s.m_byReserved4 = r.U8();
    s.m_byReserved5 = r.U8();
    s.m_nReserved6 = I16(r);
    s.m_byReserved8 = r.U8();
    s.m_byState = r.U8();
    for (MahjongSeat& seat : s.m_Seats)
        seat = ReadSeat(r);
    Bytes(r, s.m_Reserved738);
    Bytes(r, s.m_HandExtras);
    s.m_nWildTile = I16(r);
    s.m_nWildIndicator = I16(r);
    s.m_nWildPos = I16(r);
    Bytes(r, s.m_Reserved778);
    s.m_nLastDiscard = I16(r);
    s.m_Wall = ReadWall(r);
    s.m_byReserved1214 = r.U8();
    Bytes(r, s.m_Reserved1215);
    s.m_byReserved1218 = r.U8();
    Bytes(r, s.m_byStatus);
    s.m_byReserved1223 = r.U8();
    s.m_nReserved1224 = I16(r);
    s.m_byReserved1226 = r.U8();
    s.m_byReserved1227 = r.U8();
    s.m_nBaseScore = r.U32();
    s.m_nSuitSeconds = I16(r);
    Bytes(r, s.m_bHu);
    for (auto& v : s.m_nMissingSuit)
        v = I16(r);
    Bytes(r, s.m_Reserved1246);
    for (auto& row : s.m_LyingTiles)
        for (Tile& v : row)
            v = I16(r);
    Bytes(r, s.m_bLying);
    for (auto& v : s.m_nWindCount)
        v = I16(r);
    for (auto& v : s.m_nRainCount)
        v = I16(r);
    Bytes(r, s.m_Reserved1414);
    return s;
}

// ---- Rules helper -------------------------------------------------------------------------

bool CMahjongRules::Init(int, int)
{
    // Both arguments are ignored. Init only clears the wild kind to -1, which means no wild kind.
    BuildTileTable(-1);
    return true;
}

void CMahjongRules::BuildTileTable(int wildKind)
{
    // Only SortTiles reads this kind. IsWildTile goes by the table state instead.
    m_nWildKind = wildKind;
}

int CMahjongRules::WildKindOf(int tile) const
{
    // TileKind maps values in the thousands to a kind. Honour value 108 and negatives give -1.
    if (tile < 0)
        return -1;
    const int k = TileKind(tile);
    return k >= 0 && k <= 26 ? k : -1;
}

bool CMahjongRules::IsWildTile(int tile) const
{
    // The wild kind is the indicator's own kind. E.g. indicator 40 (kind 13) makes 13, 40, 67 and
    // 94 wild. Without a state or with indicator -1, no tile is wild.
    if (!m_pState || m_pState->m_nWildIndicator == -1)
        return false;
    const int key = WildKindOf(tile);
    return key != -1 && key == WildKindOf(m_pState->m_nWildIndicator);
}

int CMahjongRules::CountKind(const Tile* tiles, int count, int key) const
{
    // Key -1 matches nothing. Negative slots are skipped, so -1 padding in a list is never
    // counted.
    if (key == -1 || count < 1)
        return 0;
    int n = 0;
    for (int i = 0; i < count; ++i)
        n += tiles[i] >= 0 && WildKindOf(tiles[i]) == key;
    return n;
}

int CMahjongRules::NextKind(int kind)
{
    if (kind < 0 || kind > 26)
        return -1;
    // Kinds stay inside their suit of nine. Example: 16 → 17, but 17 (the ninth of its suit) → -1.
    return kind % 9 == 8 ? -1 : kind + 1;
}

int CMahjongRules::PrevKind(int kind)
{
    // An empty slot is looked up as the entry after the last of the first
    // row, so it finds the ninth kind.
    if (kind == -1)
        return 8;
    // Example: 9 is the first of the second suit and gives -1; 10 gives 9.
    if (kind < 0 || kind > 26)
        return -1;
    return kind % 9 == 0 ? -1 : kind - 1;
}

bool CMahjongRules::HasNoTileOfSuit(const Tile* tiles, int count, int suit)
{
    // A suit outside 0..2 counts as present, so the answer is false.
    if (suit < 0 || suit > 2)
        return false;
    for (int i = 0; i < count; ++i)
        if (tiles[i] != -1 && TileSuit(tiles[i]) == suit)
            return false;
    return true;
}

bool CMahjongRules::CanDiscard(const Tile* hand, int count, int missingSuit, int tile)
{
    // A tile of the missing suit may always go. Any other tile may go only once the hand holds
    // none of that suit.
    if (TileSuit(tile) == missingSuit)
        return true;
    return HasNoTileOfSuit(hand, count, missingSuit);
}

DiscardCheckResult CMahjongRules::CheckDiscard(int seat, const Tile* tiles, int count) const
{
    DiscardCheckResult out;
    // More than one filled slot is refused whatever the seat.
    if (CountNonEmptySlots(tiles, count) > 1) {
        out.refused = true;
        out.text = QStringLiteral("只能出一张");
        return out;
    }
    // A seat with status byte 8 may discard only a first tile of value 1000 or more. With no state
    // or an out-of-range seat, this test is skipped.
    if (m_pState && seat >= 0 && seat < kSeats && m_pState->m_byStatus[std::size_t(seat)] == 8 && count > 0
        && tiles[0] < 1000) {
        out.refused = true;
        out.text = QStringLiteral("您是放弃方，只能摸一张打一张");
    }
    return out;
}

bool CMahjongRules::IsLoose(int t, const Tile* list, int count) const
{
    // Wild tiles are never loose. A tile is not loose when its kind occurs more than once in the
    // list, or when it forms any of the three runs: two below, one each side, or two above.
    // Example: with kinds 3, 4 and 5 in the list, kind 3 has 4 and 5 above, so it is not loose.
    if (IsWildTile(t))
        return false;
    const int k = WildKindOf(t);
    auto cnt = [&](int x) { return CountKind(list, count, x); };
    if (cnt(k) > 1)
        return false;
    const int p1 = PrevKind(k), p2 = PrevKind(p1), s1 = NextKind(k), s2 = NextKind(s1);
    if ((cnt(p1) && cnt(p2)) || (cnt(p1) && cnt(s1)) || (cnt(s1) && cnt(s2)))
        return false;
    return true;
}

int CMahjongRules::HintInSuit(const Tile* hand, int count, int suit) const
{
    // The hand's tiles of the suit are packed into a list padded with -1, which CountKind ignores.
    // The first loose tile is returned; if none is loose, the first of the suit is. With no tile
    // of the suit, the result is -1.
    std::array<Tile, kHandSlots> list;
    list.fill(-1);
    int n = 0;
    for (int i = 0; i < count && n < kHandSlots; ++i)
        if (hand[i] != -1 && hand[i] > -10 && TileSuit(hand[i]) == suit)
            list[std::size_t(n++)] = hand[i];
    if (n == 0)
        return -1;
    for (Tile t : list)
        if (IsLoose(t, list.data(), count < kHandSlots ? count : kHandSlots) && t != -1)
            return t;
    return list[0];
}

void CMahjongRules::SortTiles(Tile* tiles, int count, int mode) const
{
    if (count < 1)
        return;
    // suitKey is (suit + 1) × 1000 + kind, e.g. kind 20 → 3020. The wild kind gets wildKey = kind,
    // below 1000, so it sorts ahead of every suited tile in mode 0 and behind them in mode 1.
    struct Rec {
        Tile tile;
        int suitKey;
        int wildKey;
    };
    std::vector<Rec> recs;
    std::vector<Tile> hidden;
    for (int i = 0; i < count; ++i) {
        const Tile t = tiles[i];
        if (t == -1)
            continue;
        // Values below -9 keep their input order and go after the sorted tiles. Other values
        // outside 0..107 stay with keys -1 and sort first in mode 0. -1 slots are dropped and
        // refilled at the end.
        if (t < -9) {
            hidden.push_back(t);
            continue;
        }
        Rec r { t, -1, -1 };
        if (t >= 0 && t < 108) {
            const int kind = t % 27;
            r.suitKey = (kind / 9 + 1) * 1000 + kind;
            r.wildKey = kind == m_nWildKind ? kind : r.suitKey;
        }
        recs.push_back(r);
    }
    if (recs.empty() && hidden.empty())
        return;
    // Mode 0 sorts ascending with wild tiles first, mode 1 sorts descending, and mode 3 sorts by
    // suit alone. Any other mode keeps the order but still compacts the slots. The stable sort
    // keeps equal keys in input order.
    if (mode == 0)
        std::stable_sort(recs.begin(), recs.end(), [](const Rec& a, const Rec& b) { return a.wildKey < b.wildKey; });
    else if (mode == 1)
        std::stable_sort(recs.begin(), recs.end(), [](const Rec& a, const Rec& b) { return a.wildKey > b.wildKey; });
    else if (mode == 3)
        std::stable_sort(recs.begin(), recs.end(), [](const Rec& a, const Rec& b) { return a.suitKey < b.suitKey; });
    int i = 0;
    for (const Rec& r : recs)
        tiles[i++] = r.tile;
    for (Tile t : hidden)
        tiles[i++] = t;
    for (; i < count; ++i)
        tiles[i] = -1;
}

} // namespace Mahjong
