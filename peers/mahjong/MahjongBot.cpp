#include "peers/mahjong/MahjongBot.h"

namespace MahjongBot {
ChoiceOption ChooseAnswer(const QList<ChoiceOption>& offers, bool mayLieDown)
{
    using namespace Mahjong;
    auto rank = [mayLieDown](std::uint8_t action) {
        switch (action) {
        case kActHu:
            return 3;
        case kActKong:
        case kActKong2:
        case kActConcealedKong:
        case kActAddedKong:
            return 2;
        case kActLieDown:
            return mayLieDown ? 1 : 0;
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
