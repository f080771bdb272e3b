// The award certificate: its texts, the winnings block with catalogue names,
// the default file name, saving as JPEG, and a picture of the dialog for a
// person to look at (test-output/award-certificate.png beside the run tree).
#include "frame/AwardDlg.h"
#include "foundation/core/ByteIo.h"
#include "frame/Catalogues.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The run tree holding the dialog's pictures. The fixture passes it as the first folder, and a
// temporary directory as the second, where Snapshot is created.
const QString kStage = QStringLiteral(GAME_STAGE_DIR);

// Gives the dialog a catalogue with prizes 7 and 9 and shops 101 and 102; ids outside these
// exercise the missing-record path.
class AwardDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PrizeRecord p7;
        p7.prizeId = 7;
        p7.name = QStringLiteral("金杯");
        PrizeRecord p9;
        p9.prizeId = 9;
        p9.name = QStringLiteral("银杯");
        cat.m_PrizeList = { p7, p9 };
        ShopRecord s1;
        s1.shopId = 101;
        s1.name = QStringLiteral("礼帽");
        ShopRecord s2;
        s2.shopId = 102;
        s2.name = QStringLiteral("披风");
        cat.m_ShopList = { s1, s2 };
        dlg.SetCatalogues(&cat);
        dlg.SetFolders(kStage, module.path());
    }
    // The save-file chooser is set on the class, not on one dialog, so it is reset after each test
    // to keep it out of the next.
    void TearDown() override { CAwardDlg::SetSaveFileChooser(nullptr); }

    // Lays ids out as the dialog reads them: prize ids in words 0 to 4 and shop ids from word 5,
    // each a little-endian 32-bit word. Slots not given stay 0.
    void Ids(std::initializer_list<std::uint32_t> prizes, std::initializer_list<std::uint32_t> shops)
    {
        std::uint8_t bytes[40] = {};
        int i = 0;
        for (std::uint32_t id : prizes)
            Wire::PutU32(bytes + 4 * i++, id);
        i = 5;
        for (std::uint32_t id : shops)
            Wire::PutU32(bytes + 4 * i++, id);
        dlg.SetAwardIds(bytes);
    }

    QTemporaryDir module;
    CCatalogues cat;
    CAwardDlg dlg;
};

} // namespace

TEST(AwardDlgTexts, RankAndDate)
{
    EXPECT_EQ(CAwardDlg::RankText(1), QStringLiteral("冠  军"));
    EXPECT_EQ(CAwardDlg::RankText(2), QStringLiteral("亚  军"));
    EXPECT_EQ(CAwardDlg::RankText(3), QStringLiteral("季  军"));
    EXPECT_EQ(CAwardDlg::RankText(4), QStringLiteral("第 4 名"));
    // Only places 1 to 3 have titles; every other number, 0 included, takes the numbered form.
    EXPECT_EQ(CAwardDlg::RankText(0), QStringLiteral("第 0 名"));
    // Two-digit year, month and day, then hour and minute: 2024-03-07 09:05 gives 24.03.07-09:05.
    EXPECT_EQ(
        CAwardDlg::DateText(QDateTime(QDate(2024, 3, 7), QTime(9, 5))), QStringLiteral("24.03.07-09:05"));
}

TEST_F(AwardDlgTest, WinningsBlock)
{
    struct Case {
        std::int32_t gold, tickets, experience, master;
        std::initializer_list<std::uint32_t> prizes;
        std::initializer_list<std::uint32_t> shops;
        const char* text;
    };
    // Gold, tickets, experience and master points that are not zero join on one line in that
    // order; prize names and shop names follow on lines of their own.
    const Case cases[] = {
        { 100, 0, 0, 0, {}, {}, "◆100金币\r\n" },
        { 0, 5, 0, 0, {}, {}, "◆5奖券\r\n" },
        { 100, 5, 0, 0, {}, {}, "◆100金币,5奖券\r\n" },
        { 0, 0, 30, 2, {}, {}, "◆30经验,2大师分\r\n" },
        { 0, 0, 0, 2, {}, {}, "◆2大师分\r\n" },
        { 100, 0, 0, 0, { 7, 9 }, {}, "◆100金币\r\n◆金杯,银杯\r\n" },
        // An id without a catalogue record is left out.
        { 100, 0, 0, 0, { 7, 8, 9 }, { 101, 0, 555, 102 }, "◆100金币\r\n◆金杯,银杯\r\n◆礼帽,披风\r\n" },
        // Nothing won in money or points: no block at all, whatever the ids.
        { 0, 0, 0, 0, { 7 }, { 101 }, "" },
    };
    for (const Case& c : cases) {
        // Every field and all forty id bytes are set anew for each case, so nothing carries over
        // from the case before.
        dlg.m_nGold = c.gold;
        dlg.m_nTickets = c.tickets;
        dlg.m_nExperience = c.experience;
        dlg.m_nMasterPoints = c.master;
        Ids(c.prizes, c.shops);
        EXPECT_EQ(dlg.PrizeText(), QString::fromUtf8(c.text)) << c.text;
    }
}

TEST_F(AwardDlgTest, AwardIdsArriveAsFortyBytesPrizesFirst)
{
    // The fifth prize id fills bytes 16 to 19 and the first shop id starts at byte 20; 0xA0B0C0D0
    // checks that all 32 bits arrive.
    Ids({ 1, 2, 3, 4, 0xA0B0C0D0u }, { 6, 7, 8, 9, 10 });
    EXPECT_EQ(dlg.m_PrizeIds[4], 0xA0B0C0D0u);
    EXPECT_EQ(dlg.m_ShopIds[0], 6u);
    EXPECT_EQ(dlg.m_ShopIds[4], 10u);
}

TEST_F(AwardDlgTest, HeadlineAndDefaultFileName)
{
    dlg.m_strUser = QStringLiteral("小明");
    dlg.m_strMatch = QStringLiteral("周末赛");
    dlg.m_nRank = 1;
    EXPECT_EQ(dlg.HeadlineText(), QStringLiteral("    恭喜 小明 在[周末赛]比赛中获得"));
    // The file name numbers the place, also for the winner.
    EXPECT_EQ(dlg.DefaultFileName(), module.filePath(QStringLiteral("Snapshot/小明_周末赛_第1名")));
    // Names from the server cannot lead out of the Snapshot folder.
    dlg.m_strUser = QStringLiteral("../../x");
    dlg.m_strMatch = QStringLiteral("a\\b");
    dlg.m_nRank = 12;
    // Both '/' and '\' become '_', so '../../x' and 'a\b' give '.._.._x' and 'a_b', joined with
    // the place by '_'.
    EXPECT_EQ(dlg.DefaultFileName(), module.filePath(QStringLiteral("Snapshot/.._.._x_a_b_第12名")));
}

TEST_F(AwardDlgTest, SaveWritesTheDialogAsJpegWhereChosen)
{
    dlg.m_strUser = QStringLiteral("小明");
    dlg.m_strMatch = QStringLiteral("周末赛");
    dlg.m_nRank = 2;
    // Created first so the dialog has its size and skin when it is grabbed for saving.
    dlg.Create();
    QString offered;
    QString offeredFolder;
    const QString target = module.filePath(QStringLiteral("cert.jpg"));
    // The chooser receives the default path and the folder and returns the path to write; an empty
    // return cancels.
    CAwardDlg::SetSaveFileChooser([&](const QString& path, const QString& folder) {
        offered = path;
        offeredFolder = folder;
        return target;
    });
    dlg.SaveButton()->click();
    EXPECT_EQ(offered, dlg.DefaultFileName());
    EXPECT_EQ(offeredFolder, module.path());
    EXPECT_TRUE(QDir(module.filePath(QStringLiteral("Snapshot"))).exists());
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Every JPEG file begins with the bytes FF D8 FF.
    EXPECT_EQ(f.read(3), QByteArray("\xFF\xD8\xFF", 3));
    // The saved picture is the dialog itself, at the dialog's size.
    EXPECT_EQ(QImage(target).size(), dlg.size());

    // Cancel writes nothing.
    QFile::remove(target);
    CAwardDlg::SetSaveFileChooser([](const QString&, const QString&) { return QString(); });
    // The command id runs the same save as the button.
    dlg.OnCommand(CAwardDlg::IDC_SAVE);
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(AwardDlgTest, WithoutItsPicturesTheDialogKeepsTheTemplateSize)
{
    CAwardDlg bare;
    // Both folders are the empty temporary directory, so no pictures are found.
    bare.SetFolders(module.path(), module.path());
    bare.Create();
    EXPECT_EQ(bare.size(), QSize(396, 297));
    EXPECT_TRUE(bare.ShapeRegion().isEmpty());
    // The close button sits at the same place with or without pictures.
    EXPECT_EQ(bare.CloseButton()->pos(), QPoint(222, 231));
}

TEST_F(AwardDlgTest, TakesTheCertificateShapeAndClosesWithItsButton)
{
    dlg.m_strUser = QStringLiteral("快乐的小明");
    dlg.m_strMatch = QStringLiteral("周末斗地主锦标赛");
    dlg.m_nRank = 1;
    dlg.m_strDate = CAwardDlg::DateText(QDateTime(QDate(2024, 3, 7), QTime(20, 30)));
    dlg.m_nGold = 1000;
    dlg.m_nTickets = 20;
    dlg.m_nExperience = 50;
    Ids({ 7, 9 }, { 101 });
    dlg.Create();
    // The picture's size, cut to its shape: the key-coloured corner is out.
    const QImage background(QDir(kStage).filePath(QStringLiteral("Pic/LobbyView/MatchRoom/奖状.bmp")));
    ASSERT_FALSE(background.isNull());
    EXPECT_EQ(dlg.size(), background.size());
    // The top-left corner is cut out by the key colour; the middle stays in.
    EXPECT_FALSE(dlg.ShapeRegion().contains(QPoint(0, 0)));
    EXPECT_TRUE(dlg.ShapeRegion().contains(QPoint(200, 150)));
    EXPECT_TRUE(dlg.SaveButton()->IsSkinReady());
    EXPECT_EQ(dlg.SaveButton()->pos(), QPoint(106, 231));
    EXPECT_EQ(dlg.CloseButton()->pos(), QPoint(222, 231));

    dlg.show();
    const QImage shot = dlg.grab().toImage();
    // The place is written in large characters in the certificate's ink.
    const QRgb ink = qRgb(109, 37, 40);
    int inkPixels = 0;
    // The band from y 123 to 175 and x 40 to 340 is where the place is drawn; more than 100 pixels
    // of exactly the ink colour show it was written.
    for (int y = 123; y < 176; ++y)
        for (int x = 40; x < 341; ++x)
            inkPixels += shot.pixel(x, y) == ink;
    EXPECT_GT(inkPixels, 100);
    const QString out = QDir::cleanPath(kStage + QStringLiteral("/../test-output/award-certificate.png"));
    // The folder is made first, since saving into a missing folder would fail.
    QDir().mkpath(QFileInfo(out).path());
    EXPECT_TRUE(shot.save(out, "PNG"));

    dlg.CloseButton()->click();
    EXPECT_FALSE(dlg.isVisible());
}
