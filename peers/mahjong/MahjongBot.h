#pragma once
// The computer player's answer to the claims offered to its seat: it takes
// a win, then a kong, then (when it may) lies down; a pung or a chow it
// takes only sometimes, as the roll it is given says, and otherwise passes.
// Its missing suit and its discards are the automatic choices of the rules
// library, as the client's own automatic play makes them.
#include "games/mahjong/rules/MahjongRecords.h"

#include <QList>

namespace MahjongBot {
// `roll`: a number the table draws for the answer; every second roll takes
// an offered pung, every third an offered chow. A negative roll takes
// neither.
ChoiceOption ChooseAnswer(const QList<ChoiceOption>& offers, bool mayLieDown, int roll = -1);
} // namespace MahjongBot
