/*
 * Applies a score change to a user record. The AddWrapped pair adds through unsigned types, so a
 * sum wraps modulo 2^32 or 2^64 instead of overflowing a signed integer.
 */
#include "frame/wire/UserScores.h"

namespace {
void AddWrapped(std::int32_t& value, std::int64_t change)
{
    // Adds in unsigned 32 bits. For example, 2147483647 plus 1 gives -2147483648, and only the low
    // 32 bits of change count.
    value = std::int32_t(std::uint32_t(value) + std::uint32_t(std::uint64_t(change)));
}
void AddWrapped(std::int64_t& value, std::int64_t change)
{
    value = std::int64_t(std::uint64_t(value) + std::uint64_t(change));
}
} // namespace

void Wire::ApplyScoreDelta(UserRecord& u, const ScoreDelta& d)
{
    AddWrapped(u.gold, d.goldChange);
    // Only the gold change's low 32 bits reach wealth: a change of 4294967301 adds 5.
    AddWrapped(u.wealth, std::int32_t(std::uint32_t(std::uint64_t(d.goldChange))));
    AddWrapped(u.points, d.pointsChange);
    AddWrapped(u.matchPoints, d.matchPointsChange);
    AddWrapped(u.wins, d.winsChange);
    AddWrapped(u.losses, d.lossesChange);
    AddWrapped(u.escapes, d.escapesChange);
    AddWrapped(u.draws, d.drawsChange);
    u.status = d.newStatus;
    if (d.newRoomSlot != 0)
        u.roomSlot = d.newRoomSlot;
}
