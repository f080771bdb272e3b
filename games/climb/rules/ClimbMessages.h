#pragma once
// The climbing game messages between the client and the game server: ids,
// the table state records that double as the restore message's layout, one
// record per body with its exact little-endian layout, and the message
// table. Every record decodes only from its exact size (the quick-chat relay
// from any size up to its full record); a record whose seat bytes index
// per-seat arrays refuses a seat outside the table with a log line, so no
// handler ever sees one.
#include "frame/wire/MessageTable.h"
#include "frame/wire/RecordCodec.h"
#include "games/climb/rules/ClimbCardLogic.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace Climb {
// Server to client.
constexpr std::uint32_t CLM_PLAY_BEGIN = 1001;
constexpr std::uint32_t CLM_PLAY = 1002;
constexpr std::uint32_t CLM_PASS = 1003;
constexpr std::uint32_t CLM_TRICK_OVER = 1004;
constexpr std::uint32_t CLM_DEAL = 1008;
constexpr std::uint32_t CLM_BONUS = 1009;
constexpr std::uint32_t CLM_RESTORE = 1010;
constexpr std::uint32_t CLM_RESULT = 1011;
constexpr std::uint32_t CLM_DECLARE_RESULT = 1012;
constexpr std::uint32_t CLM_FINISH_RANK = 1013;
constexpr std::uint32_t CLM_QUICK_CHAT = 1014;
constexpr std::uint32_t MSG_AUTOPLAY_STATE = 560033;
// Client to server.
constexpr std::uint32_t CLM_C_PLAY = 2003;
constexpr std::uint32_t CLM_C_PASS = 2004;
constexpr std::uint32_t CLM_C_DECLARE = 2008;
constexpr std::uint32_t CLM_C_QUICK_CHAT = 2009;
constexpr std::uint32_t MSG_AUTOPLAY = 560032; // the frame's own: i32 1 on, 0 off

// States of a hand (ClimbScene::m_byState).
constexpr std::uint8_t kStateNone = 0;
constexpr std::uint8_t kStateDeclaring = 1;
constexpr std::uint8_t kStatePlaying = 2;

constexpr std::uint8_t kNoSeatByte = 255;
constexpr std::int8_t kNoRank = -1;

// Field sizes of the quick-chat records.
constexpr qsizetype kQuickChatSize = 544;
constexpr qsizetype kNicknameField = 28;
constexpr qsizetype kPhraseField = 260;

inline bool IsSeat(int seat)
{
    return seat >= 0 && seat < kSeats;
}
// The partner sits opposite: seats 0 and 2 play against 1 and 3.
inline int PartnerOf(int seat)
{
    return (seat + 2) % kSeats;
}
} // namespace Climb

using ClimbCardRow = std::array<CardId, Climb::kHandPlaces>;

inline ClimbCardRow EmptyClimbRow()
{
    ClimbCardRow r;
    r.fill(-1);
    return r;
}
// The cards of a list (empty places left out) in their order, -1 padded;
// cards beyond the row's places are dropped.
ClimbCardRow MakeClimbRow(std::span<const CardId> cards);
// Places that hold a card or a placeholder (not -1).
int CountClimbCards(const ClimbCardRow& row);

// One row of 52 card places as a record of its own, for the tables of rows.
struct ClimbCards {
    ClimbCardRow cards = EmptyClimbRow();
    static constexpr auto Fields()
    {
        using R = ClimbCards;
        return std::tuple { Wire::Int<&R::cards> };
    }
    bool operator==(const ClimbCards&) const = default;
};

// One seat of the table, 114 bytes.
struct ClimbSeat {
    static constexpr qsizetype kSize = 114;
    std::uint8_t m_bWon = 0;
    std::int8_t m_nRank = Climb::kNoRank;
    std::uint16_t m_nBonus = 0; // the seat's 喜 count
    std::uint16_t m_nPoints = 0; // points captured in tricks
    ClimbCardRow m_Hand = EmptyClimbRow();

    static constexpr auto Fields()
    {
        using namespace Wire;
        using R = ClimbSeat;
        return std::tuple { Int<&R::m_bWon>, Int<&R::m_nRank>, Pad<2>, Int<&R::m_nBonus>, Int<&R::m_nPoints>,
            Int<&R::m_Hand>, Pad<2> };
    }
    bool operator==(const ClimbSeat&) const = default;
};

// The table scene, 524 bytes.
struct ClimbScene {
    static constexpr qsizetype kSize = 524;
    std::uint8_t m_byReserved0 = 0; // byte 2 of 1008
    std::uint8_t m_byReserved1 = 0; // byte 3 of 1008
    std::uint8_t m_nActSeat = Climb::kNoSeatByte;
    std::uint32_t m_dwReserved4 = 0; // bytes 8..11 of 1008
    std::uint8_t m_byState = Climb::kStateNone;
    std::uint8_t m_bySortMode = 0;
    std::array<ClimbSeat, Climb::kSeats> m_Seats {};
    QByteArray m_ResultExtra = QByteArray(32, '\0'); // bytes 460..491 of 1011
    std::uint32_t m_dwReserved500 = 0; // bytes 12..15 of 1008
    std::uint32_t m_nBaseStake = 0;
    std::array<std::uint8_t, Climb::kSeats> m_Declared {};

    static constexpr auto Fields()
    {
        using namespace Wire;
        using R = ClimbScene;
        return std::tuple { Int<&R::m_byReserved0>, Int<&R::m_byReserved1>, Int<&R::m_nActSeat>, Pad<1>,
            Int<&R::m_dwReserved4>, Pad<2>, Int<&R::m_byState>, Int<&R::m_bySortMode>, Nested<&R::m_Seats>,
            Raw<&R::m_ResultExtra, 32>, Int<&R::m_dwReserved500>, Pad<4>, Int<&R::m_nBaseStake>,
            Int<&R::m_Declared>, Pad<8> };
    }
    bool operator==(const ClimbScene&) const = default;
};

// The play of the current trick and the points taken, 952 bytes.
struct ClimbPlayState {
    static constexpr qsizetype kSize = 952;
    std::int8_t m_nLastPlayer = -1; // the seat whose play stands; -1 none
    std::int16_t m_nTurnSeconds = 0;
    std::array<ClimbCards, Climb::kSeats> m_Played {};
    std::uint8_t m_nTrickSeat = Climb::kNoSeatByte; // latest play whose point cards were collected
    ClimbCardRow m_TrickPoints = EmptyClimbRow();
    std::array<ClimbCards, Climb::kSeats> m_Taken {};
    std::uint8_t m_bFreeLead = 0;

    static constexpr auto Fields()
    {
        using namespace Wire;
        using R = ClimbPlayState;
        return std::tuple { Pad<3>, Int<&R::m_nLastPlayer>, Int<&R::m_nTurnSeconds>, Pad<2>,
            Nested<&R::m_Played>, Int<&R::m_nTrickSeat>, Pad<1>, Int<&R::m_TrickPoints>, Nested<&R::m_Taken>,
            Pad<4>, Int<&R::m_bFreeLead>, Pad<1> };
    }
    bool operator==(const ClimbPlayState&) const = default;
};

// Declares the codec of a message record: encode, and decode from exactly
// kSize bytes (nothing, with a log line, when a seat byte is no seat).
#define CLIMB_MESSAGE_CODEC(R)                                                                               \
    QByteArray Encode() const;                                                                               \
    static std::optional<R> Decode(const void* data, qsizetype size);                                        \
    bool operator==(const R&) const = default

// 1001, 4 bytes: declarations over, the leading seat starts the play.
struct ClimbPlayBeginBody {
    static constexpr qsizetype kSize = 4;
    std::uint8_t leadSeat = 0;
    std::int16_t turnSeconds = 0;
    static constexpr auto Fields()
    {
        using namespace Wire;
        using R = ClimbPlayBeginBody;
        return std::tuple { Int<&R::leadSeat>, Pad<1>, Int<&R::turnSeconds> };
    }
    CLIMB_MESSAGE_CODEC(ClimbPlayBeginBody);
};

// 1002, 106 bytes: a seat played.
struct ClimbPlayBody {
    static constexpr qsizetype kSize = 106;
    std::int8_t seat = 0;
    std::uint8_t nextSeat = 0;
    ClimbCardRow cards = EmptyClimbRow();
    static constexpr auto Fields()
    {
        using namespace Wire;
        using R = ClimbPlayBody;
        return std::tuple { Int<&R::seat>, Int<&R::nextSeat>, Int<&R::cards> };
    }
    CLIMB_MESSAGE_CODEC(ClimbPlayBody);
};

// 1003, 1 byte: a seat passed; the seat to act next.
struct ClimbPassBody {
    static constexpr qsizetype kSize = 1;
    std::uint8_t nextSeat = 0;
    static constexpr auto Fields() { return std::tuple { Wire::Int<&ClimbPassBody::nextSeat> }; }
    CLIMB_MESSAGE_CODEC(ClimbPassBody);
};

// 1004, 106 bytes: everyone passed; the standing play wins the trick. The
// winner may be "none" (255) in a body a client builds for itself.
struct ClimbTrickOverBody {
    static constexpr qsizetype kSize = 106;
    std::uint8_t leadSeat = 0;
    std::uint8_t winnerSeat = 0;
    ClimbCardRow pointCards = EmptyClimbRow();
    static constexpr auto Fields()
    {
        using namespace Wire;
        using R = ClimbTrickOverBody;
        return std::tuple { Int<&R::leadSeat>, Int<&R::winnerSeat>, Int<&R::pointCards> };
    }
    CLIMB_MESSAGE_CODEC(ClimbTrickOverBody);
};

// 1008, 484 bytes: a new hand.
struct ClimbDealBody {
    static constexpr qsizetype kSize = 484;
    std::uint8_t state = Climb::kStateDeclaring;
    std::uint8_t reserved2 = 0;
    std::uint8_t reserved3 = 0;
    std::uint8_t actSeat = 0;
    std::uint8_t mayDeclare = 0;
    std::uint32_t reserved8 = 0;
    std::uint32_t reserved12 = 0;
    std::uint8_t sortMode = 0;
    std::array<ClimbSeat, Climb::kSeats> seats {};
    std::int16_t turnSeconds = 0;
    std::uint32_t baseStake = 0;
    static constexpr auto Fields()
    {
        using namespace Wire;
        using R = ClimbDealBody;
        return std::tuple { Int<&R::state>, Pad<1>, Int<&R::reserved2>, Int<&R::reserved3>, Int<&R::actSeat>,
            Pad<2>, Int<&R::mayDeclare>, Int<&R::reserved8>, Int<&R::reserved12>, Int<&R::sortMode>, Pad<1>,
            Nested<&R::seats>, Pad<2>, Int<&R::turnSeconds>, Pad<2>, Int<&R::baseStake> };
    }
    CLIMB_MESSAGE_CODEC(ClimbDealBody);
};

// 1009, 4 bytes: a seat's 喜 count.
struct ClimbBonusBody {
    static constexpr qsizetype kSize = 4;
    std::int8_t seat = 0;
    std::int16_t count = 0;
    static constexpr auto Fields()
    {
        using namespace Wire;
        using R = ClimbBonusBody;
        return std::tuple { Int<&R::seat>, Pad<1>, Int<&R::count> };
    }
    CLIMB_MESSAGE_CODEC(ClimbBonusBody);
};

// 1010, 1484 bytes: the whole table scene.
struct ClimbRestoreBody {
    static constexpr qsizetype kSize = 1484;
    ClimbScene scene;
    ClimbPlayState play;
    static constexpr auto Fields()
    {
        using namespace Wire;
        using R = ClimbRestoreBody;
        return std::tuple { Pad<8>, Nested<&R::scene>, Nested<&R::play> };
    }
    CLIMB_MESSAGE_CODEC(ClimbRestoreBody);
};

// 1011, 588 bytes: the hand is over.
struct ClimbResult {
    static constexpr qsizetype kSize = 588;
    std::array<ClimbSeat, Climb::kSeats> seats {};
    QByteArray extra = QByteArray(32, '\0'); // kept in the scene, not interpreted
    QString text; // shown by the result dialog
    std::array<std::int32_t, Climb::kSeats> coins {};
    std::array<std::int32_t, Climb::kSeats> scores {};
    static constexpr auto Fields()
    {
        using namespace Wire;
        using R = ClimbResult;
        return std::tuple { Pad<2>, Nested<&R::seats>, Pad<2>, Raw<&R::extra, 32>, Text<&R::text, 64>,
            Int<&R::coins>, Int<&R::scores> };
    }
    CLIMB_MESSAGE_CODEC(ClimbResult);
};

// 1012, 108 bytes: a seat declared or refused.
struct ClimbDeclareResultBody {
    static constexpr qsizetype kSize = 108;
    std::int8_t seat = 0;
    std::uint8_t declared = 0;
    std::int16_t bonus = 0;
    ClimbCardRow cards = EmptyClimbRow();
    static constexpr auto Fields()
    {
        using namespace Wire;
        using R = ClimbDeclareResultBody;
        return std::tuple { Int<&R::seat>, Int<&R::declared>, Int<&R::bonus>, Int<&R::cards> };
    }
    CLIMB_MESSAGE_CODEC(ClimbDeclareResultBody);
};

// 1013, 2 bytes: a seat has played out.
struct ClimbFinishRankBody {
    static constexpr qsizetype kSize = 2;
    std::int8_t seat = 0;
    std::uint8_t rank = 0;
    static constexpr auto Fields()
    {
        using namespace Wire;
        using R = ClimbFinishRankBody;
        return std::tuple { Int<&R::seat>, Int<&R::rank> };
    }
    CLIMB_MESSAGE_CODEC(ClimbFinishRankBody);
};

// 1014, any length (544 bytes as relayed): a player's quick-chat phrase, in the
// layout of 2009 with a flag in the last four bytes of the nickname field.
// Each field is read within its own bytes and within the body; what the
// body does not hold reads as zero or empty.
struct ClimbQuickChatBody {
    std::uint32_t userId = 0;
    QString nickname; // at most 23 GBK bytes on the way out (the flag follows)
    std::uint32_t noBubble = 0; // non-zero: a chat line without speech bubble
    QByteArray phrase; // GBK bytes, at most 259
    QByteArray Encode() const; // the full 544 bytes
    static std::optional<ClimbQuickChatBody> Decode(const void* data, qsizetype size);
    bool operator==(const ClimbQuickChatBody&) const = default;
};

// 560033, 8 bytes: a seat's auto-play switched.
struct ClimbAutoPlayStateBody {
    static constexpr qsizetype kSize = 8;
    std::uint8_t seat = 0;
    std::uint32_t on = 0;
    static constexpr auto Fields()
    {
        using namespace Wire;
        using R = ClimbAutoPlayStateBody;
        return std::tuple { Int<&R::seat>, Pad<3>, Int<&R::on> };
    }
    CLIMB_MESSAGE_CODEC(ClimbAutoPlayStateBody);
};

// 2003, 104 bytes: the raised cards in hand order.
struct ClimbClientPlayBody {
    static constexpr qsizetype kSize = 104;
    ClimbCardRow cards = EmptyClimbRow();
    static constexpr auto Fields() { return std::tuple { Wire::Int<&ClimbClientPlayBody::cards> }; }
    CLIMB_MESSAGE_CODEC(ClimbClientPlayBody);
};

// 2004, 1 byte: the sender's own seat (the server goes by the session).
struct ClimbClientPassBody {
    static constexpr qsizetype kSize = 1;
    std::uint8_t seat = 0;
    static constexpr auto Fields() { return std::tuple { Wire::Int<&ClimbClientPassBody::seat> }; }
    CLIMB_MESSAGE_CODEC(ClimbClientPassBody);
};

// 2008, 2 bytes: the sender's seat and 1 declare, 0 refuse.
struct ClimbClientDeclareBody {
    static constexpr qsizetype kSize = 2;
    std::uint8_t seat = 0;
    std::uint8_t declare = 0;
    static constexpr auto Fields()
    {
        using namespace Wire;
        using R = ClimbClientDeclareBody;
        return std::tuple { Int<&R::seat>, Int<&R::declare> };
    }
    CLIMB_MESSAGE_CODEC(ClimbClientDeclareBody);
};

// 2009, 544 bytes: a quick-chat phrase of the sender.
struct ClimbClientQuickChatBody {
    static constexpr qsizetype kSize = Climb::kQuickChatSize;
    std::uint32_t userId = 0;
    QString nickname;
    QByteArray phrase; // GBK bytes of one voice file name
    QByteArray Encode() const;
    static std::optional<ClimbClientQuickChatBody> Decode(const void* data, qsizetype size);
    bool operator==(const ClimbClientQuickChatBody&) const = default;
};

namespace ClimbWire {
// The climbing messages in the framework's table form, both ways.
const Wire::CMessageTable& Table();
} // namespace ClimbWire
