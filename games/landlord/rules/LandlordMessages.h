#pragma once
// The landlord game messages between the client and the game server: ids,
// one record per body with its exact little-endian layout, and the message
// table. Every record decodes only from its exact size; the records whose
// seat bytes index per-seat arrays also refuse a seat outside the table
// (with a log line), so no handler ever sees one.
#include "cards/CardTypes.h"
#include "frame/wire/MessageTable.h"

#include <QByteArray>
#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace Landlord {
constexpr int kSeats = 3;
// Card lists travel as fixed arrays of this many places, -1 padded.
constexpr int kRowSlots = 22;
constexpr int kBottomCards = 3;
constexpr std::uint8_t kNoSeatByte = 255;

// Server to client.
constexpr std::uint32_t LLM_BID_STATE = 1001;
constexpr std::uint32_t LLM_GAME_OVER = 1002;
constexpr std::uint32_t LLM_LANDLORD = 1005;
constexpr std::uint32_t LLM_PLAY = 1006;
constexpr std::uint32_t LLM_PASS = 1007;
constexpr std::uint32_t LLM_NEW_ROUND = 1008;
constexpr std::uint32_t LLM_GAME_START = 1012;
constexpr std::uint32_t LLM_TURN_TIME = 1013;
constexpr std::uint32_t LLM_RESTORE = 1014;
constexpr std::uint32_t MSG_AUTOPLAY_STATE = 560033;
// Client to server.
constexpr std::uint32_t LLM_C_BID = 3023;
constexpr std::uint32_t LLM_C_PLAY = 2003;
constexpr std::uint32_t LLM_C_PASS = 2004;
constexpr std::uint32_t LLM_C_TIME_LOW = 3024;
constexpr std::uint32_t MSG_AUTOPLAY = 560032; // the frame's own: i32 1 on, 0 off

// Phases of a hand (LandlordState::m_byPhase).
constexpr std::uint8_t kPhaseNone = 0;
constexpr std::uint8_t kPhasePlaying = 2;
constexpr std::uint8_t kPhaseBidding = 3;

// Bid flags per seat.
constexpr std::uint8_t kNotAsked = 0xFF;
constexpr std::uint8_t kNoBid = 0;

inline bool IsSeat(int seat)
{
    return seat >= 0 && seat < kSeats;
}
} // namespace Landlord

using CardRow = std::array<CardId, Landlord::kRowSlots>;
using BottomRow = std::array<CardId, Landlord::kBottomCards>;

inline CardRow EmptyRow()
{
    CardRow r;
    r.fill(-1);
    return r;
}
// The cards of a list (empty places left out) in their order, -1 padded;
// cards beyond the row's places are dropped.
CardRow MakeRow(std::span<const CardId> cards);
// Places that hold a card or a placeholder (not -1).
int CountCards(const CardRow& row);

// One seat's hand, 54 bytes: a 10-byte head whose byte 0 is the won flag of
// the game-over message, then the cards.
struct HandRecord {
    static constexpr qsizetype kSize = 54;
    std::uint8_t won = 0;
    std::array<std::uint8_t, 9> reserved {};
    CardRow cards = EmptyRow();

    bool operator==(const HandRecord&) const = default;
};

// The bid block: bytes 4..19 of 1001, bytes 626..641 of the table state.
struct BidBlock {
    static constexpr qsizetype kSize = 16;
    std::array<std::uint8_t, Landlord::kSeats> flags { Landlord::kNotAsked, Landlord::kNotAsked,
        Landlord::kNotAsked };
    std::uint8_t lastBidder = Landlord::kNoSeatByte;
    std::int16_t highestBid = 0;
    std::int16_t reserved = 0;
    std::int16_t prevHighestBid = 0;
    std::int16_t bidSeconds = 20;
    std::int16_t bidDelayMs = 0;
    std::uint8_t bidOver = 0;
    std::uint8_t reserved2 = 0;

    bool operator==(const BidBlock&) const = default;
};

// 1001, 28 bytes.
struct BidStateBody {
    static constexpr qsizetype kSize = 28;
    std::int8_t actSeat = -1; // next to bid; -1 only once bidding is over
    BidBlock bids;
    std::int32_t voiceBid = 0; // the bid the voice speaks
    std::uint8_t phase = Landlord::kPhaseBidding;

    QByteArray Encode() const;
    static std::optional<BidStateBody> Decode(const void* data, qsizetype size);
    bool operator==(const BidStateBody&) const = default;
};

// 1002, 232 bytes.
struct GameOverBody {
    static constexpr qsizetype kSize = 232;
    std::array<HandRecord, Landlord::kSeats> hands {};
    std::array<std::int32_t, Landlord::kSeats> coins {};
    std::array<std::int32_t, Landlord::kSeats> points {};
    std::array<std::int32_t, Landlord::kSeats> matchPoints {};

    QByteArray Encode() const;
    static std::optional<GameOverBody> Decode(const void* data, qsizetype size);
    bool operator==(const GameOverBody&) const = default;
};

// 1005, 64 bytes. A landlord seat outside the table is carried as it is:
// the state leaves every hand alone then.
struct LandlordChosenBody {
    static constexpr qsizetype kSize = 64;
    std::int8_t landlordSeat = -1;
    std::uint8_t byte2 = 0; // kept in the table state, not interpreted
    std::array<std::int16_t, Landlord::kSeats> turnSeconds {};
    std::int16_t firstTurnSeconds = 0;
    BottomRow bottom { -1, -1, -1 };
    CardRow landlordHand = EmptyRow();

    QByteArray Encode() const;
    static std::optional<LandlordChosenBody> Decode(const void* data, qsizetype size);
    bool operator==(const LandlordChosenBody&) const = default;
};

// 1006, 48 bytes.
struct PlayBody {
    static constexpr qsizetype kSize = 48;
    std::int8_t seat = -1;
    CardRow cards = EmptyRow();
    std::int8_t nextSeat = -1;
    std::uint8_t multiplier = 1; // the stake after this play

    QByteArray Encode() const;
    static std::optional<PlayBody> Decode(const void* data, qsizetype size);
    bool operator==(const PlayBody&) const = default;
};

// 1007, 1 byte: the seat to act next (the previous one passed).
struct PassBody {
    static constexpr qsizetype kSize = 1;
    std::int8_t nextSeat = -1;

    QByteArray Encode() const;
    static std::optional<PassBody> Decode(const void* data, qsizetype size);
    bool operator==(const PassBody&) const = default;
};

// 1008, 1 byte: the seat that leads a new trick.
struct NewRoundBody {
    static constexpr qsizetype kSize = 1;
    std::int8_t seat = -1;

    QByteArray Encode() const;
    static std::optional<NewRoundBody> Decode(const void* data, qsizetype size);
    bool operator==(const NewRoundBody&) const = default;
};

// 1012, 192 bytes.
struct GameStartBody {
    static constexpr qsizetype kSize = 192;
    std::uint8_t phase = Landlord::kPhaseBidding;
    std::uint8_t noDeal = 0;
    std::uint8_t byte2 = 0; // kept in the table state, not interpreted
    std::uint8_t byte3 = 0;
    std::int8_t actSeat = -1; // first bidder
    std::uint32_t word8 = 0; // kept in the table state, not interpreted
    std::uint8_t sortMode = 0;
    std::array<HandRecord, Landlord::kSeats> hands {};
    BottomRow bottom { -1, -1, -1 };
    std::int16_t bidSeconds = 20;

    QByteArray Encode() const;
    static std::optional<GameStartBody> Decode(const void* data, qsizetype size);
    bool operator==(const GameStartBody&) const = default;
};

// 1013, 8 bytes. A seat outside the table is ignored by the state.
struct TurnTimeBody {
    static constexpr qsizetype kSize = 8;
    std::uint8_t seat = 0;
    std::int16_t seconds = 0;

    QByteArray Encode() const;
    static std::optional<TurnTimeBody> Decode(const void* data, qsizetype size);
    bool operator==(const TurnTimeBody&) const = default;
};

// 560033, 8 bytes.
struct AutoPlayStateBody {
    static constexpr qsizetype kSize = 8;
    std::uint8_t seat = 0;
    std::uint32_t on = 0;

    QByteArray Encode() const;
    static std::optional<AutoPlayStateBody> Decode(const void* data, qsizetype size);
    bool operator==(const AutoPlayStateBody&) const = default;
};

// 3023, 2 bytes: 0 for no bid, else the bid 1 to 3.
struct ClientBidBody {
    static constexpr qsizetype kSize = 2;
    std::int16_t bid = 0;

    QByteArray Encode() const;
    static std::optional<ClientBidBody> Decode(const void* data, qsizetype size);
};

// 2003, 44 bytes: the raised cards in hand order.
struct ClientPlayBody {
    static constexpr qsizetype kSize = 44;
    CardRow cards = EmptyRow();

    QByteArray Encode() const;
    static std::optional<ClientPlayBody> Decode(const void* data, qsizetype size);
};

// 2004, 1 byte: the sender's own seat (the server goes by the session).
struct ClientPassBody {
    static constexpr qsizetype kSize = 1;
    std::uint8_t seat = 0;

    QByteArray Encode() const;
    static std::optional<ClientPassBody> Decode(const void* data, qsizetype size);
};

namespace LandlordWire {
// The landlord messages in the framework's table form, both ways. 560033
// travels to the client here (the auto-play mark); toward the server it is
// the frame's login, and 560032 is the frame's own auto-play switch, both in
// the framework's table.
const Wire::CMessageTable& Table();
} // namespace LandlordWire
