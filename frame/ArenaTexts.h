#pragma once
// Chat texts of the arena frame built from server values: the standings
// after a hand and the award. Names from the wire are escaped for the chat
// box's mark-up.
#include "frame/wire/ArenaRecords.h"

#include <QString>
#include <cstdint>
#include <vector>

class CCatalogues;

namespace ArenaTexts {

struct StandingsSeat {
    QString name;
    std::int32_t change = 0;
};

// One line per seat: a blank, the name padded with blanks to 20 characters
// (14 when the panel is narrow), a blank and the change (" 5", " 0", "-15").
QString StandingsText(const std::vector<StandingsSeat>& seats, bool narrowPanel);
// The award in the framework's award form, for its top-ten and award texts.
AwardList ToAwardList(const ArenaAward& award);
// Experience plus an award from the server, kept within 32 bits.
std::int32_t AddExperience(std::int32_t experience, std::int32_t award);

} // namespace ArenaTexts
