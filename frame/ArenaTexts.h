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

// One line per seat: a blank, the name padded with blanks to 20 GBK bytes
// (14 when the panel is narrow), a blank and the change (" 5", " 0", "-15").
QString StandingsText(const std::vector<StandingsSeat>& seats, bool narrowPanel);
// The award in the framework's award form, for its top-ten and award texts.
AwardList ToAwardList(const ArenaAward& award);
// Experience plus an award from the server, kept within 32 bits.
std::int32_t AddExperience(std::int32_t experience, std::int32_t award);

// The match panel's values: where the own rank's digits begin (right-aligned
// by their count from the panel's left edge x0), where the match number
// begins, the participants line and the match clock.
int RankDigitsX(int x0, std::int32_t rank);
int MatchNumberX(int x0, std::int32_t participants);
QString ParticipantsText(std::int32_t participants);
QString MatchClockText(std::int64_t seconds);

// A dialect clip shows by its name less the three characters of its number
// prefix and less its extension ("01_快点.wav" shows "快点").
QString ClipShownName(const QString& clip);

} // namespace ArenaTexts
