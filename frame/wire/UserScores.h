#pragma once
// What a score change (560053) does to a user record: the client's seat
// table and user list, and the lobby's copy of the room, apply it alike.
#include "frame/wire/Bodies.h"
#include "frame/wire/UserRecords.h"

namespace Wire {
// Adds the changes (gold also to the wealth, as its low 32 bits; counters
// wrap around instead of overflowing), takes the status, and the room slot
// when it is not 0.
void ApplyScoreDelta(UserRecord& user, const ScoreDelta& delta);
} // namespace Wire
