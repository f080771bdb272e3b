#pragma once
// The game server's own climbing rules around the card rules: which dealt
// hands may declare 喜, and what a finished hand is worth (peers/README.md
// gives both in words).
#include "games/climb/rules/ClimbMessages.h"

#include <QString>
#include <array>
#include <vector>

namespace ClimbScoring {
// A face held this many times or more in the dealt hand is one 喜.
constexpr int kXiFaceCount = 7;

// The 喜 count of a hand: the faces it holds kXiFaceCount or more times. The
// cards of those faces go to cards when given (the cards a declaration
// shows).
int XiCount(CClimbCardLogic& rules, const ClimbCardRow& hand, ClimbCardRow* cards = nullptr);

// What the hand is worth, once one side has played out. finishOrder lists
// the seats in the order they played out (the winning side's two among
// them). The trick still standing must already be credited. The text names
// the winners by their nicknames (index = seat; empty: a free seat).
ClimbResult Score(const ClimbScene& scene, const std::vector<int>& finishOrder, std::int32_t baseStake,
    const std::array<QString, Climb::kSeats>& nicknames);
} // namespace ClimbScoring
