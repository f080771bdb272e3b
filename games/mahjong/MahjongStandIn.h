/*
 * Declares the mahjong tile model of the client: 16-bit tile values with their kind, suit and name
 * helpers, and the message ids. It declares fixed-size seat, wall, choice and score records, with
 * readers and writers that put them on the wire. MahjongTableState carries the whole table and
 * encodes to and decodes from 1416 bytes. CMahjongRules answers discard, hint, wild-tile and
 * sorting questions, reading the table state handed to it by SetState.
 */
#pragma once
// STAND-IN, to be deleted: the mahjong tile model, records and rules helper
// belong to games/mahjong/rules (another branch). Until that lands, the
// client builds on this thin copy of the names it will use; once the rules
// library is merged, the client switches to it and this file goes.
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace Wire {
class ByteReader;
class ByteWriter;
}

namespace Mahjong {

using Wire::ByteReader;
using Wire::ByteWriter;

constexpr int kSeats = 4;
constexpr int kHandSlots = 18;
constexpr int kDiscardSlots = 30;
constexpr int kMelds = 5;
// The wall has one entry per tile: 108 values, four of each of 27 kinds.
constexpr int kWallSize = 108;
constexpr int kTileCount = 108;
using Tile = std::int16_t;

// Message ids.
enum : std::uint32_t {
    MJM_C_CHOICE = 1001,
    MJM_C_DISCARD = 1002,
    MJM_C_INSIST = 1003,
    MJM_C_TIME_LOW = 1004,
    MJM_C_MISSING_SUIT = 1005,
    MJM_ACTION = 2001,
    MJM_ANNOUNCE = 2002,
    MJM_REFRESH = 2003,
    MJM_NEW_HAND = 2004,
    MJM_STEP = 2005,
    MJM_THREE_CHOWS = 2006,
    MJM_DISCARD = 2007,
    MJM_RESULT = 2008,
    MJM_THINK_TIME = 2009,
    MJM_RESTORE = 2010,
    MJM_DRAW = 2011,
    MJM_SUIT_DONE = 2012,
    MJM_PLAY_BEGIN = 2013,
    MJM_HU = 2014,
    MJM_AUTOPLAY_STATE = 560033,
};

int TileKind(int value);
int TileSuit(int value);
QString TileName(int kind);
int CountNonEmptySlots(const Tile* tiles, int count);

struct Meld {
    // Each meld is seven words on the wire; -1 marks an empty slot or an unset field.
    std::array<Tile, 4> tiles { -1, -1, -1, -1 };
    Tile fromSeat = -1;
    Tile claimed = -1;
    Tile type = -1;
    bool operator==(const Meld&) const = default;
};

struct SeatTiles {
    // (18 + 30 + 5 × 7) words × 2 bytes = 166.
    static constexpr qsizetype kSize = 166;
    std::array<Tile, kHandSlots> hand {};
    std::array<Tile, kDiscardSlots> discards {};
    std::array<Meld, kMelds> melds {};
    // Value-initialised slots would be 0, which is a real tile of kind 0, so the hand and discard
    // rows are set to -1 (empty).
    SeatTiles()
    {
        hand.fill(-1);
        discards.fill(-1);
    }
    bool operator==(const SeatTiles&) const = default;
};

struct MahjongSeat {
    // 2 + 14 bytes ahead of the 166 tile bytes.
    static constexpr qsizetype kSize = 182;
    std::uint8_t won = 0;
    std::uint8_t reserved1 = 255;
    std::array<std::uint8_t, 14> reserved2 {};
    SeatTiles tiles;
    bool operator==(const MahjongSeat&) const = default;
};

struct WallEntry {
    std::uint8_t pos = 0;
    std::uint8_t reserved = 0;
    Tile tile = -1;
    bool operator==(const WallEntry&) const = default;
};
using Wall = std::array<WallEntry, kWallSize>;

struct ChoiceOption {
    // 2 bytes + 8 tiles × 2 + claimed × 2 = 20.
    static constexpr qsizetype kSize = 20;
    std::uint8_t code = 255;
    std::uint8_t reserved = 0;
    std::array<Tile, 8> tiles { -1, -1, -1, -1, -1, -1, -1, -1 };
    Tile claimed = -1;
    bool operator==(const ChoiceOption&) const = default;
    // The pass: word 0 = 255, the rest zero.
    static ChoiceOption Pass();
};

struct ScoreItem {
    // Raw GBK bytes, NUL-terminated when shorter than 20.
    std::array<char, 20> name {};
    std::int16_t count = 0;
    // The name bounded by its 20 bytes.
    QString Name() const;
};

struct MahjongTableState {
    // Must equal the sum of the fields in Encode's order. Each reserved name carries the byte
    // offset where it sits.
    static constexpr qsizetype kSize = 1416;
    std::array<std::uint8_t, 2> m_Reserved0 {};
    std::uint8_t m_nCurrentSeat = 255;
    std::uint8_t m_byDealer = 255;
    std::uint8_t m_byReserved4 = 1;
    std::uint8_t m_byReserved5 = 0;
    std::int16_t m_nReserved6 = 0;
    std::uint8_t m_byReserved8 = 0;
    std::uint8_t m_byState = 0;
    std::array<MahjongSeat, kSeats> m_Seats {};
    std::array<std::uint8_t, 2> m_Reserved738 {};
    std::array<std::uint8_t, 32> m_HandExtras {};
    Tile m_nWildTile = -1;
    // -1 means no wild tile. Otherwise IsWildTile treats every tile of this tile's kind as wild.
    Tile m_nWildIndicator = -1;
    Tile m_nWildPos = -1;
    std::array<std::uint8_t, 2> m_Reserved778 {};
    Tile m_nLastDiscard = -1;
    Wall m_Wall {};
    std::uint8_t m_byReserved1214 = 255;
    std::array<std::uint8_t, 3> m_Reserved1215 {};
    std::uint8_t m_byReserved1218 = 0;
    // One byte per seat; CheckDiscard refuses hand discards from a seat whose byte is 8.
    std::array<std::uint8_t, kSeats> m_byStatus {};
    std::uint8_t m_byReserved1223 = 0;
    std::int16_t m_nReserved1224 = -1;
    std::uint8_t m_byReserved1226 = 0;
    std::uint8_t m_byReserved1227 = 0;
    std::uint32_t m_nBaseScore = 0;
    std::int16_t m_nSuitSeconds = 0;
    std::array<std::uint8_t, kSeats> m_bHu {};
    std::array<std::int16_t, kSeats> m_nMissingSuit { -1, -1, -1, -1 };
    std::array<std::uint8_t, 4> m_Reserved1246 {};
    std::array<std::array<Tile, kHandSlots>, kSeats> m_LyingTiles {};
    std::array<std::uint8_t, kSeats> m_bLying {};
    std::array<std::int16_t, kSeats> m_nWindCount {};
    std::array<std::int16_t, kSeats> m_nRainCount {};
    std::array<std::uint8_t, 2> m_Reserved1414 {};

    QByteArray Encode() const;
    static MahjongTableState Decode(const void* data); // reads kSize bytes
};

// Field readers and writers shared by the message codecs.
SeatTiles ReadSeatTiles(ByteReader& r);
void WriteSeatTiles(ByteWriter& w, const SeatTiles& t);
MahjongSeat ReadSeat(ByteReader& r);
void WriteSeat(ByteWriter& w, const MahjongSeat& s);
Wall ReadWall(ByteReader& r);
void WriteWall(ByteWriter& w, const Wall& wall);
ChoiceOption ReadOption(ByteReader& r);
void WriteOption(ByteWriter& w, const ChoiceOption& o);

// The rules helper of the client.
struct DiscardCheckResult {
    bool refused = false;
    QString text;
};

class CMahjongRules {
public:
    bool Init(int players, int tiles);
    void BuildTileTable(int wildKind);
    // The pointer is stored, not owned, so the state must outlive its use here. Null turns off the
    // wild and status checks.
    void SetState(const MahjongTableState* state) { m_pState = state; }
    int WildKindOf(int tile) const;
    bool IsWildTile(int tile) const;
    int CountKind(const Tile* tiles, int count, int key) const;
    static int NextKind(int kind);
    static int PrevKind(int kind);
    static bool HasNoTileOfSuit(const Tile* tiles, int count, int suit);
    static bool CanDiscard(const Tile* hand, int count, int missingSuit, int tile);
    DiscardCheckResult CheckDiscard(int seat, const Tile* tiles, int count) const;
    bool IsLoose(int tile, const Tile* list, int count) const;
    int HintInSuit(const Tile* hand, int count, int suit) const;
    void SortTiles(Tile* tiles, int count, int mode) const;
    // Mode 0 sorts ascending, with the wild kind set by BuildTileTable first.
    void SortHand(Tile* tiles, int count) const { SortTiles(tiles, count, 0); }

private:
    const MahjongTableState* m_pState = nullptr;
    // Set only by BuildTileTable; -1 when there is no wild kind.
    int m_nWildKind = -1;
};

} // namespace Mahjong
