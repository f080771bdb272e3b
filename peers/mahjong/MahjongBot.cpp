/*
 * Picks the computer's answer by ranking each offered action and keeping the highest. A tie keeps
 * the earlier offer. An offer ranked zero is never picked, so with nothing ranked above zero the
 * answer is a pass.
 */
#include "peers/mahjong/MahjongBot.h"

namespace MahjongBot {
ChoiceOption ChooseAnswer(const QList<ChoiceOption>& offers, bool mayLieDown, int roll)
{
    using namespace Mahjong;
    // A roll of 0 takes both a pung and a chow, 4 takes only a pung, 3 takes only a chow, and 5
    // takes neither.
    const bool pung = roll >= 0 && roll % 2 == 0;
    const bool chow = roll >= 0 && roll % 3 == 0;
    auto rank = [mayLieDown, pung, chow](std::uint8_t action) {
        switch (action) {
        case kActHu:
            return 4;
        case kActKong:
        case kActKong2:
        case kActConcealedKong:
        case kActAddedKong:
            return 3;
        case kActLieDown:
            return mayLieDown ? 2 : 0;
        case kActPung:
            return pung ? 1 : 0;
        case kActChow:
            return chow ? 1 : 0;
        default:
            return 0;
        }
    };
    const ChoiceOption* best = nullptr;
    for (const ChoiceOption& o : offers)
        if (rank(o.action) > 0 && (!best || rank(o.action) > rank(best->action)))
            best = &o;
    return best ? *best : ChoiceOption::Pass();
}
} // namespace MahjongBot
