/*
 * Looks up seats in the frame's seat table, where the index is the seat and 255 means no seat.
 * FindUserNameBySeat resolves 255 to the own seat through FindMySeat before it looks up the
 * record.
 */
#include "frame/SeatQueries.h"

std::uint8_t FindMySeat(std::span<const UserRecord> users, std::uint32_t userId, std::uint32_t lookerId)
{
    const std::uint32_t wanted = lookerId != 0 ? lookerId : userId;
    // Before the own id is known, an empty place (id 0) is not the own seat.
    if (wanted == 0)
        return 255;
    // Only the first 250 places are searched, so a found index always fits a byte and stays below
    // the 255 marker.
    const std::size_t limit = std::min<std::size_t>(users.size(), 250);
    for (std::size_t i = 0; i < limit; ++i) {
        if (users[i].userId == wanted)
            return std::uint8_t(i);
    }
    return 255;
}

const UserRecord* FindUserBySeat(std::span<const UserRecord> users, std::uint8_t seat)
{
    for (const UserRecord& u : users) {
        if (u.seat == seat && u.userId != 0)
            return &u;
    }
    return nullptr;
}

QString FindUserNameBySeat(
    std::span<const UserRecord> users, std::uint8_t seat, std::uint32_t userId, std::uint32_t lookerId)
{
    if (seat == 255)
        seat = FindMySeat(users, userId, lookerId);
    const UserRecord* user = FindUserBySeat(users, seat);
    // A null nickname becomes an empty but non-null string.
    return user && !user->nickname.isNull() ? user->nickname : QStringLiteral("");
}
