#pragma once
// The computer player's answer to the claims offered to its seat: it takes
// a win, then a kong, then (when it may) lies down; it leaves pungs and
// chows alone and otherwise passes. Its missing suit and its discards are
// the automatic choices of the rules library, as the client's own
// automatic play makes them.
#include "games/mahjong/rules/MahjongRecords.h"

#include <QList>

namespace MahjongBot {
ChoiceOption ChooseAnswer(const QList<ChoiceOption>& offers, bool mayLieDown);
} // namespace MahjongBot
