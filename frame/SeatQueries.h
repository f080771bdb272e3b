#pragma once
// The seat queries of the frame over its seat table (index = seat; a record
// with user id 0 is an empty place).
#include "frame/wire/UserRecords.h"

#include <QString>
#include <cstdint>
#include <span>

// The own seat: the first index whose record is the watched user when
// watching (lookerId non-zero), else the own user; 255 when none matches
// or the id asked for is still 0.
std::uint8_t FindMySeat(std::span<const UserRecord> users, std::uint32_t userId, std::uint32_t lookerId);

// The first record with that seat and a non-zero user id, or null.
const UserRecord* FindUserBySeat(std::span<const UserRecord> users, std::uint8_t seat);

// The nickname at the seat (255: the own seat), empty when nobody sits
// there; never a null text.
QString FindUserNameBySeat(
    std::span<const UserRecord> users, std::uint8_t seat, std::uint32_t userId, std::uint32_t lookerId);
