// Painting the table: a fixture layout with file, archive and text elements
// painted offscreen, and the drawing paths of single elements.
#include "foundation/core/Log.h"
#include "foundation/pictures/ArchivePasswords.h"
#include "tests/layout/ViewFixtures.h"
#include "tests/support/LogFolder.h"

#include <QPainter>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace ViewFixtures;

namespace {

// The yellow block spans x 5 to 34 and y 5 to 24, so a point 10 pixels in from the top-left corner
// lands on yellow.
QImage Logo()
{
    // Magenta frame (the colour key) around a yellow block.
    QImage img = Solid(40, 30, qRgb(255, 0, 255));
    for (int y = 5; y < 25; ++y)
        for (int x = 5; x < 35; ++x)
            img.setPixel(x, y, qRgb(255, 220, 0));
    return img;
}

// The stretched fixture background at a point of the 640 x 480 view.
QRgb BgAt(int x, int y)
{
    // Each source pixel of the 64 x 48 background covers a 10 x 10 block. View x therefore maps to
    // source x / 10, and the colour comes from the 60 + x and 40 + y pattern written in SetUp.
    return qRgb(0, 60 + x / 10, 40 + y / 10);
}

// Writes the pictures the Table layout refers to into a temporary program folder: a gradient
// background, a tile with a light diagonal, a PNG card, a magenta-keyed logo, and a chip that is
// also packed into pack.zip with the default archive password. It then copies in the two layout
// XML files.
class FixtureLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        const QDir dir(m_dir.path());
        dir.mkpath("pic");
        QImage bg(64, 48, QImage::Format_RGB32);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                bg.setPixel(x, y, qRgb(0, 60 + x, 40 + y));
        ASSERT_TRUE(bg.save(dir.filePath("pic/bg.bmp"), "BMP"));
        QImage tile = Solid(16, 16, qRgb(90, 50, 20));
        for (int i = 0; i < 16; ++i)
            tile.setPixel(i, i, qRgb(200, 160, 90));
        ASSERT_TRUE(tile.save(dir.filePath("pic/tile.bmp"), "BMP"));
        // The card is transparent except for x 2 to 57 and y 2 to 77. Inside that area, a 4-pixel
        // red band surrounds a white face.
        QImage card = Solid(60, 80, qRgba(0, 0, 0, 0), QImage::Format_ARGB32);
        for (int y = 2; y < 78; ++y)
            for (int x = 2; x < 58; ++x)
                card.setPixel(
                    x, y, (x < 6 || y < 6 || x > 53 || y > 73) ? qRgb(200, 0, 0) : qRgb(250, 250, 250));
        ASSERT_TRUE(card.save(dir.filePath("pic/card.png"), "PNG"));
        ASSERT_TRUE(Logo().save(dir.filePath("pic/logo.bmp"), "BMP"));
        ASSERT_TRUE(Solid(32, 32, qRgb(0, 120, 255)).save(dir.filePath("pic/chip.bmp"), "BMP"));
        ASSERT_TRUE(Zip(dir.filePath("pic"), "pack.zip", { "chip.bmp" }, ArchivePasswords::Default()));
        for (const char* f : { "Table-GameMap.xml", "Table-AniMap.xml" })
            ASSERT_TRUE(QFile::copy(QStringLiteral(GAME_TEST_DATA_DIR "/") + f, dir.filePath(f)));
        ElementPictures::SetProgramFolder(m_dir.path());
    }
    void TearDown() override { ElementPictures::SetProgramFolder(QString()); }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(FixtureLayout, PaintsTheTableOffscreen)
{
    CGameView view;
    view.resize(640, 480);
    ASSERT_TRUE(view.Layout().LoadLayoutFiles(m_dir.path(), QStringLiteral("Table")));
    view.PaintAll();
    const QImage& screen = view.Screen();
    // Saves the painted screen to the test-output folder for inspection; only the save's success
    // is checked here.
    const QString out = QDir::cleanPath(QStringLiteral(GAME_STAGE_DIR "/../test-output/table-paint.png"));
    QDir().mkpath(QFileInfo(out).absolutePath());
    EXPECT_TRUE(screen.save(out));

    // Stretched background: 64 x 48 over 640 x 480, so ten pixels a step.
    EXPECT_EQ(screen.pixel(5, 5), qRgb(0, 60, 40));
    // x 635 maps to source column 63, giving green 60 + 63 = 123, and row 0 keeps blue at 40.
    EXPECT_EQ(screen.pixel(635, 5), qRgb(0, 123, 40));
    // Tiled strip: the diagonal repeats every 16 pixels.
    EXPECT_EQ(screen.pixel(16 + 3, 440 + 3), qRgb(200, 160, 90));
    EXPECT_EQ(screen.pixel(16 + 3, 440 + 4), qRgb(90, 50, 20));
    // The PNG's transparent corner shows the background; its face is white.
    EXPECT_EQ(screen.pixel(130, 340), qRgb(250, 250, 250));
    EXPECT_NE(screen.pixel(100, 300), qRgb(0, 0, 0));
    // Keyed BMP at half opacity: the key is transparent, the face blended.
    const QRgb half = screen.pixel(70, 65);
    // Red 255 at half opacity over a background whose red is 0 comes out near 127.
    EXPECT_NEAR(qRed(half), 255 / 2, 3);
    EXPECT_EQ(screen.pixel(61, 56), BgAt(61, 56));
    EXPECT_EQ(screen.pixel(42, 42), BgAt(42, 42));
    // The archive picture takes its picture's size.
    // (RGB565: each channel within the quantisation step.)
    const QRgb chip = screen.pixel(410, 310);
    EXPECT_NEAR(qGreen(chip), 120, 4);
    EXPECT_NEAR(qBlue(chip), 255, 8);
    EXPECT_EQ(qRed(chip), 0);
    // A no-effect element larger than its picture shows it centred at its
    // natural size: the 40 x 30 logo in 120 x 90 starts at (540, 70).
    EXPECT_EQ(screen.pixel(540 + 10, 70 + 10), qRgb(255, 220, 0));
    // The element box starts at (540 - (120 - 40) / 2, 70 - (90 - 30) / 2) = (500, 40). Point
    // (505, 45) is inside the box but outside the logo, so the background shows there.
    EXPECT_EQ(screen.pixel(505, 45), BgAt(505, 45));
    // The name text is drawn in white, centred.
    bool white = false;
    // Looks for any near-white pixel in the text area rather than an exact glyph pixel, because
    // glyph shapes depend on font rendering.
    for (int y = 200; y < 240 && !white; ++y)
        for (int x = 300; x < 500 && !white; ++x)
            white = qGray(screen.pixel(x, y)) > 240;
    EXPECT_TRUE(white);
}

TEST_F(FixtureLayout, LayoutLoadedWithDrawingOffPaintsNothing)
{
    CGameView view;
    view.resize(640, 480);
    const QString map = m_dir.filePath("Table-GameMap.xml");
    // With the second argument false the map loads but nothing is drawn, so (5, 5) stays black.
    // Reloading with true paints the background there.
    ASSERT_TRUE(view.Layout().LoadMap(map, false));
    view.PaintAll();
    EXPECT_EQ(view.Screen().pixel(5, 5), qRgb(0, 0, 0));
    ASSERT_TRUE(view.Layout().LoadMap(map, true));
    view.PaintAll();
    EXPECT_EQ(view.Screen().pixel(5, 5), qRgb(0, 60, 40));
}

TEST(ElementPaint, EffectsThatReturnToNeutralDoNotLinger)
{
    CGameView view;
    view.resize(50, 50);
    LayoutElement* e = AddPictureElement(
        view, "牌-00", { 0, 0, 20, 20 }, Solid(20, 20, qRgb(0, 200, 0), QImage::Format_ARGB32));
    ASSERT_EQ(view.Pictures().GetPicture(e->m_nPicture)->kind, int(PictureItem::Bitmap));
    // Make it a picture that carries its own transparency (a PNG's kind).
    view.Pictures().GetPicture(e->m_nPicture)->kind = PictureItem::Image;
    view.Pictures().GetPicture(e->m_nPicture)->image = view.Pictures().GetPicture(e->m_nPicture)->bitmap;
    view.Pictures().GetPicture(e->m_nPicture)->bitmap = QImage();

    e->m_fAlpha = 0.5f;
    view.PaintAll();
    // Green 200 at half opacity over black gives about 100.
    EXPECT_NEAR(qGreen(view.Screen().pixel(10, 10)), 100, 2);
    e->m_fAlpha = 1.0f;
    view.PaintAll();
    // Back at full opacity the exact colour returns, so nothing from the half-opacity paint was
    // kept.
    EXPECT_EQ(view.Screen().pixel(10, 10), qRgb(0, 200, 0));
}

TEST(ElementPaint, StretchedCopyIsRebuiltOncePerSizeWithoutGrowingTheStore)
{
    CGameView view;
    view.resize(200, 200);
    LayoutElement* e = AddPictureElement(view, "背景-00", { 0, 0, 40, 40 }, Solid(4, 4, qRgb(10, 20, 30)));
    e->m_bStretch = true;
    view.PaintAll();
    // Records the store size and the cache key of the stretched copy. An identical repaint must
    // reuse that copy, and four resizes must leave the store's entry count unchanged.
    const int entries = view.Pictures().Count();
    const qint64 copy = view.Pictures().GetBitmap(e->m_nPicture)->cacheKey();
    view.PaintAll();
    EXPECT_EQ(view.Pictures().GetBitmap(e->m_nPicture)->cacheKey(), copy); // reused
    for (int size : { 60, 80, 100, 120 }) {
        e->m_rcPos = { 0, 0, size, size };
        view.PaintAll();
        // The bottom-right pixel of each new size shows the picture's colour, so the stretched
        // copy was rebuilt at that size.
        EXPECT_EQ(view.Screen().pixel(size - 1, size - 1), qRgb(10, 20, 30));
    }
    EXPECT_EQ(view.Pictures().Count(), entries);
}

TEST(ElementPaint, MirroredElementHalfInsideKeepsItsOwnAxis)
{
    CGameView view;
    view.resize(100, 20);
    QImage pic(10, 1, QImage::Format_RGB32);
    for (int x = 0; x < 10; ++x)
        pic.setPixel(x, 0, qRgb(x * 20, 0, 0));
    // Red rises by 20 per column across the 10 x 1 picture, so any column can be identified by its
    // red value.
    LayoutElement* e = AddPictureElement(view, "牌-00", { 10, 0, 20, 1 }, pic);
    e->m_byMirror = 1;
    e->m_bColorKey = false;
    // Only the right half of the element lies in the painted rectangle.
    view.PaintRect({ 15, 0, 100, 20 }, false);
    // View x 15 is column 5 of the element, which mirrors to source column 9 - 5 = 4, giving red
    // 80. View x 19 is column 9, which mirrors to column 0, giving red 0. The axis is the
    // element's own, not the clipped rectangle's.
    EXPECT_EQ(view.Screen().pixel(15, 0), qRgb(4 * 20, 0, 0));
    EXPECT_EQ(view.Screen().pixel(19, 0), qRgb(0, 0, 0));
}

TEST(ElementPaint, TextWithoutPictureAndEmptyRectangles)
{
    CGameView view;
    view.resize(120, 40);
    LayoutElement* e = view.Layout().AddElement(nullptr, "text");
    e->m_rcPos = { 0, 0, 120, 40 };
    e->SetText(QStringLiteral("HELLO"));
    e->SetFont("-20,0,0,0,700,0,0,0,0,3,2,1,2,Arial,255");
    view.PaintAll();
    bool red = false;
    // Any strongly red, low-blue pixel anywhere counts as evidence that the text without a picture
    // was drawn.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x)
            red = red || (qRed(view.Screen().pixel(x, y)) > 200 && qBlue(view.Screen().pixel(x, y)) < 50);
    EXPECT_TRUE(red);

    // An empty rectangle paints nothing, and a redraw past the size limits too.
    QImage before = view.Screen();
    // A zero-width rectangle and a redraw 10240 pixels wide must both leave the screen exactly as
    // it was.
    view.Painter().PaintToBuffer({ 5, 5, 5, 5 }, false);
    view.Layout().RedrawRect({ 0, 0, 10240, 10 }, false);
    EXPECT_EQ(view.Screen(), before);
}

TEST(ElementPaint, TextsRepaintFromTheirDrawnCopyAndFollowChanges)
{
    CGameView view;
    view.resize(160, 60);
    LayoutElement* back
        = AddPictureElement(view, "背景-00", { 0, 0, 160, 60 }, Solid(160, 60, qRgb(0, 90, 40)));
    back->m_bColorKey = false;
    LayoutElement* e = view.Layout().AddElement(nullptr, "name");
    e->m_rcPos = { 10, 10, 150, 50 };
    e->m_nOrder = 1;
    e->m_bHidden = false;
    e->m_byTextAlign = 4; // centred both ways
    e->SetText(QStringLiteral("玩家 8000"));
    e->SetFont("-20,0,0,0,700,0,0,0,0,3,2,1,2,Arial,255");
    view.PaintAll();
    const QImage full = view.Screen().copy();

    // The same text drawn straight onto the same background.
    QImage direct = Solid(160, 60, qRgb(0, 90, 40), QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&direct);
        CFaceDraw s;
        s.m_nDestX = 10;
        s.m_nDestY = 10;
        s.m_nDrawW = 140;
        s.m_nDrawH = 40;
        s.m_strFont = QStringLiteral("-20,0,0,0,700,0,0,0,0,3,2,1,2,Arial,255");
        s.SetText(QStringLiteral("玩家 8000"));
        s.m_nTextAlign = 4;
        s.Draw(p, CFaceDraw::ModeText);
    }
    int inked = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 160; ++x) {
            const QRgb a = full.pixel(x, y), b = direct.pixel(x, y);
            ASSERT_NEAR(qRed(a), qRed(b), 2) << x << "," << y;
            ASSERT_NEAR(qGreen(a), qGreen(b), 2) << x << "," << y;
            // More than 20 pixels with red above 128 shows the text actually left ink, so the
            // comparison is not just background against background.
            inked += qRed(a) > 128;
        }
    EXPECT_GT(inked, 20);

    // A repaint of part of the text matches the full paint.
    view.PaintRect({ 40, 15, 90, 45 }, false);
    // A partial repaint from the drawn copy must equal the full paint pixel for pixel.
    EXPECT_EQ(view.Screen(), full);

    // A changed text, colour or box is drawn anew.
    e->SetText(QStringLiteral("8"));
    view.PaintAll();
    EXPECT_NE(view.Screen(), full);
    e->SetFont("-20,0,0,0,700,0,0,0,0,3,2,1,2,Arial,16711680"); // blue
    view.PaintAll();
    // After the colour change, some ink must be blue and no pixel in the box may stay red, so the
    // old copy was not reused.
    bool blue = false, red = false;
    for (int y = 10; y < 50; ++y)
        for (int x = 10; x < 150; ++x) {
            blue = blue || qBlue(view.Screen().pixel(x, y)) > 200;
            red = red || qRed(view.Screen().pixel(x, y)) > 128;
        }
    EXPECT_TRUE(blue);
    EXPECT_FALSE(red);
    e->SetText(QString());
    view.PaintAll();
    // An empty text leaves only the background at the box's centre.
    EXPECT_EQ(view.Screen().pixel(80, 30), qRgb(0, 90, 40));
}

TEST(ElementPaint, KeyedPictureWithoutKeyPixelsDrawsAsAnOpaqueCopy)
{
    CGameView view;
    view.resize(40, 40);
    AddPictureElement(view, "背景-00", { 0, 0, 40, 40 }, Solid(40, 40, qRgb(255, 0, 255)));
    LayoutElement* e = AddPictureElement(view, "牌-00", { 0, 0, 20, 20 }, Solid(20, 20, qRgb(10, 20, 30)), 1);
    view.PaintAll();
    const PictureItem* item = view.Pictures().GetPicture(e->m_nPicture);
    // With no key pixels present, the keyed version has no transparency and stays in the opaque
    // RGB32 format.
    EXPECT_EQ(item->Keyed(e->m_crKey).format(), QImage::Format_RGB32);
    EXPECT_EQ(view.Screen().pixel(5, 5), qRgb(10, 20, 30));
    // The all-key background is wholly transparent: black shows through.
    EXPECT_EQ(view.Screen().pixel(30, 30), qRgb(0, 0, 0));
}

namespace {

// A picture whose pixels all differ, so that a wrong source offset shows.
QImage Gradient(int w, int h)
{
    // Channels run from 20 to 20 + 19 * 9 = 191 over a 20 x 20 picture, so every pixel's red and
    // green pair is distinct.
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(20 + x * 9, 20 + y * 9, 128));
    return img;
}

QString ReadLogs(const QString& folder)
{
    // Reads the log folder's contents as one UTF-8 string for substring counting.
    return QString::fromUtf8(TestSupport::ReadLogFolder(folder));
}

} // namespace

TEST(ElementPaint, EveryDrawingPathPaintsTheSamePixelsInPieces)
{
    // A redraw of part of the view must show exactly what a full paint
    // shows there, whichever way the element is drawn.
    struct Case {
        const char* path;
        Rect pos;
        std::function<void(LayoutElement*)> set;
    } cases[] = {
        { "plain", { 10, 10, 30, 30 }, [](LayoutElement*) {} },
        { "opacity, clipped", { 10, 10, 30, 30 }, [](LayoutElement* e) { e->m_fAlpha = 0.5f; } },
        { "zoom, whole", { 10, 10, 30, 30 }, [](LayoutElement* e) { e->m_fZoom = 1.2f; } },
        { "rotation, whole", { 10, 10, 30, 30 }, [](LayoutElement* e) { e->m_nRotate = 30; } },
        { "larger, centred", { 5, 5, 45, 35 }, [](LayoutElement*) {} },
        { "larger, hue", { 5, 5, 45, 35 }, [](LayoutElement* e) { e->m_nHue = 40; } },
        { "smaller, opacity", { 10, 10, 22, 26 }, [](LayoutElement* e) { e->m_fAlpha = 0.7f; } },
        { "mirrored", { 10, 10, 30, 30 }, [](LayoutElement* e) { e->m_byMirror = 1; } },
        { "flipped", { 10, 10, 30, 30 }, [](LayoutElement* e) { e->m_byMirror = 2; } },
        { "stretched", { 5, 5, 45, 35 }, [](LayoutElement* e) { e->m_bStretch = true; } },
        { "stretched, mirrored", { 5, 5, 45, 35 },
            [](LayoutElement* e) {
                e->m_bStretch = true;
                e->m_byMirror = 1;
            } },
        { "stretched, opacity", { 5, 5, 45, 35 },
            [](LayoutElement* e) {
                e->m_bStretch = true;
                e->m_fAlpha = 0.5f;
            } },
        { "tiled part", { 5, 5, 45, 35 },
            [](LayoutElement* e) {
                e->m_bTile = true;
                e->m_rcPic = { 3, 4, 11, 10 };
            } },
        { "plain-draw flag", { 5, 5, 45, 35 }, [](LayoutElement* e) { e->m_bPlainDraw = true; } },
    };
    // Four quadrants split at x 17 and y 23, a 1-pixel column at x 12, a 1-pixel row at y 19 and a
    // 2 x 2 square at (29, 29). Together they cut each element position at odd offsets.
    const Rect pieces[] = { { 0, 0, 17, 23 }, { 17, 0, 50, 23 }, { 0, 23, 17, 40 }, { 17, 23, 50, 40 },
        { 12, 0, 13, 40 }, { 0, 19, 50, 20 }, { 29, 29, 31, 31 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // One view painted whole, one only in pieces (its first piece makes
        // any cached copy).
        CGameView whole, pieced;
        for (CGameView* view : { &whole, &pieced }) {
            view->resize(50, 40);
            LayoutElement* e = AddPictureElement(*view, "牌-00", c.pos, Gradient(20, 20));
            e->m_bColorKey = false;
            c.set(e);
        }
        // The whole view is painted once as the reference, copied because the painter's buffer may
        // be reused by the next call.
        const QImage full = whole.Painter().PaintToBuffer({ 0, 0, 50, 40 }, false).copy();
        bool drawn = false; // the element drew something of its own
        for (int y = c.pos.top; y < c.pos.bottom; ++y)
            for (int x = c.pos.left; x < c.pos.right; ++x)
                drawn = drawn || full.pixel(x, y) != qRgb(0, 0, 0);
        // Guards against a case where the element draws nothing, which would let every piece match
        // trivially.
        EXPECT_TRUE(drawn);
        for (const Rect& r : pieces) {
            const QImage part = pieced.Painter().PaintToBuffer(r, false).copy();
            // Each piece's buffer has the piece's own size, with pixel (0, 0) at the piece's
            // top-left, hence the offset when comparing with full.
            ASSERT_EQ(part.size(), r.ToQRect().size());
            // Smooth transforms may round a channel differently by one.
            int wrong = 0;
            for (int y = 0; y < r.Height(); ++y)
                for (int x = 0; x < r.Width(); ++x) {
                    const QRgb a = part.pixel(x, y), b = full.pixel(r.left + x, r.top + y);
                    wrong += std::abs(qRed(a) - qRed(b)) > 1 || std::abs(qGreen(a) - qGreen(b)) > 1
                        || std::abs(qBlue(a) - qBlue(b)) > 1;
                }
            EXPECT_EQ(wrong, 0) << r.left << "," << r.top << " " << r.Width() << "x" << r.Height();
        }
    }
}

TEST_F(FixtureLayout, ReloadedTiledPictureIsTiledWhole)
{
    const QDir dir(m_dir.path());
    QImage first = Solid(8, 8, qRgb(0, 0, 255));
    // The first picture has a red 4 x 4 top-left corner on blue. Tiling only that corner over 16 x
    // 16 makes (13, 13) red.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            first.setPixel(x, y, qRgb(255, 0, 0));
    ASSERT_TRUE(first.save(dir.filePath("first.bmp"), "BMP"));
    QImage second = Solid(8, 8, qRgb(0, 255, 0));
    for (int y = 0; y < 8; ++y)
        for (int x = 4; x < 8; ++x)
            second.setPixel(x, y, qRgb(255, 255, 0));
    ASSERT_TRUE(second.save(dir.filePath("second.bmp"), "BMP"));

    CGameView view;
    view.resize(16, 16);
    LayoutElement* e = view.Layout().AddElement(nullptr, "tiles");
    e->m_rcPos = { 0, 0, 16, 16 };
    e->m_rcPic = { 0, 0, 4, 4 }; // only the red corner repeats
    e->m_bTile = true;
    e->m_bColorKey = false;
    e->SetPicture("first.bmp");
    view.LoadElementPicture(e, QByteArray());
    view.PaintAll();
    EXPECT_EQ(view.Screen().pixel(13, 13), qRgb(255, 0, 0));

    e->SetPicture("second.bmp");
    view.LoadElementPicture(e, QByteArray());
    view.PaintAll();
    for (int x : { 1, 5, 9, 13 })
        EXPECT_EQ(view.Screen().pixel(x, 14), (x / 4) % 2 ? qRgb(255, 255, 0) : qRgb(0, 255, 0)) << x;
}

TEST(ElementPaint, EditingModeFramesSelectedAndPictureLessElements)
{
    struct {
        bool editing;
        std::uint8_t selected;
        bool focus;
        bool showHidden; // "显示图矩"
        bool picture;
        bool framed;
    } cases[] = {
        { false, 2, true, true, false, false },
        { true, 0, true, false, true, false },
        { true, 1, true, false, true, true },
        { true, 2, false, false, true, false },
        { true, 0, false, true, true, true },
        { true, 0, false, false, false, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(
            testing::Message() << c.editing << int(c.selected) << c.focus << c.showHidden << c.picture);
        CGameView view;
        view.resize(60, 40);
        LayoutElement* e;
        if (c.picture) {
            e = AddPictureElement(view, "牌-00", { 10, 5, 30, 25 }, Solid(20, 20, qRgb(9, 9, 9)));
        } else {
            e = view.Layout().AddElement(nullptr, "box");
            e->m_rcPos = { 10, 5, 30, 25 };
        }
        e->m_bySelected = c.selected;
        view.Layout().Map().m_bEditing = c.editing;
        view.Layout().Map().m_bShowHidden = c.showHidden;
        view.Painter().m_bShowFocus = c.focus;
        std::vector<Rect> framed;
        // The hook receives a copy of the element. Writing its frame colour must leave the
        // element's own m_crFrame at 0xFFFFFFFF.
        view.Painter().m_drawSelectionFrame = [&](QPainter&, LayoutElement& copy) {
            framed.push_back(copy.m_rcPos);
            copy.m_crFrame = RGB(0, 255, 0); // the copy's, not the element's
        };
        view.Painter().PaintToBuffer({ 5, 2, 60, 40 }, false);
        const std::vector<Rect> expected
            = c.framed ? std::vector<Rect> { { 5, 3, 25, 23 } } : std::vector<Rect> {};
        EXPECT_EQ(framed, expected);
        EXPECT_EQ(e->m_crFrame, 0xFFFFFFFFu);
        EXPECT_EQ(e->m_rcPos, (Rect { 10, 5, 30, 25 }));
    }
}

TEST(ElementPaint, FailedBackBufferIsLoggedWhereTheEditionAsks)
{
    QTemporaryDir logs;
    ASSERT_TRUE(logs.isValid());
    LogFile::SetFolder(logs.path());
    CGameView view;
    view.resize(10, 10);
    // Too wide for any image: the buffer cannot be made.
    const Rect tooWide { 0, 0, 70000000, 1 };
    QImage noScreen;
    // A buffer that cannot be made comes back as a null image instead of aborting.
    EXPECT_TRUE(view.Painter().PaintToBuffer(tooWide, false).isNull());
    // Painting into a null screen is expected to fail, and in the default edition neither failure
    // is logged.
    view.Painter().PaintInto(noScreen, { 0, 0, 10, 10 }, false);
    EXPECT_FALSE(ReadLogs(logs.path()).contains(QStringLiteral("DrawItemMemAll")));

    // The arena edition logs it.
    view.UseArenaEdition();
    EXPECT_TRUE(view.Painter().PaintToBuffer(tooWide, false).isNull());
    view.Painter().PaintInto(noScreen, { 0, 0, 10, 12 }, false);
    const QString log = ReadLogs(logs.path());
    // Each failure is logged exactly once with the width and height requested: the 70000000 x 1
    // buffer and the 10 x 12 paint into the null screen.
    EXPECT_EQ(
        log.count(QStringLiteral("1 DrawItemMemAll CreateCompatibleBitmap error width=70000000,height=1")),
        1);
    EXPECT_EQ(
        log.count(QStringLiteral("1 DrawItemMemAll CreateCompatibleBitmap error width=10,height=12")), 1);
    // A later paint of a normal size works again.
    EXPECT_EQ(view.Painter().PaintToBuffer({ 0, 0, 10, 10 }, false).size(), QSize(10, 10));
    // Resets the log folder so later tests do not write into this temporary directory.
    LogFile::SetFolder(QString());
}
