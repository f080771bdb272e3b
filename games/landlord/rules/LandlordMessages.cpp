/*
 * Converts each landlord message record to and from its fixed little-endian byte layout, and
 * builds the -1 padded card rows the records carry. Every Encode sizes a ByteWriter to the
 * record's kSize and writes the fields in layout order, with zeros in the padding gaps. Every
 * Decode first requires a non-null body of exactly kSize bytes, then reads the same order back and
 * skips the padding. Card rows, hand records and the bid block go through the LandlordCodec
 * helpers, so all records lay them out alike. Decoders whose seat fields index per-seat arrays
 * refuse seats outside the table through RefuseSeat, which logs and yields no record.
 */
#include "games/landlord/rules/LandlordMessages.h"

#include "foundation/core/ByteIo.h"
#include "foundation/core/Log.h"
#include "games/landlord/rules/LandlordCodec.h"

#include <algorithm>

using Wire::ByteReader;
using Wire::ByteWriter;

// Packs the real cards to the front in their order: {5, -1, 7} gives 5, 7 and then -1 in the other
// 20 places. A list of more than 22 cards keeps the first 22.
CardRow MakeRow(std::span<const CardId> cards)
{
    CardRow row = EmptyRow();
    std::size_t n = 0;
    for (CardId c : cards)
        if (c != -1 && n < row.size())
            row[n++] = c;
    return row;
}

int CountCards(const CardRow& row)
{
    // Counts every place that is not -1, so a gap in the middle does not end the count.
    return int(std::count_if(row.begin(), row.end(), [](CardId c) { return c != -1; }));
}

namespace LandlordCodec {
// Each place is written as 2 bytes, so a full 22-place row takes 44 bytes, the whole
// ClientPlayBody. A -1 travels as 0xFFFF.
void WriteRow(ByteWriter& w, std::span<const CardId> cards)
{
    for (CardId c : cards)
        w.U16(std::uint16_t(c));
}

// Fills exactly as many places as the span has: a BottomRow reads 3 cards (6 bytes), a CardRow 22
// (44 bytes).
void ReadRow(ByteReader& r, std::span<CardId> cards)
{
    for (CardId& c : cards)
        c = CardId(r.U16());
}

// A hand is 1 won byte, 9 reserved bytes and a 44-byte row: 54 bytes, HandRecord::kSize.
void WriteHand(ByteWriter& w, const HandRecord& h)
{
    w.U8(h.won).Bytes(h.reserved.data(), qsizetype(h.reserved.size()));
    WriteRow(w, h.cards);
}

HandRecord ReadHand(ByteReader& r)
{
    HandRecord h;
    h.won = r.U8();
    for (auto& b : h.reserved)
        b = r.U8();
    ReadRow(r, h.cards);
    return h;
}

// The 16-byte block is three flag bytes, the last-bidder byte, five 16-bit fields and two closing
// bytes. The field order must match ReadBids.
void WriteBids(ByteWriter& w, const BidBlock& b)
{
    for (std::uint8_t f : b.flags)
        w.U8(f);
    w.U8(b.lastBidder).U16(std::uint16_t(b.highestBid)).U16(std::uint16_t(b.reserved));
    w.U16(std::uint16_t(b.prevHighestBid)).U16(std::uint16_t(b.bidSeconds)).U16(std::uint16_t(b.bidDelayMs));
    w.U8(b.bidOver).U8(b.reserved2);
}

BidBlock ReadBids(ByteReader& r)
{
    BidBlock b;
    for (auto& f : b.flags)
        f = r.U8();
    b.lastBidder = r.U8();
    b.highestBid = std::int16_t(r.U16());
    b.reserved = std::int16_t(r.U16());
    b.prevHighestBid = std::int16_t(r.U16());
    b.bidSeconds = std::int16_t(r.U16());
    b.bidDelayMs = std::int16_t(r.U16());
    b.bidOver = r.U8();
    b.reserved2 = r.U8();
    return b;
}

// True for no seat (-1) or a seat of the table, 0 to 2.
bool SeatOrNone(int seat)
{
    return seat == -1 || Landlord::IsSeat(seat);
}

// Returns nullopt, so a Decode can log and refuse in one return statement.
std::nullopt_t RefuseSeat(std::uint32_t id, const char* field, int seat)
{
    WriteLog("landlord message %u dropped: %s %d is not a seat of the table", id, field, seat);
    return std::nullopt;
}
} // namespace LandlordCodec

using namespace LandlordCodec;

namespace {
// Refuses a null body and any size but the record's own, so the readers after it never run past
// the data.
template <typename T> bool Exact(const void* data, qsizetype size)
{
    return data && size == T::kSize;
}

} // namespace

// --- 1001 ---

QByteArray BidStateBody::Encode() const
{
    ByteWriter w(kSize);
    // The seat byte comes first, then 3 padding bytes so the bid block starts at byte 4: 1 + 3 +
    // 16 + 4 + 1 + 3 = 28.
    w.U8(std::uint8_t(actSeat)).Zeros(3);
    WriteBids(w, bids);
    w.I32(voiceBid).U8(phase).Zeros(3);
    return w.Take();
}

std::optional<BidStateBody> BidStateBody::Decode(const void* data, qsizetype size)
{
    if (!Exact<BidStateBody>(data, size))
        return std::nullopt;
    ByteReader r(data, size);
    BidStateBody b;
    b.actSeat = std::int8_t(r.U8());
    r.Skip(3);
    b.bids = ReadBids(r);
    b.voiceBid = r.I32();
    b.phase = r.U8();
    // Once bidding is over no seat is asked any more, so "none" is fair there.
    const bool actOk = Landlord::IsSeat(b.actSeat) || (b.bids.bidOver && b.actSeat == -1);
    if (!actOk)
        return RefuseSeat(Landlord::LLM_BID_STATE, "seat to act", b.actSeat);
    // lastBidder is unsigned, so "no bidder yet" is 255, not -1.
    if (b.bids.lastBidder != Landlord::kNoSeatByte && !Landlord::IsSeat(b.bids.lastBidder))
        return RefuseSeat(Landlord::LLM_BID_STATE, "last bidder", b.bids.lastBidder);
    return b;
}

// --- 1002 ---

QByteArray GameOverBody::Encode() const
{
    ByteWriter w(kSize);
    // The layout is 10 padding bytes, three 54-byte hands, 24 padding bytes, then coins, points
    // and match points at 12 bytes each: 10 + 162 + 24 + 36 = 232.
    w.Zeros(10);
    for (const HandRecord& h : hands)
        WriteHand(w, h);
    w.Zeros(24);
    for (std::int32_t v : coins)
        w.I32(v);
    for (std::int32_t v : points)
        w.I32(v);
    for (std::int32_t v : matchPoints)
        w.I32(v);
    return w.Take();
}

std::optional<GameOverBody> GameOverBody::Decode(const void* data, qsizetype size)
{
    if (!Exact<GameOverBody>(data, size))
        return std::nullopt;
    ByteReader r(data, size);
    GameOverBody g;
    r.Skip(10);
    // No seat field is checked: hands and scores are indexed by their place in the message.
    for (HandRecord& h : g.hands)
        h = ReadHand(r);
    r.Skip(24);
    for (auto& v : g.coins)
        v = r.I32();
    for (auto& v : g.points)
        v = r.I32();
    for (auto& v : g.matchPoints)
        v = r.I32();
    return g;
}

// --- 1005 ---

QByteArray LandlordChosenBody::Encode() const
{
    ByteWriter w(kSize);
    // Bytes 0 and 3 are padding around the seat and byte2. The three turn times start at byte 4,
    // so 4 + 6 + 4 + 6 + 44 = 64.
    w.U8(0).U8(std::uint8_t(landlordSeat)).U8(byte2).U8(0);
    for (std::int16_t t : turnSeconds)
        w.U16(std::uint16_t(t));
    w.U16(std::uint16_t(firstTurnSeconds)).U16(0);
    WriteRow(w, bottom);
    WriteRow(w, landlordHand);
    return w.Take();
}

std::optional<LandlordChosenBody> LandlordChosenBody::Decode(const void* data, qsizetype size)
{
    if (!Exact<LandlordChosenBody>(data, size))
        return std::nullopt;
    ByteReader r(data, size);
    LandlordChosenBody b;
    r.Skip(1);
    // The seat is not checked: a landlord seat outside the table reaches the state as it is.
    b.landlordSeat = std::int8_t(r.U8());
    b.byte2 = r.U8();
    r.Skip(1);
    for (auto& t : b.turnSeconds)
        t = std::int16_t(r.U16());
    b.firstTurnSeconds = std::int16_t(r.U16());
    r.Skip(2);
    ReadRow(r, b.bottom);
    ReadRow(r, b.landlordHand);
    return b;
}

// --- 1006 ---

QByteArray PlayBody::Encode() const
{
    ByteWriter w(kSize);
    // The layout is the seat, a pad byte, the 44-byte row, the next seat and the multiplier: 2 +
    // 44 + 2 = 48.
    w.U8(std::uint8_t(seat)).U8(0);
    WriteRow(w, cards);
    w.U8(std::uint8_t(nextSeat)).U8(multiplier);
    return w.Take();
}

std::optional<PlayBody> PlayBody::Decode(const void* data, qsizetype size)
{
    if (!Exact<PlayBody>(data, size))
        return std::nullopt;
    ByteReader r(data, size);
    PlayBody b;
    b.seat = std::int8_t(r.U8());
    r.Skip(1);
    ReadRow(r, b.cards);
    b.nextSeat = std::int8_t(r.U8());
    b.multiplier = r.U8();
    // Both seats are checked only after the whole body is read, and the player seat is reported
    // before the next seat.
    if (!Landlord::IsSeat(b.seat))
        return RefuseSeat(Landlord::LLM_PLAY, "player", b.seat);
    if (!Landlord::IsSeat(b.nextSeat))
        return RefuseSeat(Landlord::LLM_PLAY, "next seat", b.nextSeat);
    return b;
}

// --- 1007, 1008 ---

QByteArray PassBody::Encode() const
{
    return QByteArray(1, char(nextSeat));
}

std::optional<PassBody> PassBody::Decode(const void* data, qsizetype size)
{
    if (!Exact<PassBody>(data, size))
        return std::nullopt;
    // The byte is read as signed, so 255 becomes -1 and is refused as no seat.
    const PassBody b { std::int8_t(*static_cast<const std::uint8_t*>(data)) };
    if (!Landlord::IsSeat(b.nextSeat))
        return RefuseSeat(Landlord::LLM_PASS, "next seat", b.nextSeat);
    return b;
}

QByteArray NewRoundBody::Encode() const
{
    return QByteArray(1, char(seat));
}

std::optional<NewRoundBody> NewRoundBody::Decode(const void* data, qsizetype size)
{
    if (!Exact<NewRoundBody>(data, size))
        return std::nullopt;
    const NewRoundBody b { std::int8_t(*static_cast<const std::uint8_t*>(data)) };
    if (!Landlord::IsSeat(b.seat))
        return RefuseSeat(Landlord::LLM_NEW_ROUND, "leading seat", b.seat);
    return b;
}

// --- 1012 ---

QByteArray GameStartBody::Encode() const
{
    ByteWriter w(kSize);
    // The head is 12 bytes: phase, noDeal, byte2, byte3, the first bidder and 3 pad bytes, then
    // word8, followed by sortMode and a pad byte.
    w.U8(phase).U8(noDeal).U8(byte2).U8(byte3).U8(std::uint8_t(actSeat)).Zeros(3);
    w.U32(word8).U8(sortMode).U8(0);
    for (const HandRecord& h : hands)
        WriteHand(w, h);
    WriteRow(w, bottom);
    // After the 6-byte bottom come 2 pad bytes, the bid seconds and 6 pad bytes: 14 + 162 + 6 + 10
    // = 192.
    w.Zeros(2).U16(std::uint16_t(bidSeconds)).Zeros(6);
    return w.Take();
}

std::optional<GameStartBody> GameStartBody::Decode(const void* data, qsizetype size)
{
    if (!Exact<GameStartBody>(data, size))
        return std::nullopt;
    ByteReader r(data, size);
    GameStartBody b;
    b.phase = r.U8();
    b.noDeal = r.U8();
    b.byte2 = r.U8();
    b.byte3 = r.U8();
    // The first bidder is not checked here.
    b.actSeat = std::int8_t(r.U8());
    r.Skip(3);
    b.word8 = r.U32();
    b.sortMode = r.U8();
    r.Skip(1);
    for (HandRecord& h : b.hands)
        h = ReadHand(r);
    ReadRow(r, b.bottom);
    r.Skip(2);
    b.bidSeconds = std::int16_t(r.U16());
    // The last 6 padding bytes are left unread, since Exact already fixed the size.
    return b;
}

// --- 1013, 560033 ---

QByteArray TurnTimeBody::Encode() const
{
    ByteWriter w(kSize);
    // The seat is unsigned and not checked here. The state ignores a seat outside the table.
    w.U8(seat).Zeros(3).U16(std::uint16_t(seconds)).Zeros(2);
    return w.Take();
}

std::optional<TurnTimeBody> TurnTimeBody::Decode(const void* data, qsizetype size)
{
    if (!Exact<TurnTimeBody>(data, size))
        return std::nullopt;
    ByteReader r(data, size);
    TurnTimeBody b;
    b.seat = r.U8();
    r.Skip(3);
    b.seconds = std::int16_t(r.U16());
    return b;
}

QByteArray AutoPlayStateBody::Encode() const
{
    ByteWriter w(kSize);
    // on is a 32-bit word after 3 pad bytes, which makes the body 8 bytes.
    w.U8(seat).Zeros(3).U32(on);
    return w.Take();
}

std::optional<AutoPlayStateBody> AutoPlayStateBody::Decode(const void* data, qsizetype size)
{
    if (!Exact<AutoPlayStateBody>(data, size))
        return std::nullopt;
    ByteReader r(data, size);
    AutoPlayStateBody b;
    b.seat = r.U8();
    r.Skip(3);
    b.on = r.U32();
    if (!Landlord::IsSeat(b.seat))
        return RefuseSeat(Landlord::MSG_AUTOPLAY_STATE, "seat", b.seat);
    return b;
}

// --- client to server ---

QByteArray ClientBidBody::Encode() const
{
    ByteWriter w(kSize);
    w.U16(std::uint16_t(bid));
    return w.Take();
}

std::optional<ClientBidBody> ClientBidBody::Decode(const void* data, qsizetype size)
{
    if (!Exact<ClientBidBody>(data, size))
        return std::nullopt;
    // Read straight from the body as one 16-bit value, with no range check here.
    return ClientBidBody { std::int16_t(Wire::GetU16(data)) };
}

QByteArray ClientPlayBody::Encode() const
{
    ByteWriter w(kSize);
    WriteRow(w, cards);
    return w.Take();
}

std::optional<ClientPlayBody> ClientPlayBody::Decode(const void* data, qsizetype size)
{
    if (!Exact<ClientPlayBody>(data, size))
        return std::nullopt;
    ByteReader r(data, size);
    ClientPlayBody b;
    ReadRow(r, b.cards);
    return b;
}

QByteArray ClientPassBody::Encode() const
{
    return QByteArray(1, char(seat));
}

std::optional<ClientPassBody> ClientPassBody::Decode(const void* data, qsizetype size)
{
    if (!Exact<ClientPassBody>(data, size))
        return std::nullopt;
    // The seat byte is taken unchecked, since the server goes by the session.
    return ClientPassBody { *static_cast<const std::uint8_t*>(data) };
}
