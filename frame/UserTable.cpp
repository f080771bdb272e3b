/*
 * Helpers over the list array of owned user records and over single seat records: linear lookups
 * by user id or room slot that return the first match, removal by address, appending owned copies,
 * and resetting, refreshing or converting a seat record.
 */
#include "frame/UserTable.h"

#include <algorithm>

void FreePtrArray(UserPtrArray& array)
{
    // Each unique_ptr deletes its record as the vector empties, so pointers handed out earlier
    // dangle afterwards.
    array.clear();
}

UserRecord* FindPtrById(const UserPtrArray& array, std::uint32_t id)
{
    for (const auto& entry : array) {
        if (entry->userId == id)
            return entry.get();
    }
    return nullptr;
}

UserRecord* FindPtrBySecondKey(const UserPtrArray& array, std::uint32_t slot)
{
    for (const auto& entry : array) {
        if (entry->roomSlot == slot)
            return entry.get();
    }
    return nullptr;
}

bool RemovePtr(UserPtrArray& array, const UserRecord* entry)
{
    // The match is by address, not by content, so an equal copy held elsewhere is not found.
    const auto it = std::find_if(array.begin(), array.end(), [&](const auto& e) { return e.get() == entry; });
    if (it == array.end())
        return false;
    array.erase(it);
    return true;
}

bool RemovePtrBySecondKey(UserPtrArray& array, std::uint32_t slot)
{
    // When no entry has that slot the lookup yields null, which no appended entry equals, so false
    // comes back.
    return RemovePtr(array, FindPtrBySecondKey(array, slot));
}

UserRecord* AppendUserRecord(UserPtrArray& array, const UserRecord& record)
{
    array.push_back(std::make_unique<UserRecord>(record));
    // The record lives on the heap, so the returned pointer stays valid when later appends grow
    // the vector, until that entry is removed or the array freed.
    return array.back().get();
}

UserRecord ZeroUserRecord()
{
    return UserRecord {};
}

void ClearSeatRecord(UserRecord& record)
{
    record = UserRecord::Empty();
    // The table number is set after the reset, so it is -1 whatever Empty() leaves there.
    record.tableNumber = -1;
}

void CopyListValuesToSeat(UserRecord& seat, const UserRecord& entry)
{
    seat.roomSlot = entry.roomSlot;
    seat.wealth = entry.wealth;
    seat.gameValue = entry.gameValue;
    seat.status = entry.status;
    seat.gold = entry.gold;
}

SeatUser ToSeatUser(const UserRecord& record)
{
    SeatUser s;
    s.nickname = record.nickname;
    s.gold = record.gold;
    s.points = record.points;
    s.matchPoints = record.matchPoints;
    s.sex = record.sex;
    s.status = record.status;
    // s.worn must hold at least as many items as wornItems.
    std::copy(record.wornItems.begin(), record.wornItems.end(), s.worn);
    return s;
}
