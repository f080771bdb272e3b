// The prize and shop catalogues: attribute reading with the "$" and "^"
// rules, field cuts and numbers, the ITEM placements, the lookups and the
// files' places below the root.
#include "frame/Catalogues.h"
#include "foundation/core/GbkCodec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Writes a catalogue as the platform does: GBK with a gb2312 declaration.
void WriteGbk(const QString& path, const QString& body)
{
    // Catalogues can lie several folders down, as under pic/prize below, so the folders are made
    // before writing.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Gbk::Encode(QStringLiteral("<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n") + body));
}

// Writes Prize.xml and Shop.xml in a temporary directory. Load reads both by full path, and a file
// that was not written adds nothing.
class CataloguesTest : public ::testing::Test {
protected:
    void Prize(const QString& body) { WriteGbk(dir.filePath("Prize.xml"), body); }
    void Shop(const QString& body) { WriteGbk(dir.filePath("Shop.xml"), body); }
    void Load()
    {
        // These loads take the file's own path, unlike the List loads further down, which take the
        // root.
        cat.LoadPrizeFile(dir.filePath("Prize.xml"));
        cat.LoadShopFile(dir.filePath("Shop.xml"));
    }

    QTemporaryDir dir;
    CCatalogues cat;
};

} // namespace

TEST_F(CataloguesTest, PrizeEntriesReadEveryAttribute)
{
    // The detail text checks both rules: '^' becomes a carriage return and '$' a line feed, while
    // the XML reader decodes the entity.
    Prize(QStringLiteral(
        "<PrizeHead>\r\n"
        "  <Prize PrizeID=\"7\" PrizeName=\"金杯\" PrizeType=\"奖杯\" PrizeFormat=\"件\" PrizeSend=\"邮寄\" "
        "PrizeValue=\"100元\" PrizeOtherName=\"杯\" PrizeDetailInfo=\"一行^$二行$三&amp;四\" Version=\"3\" "
        "PrizeWay=\"2\" PlateSort=\"5\" ItemSort=\"-6\"/>\r\n"
        "  <Other PrizeName=\"无编号\"/>\r\n"
        "</PrizeHead>\r\n"));
    Load();
    ASSERT_EQ(cat.m_PrizeList.size(), 2u);
    const PrizeRecord& p = cat.m_PrizeList[0];
    EXPECT_EQ(p.prizeId, 7);
    EXPECT_EQ(p.name, QStringLiteral("金杯"));
    EXPECT_EQ(p.type, QStringLiteral("奖杯"));
    EXPECT_EQ(p.format, QStringLiteral("件"));
    EXPECT_EQ(p.send, QStringLiteral("邮寄"));
    EXPECT_EQ(p.value, QStringLiteral("100元"));
    EXPECT_EQ(p.otherName, QStringLiteral("杯"));
    EXPECT_EQ(p.detailInfo, QStringLiteral("一行\r\n二行\n三&四"));
    EXPECT_EQ(p.version, 3);
    EXPECT_EQ(p.prizeWay, 2);
    EXPECT_EQ(p.plateSort, 5);
    // A negative number in a sort field is kept signed.
    EXPECT_EQ(p.itemSort, -6);
    // Any element name is an entry; missing attributes are zeros and empty.
    const PrizeRecord& q = cat.m_PrizeList[1];
    EXPECT_EQ(q.prizeId, 0);
    EXPECT_EQ(q.name, QStringLiteral("无编号"));
    EXPECT_TRUE(q.detailInfo.isEmpty());
}

TEST_F(CataloguesTest, NumbersAreReadLikeTheCLibraryDoes)
{
    struct Case {
        const char* text;
        std::int32_t id;
    };
    // Leading spaces and a sign are accepted, reading stops at the first non-digit, text without
    // digits gives 0, and values past the 32-bit range clamp to its ends.
    const Case cases[] = {
        { "42", 42 },
        { "  -17abc", -17 },
        { "+8", 8 },
        { "abc", 0 },
        { "", 0 },
        { "99999999999", 2147483647 },
        { "-99999999999", -2147483647 - 1 },
    };
    QString body = QStringLiteral("<PrizeHead>");
    for (const Case& c : cases)
        body += QStringLiteral("<P PrizeID=\"%1\" PlateSort=\"70000\"/>").arg(QString::fromLatin1(c.text));
    Prize(body + QStringLiteral("</PrizeHead>"));
    Load();
    // One record per case: an entry whose number fails to read is still kept.
    ASSERT_EQ(cat.m_PrizeList.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cat.m_PrizeList[i].prizeId, cases[i].id) << cases[i].text;
    // 16-bit fields keep the low bits: 70000 = 0x11170.
    EXPECT_EQ(cat.m_PrizeList[0].plateSort, 0x1170);
}

TEST_F(CataloguesTest, TextsAreCutToTheirFieldsOnACharacterBoundary)
{
    // The name keeps 31 of these 40 bytes.
    const QString ascii40 = QString(40, u'n');
    const QString wide20 = QString(20, QChar(0x4E2D)); // 40 GBK bytes
    Prize(QStringLiteral(
        "<PrizeHead><P PrizeName=\"%1\" PrizeOtherName=\"%2\" PrizeDetailInfo=\"%3\"/></PrizeHead>")
              .arg(ascii40, wide20, QString(900, u'$')));
    Load();
    ASSERT_EQ(cat.m_PrizeList.size(), 1u);
    EXPECT_EQ(cat.m_PrizeList[0].name, QString(31, u'n'));
    // char[20] holds 19 bytes: nine whole characters.
    EXPECT_EQ(cat.m_PrizeList[0].otherName, QString(9, QChar(0x4E2D)));
    // The detail field keeps 767 bytes, all line feeds.
    EXPECT_EQ(cat.m_PrizeList[0].detailInfo, QString(767, u'\n'));
}

TEST_F(CataloguesTest, EmptyHeadGivesNoRecordsAndAnotherRootIsAnEntry)
{
    // Entries are the children of the root, so a root without children gives none.
    Prize(QStringLiteral("<PrizeHead>\r\n</PrizeHead>\r\n"));
    Load();
    EXPECT_TRUE(cat.m_PrizeList.empty());

    // A root with attributes of its own is read as the single entry, and its child is not read.
    Prize(QStringLiteral("<Prizes PrizeID=\"5\" PrizeName=\"根\"><P PrizeID=\"6\"/></Prizes>"));
    Load();
    ASSERT_EQ(cat.m_PrizeList.size(), 1u);
    EXPECT_EQ(cat.m_PrizeList[0].prizeId, 5);
    EXPECT_EQ(cat.m_PrizeList[0].name, QStringLiteral("根"));
}

TEST_F(CataloguesTest, ShopItemsAndTheirPlacementsInsideItem)
{
    // The first shop sets every attribute. InnerType and FashionType overflow their byte fields,
    // and its ITEM children give the placements checked below.
    Shop(QStringLiteral(
        "<ShopHead>\r\n"
        "  <Shop ShopID=\"101\" ShopName=\"礼帽\" ShopType=\"基本秀\" ShopDetailInfo=\"a$b^c\" "
        "ShopValue=\"500\" "
        "Version=\"2\" PlateSort=\"3\" ItemSort=\"4\" ShopTypeEx=\"7\" ShopSex=\"2\" ValidDay=\"30\" "
        "InnerType=\"300\" FashionType=\"-1\" OverlayType=\"9\">\r\n"
        "    <P ShopID=\"900\" ShowID=\"1\" PosX=\"1\" PosY=\"1\" Sort=\"1\"/>\r\n"
        "    <ITEM><A ShopID=\"101\" ShowID=\"1\" PosX=\"-3\" PosY=\"4\" Sort=\"5\"/><B ShowID=\"2\"/>"
        "<C ShowID=\"3\"/></ITEM>\r\n"
        "    <Note/>\r\n"
        "    <ITEM><D ShowID=\"4\"/><E ShowID=\"5\"/><F ShopID=\"77\" ShowID=\"6\"/></ITEM>\r\n"
        "  </Shop>\r\n"
        "  <Shop ShopID=\"102\" ShopName=\"披风\"/>\r\n"
        "</ShopHead>\r\n"));
    Load();
    ASSERT_EQ(cat.m_ShopList.size(), 2u);
    const ShopRecord& s = cat.m_ShopList[0];
    EXPECT_EQ(s.shopId, 101);
    EXPECT_EQ(s.name, QStringLiteral("礼帽"));
    EXPECT_EQ(s.type, QStringLiteral("基本秀"));
    // Here '$' gives a line feed and '^' a carriage return, as for prizes.
    EXPECT_EQ(s.detailInfo, QStringLiteral("a\nb\rc"));
    EXPECT_EQ(s.value, 500);
    EXPECT_EQ(s.version, 2);
    EXPECT_EQ(s.plateSort, 3);
    EXPECT_EQ(s.itemSort, 4);
    EXPECT_EQ(s.typeEx, 7);
    EXPECT_EQ(s.sex, 2);
    EXPECT_EQ(s.validDay, 30);
    EXPECT_EQ(s.innerType, 44); // the low byte of 300
    // -1 in a byte field reads back as 255.
    EXPECT_EQ(s.fashionType, 255);
    EXPECT_EQ(s.overlayType, 9);
    EXPECT_EQ(cat.m_ShopList[1].name, QStringLiteral("披风"));

    // Two ITEM elements of three placements each, in document order; the
    // placement directly under the item is not read, and a placement keeps
    // its own shop id.
    ASSERT_EQ(cat.m_ShopPlacements.size(), 6u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(cat.m_ShopPlacements[size_t(i)].showId, i + 1);
    const ShopPlacement& first = cat.m_ShopPlacements[0];
    EXPECT_EQ(first.shopId, 101);
    EXPECT_EQ(first.x, -3);
    EXPECT_EQ(first.y, 4);
    EXPECT_EQ(first.order, 5);
    // Placement B has no ShopID, so it reads 0 rather than the enclosing shop's 101.
    EXPECT_EQ(cat.m_ShopPlacements[1].shopId, 0);
    EXPECT_EQ(cat.m_ShopPlacements[5].shopId, 77);

    // One item per shop record; the slot kind and sex rule come from ShopTypeEx and ShopSex.
    const std::vector<ShopItem> items = cat.ShopItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].shopId, 101);
    EXPECT_EQ(items[0].type, QStringLiteral("基本秀"));
    EXPECT_EQ(items[0].slotKind, 7);
    EXPECT_EQ(items[0].sexRule, 2);
}

TEST_F(CataloguesTest, LookupsFindTheFirstRecordAndShopIdsAreSixteenBits)
{
    Prize(QStringLiteral("<PrizeHead><P PrizeID=\"7\" PrizeName=\"甲\"/><P PrizeID=\"7\" PrizeName=\"乙\"/>"
                         "<P PrizeID=\"-1\" PrizeName=\"全\"/></PrizeHead>"));
    Shop(QStringLiteral("<ShopHead><S ShopID=\"5\" ShopName=\"五\"/><S ShopID=\"70000\" ShopName=\"大\"/>"
                        "</ShopHead>"));
    Load();
    ASSERT_NE(cat.FindRoomItem(7), nullptr);
    // Two records share id 7; the lookup returns the first.
    EXPECT_EQ(cat.FindRoomItem(7)->name, QStringLiteral("甲"));
    // The record stored from PrizeID -1 is found by 0xFFFFFFFF, the same 32 bits.
    ASSERT_NE(cat.FindRoomItem(0xFFFFFFFFu), nullptr);
    EXPECT_EQ(cat.FindRoomItem(0xFFFFFFFFu)->name, QStringLiteral("全"));
    EXPECT_EQ(cat.FindRoomItem(8), nullptr);

    ASSERT_NE(cat.FindShopItem(5), nullptr);
    // 0x10005 finds shop 5, so only the low 16 bits of the requested id are compared.
    EXPECT_EQ(cat.FindShopItem(0x10005)->name, QStringLiteral("五"));
    // An item whose id needs more than 16 bits is never found.
    EXPECT_EQ(cat.FindShopItem(70000), nullptr);
}

TEST_F(CataloguesTest, FilesLieBelowTheRootAndMissingOnesAddNothing)
{
    // With no files below the root, both loads add nothing and do not fail.
    cat.LoadShopList(dir.path());
    cat.LoadPrizeList(dir.path());
    EXPECT_TRUE(cat.m_ShopList.empty());
    EXPECT_TRUE(cat.m_PrizeList.empty());

    // The stored names were written for a case-blind file system.
    WriteGbk(
        dir.filePath("pic/prize/prize.xml"), QStringLiteral("<PrizeHead><P PrizeID=\"1\"/></PrizeHead>"));
    // Folder and file names here differ in letter case, yet both files are found.
    WriteGbk(dir.filePath("pic/SHOP/shop.XML"), QStringLiteral("<ShopHead><S ShopID=\"2\"/></ShopHead>"));
    cat.LoadShopList(dir.path());
    cat.LoadPrizeList(dir.path());
    ASSERT_EQ(cat.m_PrizeList.size(), 1u);
    ASSERT_EQ(cat.m_ShopList.size(), 1u);
    // Never cleared: a second read appends.
    cat.LoadPrizeList(dir.path());
    EXPECT_EQ(cat.m_PrizeList.size(), 2u);

    // A file that is not XML leaves the arrays as they were.
    WriteGbk(dir.filePath("pic/prize/prize.xml"), QStringLiteral("<PrizeHead><P"));
    cat.LoadPrizeList(dir.path());
    EXPECT_EQ(cat.m_PrizeList.size(), 2u);
}

TEST(CataloguesSample, TheRunTreeSamplesLoad)
{
    CCatalogues cat;
    // The run tree's sample catalogues must load and have names on their first records.
    cat.LoadShopList(QStringLiteral(GAME_STAGE_DIR));
    cat.LoadPrizeList(QStringLiteral(GAME_STAGE_DIR));
    ASSERT_FALSE(cat.m_PrizeList.empty());
    ASSERT_FALSE(cat.m_ShopList.empty());
    EXPECT_FALSE(cat.m_PrizeList[0].name.isEmpty());
    EXPECT_FALSE(cat.m_ShopList[0].name.isEmpty());
}
