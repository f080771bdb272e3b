#pragma once
// The user record (208 bytes), its 44-byte compact form and the lobby's
// 216-byte room event.
#include "frame/wire/RecordCodec.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

struct UserRecord {
    static constexpr qsizetype kSize = 208;
    static constexpr std::uint8_t kNoSeat = 255;

    std::uint32_t userId = 0;
    QString nickname; // char[21]
    QString signature; // char[31]
    QString family; // char[22]
    std::array<std::uint16_t, 20> wornItems {};
    std::int64_t gold = 0;
    std::int32_t unknown128 = 0;
    std::int32_t unknown132 = 0;
    std::uint8_t portrait = 0;
    std::int32_t points = 0;
    std::int32_t matchPoints = 0;
    std::int32_t wealth = 0;
    std::uint8_t sex = 0;
    std::uint8_t badge = 0;
    std::int32_t group = 0;
    std::int32_t tableNumber = 0;
    std::uint8_t seat = 0;
    std::uint32_t roomSlot = 0;
    std::uint8_t status = 0;
    std::int32_t gameValue = 0;
    std::uint8_t offline = 0;
    std::int32_t unknown184 = 0;
    std::int32_t popularity = 0;
    std::int32_t wins = 0;
    std::int32_t losses = 0;
    std::int32_t escapes = 0;
    std::int32_t draws = 0;

    // An empty record: all zero, then seat 255 and group -1.
    static UserRecord Empty();

    // Bytes 120 to 207, which the user-details head carries in the same order.
    static constexpr auto TailFields()
    {
        using namespace Wire;
        using R = UserRecord;
        return std::tuple { Int<&R::gold>, Int<&R::unknown128>, Int<&R::unknown132>, Int<&R::portrait>,
            Pad<3>, Int<&R::points>, Int<&R::matchPoints>, Int<&R::wealth>, Int<&R::sex>, Int<&R::badge>,
            Pad<2>, Int<&R::group>, Int<&R::tableNumber>, Int<&R::seat>, Pad<3>, Int<&R::roomSlot>,
            Int<&R::status>, Pad<3>, Int<&R::gameValue>, Int<&R::offline>, Pad<3>, Int<&R::unknown184>,
            Int<&R::popularity>, Int<&R::wins>, Int<&R::losses>, Int<&R::escapes>, Int<&R::draws> };
    }
    static constexpr auto Fields()
    {
        using namespace Wire;
        using R = UserRecord;
        return std::tuple_cat(std::tuple { Int<&R::userId>, Text<&R::nickname, 21>, Text<&R::signature, 31>,
                                  Text<&R::family, 22>, Int<&R::wornItems>, Pad<2> },
            TailFields());
    }
    QByteArray Encode() const;
    static std::optional<UserRecord> Decode(const void* data, qsizetype size);
    bool operator==(const UserRecord&) const = default;
};

struct CompactUser {
    static constexpr qsizetype kSize = 44;

    std::uint32_t userId = 0;
    std::uint8_t portrait = 0;
    QString nickname; // char[23]
    std::uint32_t roomSlot = 0;
    std::uint32_t wealth = 0;
    std::int32_t gameValue = 0;
    std::uint8_t status = 0;
    std::uint8_t badge = 0;

    static constexpr auto Fields()
    {
        using namespace Wire;
        using R = CompactUser;
        return std::tuple { Int<&R::userId>, Int<&R::portrait>, Text<&R::nickname, 23>, Int<&R::roomSlot>,
            Int<&R::wealth>, Int<&R::gameValue>, Int<&R::status>, Int<&R::badge>, Pad<2> };
    }
    QByteArray Encode() const;
    static std::optional<CompactUser> Decode(const void* data, qsizetype size);
    // An all-zero record with the compact fields copied in.
    UserRecord Expand() const;
    static CompactUser FromRecord(const UserRecord& r);
    bool operator==(const CompactUser&) const = default;
};

struct RoomEvent {
    static constexpr qsizetype kSize = 216;

    std::uint8_t reason = 0;
    std::uint8_t seat = 0;
    std::uint32_t extra = 0;
    UserRecord user;

    static constexpr auto Fields()
    {
        using namespace Wire;
        using R = RoomEvent;
        return std::tuple { Int<&R::reason>, Int<&R::seat>, Pad<2>, Int<&R::extra>, Nested<&R::user> };
    }
    QByteArray Encode() const;
    static std::optional<RoomEvent> Decode(const void* data, qsizetype size);
    bool operator==(const RoomEvent&) const = default;
};

namespace Wire {
// The 88 bytes from gold to draws (record offset 120 onwards), which the
// user-details head carries in the same order.
void WriteUserTail(ByteWriter& w, const UserRecord& r);
void ReadUserTail(ByteReader& r, UserRecord& u);

// A list of compact users behind `headBytes` bytes of head; the count comes
// from the length and a remainder is ignored.
QByteArray EncodeCompactUsers(const QList<CompactUser>& users, qsizetype headBytes = 0);
QList<CompactUser> DecodeCompactUsers(const void* data, qsizetype size, qsizetype headBytes = 0);
// The user records of 560045, n x 208 bytes; a remainder is ignored.
QList<UserRecord> DecodeUserRecords(const void* data, qsizetype size);
} // namespace Wire
