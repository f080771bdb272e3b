/*
 * Tests for CSkinImage, whose picture is loaded while its reference count is above zero and
 * dropped when the count returns to zero. While unloaded, Width and Height report the default size
 * given to SetFile. CSkinImageRef holders add and drop those references, and SetFile with loadNow
 * set keeps a reference of the image's own. The file also checks CDib's bit depth, palette and
 * out-of-range pixels for files of each format, and the global interface fonts. Pictures are
 * written at run time into the fixture's temporary directory.
 */
#include "foundation/pictures/SkinImage.h"
#include "foundation/pictures/Dib.h"
#include "foundation/skin/UiGlobals.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class SkinImageTest : public ::testing::Test {
protected:
    // Writes a solid RGB32 BMP into the fixture's directory and returns its path. EXPECT rather
    // than ASSERT lets a failed save be reported without ending the helper.
    QString MakePicture(const QString& name, int w, int h, QColor colour)
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(colour);
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(img.save(path, "BMP"));
        return path;
    }
    QTemporaryDir m_dir;
};

TEST_F(SkinImageTest, LoadsLazilyAndUnloadsAtZero)
{
    const QString path = MakePicture("a.bmp", 7, 5, Qt::red);
    CSkinImage image;
    // false defers loading, and 30 x 20 is the size reported until a reference loads the file.
    ASSERT_TRUE(image.SetFile(path, false, 30, 20));
    EXPECT_FALSE(image.IsLoaded());
    EXPECT_EQ(image.Width(), 30); // default size while unloaded
    EXPECT_EQ(image.Height(), 20);
    {
        // The first holder's reference loads the file, so Width becomes the real 7.
        CSkinImageRef a(&image);
        EXPECT_TRUE(image.IsLoaded());
        EXPECT_EQ(image.Width(), 7);
        CSkinImageRef b(&image);
        EXPECT_EQ(image.RefCount(), 2);
        // A holder gives up its reference once only, so the count drops to 1, not 0.
        EXPECT_TRUE(b.Release());
        EXPECT_FALSE(b.Release()); // a second release does nothing
        EXPECT_EQ(image.RefCount(), 1);
        EXPECT_TRUE(image.IsLoaded());
    }
    // Leaving the scope destroys holder a. The count reaching zero unloads the picture, and the
    // size falls back to 30 x 20.
    EXPECT_EQ(image.RefCount(), 0);
    EXPECT_FALSE(image.IsLoaded());
    EXPECT_EQ(image.Width(), 30);
}

TEST_F(SkinImageTest, FailedLoadCountsAndRetriesOnlyAfterZero)
{
    const QString path = MakePicture("b.bmp", 4, 4, Qt::blue);
    CSkinImage image;
    ASSERT_TRUE(image.SetFile(path, false));
    // The file is moved away, so the load triggered by the next AddRef fails even though the
    // reference still counts.
    QFile::rename(path, path + ".gone");
    image.AddRef();
    EXPECT_EQ(image.RefCount(), 1);
    EXPECT_FALSE(image.IsLoaded());
    QFile::rename(path + ".gone", path);
    // The file is back, but the count only rises from 1 to 2, and a load is tried only on the step
    // up from zero.
    image.AddRef(); // count above 0: no retry
    EXPECT_FALSE(image.IsLoaded());
    image.Release();
    image.Release();
    image.AddRef(); // back from 0: retried
    EXPECT_TRUE(image.IsLoaded());
    image.Release();
}

TEST_F(SkinImageTest, LoadNowHoldsOwnReferenceUntilSourceReplaced)
{
    const QString a = MakePicture("a.bmp", 3, 3, Qt::red);
    const QString b = MakePicture("b.bmp", 9, 9, Qt::green);
    CSkinImage image;
    // Loading now takes a reference of the image's own, hence a count of 1 with no holder.
    ASSERT_TRUE(image.SetFile(a, true));
    EXPECT_EQ(image.RefCount(), 1);
    CSkinImageRef holder(&image);
    ASSERT_TRUE(image.SetFile(b, true));
    // The old picture stays while another holder keeps it.
    EXPECT_EQ(image.RefCount(), 2);
    EXPECT_EQ(image.Width(), 3);
    // Both references are dropped so the count reaches zero, and the next AddRef then loads b, 9
    // pixels wide.
    holder.Release();
    image.Release();
    image.AddRef();
    EXPECT_EQ(image.Width(), 9);
}

TEST_F(SkinImageTest, SetFileEdgeCases)
{
    CSkinImage image;
    // An empty path fails, yet the 11 x 79 default is kept.
    EXPECT_FALSE(image.SetFile(QString(), true, 11, 79));
    EXPECT_EQ(image.Width(), 11); // default size stored all the same
    EXPECT_FALSE(image.HasSource());
    EXPECT_FALSE(image.SetFile(m_dir.filePath("missing.bmp"), true));
    EXPECT_FALSE(image.HasSource());
    // A failed immediate load leaves no reference behind.
    EXPECT_EQ(image.RefCount(), 0);

    // A stored Windows-form name in another case is the same file, found and
    // loaded alike.
    MakePicture("Skin.bmp", 6, 4, Qt::red);
    CSkinImage stored;
    // The name uses a backslash and a different case from Skin.bmp on disk, and still loads that
    // file.
    ASSERT_TRUE(stored.SetFile(m_dir.path() + QStringLiteral("\\SKIN.BMP"), true));
    EXPECT_TRUE(stored.IsLoaded());
    EXPECT_EQ(stored.Width(), 6);
}

TEST_F(SkinImageTest, HolderSizesAndAttach)
{
    const QString path = MakePicture("c.bmp", 2, 2, Qt::red);
    CSkinImage image;
    image.SetFile(path, false, 5, 6);
    {
        // A zero width leaves the default width at 5. The sized holder's height of 50 does become
        // the default height.
        CSkinImageRef zeroWidth(&image, 0, 40);
        EXPECT_EQ(image.DefaultWidth(), 5);
        CSkinImageRef sized(&image, 40, 50);
        EXPECT_EQ(image.DefaultHeight(), 50);
        EXPECT_TRUE(sized.IsValid());
        EXPECT_NE(sized.GetDib(), nullptr);
        ASSERT_NE(sized.GetBitmap(), nullptr);
        // GetBitmap points at the picture inside the image's own CDib, not at a copy.
        EXPECT_EQ(sized.GetBitmap(), &image.Dib().Image());
        EXPECT_EQ(sized.GetBitmapObject().size(), QSize(2, 2));
        EXPECT_EQ(sized.GetBitmapObject().pixelColor(1, 1), QColor(Qt::red));
        // Attaching null fails and leaves the holder with no image. One reference remains while
        // both holders live.
        EXPECT_FALSE(sized.Attach(nullptr));
        EXPECT_EQ(sized.Image(), nullptr);
        EXPECT_EQ(image.RefCount(), 1);
    }
    EXPECT_EQ(image.RefCount(), 0);
    CSkinImage empty;
    // An image that was never given a source yields an invalid holder and null or empty results
    // from every accessor.
    CSkinImageRef none(&empty);
    EXPECT_FALSE(none.IsValid());
    EXPECT_EQ(none.GetDib(), nullptr);
    EXPECT_EQ(none.GetBitmap(), nullptr);
    EXPECT_TRUE(none.GetBitmapObject().isNull());
}

TEST_F(SkinImageTest, DrawingNeedsALoadedPicture)
{
    const QString path = MakePicture("d.bmp", 4, 4, Qt::red);
    CSkinImage image;
    image.SetFile(path, false);
    QImage target(8, 8, QImage::Format_RGB32);
    target.fill(Qt::white);
    QPainter p(&target);
    // Drawing returns 0 and paints nothing until a reference has loaded the picture.
    EXPECT_EQ(image.Draw(&p, 0, 0), 0);
    image.AddRef();
    // The 4 x 4 picture lands at (2,2), so (0,0) stays white and (3,3) is red.
    EXPECT_EQ(image.Draw(&p, 2, 2), 1);
    p.end();
    EXPECT_EQ(target.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(target.pixelColor(3, 3), QColor(Qt::red));
    image.Release();
}

TEST(DibTest, KeepsPaletteAlphaAndDepth)
{
    QImage indexed(4, 4, QImage::Format_Indexed8);
    indexed.setColorTable({ qRgb(255, 0, 255), qRgb(10, 20, 30) });
    indexed.fill(1);
    CDib dib;
    // Every pixel is index 1, so GetPixel returns palette entry 1 as a COLORREF, and the depth
    // stays 8.
    ASSERT_TRUE(dib.SetImage(indexed));
    EXPECT_EQ(dib.Bpp(), 8);
    QRgb table[2];
    EXPECT_EQ(dib.GetColorTable(0, 2, table), 2);
    EXPECT_EQ(table[1], qRgb(10, 20, 30));
    EXPECT_EQ(dib.GetPixel(0, 0), RGB(10, 20, 30));

    QImage alpha(2, 2, QImage::Format_ARGB32);
    alpha.fill(qRgba(1, 2, 3, 100));
    ASSERT_TRUE(dib.SetImage(alpha));
    EXPECT_TRUE(dib.HasAlpha());
    EXPECT_EQ(dib.Bpp(), 32);
    // (5,5) is outside the 2 x 2 picture, and GetPixel answers 0xFFFFFFFF there.
    EXPECT_EQ(dib.GetPixel(5, 5), 0xFFFFFFFFu);
    // The leading "BM" alone is not enough for LoadData to accept the data.
    EXPECT_FALSE(dib.LoadData(QByteArray("BM not a picture")));
}

TEST(DibTest, OpaqueColourFilesKeepTheirDepth)
{
    QTemporaryDir dir;
    QImage colour(3, 2, QImage::Format_RGB32);
    colour.fill(QColor(255, 0, 255));
    QImage withAlpha(3, 2, QImage::Format_ARGB32);
    withAlpha.fill(qRgba(1, 2, 3, 100));
    QImage indexed(3, 2, QImage::Format_Indexed8);
    indexed.setColorTable({ qRgb(10, 20, 30) });
    indexed.fill(0);
    QImage grey(3, 2, QImage::Format_Grayscale8);
    grey.fill(QColor(90, 90, 90));
    struct Case {
        const char* file;
        const char* format;
        QImage image;
        int bpp;
    } cases[] = {
        { "c.jpg", "JPEG", colour, 24 },
        { "c.png", "PNG", colour, 24 },
        { "c24.bmp", "BMP", colour.convertToFormat(QImage::Format_RGB888), 24 },
        { "a.png", "PNG", withAlpha, 32 },
        { "i.png", "PNG", indexed, 8 },
        { "g.jpg", "JPEG", grey, 8 }, // a greyscale JPEG: 8 bits with a grey palette
        { "g.png", "PNG", grey, 32 },
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(c.file);
        ASSERT_TRUE(c.image.save(path, c.format)) << c.file;
        CDib dib;
        ASSERT_TRUE(dib.LoadFile(path)) << c.file;
        EXPECT_EQ(dib.Bpp(), c.bpp) << c.file;
    }

    // The greyscale JPEG's palette is the 256 greys and its pixels index them.
    CDib greyJpeg;
    ASSERT_TRUE(greyJpeg.LoadFile(dir.filePath("g.jpg")));
    ASSERT_EQ(greyJpeg.Image().format(), QImage::Format_Indexed8);
    QRgb table[256];
    ASSERT_EQ(greyJpeg.GetColorTable(0, 256, table), 256);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(table[i], qRgb(i, i, i)) << i;
    const COLORREF pixel = greyJpeg.GetPixel(2, 1);
    // JPEG is lossy, so the grey of 90 is only checked to within 2.
    EXPECT_NEAR(int(GetRValue(pixel)), 90, 2);
    EXPECT_EQ(GetRValue(pixel), GetBValue(pixel));
    // DecodedDepth maps RGB16 to 16 and Grayscale16 to 0.
    EXPECT_EQ(DecodedDepth(QImage::Format_RGB16), 16);
    EXPECT_EQ(DecodedDepth(QImage::Format_Grayscale16), 0);
}

TEST(UiGlobalsTest, FontsAreTwelvePixelSongFace)
{
    // The fonts are set up by InitGlobalUiFonts before they are read.
    InitGlobalUiFonts();
    EXPECT_EQ(theNormalFont().pixelSize(), 12);
    EXPECT_EQ(theBoldFont().weight(), QFont::Bold);
    EXPECT_EQ(theNormalFont().family(), QStringLiteral("新宋体"));
    EXPECT_EQ(theHandCursor().shape(), Qt::PointingHandCursor);
}

} // namespace
