#include "frame/wire/UserRecords.h"

#include "foundation/core/ByteIo.h"
#include "foundation/core/GbkCodec.h"

namespace Wire {

void WriteUserTail(ByteWriter& w, const UserRecord& r)
{
    w.I64(r.gold).I32(r.unknown128).I32(r.unknown132);
    w.U8(r.portrait).Zeros(3);
    w.I32(r.points).I32(r.matchPoints).I32(r.wealth);
    w.U8(r.sex).U8(r.badge).Zeros(2);
    w.I32(r.group).I32(r.tableNumber);
    w.U8(r.seat).Zeros(3);
    w.U32(r.roomSlot);
    w.U8(r.status).Zeros(3);
    w.I32(r.gameValue);
    w.U8(r.offline).Zeros(3);
    w.I32(r.unknown184).I32(r.popularity).I32(r.wins).I32(r.losses).I32(r.escapes).I32(r.draws);
}

void ReadUserTail(ByteReader& r, UserRecord& u)
{
    u.gold = r.I64();
    u.unknown128 = r.I32();
    u.unknown132 = r.I32();
    u.portrait = r.U8();
    r.Skip(3);
    u.points = r.I32();
    u.matchPoints = r.I32();
    u.wealth = r.I32();
    u.sex = r.U8();
    u.badge = r.U8();
    r.Skip(2);
    u.group = r.I32();
    u.tableNumber = r.I32();
    u.seat = r.U8();
    r.Skip(3);
    u.roomSlot = r.U32();
    u.status = r.U8();
    r.Skip(3);
    u.gameValue = r.I32();
    u.offline = r.U8();
    r.Skip(3);
    u.unknown184 = r.I32();
    u.popularity = r.I32();
    u.wins = r.I32();
    u.losses = r.I32();
    u.escapes = r.I32();
    u.draws = r.I32();
}

QByteArray EncodeCompactUsers(const QList<CompactUser>& users, qsizetype headBytes)
{
    ByteWriter w(headBytes + users.size() * CompactUser::kSize);
    w.Zeros(headBytes);
    for (const CompactUser& u : users)
        w.Bytes(u.Encode());
    return w.Take();
}

QList<CompactUser> DecodeCompactUsers(const void* data, qsizetype size, qsizetype headBytes)
{
    QList<CompactUser> out;
    if (!data || size < headBytes)
        return out;
    const auto* p = static_cast<const char*>(data) + headBytes;
    const qsizetype n = (size - headBytes) / CompactUser::kSize;
    for (qsizetype i = 0; i < n; ++i)
        out.append(*CompactUser::Decode(p + i * CompactUser::kSize, CompactUser::kSize));
    return out;
}

} // namespace Wire

UserRecord UserRecord::Empty()
{
    UserRecord r;
    r.seat = kNoSeat;
    r.group = -1;
    return r;
}

QByteArray UserRecord::Encode() const
{
    Wire::ByteWriter w(kSize);
    w.U32(userId).Text(nickname, 21).Text(signature, 31).Text(family, 22);
    for (std::uint16_t item : wornItems)
        w.U16(item);
    w.Zeros(2);
    Wire::WriteUserTail(w, *this);
    return w.Take();
}

std::optional<UserRecord> UserRecord::Decode(const void* data, qsizetype size)
{
    if (!data || size != kSize)
        return std::nullopt;
    Wire::ByteReader r(data, size);
    UserRecord u;
    u.userId = r.U32();
    u.nickname = r.Text(21);
    u.signature = r.Text(31);
    u.family = r.Text(22);
    for (std::uint16_t& item : u.wornItems)
        item = r.U16();
    r.Skip(2);
    Wire::ReadUserTail(r, u);
    return u;
}

QByteArray CompactUser::Encode() const
{
    Wire::ByteWriter w(kSize);
    w.U32(userId).U8(portrait).Text(nickname, 23).U32(roomSlot).U32(wealth).I32(gameValue);
    w.U8(status).U8(badge).Zeros(2);
    return w.Take();
}

std::optional<CompactUser> CompactUser::Decode(const void* data, qsizetype size)
{
    if (!data || size != kSize)
        return std::nullopt;
    Wire::ByteReader r(data, size);
    CompactUser u;
    u.userId = r.U32();
    u.portrait = r.U8();
    u.nickname = r.Text(23);
    u.roomSlot = r.U32();
    u.wealth = r.U32();
    u.gameValue = r.I32();
    u.status = r.U8();
    u.badge = r.U8();
    return u;
}

UserRecord CompactUser::Expand() const
{
    UserRecord r;
    r.userId = userId;
    r.portrait = portrait;
    // The record's nickname field is narrower than the compact one.
    r.nickname = Gbk::Decode(Gbk::EncodeCut(nickname, 20));
    r.roomSlot = roomSlot;
    r.wealth = std::int32_t(wealth);
    r.gameValue = gameValue;
    r.status = status;
    r.badge = badge;
    return r;
}

CompactUser CompactUser::FromRecord(const UserRecord& r)
{
    CompactUser c;
    c.userId = r.userId;
    c.portrait = r.portrait;
    c.nickname = r.nickname;
    c.roomSlot = r.roomSlot;
    c.wealth = std::uint32_t(r.wealth);
    c.gameValue = r.gameValue;
    c.status = r.status;
    c.badge = r.badge;
    return c;
}

QByteArray RoomEvent::Encode() const
{
    Wire::ByteWriter w(kSize);
    w.U8(reason).U8(seat).Zeros(2).U32(extra).Bytes(user.Encode());
    return w.Take();
}

std::optional<RoomEvent> RoomEvent::Decode(const void* data, qsizetype size)
{
    if (!data || size != kSize)
        return std::nullopt;
    Wire::ByteReader r(data, size);
    RoomEvent e;
    e.reason = r.U8();
    e.seat = r.U8();
    r.Skip(2);
    e.extra = r.U32();
    e.user = *UserRecord::Decode(r.Here(), UserRecord::kSize);
    return e;
}
