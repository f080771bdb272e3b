// The texts of the award messages: the top ten, the amounts and the award
// line with the names of won prizes and shop items.
#include "frame/MatchTexts.h"
#include "foundation/core/GbkCodec.h"
#include "frame/Catalogues.h"

#include <gtest/gtest.h>

using namespace MatchTexts;

namespace {
CCatalogues Sample()
{
    CCatalogues c;
    PrizeRecord cup;
    cup.prizeId = 1;
    cup.name = QStringLiteral("金杯");
    PrizeRecord badge;
    badge.prizeId = 4;
    badge.name = QStringLiteral("纪念徽章");
    c.m_PrizeList = { cup, badge };
    ShopRecord hat;
    hat.shopId = 101;
    hat.name = QStringLiteral("红色礼帽");
    ShopRecord cape;
    cape.shopId = 102;
    cape.name = QStringLiteral("冠军披风");
    c.m_ShopList = { hat, cape };
    return c;
}
} // namespace

TEST(MatchTexts, TopTenListsTheRankedEntriesInOrder)
{
    AwardList award;
    award.top[0] = { 1, QStringLiteral("甲") };
    award.top[1] = { 0, QStringLiteral("空位") };
    // A nickname is shown as it is: no tag, no emote.
    award.top[2] = { 3, QStringLiteral("<c=255>丙%1/:01") };
    EXPECT_EQ(TopTenText(award),
        QStringLiteral("现在颁奖，本次比赛前十名：\r\n第1名：甲\r\n第3名：＜c=255>丙%1／:01\r\n"));
    EXPECT_EQ(TopTenText(AwardList()), QStringLiteral("现在颁奖，本次比赛前十名：\r\n"));
}

TEST(MatchTexts, AwardLine)
{
    const CCatalogues catalogues = Sample();
    struct Case {
        std::int32_t experience, gold, tickets;
        std::array<std::uint32_t, 5> prizes;
        std::array<std::uint32_t, 5> shop;
        QString line;
    } cases[] = {
        { 0, 100, 0, {}, {}, QStringLiteral("【系统颁奖】恭喜您获得： 0经验 100金币  ") },
        { 30, 100, 5, {}, {}, QStringLiteral("【系统颁奖】恭喜您获得： 30经验 100金币 5奖券  ") },
        // Unknown ids and zeros are skipped; prizes end in a blank, shop
        // items stand side by side.
        { 1, 2, 0, { 1, 0, 99, 4, 0 }, { 102, 555, 101, 0, 0 },
            QStringLiteral("【系统颁奖】恭喜您获得： 1经验 2金币 \r\n金杯 纪念徽章  \r\n冠军披风红色礼帽") },
        { -5, -1, -2, { 99, 0, 0, 0, 0 }, {},
            QStringLiteral("【系统颁奖】恭喜您获得： -5经验 -1金币 -2奖券  ") },
    };
    for (const Case& c : cases) {
        AwardList award;
        award.experience = c.experience;
        award.gold = c.gold;
        award.tickets = c.tickets;
        award.prizeIds = c.prizes;
        award.shopIds = c.shop;
        EXPECT_EQ(AwardLine(award, catalogues), c.line);
    }
}

TEST(MatchTexts, AwardLineStaysWithinItsBytes)
{
    CCatalogues catalogues;
    PrizeRecord big;
    big.prizeId = 1;
    big.name = QString(400, QChar(0x5956));
    catalogues.m_PrizeList = { big };
    AwardList award;
    award.prizeIds = { 1, 1, 1, 1, 1 };
    const QByteArray line = Gbk::Encode(AwardLine(award, catalogues));
    EXPECT_LE(line.size(), 2047);
    EXPECT_GT(line.size(), 2040);
}
