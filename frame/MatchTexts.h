#pragma once
// The texts the frame writes about a match: the award countdown, the top
// ten and the own award of the award list, and the chat lines of a
// finished match. Names of won prizes and shop items come from the
// catalogues; an id without a record is left out.
#include "frame/wire/Bodies.h"

#include <QString>
#include <cstdint>

class CCatalogues;

namespace MatchTexts {

// "距离颁奖剩余 n 分钟" and a line break.
QString CountdownText(std::int32_t minutes);

// "现在颁奖，本次比赛前十名：" and one "第n名：name" line for each entry whose
// rank is not 0, in order; every line ends in a line break. Nicknames are
// shown as they are, never read as mark-up.
QString TopTenText(const AwardList& award);

// " n经验 n金币" and, when tickets were won, " n奖券".
QString AmountsText(std::int32_t experience, std::int32_t gold, std::int32_t tickets);

// The names of the prizes won, each followed by a blank.
QString PrizeNames(const std::array<std::uint32_t, 5>& prizeIds, const CCatalogues& catalogues);
// The names of the shop items won, one after the other.
QString ShopNames(const std::array<std::uint32_t, 5>& shopIds, const CCatalogues& catalogues);

// "【系统颁奖】恭喜您获得：" with the amounts, the prizes and the shop items,
// at most 2047 bytes of GBK.
QString AwardLine(const AwardList& award, const CCatalogues& catalogues);

// Ten stars: the frame of every award announcement in the chat.
QString StarLine();

} // namespace MatchTexts
