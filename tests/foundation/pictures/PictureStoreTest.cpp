#include "foundation/pictures/PictureStore.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kMagenta = 0x00FF00FF; // 0x00BBGGRR

QImage Filled(QImage::Format format, QRgb colour)
{
    QImage image(4, 3, format);
    image.fill(colour);
    return image;
}

} // namespace

TEST(PictureItemKeyed, OpaquePictureWithoutTheKeyIsSharedNotCopied)
{
    PictureItem item;
    item.bitmap = Filled(QImage::Format_RGB32, qRgb(10, 120, 40));
    const QImage& keyed = item.Keyed(kMagenta);
    EXPECT_EQ(keyed.format(), QImage::Format_RGB32);
    EXPECT_EQ(keyed.constBits(), item.bitmap.constBits()) << "a second copy of the same pixels";
    EXPECT_EQ(keyed.pixel(1, 1), qRgb(10, 120, 40));
}

TEST(PictureItemKeyed, KeyColourStillTurnsTransparent)
{
    // One key pixel in an opaque picture, and the same in a picture with an
    // alpha channel: both get a transparent pixel there and keep the rest.
    for (const QImage::Format format : { QImage::Format_RGB32, QImage::Format_ARGB32 }) {
        PictureItem item;
        item.bitmap = Filled(format, qRgb(10, 120, 40));
        item.bitmap.setPixel(2, 1, qRgb(255, 0, 255));
        const QImage& keyed = item.Keyed(kMagenta);
        SCOPED_TRACE(int(format));
        EXPECT_NE(keyed.constBits(), item.bitmap.constBits());
        EXPECT_EQ(qAlpha(keyed.pixel(2, 1)), 0);
        EXPECT_EQ(keyed.pixel(0, 0), qRgb(10, 120, 40));
    }
}

TEST(PictureItemKeyed, FollowsAChangedPictureAndKey)
{
    PictureItem item;
    item.bitmap = Filled(QImage::Format_RGB32, qRgb(255, 0, 255));
    EXPECT_EQ(item.Keyed(0x00000000).pixel(0, 0), qRgb(255, 0, 255)); // black key: nothing keyed
    EXPECT_EQ(qAlpha(item.Keyed(kMagenta).pixel(0, 0)), 0); // new key
    item.bitmap.setPixel(0, 0, qRgb(1, 2, 3)); // detaches: a new cache key
    EXPECT_EQ(item.Keyed(kMagenta).pixel(0, 0), qRgb(1, 2, 3));
    EXPECT_EQ(qAlpha(item.Keyed(kMagenta).pixel(1, 1)), 0);
}
