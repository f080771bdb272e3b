/*
 * Serializes the landlord table state to and from a fixed 642-byte layout, and wraps it in the
 * 652-byte restore body, whose seat fields are checked on decode. Encode writes every field,
 * reserved ones included, in declaration order through a ByteWriter and copies the result into the
 * caller's buffer. Decode reads the same fields in the same order, so the two must always be
 * changed together. RestoreBody places the state at offset 8, after a one-byte flag. Its Decode
 * hands back RefuseSeat's result instead of a body when any named seat is outside the table.
 */
#include "games/landlord/rules/LandlordState.h"

#include "games/landlord/rules/LandlordCodec.h"

#include <cstring>

using Wire::ByteReader;
using Wire::ByteWriter;
using namespace LandlordCodec;

void LandlordState::Encode(std::uint8_t* out) const
{
    // The writer is sized to kSize, and the order of the writes below is the wire layout, which
    // Decode must read back in exactly this order.
    ByteWriter w(kSize);
    // Seats are stored as signed bytes, so -1 (no seat) goes out as 0xFF, and Decode's int8 cast
    // turns it back into -1.
    w.U8(m_byPhase).U8(m_byReserved1).U8(m_byReserved2).U8(std::uint8_t(m_nActSeat));
    w.U32(m_dwReserved4).Bytes(m_Reserved8.data(), qsizetype(m_Reserved8.size()));
    w.U8(m_bySortMode).U8(m_byReserved15);
    for (const HandRecord& h : m_Hands)
        WriteHand(w, h);
    WriteRow(w, m_BottomCards);
    w.Bytes(m_Reserved184.data(), qsizetype(m_Reserved184.size()));
    w.U8(m_nMultiplier).U8(std::uint8_t(m_nLandlordSeat));
    w.Bytes(m_Reserved214.data(), qsizetype(m_Reserved214.size())).U8(m_byReserved218);
    w.U8(std::uint8_t(m_nLastPlayer));
    // One signed 16-bit value per seat, written as its unsigned bit pattern; -1 travels as 0xFFFF.
    for (std::int16_t t : m_TurnSeconds)
        w.U16(std::uint16_t(t));
    w.U16(std::uint16_t(m_nFirstTurnSeconds)).U16(std::uint16_t(m_nReserved228));
    for (const CardRow& row : m_Played)
        WriteRow(w, row);
    w.Bytes(m_Reserved362.data(), qsizetype(m_Reserved362.size()));
    w.U8(m_byReserved624).U8(m_bFreeLead);
    WriteBids(w, m_Bids);
    // Copies exactly kSize bytes, so out must have room for 642, and the writes above must add up
    // to kSize for the copy to carry the whole state.
    std::memcpy(out, w.Data().constData(), kSize);
}

LandlordState LandlordState::Decode(const std::uint8_t* in)
{
    // in must hold kSize readable bytes.
    ByteReader r(in, kSize);
    LandlordState s;
    s.m_byPhase = r.U8();
    s.m_byReserved1 = r.U8();
    s.m_byReserved2 = r.U8();
    s.m_nActSeat = std::int8_t(r.U8());
    s.m_dwReserved4 = r.U32();
    for (auto& b : s.m_Reserved8)
        b = r.U8();
    s.m_bySortMode = r.U8();
    s.m_byReserved15 = r.U8();
    for (HandRecord& h : s.m_Hands)
        h = ReadHand(r);
    ReadRow(r, s.m_BottomCards);
    for (auto& b : s.m_Reserved184)
        b = r.U8();
    s.m_nMultiplier = r.U8();
    s.m_nLandlordSeat = std::int8_t(r.U8());
    for (auto& b : s.m_Reserved214)
        b = r.U8();
    s.m_byReserved218 = r.U8();
    s.m_nLastPlayer = std::int8_t(r.U8());
    for (auto& t : s.m_TurnSeconds)
        t = std::int16_t(r.U16());
    s.m_nFirstTurnSeconds = std::int16_t(r.U16());
    s.m_nReserved228 = std::int16_t(r.U16());
    for (CardRow& row : s.m_Played)
        ReadRow(r, row);
    for (auto& b : s.m_Reserved362)
        b = r.U8();
    s.m_byReserved624 = r.U8();
    s.m_bFreeLead = r.U8();
    s.m_Bids = ReadBids(r);
    return s;
}

QByteArray RestoreBody::Encode() const
{
    // The state fills bytes 8 to 649; bytes 1 to 7 and the two bytes after the state stay zero.
    QByteArray out(kSize, '\0');
    out[0] = char(refusedMove);
    state.Encode(reinterpret_cast<std::uint8_t*>(out.data()) + 8);
    return out;
}

std::optional<RestoreBody> RestoreBody::Decode(const void* data, qsizetype size)
{
    // A null pointer or any size other than 652 gives no body, and nothing is read.
    if (!data || size != kSize)
        return std::nullopt;
    // Aggregate order is state first, then the flag, which is taken from the buffer's first byte.
    RestoreBody b { LandlordState::Decode(static_cast<const std::uint8_t*>(data) + 8),
        *static_cast<const std::uint8_t*>(data) };
    const LandlordState& s = b.state;
    // The checks run in this order, so a body with several bad seats is refused for the first one
    // found.
    if (!SeatOrNone(s.m_nActSeat))
        return RefuseSeat(Landlord::LLM_RESTORE, "seat to act", s.m_nActSeat);
    if (!SeatOrNone(s.m_nLandlordSeat))
        return RefuseSeat(Landlord::LLM_RESTORE, "landlord", s.m_nLandlordSeat);
    if (!SeatOrNone(s.m_nLastPlayer))
        return RefuseSeat(Landlord::LLM_RESTORE, "last player", s.m_nLastPlayer);
    // The last bidder is compared with kNoSeatByte directly rather than through SeatOrNone.
    if (s.m_Bids.lastBidder != Landlord::kNoSeatByte && !Landlord::IsSeat(s.m_Bids.lastBidder))
        return RefuseSeat(Landlord::LLM_RESTORE, "last bidder", s.m_Bids.lastBidder);
    // A hand in progress always has a seat to act.
    if (s.m_byPhase != Landlord::kPhaseNone && !Landlord::IsSeat(s.m_nActSeat))
        return RefuseSeat(Landlord::LLM_RESTORE, "seat to act", s.m_nActSeat);
    // Only a body whose every seat passed the checks reaches here.
    return b;
}
