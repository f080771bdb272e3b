#include "frame/ArenaTexts.h"

#include "frame/ChatMarkup.h"

#include <algorithm>
#include <limits>

namespace ArenaTexts {

QString StandingsText(const std::vector<StandingsSeat>& seats, bool narrowPanel)
{
    const qsizetype width = narrowPanel ? 14 : 20;
    QString text;
    for (const StandingsSeat& seat : seats) {
        const QString padding(std::max<qsizetype>(0, width - seat.name.size()), QLatin1Char(' '));
        // The sum of a 32-bit change's magnitude needs 64 bits for the
        // smallest value.
        const std::int64_t change = seat.change;
        const QString amount
            = change >= 0 ? QStringLiteral(" %1").arg(change) : QStringLiteral("-%1").arg(-change);
        text += QLatin1Char(' ') + ChatPlainText(seat.name) + padding + QLatin1Char(' ') + amount
            + QStringLiteral("\r\n");
    }
    return text;
}

AwardList ToAwardList(const ArenaAward& award)
{
    AwardList list;
    list.top = award.top;
    list.ownAward = award.ownAward;
    list.gold = award.coins;
    list.tickets = award.tickets;
    list.experience = award.experience;
    list.prizeIds = award.prizeIds;
    list.shopIds = award.shopIds;
    return list;
}

std::int32_t AddExperience(std::int32_t experience, std::int32_t award)
{
    const std::int64_t sum = std::int64_t(experience) + award;
    return std::int32_t(std::clamp<std::int64_t>(
        sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

} // namespace ArenaTexts
