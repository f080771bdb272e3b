/*
 * Builds the texts of a match's award stage from an AwardList and the catalogues. AwardLine
 * combines AmountsText, PrizeNames and ShopNames, puts each non-empty name list on a line of its
 * own, and cuts the whole line to a GBK byte bound. The functions keep no state and can be called
 * in any order.
 */
#include "frame/MatchTexts.h"

#include "foundation/core/GbkCodec.h"
#include "frame/Catalogues.h"
#include "frame/ChatMarkup.h"

namespace MatchTexts {

namespace {
// The bound counts GBK bytes, not characters; a Chinese character takes two bytes.
constexpr qsizetype kMaxAwardLineBytes = 2047;
} // namespace

QString CountdownText(std::int32_t minutes)
{
    return QStringLiteral("距离颁奖剩余 %1 分钟\r\n").arg(minutes);
}

QString TopTenText(const AwardList& award)
{
    QString text = QStringLiteral("现在颁奖，本次比赛前十名：\r\n");
    for (const AwardList::Entry& entry : award.top) {
        // Entries with rank 0 are skipped, so a list with fewer than ten placed players prints
        // only the filled entries.
        if (entry.rank != 0)
            text += QStringLiteral("第%1名：%2\r\n")
                        .arg(std::int32_t(entry.rank))
                        .arg(ChatPlainText(entry.name));
    }
    return text;
}

QString AmountsText(std::int32_t experience, std::int32_t gold, std::int32_t tickets)
{
    // Example: experience 100, gold 50, tickets 0 gives " 100经验 50金币"; with 3 tickets it gives "
    // 100经验 50金币 3奖券".
    const QString ticketText = tickets != 0 ? QStringLiteral(" %1奖券").arg(tickets) : QString();
    return QStringLiteral(" %1经验 %2金币%3").arg(experience).arg(gold).arg(ticketText);
}

QString PrizeNames(const std::array<std::uint32_t, 5>& prizeIds, const CCatalogues& catalogues)
{
    QString text;
    for (const std::uint32_t id : prizeIds) {
        // Id 0 is an empty prize slot.
        if (id == 0)
            continue;
        if (const PrizeRecord* prize = catalogues.FindRoomItem(id))
            text += prize->name + QLatin1Char(' ');
    }
    return text;
}

QString ShopNames(const std::array<std::uint32_t, 5>& shopIds, const CCatalogues& catalogues)
{
    QString text;
    for (const std::uint32_t id : shopIds) {
        if (id == 0)
            continue;
        // Unlike prize names, shop names are joined with no blank between them.
        if (const ShopRecord* item = catalogues.FindShopItem(id))
            text += item->name;
    }
    return text;
}

QString AwardLine(const AwardList& award, const CCatalogues& catalogues)
{
    QString prizes = PrizeNames(award.prizeIds, catalogues);
    QString shop = ShopNames(award.shopIds, catalogues);
    // The break goes only before a non-empty list, so an award without items adds no empty lines.
    if (!prizes.isEmpty())
        prizes.prepend(QStringLiteral("\r\n"));
    if (!shop.isEmpty())
        shop.prepend(QStringLiteral("\r\n"));
    const QString line = QStringLiteral("【系统颁奖】恭喜您获得：%1 %2 %3")
                             .arg(AmountsText(award.experience, award.gold, award.tickets), prizes, shop);
    // Encoding to GBK with the cut and decoding again keeps the returned text within
    // kMaxAwardLineBytes once it is encoded.
    return Gbk::Decode(Gbk::EncodeCut(line, kMaxAwardLineBytes), false);
}

QString StarLine()
{
    return QStringLiteral("☆☆☆☆☆☆☆☆☆☆");
}

} // namespace MatchTexts
