/*
 * Exercises the drawing helpers against small in-memory QImages with known pixels: each test
 * draws, copies, keys or converts them, then reads back single pixels, region areas or return
 * codes. Painters are ended before any pixel is read, so that all drawing has reached the image.
 * The URL test routes the web and file schemes to a local catcher object through QDesktopServices,
 * so nothing is launched, and removes those handlers before checking what arrived. The moc include
 * at the end is needed because a Q_OBJECT class is declared in this file.
 */
#include "foundation/pictures/DrawHelpers.h"
#include "foundation/skin/WidgetHelpers.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QUrl>
#include <QWidget>
#include <gtest/gtest.h>
#include <tuple>

namespace {

// Returns a w x h image in one colour; RGB32 carries no alpha, so pixels compare as opaque
// colours.
QImage Filled(int w, int h, QColor c)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

// One row of the key-range table: the key, the tolerance, the colour of the outer ring, and how
// many pixels the resulting region must cover.
struct RegionCase {
    const char* name;
    QColor key;
    COLORREF keyRef;
    // Added to the key byte by byte: a channel matches when it lies from its key value up to key
    // plus tolerance, e.g. key green 20 plus 5 takes 24 but not 19.
    COLORREF tolerance;
    QColor border; // one-pixel border colour around a 3 x 3 inner square
    // 9 when the ring is keyed out and only the inner 3 x 3 square remains; 25 when the ring is
    // kept, so the whole 5 x 5 image is covered.
    int expectedArea;
};

TEST(CreateBitmapRegionTest, KeyRangePerChannel)
{
    const RegionCase cases[] = {
        { "magenta exact", QColor(255, 0, 255), RGB(255, 0, 255), 0, QColor(255, 0, 255), 9 },
        // Blue-ish key: each channel must be compared with its own key byte.
        { "non-magenta key", QColor(10, 20, 200), RGB(10, 20, 200), 0, QColor(10, 20, 200), 9 },
        { "tolerance reaches", QColor(10, 20, 200), RGB(10, 20, 200), RGB(0, 5, 0), QColor(10, 24, 200), 9 },
        { "tolerance is upward only", QColor(10, 20, 200), RGB(10, 20, 200), RGB(5, 5, 5), QColor(9, 20, 200),
            25 },
        { "red beyond range", QColor(10, 20, 200), RGB(10, 20, 200), RGB(2, 0, 0), QColor(13, 20, 200), 25 },
    };
    for (const RegionCase& c : cases) {
        QImage img = Filled(5, 5, c.border);
        // The inner green matches none of the keys in the table, so those 9 pixels are always in
        // the region.
        QPainter(&img).fillRect(1, 1, 3, 3, QColor(0, 128, 0));
        const QRegion region = CreateBitmapRegion(img, c.keyRef, c.tolerance);
        // The rectangles of a QRegion do not overlap, so summing their areas counts each kept
        // pixel once.
        int area = 0;
        for (const QRect& r : region)
            area += r.width() * r.height();
        EXPECT_EQ(area, c.expectedArea) << c.name;
    }
}

TEST(CreateBitmapRegionTest, AllKeyIsEmptyAndManyRunsAreKept)
{
    // A picture that is all key, and a null picture, both give an empty region.
    EXPECT_TRUE(CreateBitmapRegion(Filled(8, 8, QColor(255, 0, 255)), RGB(255, 0, 255), 0).isEmpty());
    EXPECT_TRUE(CreateBitmapRegion(QImage(), RGB(255, 0, 255), 0).isEmpty());
    // A checkerboard of 100 x 100 has 5000 runs, more than one batch.
    QImage board = Filled(100, 100, Qt::black);
    // Row y keys every second pixel starting at x = y % 2, so in row 0 x = 0 is keyed and x = 1
    // kept, and in row 99 x = 99 is keyed and x = 98 kept; each of the 100 rows keeps 50
    // single-pixel runs.
    for (int y = 0; y < 100; ++y)
        for (int x = (y % 2); x < 100; x += 2)
            board.setPixelColor(x, y, QColor(255, 0, 255));
    const QRegion region = CreateBitmapRegion(board, RGB(255, 0, 255), 0);
    EXPECT_TRUE(region.contains(QPoint(1, 0)));
    EXPECT_FALSE(region.contains(QPoint(0, 0)));
    EXPECT_TRUE(region.contains(QPoint(98, 99)));
    EXPECT_FALSE(region.contains(QPoint(99, 99)));
}

TEST(TransparentBlitTest, StretchesFirstThenKeys)
{
    // Magenta on the left, blue on the right; stretched to 4 x 2 each source column covers two
    // target columns, so x 0 to 1 stay white and x 2 to 3 turn blue in both rows.
    QImage src = Filled(2, 1, QColor(255, 0, 255));
    src.setPixelColor(1, 0, Qt::blue);
    QImage target = Filled(4, 2, Qt::white);
    QPainter p(&target);
    EXPECT_TRUE(TransparentBlitDC(&p, 0, 0, 4, 2, src, 0, 0, 2, 1, RGB(255, 0, 255)));
    // A destination of width 0 makes the call return false.
    EXPECT_FALSE(TransparentBlitDC(&p, 0, 0, 0, 2, src, 0, 0, 2, 1, RGB(255, 0, 255)));
    p.end();
    EXPECT_EQ(target.pixelColor(1, 1), QColor(Qt::white));
    EXPECT_EQ(target.pixelColor(2, 1), QColor(Qt::blue));
    EXPECT_EQ(target.pixelColor(3, 0), QColor(Qt::blue));
}

TEST(DrawBitmapTest, KeyFromCornerMirrorAndTiles)
{
    // The corner pixel (0, 0) is green, so with the key taken from the corner the green pixel is
    // skipped and the white below shows through.
    QImage src = Filled(3, 1, Qt::green); // corner colour is the key
    src.setPixelColor(1, 0, Qt::red);
    src.setPixelColor(2, 0, Qt::blue);
    QImage target = Filled(6, 3, Qt::white);
    QPainter p(&target);
    DrawBitmap(&p, src, 0, 0, 0, 0, 0, 0, 0, 0, true, kKeyFromCorner, false);
    // Drawn without keying and mirrored into row 1, so the row reads blue, red, green and the
    // green is painted.
    DrawBitmapEx(&p, src, 0, 1, 0, 0, 0, 0, 0, 0, false, 0, 1);
    // The second 3-wide tile is drawn whole, past the requested width of 4, which puts its blue at
    // x = 5.
    TileBitmap(src, &p, 0, 2, 4, 3); // two tiles: 0..2, 3..5
    p.end();
    EXPECT_EQ(target.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(target.pixelColor(1, 0), QColor(Qt::red));
    EXPECT_EQ(target.pixelColor(0, 1), QColor(Qt::blue)); // mirrored
    EXPECT_EQ(target.pixelColor(2, 1), QColor(Qt::green));
    EXPECT_EQ(target.pixelColor(5, 2), QColor(Qt::blue)); // last tile reaches beyond
}

TEST(DrawBitmapAtTest, CopiesTheWholePictureOverWhatWasThere)
{
    // Premultiplied half-transparent red with one opaque blue pixel: if it were blended, the
    // target alpha at (1, 1) would not equal the source alpha.
    QImage src(2, 2, QImage::Format_ARGB32_Premultiplied);
    src.fill(QColor(255, 0, 0, 128)); // half transparent: still copied as it is
    src.setPixelColor(1, 1, QColor(0, 0, 255));
    QImage target(4, 4, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::white);
    QPainter p(&target);
    DrawBitmapAt(&p, src, 1, 1);
    // A null picture and a null painter must leave the target unchanged.
    DrawBitmapAt(&p, QImage(), 0, 0); // nothing
    DrawBitmapAt(nullptr, src, 0, 0);
    p.end();
    EXPECT_EQ(target.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(target.pixelColor(1, 1).alpha(), src.pixelColor(0, 0).alpha()) << "replaced, not blended";
    EXPECT_EQ(target.pixelColor(2, 2), QColor(0, 0, 255));
    EXPECT_EQ(target.pixelColor(3, 3), QColor(Qt::white));
}

TEST(CopyDCRectTest, MirrorsAndRefusesEmpty)
{
    QImage src = Filled(3, 1, Qt::red);
    src.setPixelColor(1, 0, Qt::green);
    src.setPixelColor(2, 0, Qt::blue);
    // Rect here is left, top, right, bottom; mirror 1 reverses the row, so red, green, blue comes
    // back as blue, green, red.
    const QImage copy = CopyDCRect(src, Rect { 0, 0, 3, 1 }, 1);
    EXPECT_EQ(copy.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(copy.pixelColor(2, 0), QColor(Qt::red));
    // Left and right both 2 give zero width, so the copy is a null image.
    EXPECT_TRUE(CopyDCRect(src, Rect { 2, 0, 2, 1 }, 0).isNull());
    // Filling 7 x 2 from a 3 x 1 source repeats it: x 6 maps to 6 mod 3 = 0, red, and row 1
    // repeats the single source row.
    EXPECT_EQ(
        RenderBitmapTiled(Rect { 0, 0, 7, 2 }, src, Rect { 0, 0, 3, 1 }).pixelColor(6, 1), QColor(Qt::red));
    EXPECT_TRUE(RenderBitmapStretched(Rect {}, src, Rect { 0, 0, 3, 1 }, false).isNull());
}

TEST(CaptureScreenRectTest, ClippedToTheScreen)
{
    // Needs a primary screen; the requested right edge lies 50 pixels past the screen, so only the
    // last 10 columns, 5 rows high, are captured.
    const QSize screen = QGuiApplication::primaryScreen()->size();
    const QImage shot = CaptureScreenRect(Rect { screen.width() - 10, 0, screen.width() + 50, 5 });
    EXPECT_EQ(shot.size(), QSize(10, 5));
    // Equal left and right edges mean zero width and a null capture.
    EXPECT_TRUE(CaptureScreenRect(Rect { 5, 5, 5, 9 }).isNull());
}

// Receives the URLs that QDesktopServices hands to a registered handler; Qt invokes the handler by
// slot name, which is why open is a slot and the class goes through moc.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public Q_SLOTS:
    void open(const QUrl& url) { opened << url; }
};

TEST(OpenUrlTest, OnlyWebLinksAreOpened)
{
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("http", &catcher, "open");
    QDesktopServices::setUrlHandler("https", &catcher, "open");
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    // The test treats a result above 32 as success and 32 or below as refusal; the upper-case
    // scheme is still accepted.
    EXPECT_GT(OpenUrl("HTTPS://example.test/a"), 32);
    EXPECT_LE(OpenUrl("file:///etc/passwd"), 32);
    EXPECT_LE(OpenUrl("calc.exe"), 32);
    EXPECT_LE(OpenUrl("httpx://a"), 32);
    EXPECT_LE(OpenUrl(" http://example.test/b"), 32); // the scheme must come first
    QDesktopServices::unsetUrlHandler("http");
    QDesktopServices::unsetUrlHandler("https");
    QDesktopServices::unsetUrlHandler("file");
    // Exactly one URL reached the catcher, so the refused ones never got to QDesktopServices, not
    // even the file URL, which had a handler.
    ASSERT_EQ(catcher.opened.size(), 1);
}

TEST(CreateBitmapObjectTest, RowsPaddedToTwoBytesPerDepth)
{
    // Each row is padded to an even byte count: 3 pixels at 1 bit take 1 byte, padded to 2; 1
    // pixel at 24 bits takes 3 bytes, padded to 4.
    QImage bitmap;
    // 3 x 2 at one bit: one byte a row padded to two; 1 is white.
    const uchar mono[] = { 0xA0, 0xFF, 0x40, 0xFF };
    ASSERT_TRUE(CreateBitmapObject(bitmap, 3, 2, 1, 1, mono));
    EXPECT_EQ(bitmap.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(bitmap.pixelColor(1, 0), QColor(Qt::black));
    EXPECT_EQ(bitmap.pixelColor(1, 1), QColor(Qt::white));
    // 1 x 2 at 24 bits: three bytes (blue, green, red) padded to four.
    const uchar rgb[] = { 0x30, 0x20, 0x10, 0xEE, 0x03, 0x02, 0x01, 0xEE };
    ASSERT_TRUE(CreateBitmapObject(bitmap, 1, 2, 1, 24, rgb));
    EXPECT_EQ(bitmap.pixelColor(0, 0), QColor(0x10, 0x20, 0x30));
    EXPECT_EQ(bitmap.pixelColor(0, 1), QColor(0x01, 0x02, 0x03));
    // 16 bits are 5-5-5 with blue lowest.
    const quint16 pure[] = { 0x7C00, 0x001F };
    // Two 16-bit pixels make 4 bytes, already even; a full five-bit red or blue field must come
    // out as 255.
    ASSERT_TRUE(CreateBitmapObject(bitmap, 2, 1, 1, 16, pure));
    EXPECT_EQ(bitmap.pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(bitmap.pixelColor(1, 0), QColor(0, 0, 255));
    // No data gives a zero-filled, black picture of the requested size.
    ASSERT_TRUE(CreateBitmapObject(bitmap, 4, 3, 1, 32, nullptr));
    EXPECT_EQ(bitmap.size(), QSize(4, 3));
    EXPECT_EQ(bitmap.pixelColor(3, 2), QColor(Qt::black));

    // Two planes, a depth of 7 bits, and a width of 0 are each rejected.
    for (const auto& [planes, bpp, w] : { std::tuple { 2, 1, 4 }, { 1, 7, 4 }, { 1, 32, 0 } })
        EXPECT_FALSE(CreateBitmapObject(bitmap, w, 3, planes, bpp, nullptr)) << planes << bpp << w;
    EXPECT_EQ(bitmap.size(), QSize(4, 3)); // left alone on failure
}

TEST(SetWindowVisibleTest, ChangesOnlyWhenNeeded)
{
    // The parent is shown so that the child's isVisible reflects its own show or hide state.
    QWidget parent;
    QWidget* child = new QWidget(&parent);
    parent.show();
    child->hide();
    SetWindowVisible(child, SW_SHOW, true);
    EXPECT_TRUE(child->isVisible());
    // A command value of 3 with true leaves the child shown.
    SetWindowVisible(child, 3, true);
    EXPECT_TRUE(child->isVisible());
    SetWindowVisible(child, SW_HIDE, false);
    EXPECT_FALSE(child->isVisible());
    // A null window is tolerated.
    SetWindowVisible(nullptr, SW_SHOW, true);
}

} // namespace

#include "DrawHelpersTest.moc"
