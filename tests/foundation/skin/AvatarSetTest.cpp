/*
 * Tests for CAvatarSet, which loads numbered portrait BMPs from one folder and serves them by
 * slot. The test files show that slots map to file numbers in three runs, and that a slot past the
 * last one gives null. Grey copies are made once per slot and cached beside the untouched
 * originals. Separate match and lost pictures are loaded from their own files.
 */
#include "foundation/skin/AvatarSet.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Writes a 4 x 4 portrait with a magenta top-left pixel, converted to an 8-bit palette when
// indexed is set.
void SavePortrait(const QString& path, QColor colour, bool indexed)
{
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(colour);
    img.setPixelColor(0, 0, QColor(255, 0, 255));
    if (indexed)
        img = img.convertToFormat(QImage::Format_Indexed8);
    ASSERT_TRUE(img.save(path, "BMP"));
}

TEST(AvatarSetTest, SlotsFilesAndGreyCopies)
{
    QTemporaryDir dir;
    SavePortrait(dir.filePath("001.bmp"), QColor(30, 60, 90), false);
    SavePortrait(dir.filePath("002.bmp"), QColor(10, 10, 10), false);
    SavePortrait(dir.filePath("101.bmp"), QColor(200, 100, 0), true);
    SavePortrait(dir.filePath("101_1.bmp"), QColor(0, 0, 200), false);
    SavePortrait(dir.filePath("246.bmp"), QColor(1, 2, 3), false);
    SavePortrait(dir.filePath("MATCH.bmp"), QColor(1, 2, 3), false);

    CAvatarSet set;
    EXPECT_TRUE(set.Load(dir.path())); // no trailing separator
    // The key colour matches the magenta corner of every portrait.
    EXPECT_EQ(set.KeyColor(), RGB(255, 0, 255));
    // Slot 119 is past the end and gives null. Slot 118 gives the same picture as slot 0. Slot 117
    // maps to file 0, which does not exist, so its picture is empty.
    EXPECT_EQ(set.GetPicture(119, false), nullptr);
    EXPECT_EQ(set.GetPicture(118, false), set.GetPicture(0, false));
    EXPECT_TRUE(set.GetPicture(117, false)->IsNull());
    EXPECT_EQ(set.GetPicture(34, false)->GetPixel(1, 1), RGB(200, 100, 0)); // file 101
    // 101_1.bmp is the alternative picture for slot 34, whose main file is 101.
    EXPECT_EQ(set.GetPictureAlt(34, false)->GetPixel(1, 1), RGB(0, 0, 200));
    EXPECT_FALSE(set.GetPicture(116, false)->IsNull()); // file 246
    EXPECT_FALSE(set.MatchPicture().IsNull());
    EXPECT_TRUE(set.LostPicture().IsNull());

    CDib* grey = set.GetPicture(0, true);
    // (30,60,90) greys to 60, the mean (30+60+90)/3. The indexed (200,100,0) portrait likewise
    // gives 100 and stays at 8 bits.
    EXPECT_EQ(grey->GetPixel(1, 1), RGB(60, 60, 60));
    EXPECT_EQ(set.GetPicture(0, false)->GetPixel(1, 1), RGB(30, 60, 90)); // original untouched
    // A second request returns the cached copy, with its pixels left as they were.
    EXPECT_EQ(set.GetPicture(0, true), grey);
    EXPECT_EQ(grey->GetPixel(1, 1), RGB(60, 60, 60)); // converted once
    CDib* greyIndexed = set.GetPicture(34, true);
    EXPECT_EQ(greyIndexed->Bpp(), 8);
    EXPECT_EQ(greyIndexed->GetPixel(2, 2), RGB(100, 100, 100));
    // Slot 5 maps to file 6, which is missing, so its grey copy is empty too.
    EXPECT_TRUE(set.GetPicture(5, true)->IsNull());

    CAvatarSet withSlash;
    withSlash.Load(dir.path() + "/");
    // With or without a trailing slash, Load yields the same folder.
    EXPECT_EQ(withSlash.Folder(), set.Folder());
}

TEST(AvatarSetTest, FileNumbers)
{
    const std::pair<int, int> cases[]
        = { { 0, 1 }, { 33, 34 }, { 34, 101 }, { 70, 137 }, { 71, 201 }, { 116, 246 }, { 117, 0 } };
    for (auto [slot, file] : cases)
        EXPECT_EQ(CAvatarSet::FileNumberOfSlot(slot), file) << slot;
}

} // namespace
