/*
 * Tests the skinned push button. A pure state chooser maps owner-draw bits, hover and the blink
 * phase to a strip cell and text flags. A missing strip file falls back to the default skin file
 * or to a built-in resource. Further tests cover explicit sizing and stretching, cutting a region
 * button to shape by its magenta key colour, and the blink timer and double-click handling. The
 * fixture points SkinPaths at a fresh temporary directory for each test and clears it afterwards,
 * so every default-strip lookup resolves inside a directory that starts empty. SaveStrip writes
 * the five-cell pictures the tests load.
 */
#include "foundation/skin/SkinButton.h"
#include "foundation/core/SkinPaths.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Look = CSkinButton::Look;
// Short aliases for the owner-draw state bits, so each table row fits on one line. The rows
// combine them with |.
constexpr unsigned SEL = CSkinButton::ODS_SELECTED;
constexpr unsigned DIS = CSkinButton::ODS_DISABLED;
constexpr unsigned FOC = CSkinButton::ODS_FOCUS;

// Each row gives the inputs to ChooseState and the Look it must return. Going by the row comments,
// the first member is the strip cell (0 to 4), the second is grey text and the third is lowered
// text. Worked example: SEL|FOC with hover gives cell 1 with lowered text, so pressed beats hover.
// DIS|SEL with hover gives cell 4 with grey text, so disabled beats pressed. While the blink phase
// is off, the text flags that the item bits demand still hold.
TEST(SkinButtonStateTest, PriorityAndBlinking)
{
    struct Case {
        unsigned item;
        bool hover, blink, blinkOn;
        Look expected;
    } cases[] = {
        { 0, false, false, false, { 0, false, false } },
        { FOC, false, false, false, { 2, false, false } },
        { FOC, true, false, false, { 3, false, false } }, // hover over focus
        { SEL | FOC, true, false, false, { 1, false, true } }, // pressed over hover
        { DIS | SEL, true, false, false, { 4, true, false } }, // disabled over pressed
        { 0, false, true, true, { 4, true, false } }, // blink phase on
        { FOC, false, true, false, { 0, false, false } }, // blink phase off
        { 0, true, true, true, { 3, false, false } }, // hovering: no blinking
        { DIS, false, true, false, { 0, true, false } }, // off phase of a disabled button keeps its grey text
        { SEL, false, true, false, { 0, false, true } }, // and a pressed one its lowered text
        { SEL, false, true, true, { 4, true, true } },
    };
    // The failure message prints blink and blinkOn with no separator, so "11" means both are set.
    for (const Case& c : cases)
        EXPECT_EQ(CSkinButton::ChooseState(c.item, c.hover, c.blink, c.blinkOn), c.expected)
            << "item " << c.item << " hover " << c.hover << " blink " << c.blink << c.blinkOn;
}

// Builds five equal cells side by side, so the image is 5*stateW by h. Cell s gets states[s],
// which lets a test tell the drawn cell by colour: cell 2 is cyan and cell 4 is light grey. With
// magentaBorder each cell is filled with 255,0,255 first and then painted one pixel in from each
// edge, leaving a one-pixel frame. For stateW 20 and h 20, cell 0's colour covers (1,1) to
// (18,18).
QString SaveStrip(const QString& path, int stateW, int h, bool magentaBorder, const char* format = "BMP")
{
    QImage strip(stateW * 5, h, QImage::Format_RGB888);
    const QColor states[] = { Qt::gray, Qt::darkGray, Qt::cyan, Qt::yellow, Qt::lightGray };
    for (int s = 0; s < 5; ++s) {
        // A new painter for each cell ends at the close of the loop body, so all painting is
        // finished before the save below.
        QPainter p(&strip);
        p.fillRect(s * stateW, 0, stateW, h, magentaBorder ? QColor(255, 0, 255) : states[s]);
        if (magentaBorder)
            p.fillRect(s * stateW + 1, 1, stateW - 2, h - 2, states[s]);
    }
    // Creates the parent folders, so nested paths such as Pic/SkinDialog/Skin_Button.bmp under the
    // root can be written.
    QDir().mkpath(QFileInfo(path).path());
    EXPECT_TRUE(strip.save(path, format));
    return path;
}

class SkinButtonTest : public ::testing::Test {
protected:
    // Every skin path the button resolves through SkinPaths now lands in this empty temporary
    // directory.
    void SetUp() override { SkinPaths::SetRootDir(m_root.path()); }
    // Resets the root so a later test does not use a directory that has been deleted.
    void TearDown() override { SkinPaths::SetRootDir(QString()); }
    QString DefaultStrip() { return m_root.filePath("Pic/SkinDialog/Skin_Button.bmp"); }
    QTemporaryDir m_root;
};

// The order matters here: the default strip is written only after the second block, so that block
// finds no default file.
TEST_F(SkinButtonTest, StripFallbackChain)
{
    const QString own = SaveStrip(m_root.filePath("own.bmp"), 10, 8, false);
    {
        CSkinButton button;
        EXPECT_TRUE(button.SetBitmapFile(own, false, 0, 0, "own text"));
        EXPECT_EQ(button.Image().File(), own);
        // The button takes the size of one cell, so the 50x8 strip gives 10x8.
        EXPECT_EQ(button.size(), QSize(10, 8));
    }
    {
        // Missing strip, no default strip: the built-in strip and the given text.
        CSkinButton button;
        button.setText("caption");
        EXPECT_TRUE(button.SetBitmapFile(m_root.filePath("missing.bmp"), false, 0, 0, "given"));
        // The file is missing and no Skin_Button.bmp exists under the root, so the button falls
        // back to the built-in resource strip.
        EXPECT_EQ(button.Image().ResourceId(), CSkinButton::kDefaultStripResource);
        EXPECT_TRUE(button.Image().IsLoaded()); // the built-in strip of the default skin
        // The size is one fifth of the resource's width by its full height.
        EXPECT_EQ(button.size(), QSize(button.Image().Width() / 5, button.Image().Height()));
        // With the built-in strip, the text passed to SetBitmapFile replaces the caption set by
        // setText, and the window text is not drawn.
        EXPECT_FALSE(button.DrawsWindowText());
        EXPECT_EQ(button.Text(), "given");
    }
    SaveStrip(DefaultStrip(), 12, 9, false);
    {
        // Missing strip with the default strip there: the default strip and the caption.
        CSkinButton button;
        // The constructor already picks up the default strip once it exists under the root.
        // SkinFile is given the backslash-separated relative path.
        EXPECT_EQ(button.Image().File(), SkinPaths::SkinFile("\\Pic\\SkinDialog\\Skin_Button.bmp"));
        EXPECT_TRUE(button.SetBitmapFile(m_root.filePath("missing.bmp"), false, 0, 0, "given"));
        EXPECT_EQ(button.Image().File(), SkinPaths::SkinFile("\\Pic\\SkinDialog\\Skin_Button.bmp"));
        // With the default strip, the button draws its own caption rather than the text passed in.
        EXPECT_TRUE(button.DrawsWindowText());
        // 12x9 is one cell of the 60x9 default strip written above.
        EXPECT_EQ(button.size(), QSize(12, 9));
    }
    // An empty path makes SetBitmapFile fail.
    EXPECT_FALSE(CSkinButton().SetBitmapFile(QString(), false, 0, 0, QString()));
}

TEST_F(SkinButtonTest, ExplicitSizeAndStretch)
{
    const QString own = SaveStrip(m_root.filePath("own.bmp"), 10, 8, false);
    CSkinButton sized;
    // The width given here is for the whole strip, so each cell is 300 / 5 = 60 wide and the
    // button becomes 60x40.
    sized.SetBitmapFile(own, false, 300, 40, QString());
    EXPECT_EQ(sized.size(), QSize(60, 40));
    EXPECT_EQ(sized.GetStateWidth(), 60);
    EXPECT_EQ(sized.GetButtonHeight(), 40);

    CSkinButton stretched;
    stretched.resize(50, 30);
    // With stretch on and no size given, the button keeps the 50x30 it had from resize.
    stretched.SetBitmapFile(own, true, 0, 0, QString());
    EXPECT_EQ(stretched.size(), QSize(50, 30));
    QImage out(50, 30, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    // Focus alone selects cell 2, which is cyan. A cyan pixel at the bottom-right corner shows
    // that the 10x8 cell was scaled over all of the 50x30 button.
    stretched.DrawItem(p, CSkinButton::ODS_FOCUS);
    p.end();
    EXPECT_EQ(out.pixelColor(49, 29), QColor(Qt::cyan)); // state 2 scaled over the whole button
}

TEST_F(SkinButtonTest, RegionButtonLeavesOutMagenta)
{
    // A 24-bit strip is cut to shape whether it comes as a BMP or as
    // another picture file of that depth.
    for (const char* format : { "BMP", "PNG" }) {
        // Each round writes its own file, rgn.BMP or rgn.PNG, and uses a fresh button.
        const QString strip
            = SaveStrip(m_root.filePath(QStringLiteral("rgn.") + format), 20, 20, true, format);
        CSkinRgnButton button;
        ASSERT_TRUE(button.SetBitmapFile(strip, false));
        // The 20x20 cell has a one-pixel magenta frame, so only the inner 18x18 block at (1,1)
        // stays in the mask.
        EXPECT_EQ(button.mask().boundingRect(), QRect(1, 1, 18, 18)) << format;
        EXPECT_EQ(button.size(), QSize(20, 20));
    }
}

TEST_F(SkinButtonTest, BlinkTimerAlternatesAndDoubleClickIsTwoClicks)
{
    CSkinButton button;
    button.SetBitmapFile(SaveStrip(m_root.filePath("blink.bmp"), 10, 8, false), false, 0, 0, QString());
    button.SetBlink(true);
    // Timer 1 is armed and fired by hand through the button's timer object. After one firing, the
    // button shows cell 4 with no state bits set, which the table above gives for blink phase on.
    button.Timers().SetTimer(1, 400);
    button.Timers().Fire(1);
    // The button is drawn into an offscreen image of its own size. Pixel (1,1) lies inside the
    // drawn cell.
    QImage out(button.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    button.DrawItem(p, 0);
    p.end();
    EXPECT_EQ(out.pixelColor(1, 1), QColor(Qt::lightGray)); // disabled state shown

    // The button is shown so that mouse events reach it.
    button.show();
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
    const QPointF at(2, 2);
    // Press and double-click events are built with the left button held, and release events with
    // no button held. All of them go to one point inside the button and are delivered at once by
    // sendEvent.
    auto send = [&](QEvent::Type type) {
        QMouseEvent e(type, at, button.mapToGlobal(at), Qt::LeftButton,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&button, &e);
    };
    // The sequence is press, release, double-click, release. The expected count of two means the
    // double-click and its release count as a second click.
    for (QEvent::Type t : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
             QEvent::MouseButtonRelease })
        send(t);
    EXPECT_EQ(clicks, 2);
}

} // namespace
