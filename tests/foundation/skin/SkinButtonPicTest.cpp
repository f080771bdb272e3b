/*
 * Tests for CSkinButtonPic, which draws a button from a strip of five equal frames, chosen from
 * the item state, hover and pushed-in flags. The button takes the size of one frame unless its
 * size is fixed or the picture is stretched. A missing file falls back to resource 228 of the
 * program module. A process-wide skin picture, set through SetSkinPicture, is picked up at paint
 * time once its file exists, and the fixture resets it after each test.
 */
#include "foundation/skin/SkinButtonPic.h"
#include "foundation/core/SkinPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr unsigned SEL = CSkinButtonPic::ODS_SELECTED;
constexpr unsigned DIS = CSkinButtonPic::ODS_DISABLED;
constexpr unsigned FOC = CSkinButtonPic::ODS_FOCUS;
// The frame colours in strip order: normal, pressed, focus, hover and disabled.
const QColor kFrames[] = { Qt::gray, Qt::darkGray, Qt::cyan, Qt::yellow, Qt::lightGray };

// firstColour rotates the colours, so a second strip can be told apart from the first. For
// example, 3 puts yellow in frame 0.
QString SaveStrip(const QString& path, int frameW, int h, int firstColour = 0)
{
    QImage strip(frameW * 5, h, QImage::Format_RGB888);
    QPainter p(&strip);
    for (int s = 0; s < 5; ++s)
        p.fillRect(s * frameW, 0, frameW, h, kFrames[(s + firstColour) % 5]);
    p.end();
    QDir().mkpath(QFileInfo(path).path());
    EXPECT_TRUE(strip.save(path, "BMP"));
    return path;
}

// Paints the button into a white picture and samples (1,1), which lies inside any frame.
QColor Painted(CSkinButtonPic& button, unsigned state)
{
    QImage out(button.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    button.DrawItem(p, state);
    p.end();
    return out.pixelColor(1, 1);
}

class SkinButtonPicTest : public ::testing::Test {
protected:
    // SetSkinPicture is shared by every button, so it is reset after each test.
    void TearDown() override { CSkinButtonPic::SetSkinPicture(QString(), RGB(255, 255, 255)); }
    QTemporaryDir m_root;
};

} // namespace

TEST(SkinButtonPicFrames, FrameByState)
{
    using Look = CSkinButtonPic::Look;
    struct Case {
        unsigned item;
        bool hover, pushedIn;
        Look expected;
    } cases[] = {
        { 0, false, false, { 0, false, false } }, { FOC, false, false, { 2, false, false } },
        { FOC, true, false, { 3, false, false } }, // hover over focus
        { SEL | FOC, true, false, { 1, false, true } }, // pressed over hover, text lowered
        { DIS | SEL, true, false, { 4, true, false } }, // disabled over everything
        { SEL | FOC, true, true, { 0, false, false } }, // pushed in: the normal frame
        { DIS, false, true, { 4, true, false } }, // pushed in and disabled
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSkinButtonPic::ChooseFrame(c.item, c.hover, c.pushedIn), c.expected)
            << "item " << c.item << " hover " << c.hover << " pushed " << c.pushedIn;
}

TEST_F(SkinButtonPicTest, FileSizesTheButtonAndMissingFileFallsBackTo228)
{
    CSkinButtonPic button;
    EXPECT_EQ(button.Image().ResourceId(), CSkinButtonPic::kDefaultResource);

    ASSERT_TRUE(button.SetBitmapFile(SaveStrip(m_root.filePath("own.bmp"), 14, 9), false));
    // The 70 x 9 strip is five frames, so the button takes one frame's size of 14 x 9.
    EXPECT_EQ(button.size(), QSize(14, 9));
    EXPECT_EQ(Painted(button, FOC), QColor(Qt::cyan));
    EXPECT_EQ(Painted(button, DIS), QColor(Qt::lightGray));

    // A missing file still succeeds. It falls back to resource 228 of the program module and keeps
    // the requested path.
    EXPECT_TRUE(button.SetBitmapFile(m_root.filePath("missing.bmp"), false));
    EXPECT_EQ(button.Image().File(), QString());
    EXPECT_EQ(button.Image().Module(), SkinPaths::ProgramModule());
    EXPECT_EQ(button.Image().ResourceId(), 228u);
    EXPECT_EQ(button.PicturePath(), m_root.filePath("missing.bmp"));

    // An empty path and resource id 0 are both refused.
    EXPECT_FALSE(button.SetBitmapFile(QString(), false));
    EXPECT_FALSE(button.SetBitmapResource(SkinPaths::ProgramModule(), 0));
}

TEST_F(SkinButtonPicTest, FixedSizeAndStretch)
{
    const QString strip = SaveStrip(m_root.filePath("own.bmp"), 10, 8);
    CSkinButtonPic fixed;
    fixed.SetFixedSize(true);
    fixed.resize(40, 30);
    fixed.SetBitmapFile(strip);
    // A fixed size keeps 40 x 30 instead of the 10 x 8 frame.
    EXPECT_EQ(fixed.size(), QSize(40, 30));

    CSkinButtonPic stretched;
    stretched.resize(50, 30);
    stretched.SetBitmapFile(strip, true);
    EXPECT_EQ(stretched.size(), QSize(50, 30));
    QImage out(50, 30, QImage::Format_RGB32);
    QPainter p(&out);
    stretched.DrawItem(p, SEL);
    p.end();
    // When stretched, the pressed frame fills all 50 x 30, so the far corner (49,29) shows it.
    EXPECT_EQ(out.pixelColor(49, 29), QColor(Qt::darkGray)); // the pressed frame over the whole button
}

TEST_F(SkinButtonPicTest, SkinChangeReloadsOnPaintOnceTheFileExists)
{
    const QString first = SaveStrip(m_root.filePath("a/Button.bmp"), 10, 8);
    CSkinButtonPic::SetSkinPicture(first, RGB(255, 255, 255));
    CSkinButtonPic button;
    button.SetBitmap(true);
    EXPECT_EQ(button.PicturePath(), first);
    EXPECT_EQ(Painted(button, 0), kFrames[0]);

    // A skin whose picture is not there yet: the old picture stays.
    const QString second = m_root.filePath("b/Button.bmp");
    // Until the new skin file exists, painting keeps the old picture and its path.
    CSkinButtonPic::SetSkinPicture(second, RGB(255, 255, 255));
    EXPECT_EQ(Painted(button, 0), kFrames[0]);
    EXPECT_EQ(button.PicturePath(), first);

    SaveStrip(second, 12, 8, 3);
    // Once the file exists, the next paint loads it. Frame 0 is now yellow because of the rotation
    // by 3, and the size follows the new 12 x 8 frame.
    EXPECT_EQ(Painted(button, 0), kFrames[3]);
    EXPECT_EQ(button.PicturePath(), second);
    EXPECT_EQ(button.size(), QSize(12, 8));
}
