/*
 * Gives the wire codecs for the full user record, the compact user and the room event, all built
 * from each type's field list. The user record's 88-byte tail has its own read and write helpers,
 * for messages that carry only that part. List helpers split a byte block into fixed-size records.
 * A compact user and a full record convert into each other field by field.
 */
#include "frame/wire/UserRecords.h"

#include "foundation/core/ByteIo.h"
#include "foundation/core/GbkCodec.h"

WIRE_RECORD_CODEC(UserRecord)
WIRE_RECORD_CODEC(CompactUser)
WIRE_RECORD_CODEC(RoomEvent)

namespace Wire {

// Breaks the build if the tail fields stop adding up to exactly 88 bytes. WriteUserTail and
// ReadUserTail depend on that width.
static_assert(FieldsWidth(UserRecord::TailFields()) == 88);

void WriteUserTail(ByteWriter& w, const UserRecord& r)
{
    EncodeFields(w, r, UserRecord::TailFields());
}

void ReadUserTail(ByteReader& r, UserRecord& u)
{
    DecodeFields(r, u, UserRecord::TailFields());
}

QByteArray EncodeCompactUsers(const QList<CompactUser>& users, qsizetype headBytes)
{
    return EncodeRecordList(users, headBytes);
}

QList<CompactUser> DecodeCompactUsers(const void* data, qsizetype size, qsizetype headBytes)
{
    return DecodeRecordList<CompactUser>(data, size, headBytes);
}

QList<UserRecord> DecodeUserRecords(const void* data, qsizetype size)
{
    return DecodeRecordList<UserRecord>(data, size);
}

} // namespace Wire

UserRecord UserRecord::Empty()
{
    UserRecord r;
    r.seat = kNoSeat;
    r.group = -1;
    return r;
}

UserRecord CompactUser::Expand() const
{
    UserRecord r;
    r.userId = userId;
    r.portrait = portrait;
    // The record's nickname field is narrower than the compact one.
    r.nickname = Gbk::Decode(Gbk::EncodeCut(nickname, 20));
    r.roomSlot = roomSlot;
    // The cast reinterprets wealth of 2^31 or more as negative. For example, 3000000000 becomes
    // -1294967296; FromRecord casts it back unchanged.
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
    // The nickname is copied whole. Only Expand cuts it to 20 GBK bytes.
    c.nickname = r.nickname;
    c.roomSlot = r.roomSlot;
    c.wealth = std::uint32_t(r.wealth);
    c.gameValue = r.gameValue;
    c.status = r.status;
    c.badge = r.badge;
    return c;
}
