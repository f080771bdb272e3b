#pragma once
// The mahjong game messages between the client and the game server: ids,
// one record per body with its exact little-endian layout (a field list, so
// encoder and decoder cannot drift apart), and the message table. Every
// record decodes only from its exact size (2007: 446 bytes and whole claim
// options behind them). A seat byte that indexes a per-seat array must name
// a seat 0..3 (or 255 where "none" is a value of the field): otherwise the
// record refuses the body with a log line, so no handler ever sees it.
#include "frame/wire/MessageTable.h"
#include "games/mahjong/rules/MahjongRecords.h"

#include <QList>

namespace Mahjong {
// Server to client.
constexpr std::uint32_t MJM_ACTION = 2001;
constexpr std::uint32_t MJM_ANNOUNCE = 2002;
constexpr std::uint32_t MJM_REFRESH = 2003;
constexpr std::uint32_t MJM_NEW_HAND = 2004;
constexpr std::uint32_t MJM_STEP = 2005;
constexpr std::uint32_t MJM_THREE_CHOWS = 2006;
constexpr std::uint32_t MJM_DISCARD = 2007;
constexpr std::uint32_t MJM_RESULT = 2008;
constexpr std::uint32_t MJM_THINK_TIME = 2009;
constexpr std::uint32_t MJM_RESTORE = 2010;
constexpr std::uint32_t MJM_DRAW = 2011;
constexpr std::uint32_t MJM_SUIT_DONE = 2012;
constexpr std::uint32_t MJM_PLAY_BEGIN = 2013;
constexpr std::uint32_t MJM_HU = 2014;
constexpr std::uint32_t MSG_AUTOPLAY_STATE = 560033;
// Client to server.
constexpr std::uint32_t MJM_C_CHOICE = 1001;
constexpr std::uint32_t MJM_C_DISCARD = 1002;
constexpr std::uint32_t MJM_C_INSIST = 1003;
constexpr std::uint32_t MJM_C_TIME_LOW = 1004;
constexpr std::uint32_t MJM_C_MISSING_SUIT = 1005;

// Claim options a 2007 or 2010 may carry for the own seat.
constexpr int kRestoreOptions = 22;
} // namespace Mahjong

#define MAHJONG_RECORD(R)                                                                                    \
    QByteArray Encode() const;                                                                               \
    static std::optional<R> Decode(const void* data, qsizetype size);                                        \
    bool operator==(const R&) const = default;

// 2001, 1282 bytes: a claim applied.
struct MahjongActionBody {
    static constexpr qsizetype kSize = 1282;
    std::uint8_t state = 0;
    std::uint8_t currentSeat = 0;
    std::uint8_t actingSeat = 0;
    std::uint8_t action = 0;
    std::array<std::uint8_t, 10> reserved4 {};
    TileId newLieTile = -1; // with code 12, when the acting seat is the own seat
    std::array<std::uint8_t, 2> reserved16 {};
    TileId lyingLieTile = -1; // of an acting seat that already lies down
    std::array<SeatTiles, Mahjong::kSeats> seats {};
    Wall wall = FaceDownWall();
    std::array<std::uint8_t, 2> reserved1116 {};
    std::array<LyingRow, Mahjong::kSeats> lyingTiles {};
    std::array<std::uint8_t, Mahjong::kSeats> lying {};
    std::array<std::int16_t, Mahjong::kSeats> windCount {};
    std::array<std::int16_t, Mahjong::kSeats> rainCount {};

    static constexpr auto Fields()
    {
        using namespace Wire;
        using R = MahjongActionBody;
        return std::tuple { Int<&R::state>, Int<&R::currentSeat>, Int<&R::actingSeat>, Int<&R::action>,
            Int<&R::reserved4>, Int<&R::newLieTile>, Int<&R::reserved16>, Int<&R::lyingLieTile>,
            Nested<&R::seats>, Nested<&R::wall>, Int<&R::reserved1116>, Nested<&R::lyingTiles>,
            Int<&R::lying>, Int<&R::windCount>, Int<&R::rainCount> };
    }
    MAHJONG_RECORD(MahjongActionBody)
};

// 2002, 680 bytes: an action announced.
struct MahjongAnnounceBody {
    static constexpr qsizetype kSize = 680;
    std::uint8_t seat = 0;
    std::uint8_t action = 0;
    std::array<std::uint8_t, 14> reserved2 {};
    std::array<SeatTiles, Mahjong::kSeats> seats {};

    static constexpr auto Fields()
    {
        using namespace Wire;
        using R = MahjongAnnounceBody;
        return std::tuple { Int<&R::seat>, Int<&R::action>, Int<&R::reserved2>, Nested<&R::seats> };
    }
    MAHJONG_RECORD(MahjongAnnounceBody)
};

// 2003, 1098 bytes: hands and wall.
struct MahjongRefreshBody {
    static constexpr qsizetype kSize = 1098;
    std::array<std::uint8_t, 2> reserved0 {};
    std::array<SeatTiles, Mahjong::kSeats> seats {};
    Wall wall = FaceDownWall();

    static constexpr auto Fields()
    {
        using namespace Wire;
        using R = MahjongRefreshBody;
        return std::tuple { Int<&R::reserved0>, Nested<&R::seats>, Nested<&R::wall> };
    }
    MAHJONG_RECORD(MahjongRefreshBody)
};

// 2004, 1200 bytes: a new hand.
struct MahjongNewHandBody {
    static constexpr qsizetype kSize = 1200;
    std::uint8_t byte0 = 0; // table state byte 0
    std::uint8_t byte1 = 0; // table state byte 1
    std::uint8_t currentSeat = 0;
    std::uint8_t dealer = 0;
    std::uint8_t byte4 = 1; // table state byte 4
    std::uint8_t byte5 = 0; // table state byte 1226
    std::array<MahjongSeat, Mahjong::kSeats> seats {};
    Wall wall = FaceDownWall();
    std::uint8_t die1 = 1;
    std::uint8_t die2 = 1;
    std::uint8_t diceSeat = 0;
    std::uint8_t reserved1169 = 0;
    std::uint8_t reserved1170 = 0; // kept by the dialog
    std::uint8_t reserved1171 = 0;
    TileId wildTile = -1;
    TileId wildIndicator = -1;
    std::int16_t wildPos = -1;
    std::array<std::uint8_t, 2> reserved1178 {};
    std::array<std::uint8_t, 3> bytes1180 {}; // table state bytes 1215..1217
    std::uint8_t reserved1183 = 0;
    std::array<std::uint16_t, Mahjong::kSeats> thinkTime { 15, 15, 15, 15 };
    std::int16_t suitSeconds = 10;
    std::array<std::uint8_t, 2> reserved1194 {};
    std::uint32_t baseScore = 1;

    static constexpr auto Fields()
    {
        using namespace Wire;
        using R = MahjongNewHandBody;
        return std::tuple { Int<&R::byte0>, Int<&R::byte1>, Int<&R::currentSeat>, Int<&R::dealer>,
            Int<&R::byte4>, Int<&R::byte5>, Nested<&R::seats>, Nested<&R::wall>, Int<&R::die1>, Int<&R::die2>,
            Int<&R::diceSeat>, Int<&R::reserved1169>, Int<&R::reserved1170>, Int<&R::reserved1171>,
            Int<&R::wildTile>, Int<&R::wildIndicator>, Int<&R::wildPos>, Int<&R::reserved1178>,
            Int<&R::bytes1180>, Int<&R::reserved1183>, Int<&R::thinkTime>, Int<&R::suitSeconds>,
            Int<&R::reserved1194>, Int<&R::baseScore> };
    }
    MAHJONG_RECORD(MahjongNewHandBody)
};

// 2005, 442 bytes: a discard and the current seat's draw.
struct MahjongStepBody {
    static constexpr qsizetype kSize = 442;
    std::uint8_t state = Mahjong::kStatePlaying;
    std::uint8_t currentSeat = 0;
    std::uint8_t reserved2 = 0;
    std::uint8_t reserved3 = 0; // kept by the dialog
    std::uint8_t discardSeat = 0;
    std::uint8_t reserved5 = 0;
    TileId discarded = -1;
    TileId drawn = -1;
    Wall wall = FaceDownWall();

    static constexpr auto Fields()
    {
        using namespace Wire;
        using R = MahjongStepBody;
        return std::tuple { Int<&R::state>, Int<&R::currentSeat>, Int<&R::reserved2>, Int<&R::reserved3>,
            Int<&R::discardSeat>, Int<&R::reserved5>, Int<&R::discarded>, Int<&R::drawn>, Nested<&R::wall> };
    }
    MAHJONG_RECORD(MahjongStepBody)
};

// 2006, 1122 bytes: a three-chows claim (吃三摊).
struct MahjongThreeChowsBody {
    static constexpr qsizetype kSize = 1122;
    std::uint8_t state = Mahjong::kStateQuestion;
    std::uint8_t currentSeat = 0;
    std::array<SeatTiles, Mahjong::kSeats> seats {};
    std::uint8_t contractorSeat = 0; // 承包, status 9
    std::array<std::uint8_t, 17> reserved667 {};
    Wall wall = FaceDownWall();
    std::array<std::uint8_t, Mahjong::kSeats> questionPending {};
    std::uint8_t otherSeat = 0; // status 10
    std::uint8_t reserved1121 = 0;

    static constexpr auto Fields()
    {
        using namespace Wire;
        using R = MahjongThreeChowsBody;
        return std::tuple { Int<&R::state>, Int<&R::currentSeat>, Nested<&R::seats>, Int<&R::contractorSeat>,
            Int<&R::reserved667>, Nested<&R::wall>, Int<&R::questionPending>, Int<&R::otherSeat>,
            Int<&R::reserved1121> };
    }
    MAHJONG_RECORD(MahjongThreeChowsBody)
};

// 2007, 446 + 20 n bytes: a discard that can be claimed, and the claims
// offered to the receiving seat.
struct MahjongDiscardOptionsBody {
    static constexpr qsizetype kHeadSize = 446;
    std::uint8_t state = Mahjong::kStateChoice;
    std::uint8_t currentSeat = 0;
    std::uint8_t discardSeat = 0;
    std::uint8_t reserved3 = 0;
    TileId discarded = -1;
    TileId drawn = -1; // -1: none (the discarder's highlight goes)
    std::uint8_t silent = 0; // 0: show and announce the discard
    std::array<std::uint8_t, Mahjong::kSeats> choicePending {};
    std::uint8_t reserved13 = 0;
    Wall wall = FaceDownWall();
    QList<ChoiceOption> options;

    static constexpr auto Fields()
    {
        using namespace Wire;
        using R = MahjongDiscardOptionsBody;
        return std::tuple { Int<&R::state>, Int<&R::currentSeat>, Int<&R::discardSeat>, Int<&R::reserved3>,
            Int<&R::discarded>, Int<&R::drawn>, Int<&R::silent>, Int<&R::choicePending>, Int<&R::reserved13>,
            Nested<&R::wall> };
    }
    // True for 446 bytes and whole options behind them.
    static bool SizeFits(qsizetype size);
    MAHJONG_RECORD(MahjongDiscardOptionsBody)
};

// 2008, 2624 bytes: the hand result.
struct MahjongResultBody {
    static constexpr qsizetype kSize = MahjongResult::kSize;
    MahjongResult result;

    MAHJONG_RECORD(MahjongResultBody)
};

// 2009, 8 bytes.
struct MahjongThinkTimeBody {
    static constexpr qsizetype kSize = 8;
    std::uint8_t seat = 0;
    std::array<std::uint8_t, 3> reserved1 {};
    std::uint16_t seconds = 0;
    std::array<std::uint8_t, 2> reserved6 {};

    static constexpr auto Fields()
    {
        using namespace Wire;
        using R = MahjongThinkTimeBody;
        return std::tuple { Int<&R::seat>, Int<&R::reserved1>, Int<&R::seconds>, Int<&R::reserved6> };
    }
    MAHJONG_RECORD(MahjongThinkTimeBody)
};

// The dice group of the game dialog, bytes 8..16 of 2010.
struct MahjongDiceGroup {
    static constexpr qsizetype kSize = 9;
    std::uint32_t reserved1 = 0;
    std::uint8_t reserved2 = 0;
    std::uint8_t die1 = 0;
    std::uint8_t die2 = 0;
    std::uint8_t diceSeat = 0;
    std::uint8_t reserved3 = 0;

    static constexpr auto Fields()
    {
        using namespace Wire;
        using R = MahjongDiceGroup;
        return std::tuple { Int<&R::reserved1>, Int<&R::reserved2>, Int<&R::die1>, Int<&R::die2>,
            Int<&R::diceSeat>, Int<&R::reserved3> };
    }
    bool operator==(const MahjongDiceGroup&) const = default;
};

// The turn group of the game dialog, bytes 1436..1459 of 2010.
struct MahjongTurnGroup {
    static constexpr qsizetype kSize = 24;
    std::uint8_t reserved4 = 0; // written by 2005
    std::uint8_t reserved1 = 0;
    std::uint8_t lastDiscardSeat = Mahjong::kNoSeat;
    std::uint8_t reserved3 = 0;
    std::array<std::uint16_t, Mahjong::kSeats> thinkTime { 15, 15, 15, 15 };
    std::array<std::uint8_t, 4> reserved12 {};
    std::array<std::uint8_t, Mahjong::kSeats> choicePending {};
    std::array<std::uint8_t, Mahjong::kSeats> questionPending {};

    static constexpr auto Fields()
    {
        using namespace Wire;
        using R = MahjongTurnGroup;
        return std::tuple { Int<&R::reserved4>, Int<&R::reserved1>, Int<&R::lastDiscardSeat>,
            Int<&R::reserved3>, Int<&R::thinkTime>, Int<&R::reserved12>, Int<&R::choicePending>,
            Int<&R::questionPending> };
    }
    bool operator==(const MahjongTurnGroup&) const = default;
};

// 2010, 3696 bytes: the table after a reconnection.
struct MahjongRestoreBody {
    static constexpr qsizetype kSize = 3696;
    std::array<std::uint8_t, 8> reserved0 {};
    MahjongDiceGroup dice;
    std::array<std::uint8_t, 3> reserved17 {};
    MahjongTableState state;
    MahjongTurnGroup turn;
    std::array<ChoiceOption, Mahjong::kRestoreOptions> options {}; // byte 0 = 0: unused
    std::array<std::uint8_t, 1764> reserved1900 {};
    std::array<std::uint8_t, Mahjong::kSeats> huSupplier { 255, 255, 255, 255 };
    std::array<TileId, Mahjong::kSeats> huTile { -1, -1, -1, -1 };
    std::uint8_t reserved3676 = 0;
    std::array<std::uint8_t, Mahjong::kSeats> huKind {};
    std::array<std::uint8_t, 15> reserved3681 {};

    static constexpr auto Fields()
    {
        using namespace Wire;
        using R = MahjongRestoreBody;
        return std::tuple { Int<&R::reserved0>, Nested<&R::dice>, Int<&R::reserved17>, Nested<&R::state>,
            Nested<&R::turn>, Nested<&R::options>, Int<&R::reserved1900>, Int<&R::huSupplier>,
            Int<&R::huTile>, Int<&R::reserved3676>, Int<&R::huKind>, Int<&R::reserved3681> };
    }
    MAHJONG_RECORD(MahjongRestoreBody)
};

// 2011, 436 bytes: a draw.
struct MahjongDrawBody {
    static constexpr qsizetype kSize = 436;
    std::uint8_t currentSeat = 0;
    std::uint8_t lastDiscardSeat = Mahjong::kNoSeat;
    TileId drawn = -1;
    Wall wall = FaceDownWall();

    static constexpr auto Fields()
    {
        using namespace Wire;
        using R = MahjongDrawBody;
        return std::tuple { Int<&R::currentSeat>, Int<&R::lastDiscardSeat>, Int<&R::drawn>,
            Nested<&R::wall> };
    }
    MAHJONG_RECORD(MahjongDrawBody)
};

// 2012, 1 byte: a seat declared its missing suit.
struct MahjongSuitDoneBody {
    static constexpr qsizetype kSize = 1;
    std::uint8_t seat = 0;

    static constexpr auto Fields()
    {
        using R = MahjongSuitDoneBody;
        return std::tuple { Wire::Int<&R::seat> };
    }
    MAHJONG_RECORD(MahjongSuitDoneBody)
};

// 2013, 12 bytes: every seat has declared, play begins.
struct MahjongPlayBeginBody {
    static constexpr qsizetype kSize = 12;
    std::uint8_t byte0 = 0; // table state byte 1226
    std::uint8_t currentSeat = 0;
    std::uint8_t state = Mahjong::kStatePlaying;
    std::uint8_t reserved3 = 0;
    std::array<std::int16_t, Mahjong::kSeats> missingSuit { -1, -1, -1, -1 };

    static constexpr auto Fields()
    {
        using namespace Wire;
        using R = MahjongPlayBeginBody;
        return std::tuple { Int<&R::byte0>, Int<&R::currentSeat>, Int<&R::state>, Int<&R::reserved3>,
            Int<&R::missingSuit> };
    }
    MAHJONG_RECORD(MahjongPlayBeginBody)
};

// 2014, 450 bytes: a seat wins and leaves play.
struct MahjongHuBody {
    static constexpr qsizetype kSize = 450;
    std::uint8_t seat = 0;
    std::array<std::uint8_t, 441> reserved1 {};
    std::uint8_t supplier = Mahjong::kNoSeat; // 255: the tile is in the winner's hand
    std::uint8_t reserved443 = 0;
    TileId tile = -1;
    std::uint8_t huKind = 0;
    std::array<std::uint8_t, 3> reserved447 {};

    static constexpr auto Fields()
    {
        using namespace Wire;
        using R = MahjongHuBody;
        return std::tuple { Int<&R::seat>, Int<&R::reserved1>, Int<&R::supplier>, Int<&R::reserved443>,
            Int<&R::tile>, Int<&R::huKind>, Int<&R::reserved447> };
    }
    MAHJONG_RECORD(MahjongHuBody)
};

// 560033, 8 bytes: the auto-play state of a seat.
struct MahjongAutoPlayBody {
    static constexpr qsizetype kSize = 8;
    std::uint32_t seat = 0;
    std::uint32_t on = 0;

    static constexpr auto Fields()
    {
        using R = MahjongAutoPlayBody;
        return std::tuple { Wire::Int<&R::seat>, Wire::Int<&R::on> };
    }
    MAHJONG_RECORD(MahjongAutoPlayBody)
};

// 1001 and 1003, 22 bytes: the own seat and the chosen option as offered.
struct MahjongChoiceBody {
    static constexpr qsizetype kSize = 22;
    std::uint8_t seat = 0;
    std::uint8_t padding = 0;
    ChoiceOption option;

    static constexpr auto Fields()
    {
        using namespace Wire;
        using R = MahjongChoiceBody;
        return std::tuple { Int<&R::seat>, Int<&R::padding>, Nested<&R::option> };
    }
    MAHJONG_RECORD(MahjongChoiceBody)
};

// 1002, 4 bytes: the own seat and the tile (+1000 for the tile just drawn).
struct MahjongDiscardBody {
    static constexpr qsizetype kSize = 4;
    std::uint8_t seat = 0;
    std::uint8_t padding = 0;
    TileId tile = -1;

    static constexpr auto Fields()
    {
        using namespace Wire;
        using R = MahjongDiscardBody;
        return std::tuple { Int<&R::seat>, Int<&R::padding>, Int<&R::tile> };
    }
    MAHJONG_RECORD(MahjongDiscardBody)
};

// 1005, 4 bytes: the own seat and the missing suit (0 万, 1 条, 2 筒).
struct MahjongMissingSuitBody {
    static constexpr qsizetype kSize = 4;
    std::uint8_t seat = 0;
    std::uint8_t padding = 0;
    std::int16_t suit = 0;

    static constexpr auto Fields()
    {
        using namespace Wire;
        using R = MahjongMissingSuitBody;
        return std::tuple { Int<&R::seat>, Int<&R::padding>, Int<&R::suit> };
    }
    MAHJONG_RECORD(MahjongMissingSuitBody)
};

#undef MAHJONG_RECORD

namespace MahjongWire {
// The mahjong messages in the framework's table form, both ways. 560033
// travels to the client here; toward the server it is the frame's login,
// and the ready (560030) and auto-play (560032) requests are the frame's
// own, in the framework's table.
const Wire::CMessageTable& Table();
} // namespace MahjongWire
