#pragma once
// The state of one landlord table. Its 642 bytes are also the body of the
// restore message (1014, from byte 8), so the record keeps the reserved
// bytes it never interprets and gives them back unchanged.
#include "games/landlord/rules/LandlordMessages.h"

struct LandlordState {
    static constexpr qsizetype kSize = 642;

    std::uint8_t m_byPhase = Landlord::kPhaseNone;
    std::uint8_t m_byReserved1 = 0; // byte 2 of 1012
    std::uint8_t m_byReserved2 = 0; // byte 3 of 1012
    std::int8_t m_nActSeat = -1;
    std::uint32_t m_dwReserved4 = 0; // bytes 8..11 of 1012
    std::array<std::uint8_t, 6> m_Reserved8 {};
    std::uint8_t m_bySortMode = 0;
    std::uint8_t m_byReserved15 = 0;
    std::array<HandRecord, Landlord::kSeats> m_Hands {};
    BottomRow m_BottomCards { -1, -1, -1 };
    std::array<std::uint8_t, 28> m_Reserved184 {};
    std::uint8_t m_nMultiplier = 1;
    std::int8_t m_nLandlordSeat = -1;
    std::array<std::uint8_t, 4> m_Reserved214 {};
    std::uint8_t m_byReserved218 = 0; // byte 2 of 1005
    std::int8_t m_nLastPlayer = -1;
    std::array<std::int16_t, Landlord::kSeats> m_TurnSeconds {};
    std::int16_t m_nFirstTurnSeconds = 0;
    std::int16_t m_nReserved228 = 0;
    std::array<CardRow, Landlord::kSeats> m_Played { EmptyRow(), EmptyRow(), EmptyRow() };
    std::array<std::uint8_t, 262> m_Reserved362 {};
    std::uint8_t m_byReserved624 = 0;
    std::uint8_t m_bFreeLead = 0;
    BidBlock m_Bids;

    void Encode(std::uint8_t* out) const; // writes kSize bytes
    static LandlordState Decode(const std::uint8_t* in); // reads kSize bytes
    bool operator==(const LandlordState&) const = default;
};

// 1014, 652 bytes: 8 reserved bytes, the table state, 2 reserved bytes. The
// seats it names must be seats of the table, or none where none can be
// meant (no landlord, no last player, no last bidder).
struct RestoreBody {
    static constexpr qsizetype kSize = 652;
    LandlordState state;
    // Byte 0 (reserved for the server's use): non-zero when the message
    // answers a refused move rather than a return to the table, so the
    // player is not told they came back. A server that leaves it 0 gets the
    // return line every time.
    std::uint8_t refusedMove = 0;

    QByteArray Encode() const;
    static std::optional<RestoreBody> Decode(const void* data, qsizetype size);
};
