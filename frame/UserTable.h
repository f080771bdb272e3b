#pragma once
// The frame's two containers of users: the seat table (one record per seat,
// index = the record's seat byte) and the list array (one owned copy per row
// of the room user list, in arrival order), with the operations over owned
// records that the handlers share. All lookups stop at the first match.
#include "frame/wire/UserRecords.h"
#include "layout/ViewFrame.h"

#include <cstdint>
#include <memory>
#include <vector>

using UserPtrArray = std::vector<std::unique_ptr<UserRecord>>;

// Deletes every entry, then empties the array.
void FreePtrArray(UserPtrArray& array);
// The entry with that user id (the record's leading u32).
UserRecord* FindPtrById(const UserPtrArray& array, std::uint32_t id);
// The entry with that room slot (the u32 at record offset 168).
UserRecord* FindPtrBySecondKey(const UserPtrArray& array, std::uint32_t slot);
// Deletes and removes the entry at that address; false when it is not there.
bool RemovePtr(UserPtrArray& array, const UserRecord* entry);
// Deletes and removes the first entry with that room slot.
bool RemovePtrBySecondKey(UserPtrArray& array, std::uint32_t slot);
// Appends an owned copy and returns it.
UserRecord* AppendUserRecord(UserPtrArray& array, const UserRecord& record);

// A record with every field zero (what a table reset leaves).
UserRecord ZeroUserRecord();
// A seat freed by a leaving user: zero, then seat 255, group -1 and table -1.
void ClearSeatRecord(UserRecord& record);
// A list entry's refreshed values that every seat record of the same user
// takes over: room slot, wealth, game value, status and gold.
void CopyListValuesToSeat(UserRecord& seat, const UserRecord& entry);
// The fields of a record that the table view's seat panels show.
SeatUser ToSeatUser(const UserRecord& record);
