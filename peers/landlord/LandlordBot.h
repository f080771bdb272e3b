#pragma once
// The computer player of the landlord table: it bids by the strength of its
// hand and plays the first hint of its hand, or passes when nothing beats
// the last play.
#include "games/landlord/rules/LandlordGame.h"

#include <optional>

namespace LandlordBot {
// Jokers, twos, aces and fours of a face make a hand strong.
int HandStrength(CCardLogic& rules, const CardRow& hand);
// 0 (no bid) or a bid above the highest that the hand's strength carries.
int ChooseBid(CLandlordGame& game, int seat);
// The cards to play, or none to pass. On a free lead there is always a play
// while the seat holds a card.
std::optional<CardRow> ChoosePlay(CLandlordGame& game, int seat);
} // namespace LandlordBot
