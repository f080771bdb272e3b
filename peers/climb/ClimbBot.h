#pragma once
// The computer player of the climbing table: it declares whenever its hand
// may, leads its lowest group (every card of its lowest face), passes on its
// partner's play, and otherwise follows with the hint or passes.
#include "peers/climb/ClimbHand.h"

#include <optional>

namespace ClimbBot {
bool ChooseDeclare(const CClimbHand& hand, int seat);
// The cards to play, or none to pass. On a lead there is always a play
// while the seat holds a card.
std::optional<ClimbCardRow> ChoosePlay(const CClimbHand& hand, int seat);
} // namespace ClimbBot
