#pragma once
// The records the mahjong messages and the game dialog share, each with its
// exact little-endian layout as a field list (frame/wire/RecordCodec.h).
// Reserved bytes are kept as they come, so a record read and written again
// gives the same bytes.
#include "frame/wire/RecordCodec.h"
#include "games/mahjong/rules/MahjongTiles.h"

#include <array>
#include <cstdint>
#include <optional>

// One meld: four tile slots (-1 empty; three filled make a pung or chow,
// four a kong), the seat the claimed tile came from (255 not claimed), the
// claimed tile and the meld type.
struct Meld {
    static constexpr qsizetype kSize = 14;
    std::array<TileId, 4> tiles { -1, -1, -1, -1 };
    std::int16_t fromSeat = -1;
    TileId claimedTile = -1;
    std::int16_t type = -1;

    static constexpr auto Fields()
    {
        using R = Meld;
        return std::tuple { Wire::Int<&R::tiles>, Wire::Int<&R::fromSeat>, Wire::Int<&R::claimedTile>,
            Wire::Int<&R::type> };
    }
    bool IsEmpty() const { return tiles[0] == -1; }
    bool operator==(const Meld&) const = default;
};

namespace Mahjong {
// Meld types.
constexpr std::int16_t kMeldChow = 1;
constexpr std::int16_t kMeldPung = 2;
constexpr std::int16_t kMeldKong = 3;
constexpr std::int16_t kMeldConcealedKong = 5;
constexpr std::int16_t kMeldAddedKong = 6;
} // namespace Mahjong

using HandSlots = std::array<TileId, Mahjong::kHandSlots>;
using DiscardSlots = std::array<TileId, Mahjong::kDiscardSlots>;

inline HandSlots EmptyHand()
{
    HandSlots h;
    h.fill(-1);
    return h;
}

// The tiles of one seat, 166 bytes.
struct SeatTiles {
    static constexpr qsizetype kSize = 166;
    HandSlots hand = EmptyHand();
    DiscardSlots discards = EmptyDiscards();
    std::array<Meld, Mahjong::kMeldSlots> melds {};

    static DiscardSlots EmptyDiscards()
    {
        DiscardSlots d;
        d.fill(-1);
        return d;
    }
    static constexpr auto Fields()
    {
        using R = SeatTiles;
        return std::tuple { Wire::Int<&R::hand>, Wire::Int<&R::discards>, Wire::Nested<&R::melds> };
    }
    bool operator==(const SeatTiles&) const = default;
};

// The per-seat record of the table state, the new hand and the result, 182
// bytes.
struct MahjongSeat {
    static constexpr qsizetype kSize = 182;
    std::uint8_t won = 0;
    std::uint8_t byte1 = 255;
    std::array<std::uint8_t, 14> reserved {};
    SeatTiles tiles;

    static constexpr auto Fields()
    {
        using R = MahjongSeat;
        return std::tuple { Wire::Int<&R::won>, Wire::Int<&R::byte1>, Wire::Int<&R::reserved>,
            Wire::Nested<&R::tiles> };
    }
    bool operator==(const MahjongSeat&) const = default;
};

// One wall position, 4 bytes. A position byte that names no position (255)
// is a tile already taken: the wall drawing leaves it out.
struct WallEntry {
    static constexpr qsizetype kSize = 4;
    std::uint8_t position = 0;
    std::uint8_t reserved = 0;
    TileId tile = -1;

    static constexpr auto Fields()
    {
        using R = WallEntry;
        return std::tuple { Wire::Int<&R::position>, Wire::Int<&R::reserved>, Wire::Int<&R::tile> };
    }
    bool operator==(const WallEntry&) const = default;
};
using Wall = std::array<WallEntry, Mahjong::kWallSize>;
// Entry i at position i, face down.
Wall FaceDownWall();

namespace Mahjong {
// Action codes (byte 0 of a claim option, the action byte of 2001 and 2002).
constexpr std::uint8_t kActChow = 1;
constexpr std::uint8_t kActPung = 2;
constexpr std::uint8_t kActKong = 3;
constexpr std::uint8_t kActHu = 4;
constexpr std::uint8_t kActConcealedKong = 5;
constexpr std::uint8_t kActAddedKong = 6;
constexpr std::uint8_t kActInsist = 7;
constexpr std::uint8_t kActGiveUp = 8;
constexpr std::uint8_t kActQuestion = 9;
constexpr std::uint8_t kActKong2 = 11;
constexpr std::uint8_t kActLieDown = 12;
constexpr std::uint8_t kActPass = 255;

// Hu kinds.
constexpr std::uint8_t kHuSelfDrawn = 1;
constexpr std::uint8_t kHuOnKong = 2;
constexpr std::uint8_t kHuRobKong = 3;
constexpr std::uint8_t kHuDiscard = 4;

// Seat status bytes of the table state.
constexpr std::uint8_t kStatusNormal = 0;
constexpr std::uint8_t kStatusInsists = 7;
constexpr std::uint8_t kStatusGaveUp = 8;
constexpr std::uint8_t kStatusContractor = 9;
constexpr std::uint8_t kStatusOtherParty = 10;

// Game states (m_byState).
constexpr std::uint8_t kStateIdle = 0;
constexpr std::uint8_t kStateDeclaring = 1;
constexpr std::uint8_t kStatePlaying = 2;
constexpr std::uint8_t kStateChoice = 3;
constexpr std::uint8_t kStateQuestion = 4;
constexpr std::uint8_t kStateChoiceSent = 5;
} // namespace Mahjong

// One claim the server offers, 20 bytes (five 32-bit words on the client).
struct ChoiceOption {
    static constexpr qsizetype kSize = 20;
    std::uint8_t action = 0;
    std::uint8_t reserved = 0;
    std::array<TileId, 8> tiles { -1, -1, -1, -1, -1, -1, -1, -1 };
    TileId claimedTile = -1;

    static constexpr auto Fields()
    {
        using R = ChoiceOption;
        return std::tuple { Wire::Int<&R::action>, Wire::Int<&R::reserved>, Wire::Int<&R::tiles>,
            Wire::Int<&R::claimedTile> };
    }
    // The pass: word 0 = 255, the other words zero.
    static ChoiceOption Pass();
    bool IsPass() const { return action == Mahjong::kActPass; }
    bool operator==(const ChoiceOption&) const = default;
};

// One score item, 22 bytes: a name of at most 19 GBK bytes (read within its
// 20-byte field only) and its count (台数).
struct ScoreItem {
    static constexpr qsizetype kSize = 22;
    QString name;
    std::int16_t count = 0;

    static constexpr auto Fields()
    {
        using R = ScoreItem;
        return std::tuple { Wire::Text<&R::name, 20>, Wire::Int<&R::count> };
    }
    bool IsUsed() const { return !name.isEmpty(); }
    bool operator==(const ScoreItem&) const = default;
};

// The twenty score items of one seat, 440 bytes.
struct ScoreSheet {
    static constexpr qsizetype kSize = 440;
    std::array<ScoreItem, 20> items {};

    static constexpr auto Fields()
    {
        using R = ScoreSheet;
        return std::tuple { Wire::Nested<&R::items> };
    }
    bool operator==(const ScoreSheet&) const = default;
};

// A seat's tiles shown face up while it lies down (躺), 36 bytes.
struct LyingRow {
    static constexpr qsizetype kSize = 36;
    HandSlots tiles = EmptyHand();

    static constexpr auto Fields()
    {
        using R = LyingRow;
        return std::tuple { Wire::Int<&R::tiles> };
    }
    bool operator==(const LyingRow&) const = default;
};

// The game dialog's table state, 1416 bytes; message 2010 carries it whole.
struct MahjongTableState {
    static constexpr qsizetype kSize = 1416;
    std::uint8_t byte0 = 0;
    std::uint8_t byte1 = 0;
    std::uint8_t m_nCurrentSeat = Mahjong::kNoSeat;
    std::uint8_t m_byDealer = Mahjong::kNoSeat;
    std::uint8_t byte4 = 1;
    std::uint8_t byte5 = 0;
    std::int16_t short6 = 0;
    std::uint8_t byte8 = 0;
    std::uint8_t m_byState = Mahjong::kStateIdle;
    std::array<MahjongSeat, Mahjong::kSeats> m_Seats {};
    std::array<std::uint8_t, 2> gap738 {};
    std::array<std::uint8_t, 32> m_HandExtras {};
    TileId m_nWildTile = -1;
    TileId m_nWildIndicator = -1;
    std::int16_t m_nWildPos = -1;
    std::array<std::uint8_t, 2> gap778 {};
    TileId m_nLastDiscard = -1;
    Wall m_Wall = FaceDownWall();
    std::uint8_t byte1214 = 255;
    std::array<std::uint8_t, 3> bytes1215 {};
    std::uint8_t byte1218 = 0;
    std::array<std::uint8_t, Mahjong::kSeats> m_byStatus {};
    std::uint8_t byte1223 = 0;
    std::int16_t short1224 = -1;
    std::uint8_t byte1226 = 0;
    std::uint8_t byte1227 = 0;
    std::uint32_t m_nBaseScore = 0;
    std::int16_t m_nSuitSeconds = 0;
    std::array<std::uint8_t, Mahjong::kSeats> m_bHu {};
    std::array<std::int16_t, Mahjong::kSeats> m_nMissingSuit { -1, -1, -1, -1 };
    std::array<std::uint8_t, 4> gap1246 {};
    std::array<LyingRow, Mahjong::kSeats> m_LyingTiles {};
    std::array<std::uint8_t, Mahjong::kSeats> m_bLying {};
    std::array<std::int16_t, Mahjong::kSeats> m_nWindCount {};
    std::array<std::int16_t, Mahjong::kSeats> m_nRainCount {};
    std::array<std::uint8_t, 2> gap1414 {};

    static constexpr auto Fields()
    {
        using namespace Wire;
        using R = MahjongTableState;
        return std::tuple { Int<&R::byte0>, Int<&R::byte1>, Int<&R::m_nCurrentSeat>, Int<&R::m_byDealer>,
            Int<&R::byte4>, Int<&R::byte5>, Int<&R::short6>, Int<&R::byte8>, Int<&R::m_byState>,
            Nested<&R::m_Seats>, Int<&R::gap738>, Int<&R::m_HandExtras>, Int<&R::m_nWildTile>,
            Int<&R::m_nWildIndicator>, Int<&R::m_nWildPos>, Int<&R::gap778>, Int<&R::m_nLastDiscard>,
            Nested<&R::m_Wall>, Int<&R::byte1214>, Int<&R::bytes1215>, Int<&R::byte1218>, Int<&R::m_byStatus>,
            Int<&R::byte1223>, Int<&R::short1224>, Int<&R::byte1226>, Int<&R::byte1227>,
            Int<&R::m_nBaseScore>, Int<&R::m_nSuitSeconds>, Int<&R::m_bHu>, Int<&R::m_nMissingSuit>,
            Int<&R::gap1246>, Nested<&R::m_LyingTiles>, Int<&R::m_bLying>, Int<&R::m_nWindCount>,
            Int<&R::m_nRainCount>, Int<&R::gap1414> };
    }
    QByteArray Encode() const;
    static std::optional<MahjongTableState> Decode(const void* data, qsizetype size);
    // The seat bytes that index per-seat arrays name a seat, or none.
    bool SeatsValid() const;
    bool operator==(const MahjongTableState&) const = default;
};

// The hand result, 2624 bytes: the body of 2008.
struct MahjongResult {
    static constexpr qsizetype kSize = 2624;
    std::uint8_t winner = Mahjong::kNoSeat;
    std::uint8_t byte1 = 0;
    std::array<MahjongSeat, Mahjong::kSeats> seats {};
    std::array<std::uint8_t, 2> gap730 {};
    std::array<std::uint8_t, 32> handExtras {};
    std::array<ScoreSheet, Mahjong::kSeats> scoreItems {};
    std::array<std::uint8_t, 4> gap2524 {};
    std::array<std::uint8_t, Mahjong::kSeats> supplier { 255, 255, 255, 255 };
    std::array<std::int16_t, Mahjong::kSeats> supplierCode {};
    std::uint8_t drawnHand = 0;
    std::array<std::uint8_t, Mahjong::kSeats> huKind {};
    std::array<std::uint8_t, 15> gap2545 {};
    std::array<std::int64_t, Mahjong::kSeats> amount {};
    std::array<std::int64_t, Mahjong::kSeats> total {};

    static constexpr auto Fields()
    {
        using namespace Wire;
        using R = MahjongResult;
        return std::tuple { Int<&R::winner>, Int<&R::byte1>, Nested<&R::seats>, Int<&R::gap730>,
            Int<&R::handExtras>, Nested<&R::scoreItems>, Int<&R::gap2524>, Int<&R::supplier>,
            Int<&R::supplierCode>, Int<&R::drawnHand>, Int<&R::huKind>, Int<&R::gap2545>, Int<&R::amount>,
            Int<&R::total> };
    }
    QByteArray Encode() const;
    static std::optional<MahjongResult> Decode(const void* data, qsizetype size);
    bool operator==(const MahjongResult&) const = default;
};
