#pragma once
// The chat summary of a hand: a heading and one line per seat with the
// seat's score change in the column the game type uses.
#include "games/landlord/rules/LandlordMessages.h"

#include <QString>
#include <optional>

namespace LandlordSummary {

// The change shown for a seat: points for the game types 0, 4, 8; match
// points for 3, 6, 9; coins for 1, 5, 7; none for the others.
std::optional<std::int32_t> ValueOf(const GameOverBody& result, int gameType, int seat);

// " " + the nickname (as plain text: no tag or emote of the chat mark-up
// survives in it), together padded with blanks to 20 bytes when the right
// panel is wider than 180 pixels, else to 14, then " " and the value ("-15",
// " 20").
QString Line(const QString& nickname, std::int32_t value, int panelWidth);

} // namespace LandlordSummary
