/*
 * Builds the arena frame's chat and panel texts from server values. Standings lines pad names by
 * their GBK byte width so the columns line up in the chat's fixed font. The award record is copied
 * into the framework's award form, and experience is summed without wrapping. The panel helpers
 * place the rank and match number by digit count and format the participant count and match clock.
 */
#include "frame/ArenaTexts.h"

#include "foundation/core/GbkCodec.h"
#include "frame/ChatMarkup.h"

#include <algorithm>
#include <limits>

namespace ArenaTexts {

QString StandingsText(const std::vector<StandingsSeat>& seats, bool narrowPanel)
{
    const qsizetype width = narrowPanel ? 14 : 20;
    QString text;
    for (const StandingsSeat& seat : seats) {
        // The column is counted in the name's GBK bytes, as the chat's
        // fixed-width font shows them: a Chinese character takes two.
        const qsizetype bytes = Gbk::Encode(seat.name).size();
        // Names as wide as the column or wider get no padding. Example: a four-character Chinese
        // name is 8 bytes, so at width 20 it gets 12 blanks.
        const QString padding(std::max<qsizetype>(0, width - bytes), QLatin1Char(' '));
        // The sum of a 32-bit change's magnitude needs 64 bits for the
        // smallest value.
        const std::int64_t change = seat.change;
        // The sign is written explicitly: 5 gives " 5" and -15 gives "-15". Negating the smallest
        // 32-bit value in 64 bits gives 2147483648 without overflow.
        const QString amount
            = change >= 0 ? QStringLiteral(" %1").arg(change) : QStringLiteral("-%1").arg(-change);
        // Padding is counted on the raw name, while the escaped name is what is shown.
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
    // The record's coins fill the gold field.
    list.gold = award.coins;
    list.tickets = award.tickets;
    list.experience = award.experience;
    list.prizeIds = award.prizeIds;
    list.shopIds = award.shopIds;
    return list;
}

std::int32_t AddExperience(std::int32_t experience, std::int32_t award)
{
    // The sum is taken in 64 bits and then clamped: 2147483000 + 1000 gives 2147483647 instead of
    // wrapping negative.
    const std::int64_t sum = std::int64_t(experience) + award;
    return std::int32_t(std::clamp<std::int64_t>(
        sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

int RankDigitsX(int x0, std::int32_t rank)
{
    // Shorter ranks start further right: rank 7 starts at x0+50 and rank 150 at x0+17. Five digits
    // or more start at x0, and zero or negative ranks take the single-digit place.
    if (rank <= 9)
        return x0 + 50;
    if (rank <= 99)
        return x0 + 30;
    if (rank <= 999)
        return x0 + 17;
    if (rank <= 9999)
        return x0 + 5;
    return x0;
}

int MatchNumberX(int x0, std::int32_t participants)
{
    // Counts of two digits or more start 5 pixels further left.
    return participants > 9 ? x0 + 105 : x0 + 110;
}

QString ParticipantsText(std::int32_t participants)
{
    return QString::asprintf("参数人数:%ld", long(participants));
}

QString MatchClockText(std::int64_t seconds)
{
    // Negative seconds show as zero, and 3725 gives 01小时02分05秒. Hours are not capped, so they can
    // exceed two digits.
    const std::int64_t s = std::max<std::int64_t>(0, seconds);
    return QStringLiteral("已开赛:")
        + QString::asprintf("%02lld小时%02lld分%02lld秒", static_cast<long long>(s / 3600),
            static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
}

QString ClipShownName(const QString& clip)
{
    // A name shorter than three characters becomes empty. Only the last dot starts the extension,
    // so "01_a.b.wav" shows "a.b".
    QString shown = clip.mid(3);
    const qsizetype dot = shown.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        shown.truncate(dot);
    return shown;
}

} // namespace ArenaTexts
