// Pictures that claim more pixels than a skin picture can have are refused
// from their header on every loading path, the limit is a setting, and the
// store never holds one picture twice under one name.
#include "foundation/pictures/PictureLimits.h"
#include "foundation/core/Log.h"
#include "foundation/pictures/Dib.h"
#include "foundation/pictures/Dib16.h"
#include "foundation/pictures/PictureLoader.h"
#include "foundation/pictures/PictureStore.h"
#include "tests/foundation/pictures/PictureFixtures.h"
#include "tests/support/LogFolder.h"

#include <QBuffer>
#include <QImageWriter>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace PictureFixtures;

namespace {
// 118 bytes that claim a 32-bit picture of 8192 x 8192 pixels.
QByteArray HugeClaimBmp()
{
    // Keeps only the 54-byte header of a real 4 x 4 BMP and adds 64 filler bytes. The file is then
    // 118 bytes, but its header claims 8192 x 8192 at 32 bits, which is 268435456 bytes of pixels.
    // A loader has to refuse it from the header alone.
    QByteArray b = SolidBmp(4, 4, qRgb(1, 2, 3)).left(54) + QByteArray(64, '\x7f');
    // The size field at offset 2 is rewritten to match the new 118-byte length, so only the
    // claimed dimensions are out of line.
    PutU32(b, 2, quint32(b.size()));
    // Offsets 18 and 22 are the width and height fields that MakeBmp fills, and offset 28 is the
    // bit depth.
    PutU32(b, 18, 8192);
    PutU32(b, 22, 8192);
    PutU16(b, 28, 32);
    return b;
}

// Encodes a solid picture as PNG in memory, so the limit is also checked on a format other than
// BMP.
QByteArray Png(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(10, 20, 30));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(image);
    return bytes;
}

// Points the limit at a settings file of the test's own.
struct LimitSetting {
    // The directory lives exactly as long as the setting, so the ini file exists for as long as
    // the limit points at it.
    QTemporaryDir dir;
    explicit LimitSetting(const QByteArray& value)
    {
        const QString ini = dir.filePath(QStringLiteral("ClientConfig.ini"));
        // A null value writes an empty file, which is the case with no MaxSide key. Any other
        // value goes into a [Pictures] section with CRLF line ends.
        WriteFile(ini, value.isNull() ? QByteArray() : "[Pictures]\r\nMaxSide=" + value + "\r\n");
        PictureLimits::SetConfigFile(ini);
    }
    // Clearing the config path stops this limit from leaking into later tests.
    ~LimitSetting() { PictureLimits::SetConfigFile({}); }
};
} // namespace

// Only usable values are taken. " 2048 " shows that surrounding spaces are ignored. Zero,
// negative, too large and non-numeric values all fall back to the default.
TEST(PictureLimits, TheLargestSideIsASetting)
{
    const struct {
        QByteArray value;
        int side;
    } cases[] = {
        { QByteArray(), PictureLimits::kDefaultMaxSide },
        { "64", 64 },
        { " 2048 ", 2048 },
        { "0", PictureLimits::kDefaultMaxSide },
        { "-5", PictureLimits::kDefaultMaxSide },
        { "40000", PictureLimits::kDefaultMaxSide },
        { "big", PictureLimits::kDefaultMaxSide },
    };
    for (const auto& c : cases) {
        LimitSetting setting(c.value);
        EXPECT_EQ(PictureLimits::MaxSide(), c.side) << c.value.constData();
    }
    // The store test runs on the default limit, so the 8192-pixel claim must fail with it too.
    EXPECT_LT(PictureLimits::kDefaultMaxSide, 8192);
}

TEST(PictureLimits, OversizedPicturesAreRefusedOnEveryLoadingPath)
{
    QTemporaryDir dir;
    QTemporaryDir logs;
    // The log folder is set so the refusal message can be read back at the end.
    LogFile::SetFolder(logs.path());
    LimitSetting setting("32");
    struct Path {
        const char* name;
        std::function<bool(const QByteArray& file)> loads;
    };
    const Path paths[] = {
        { "picture file",
            [&](const QByteArray& file) {
                WriteFile(dir.filePath(QStringLiteral("p.bin")), file);
                return !PictureLoader::LoadImageFile(dir.filePath(QStringLiteral("p.bin"))).isNull();
            } },
        { "bitmap in memory", [](const QByteArray& file) { return CDib().LoadData(file); } },
        { "bitmap file",
            [&](const QByteArray& file) {
                WriteFile(dir.filePath(QStringLiteral("d.bin")), file);
                return CDib().LoadFile(dir.filePath(QStringLiteral("d.bin")));
            } },
    };
    for (const Path& p : paths) {
        EXPECT_FALSE(p.loads(HugeClaimBmp())) << p.name << ": 8192 x 8192 claimed in 118 bytes";
        // With a limit of 32, a 33-wide PNG and a 33-tall BMP are refused, while 32 x 32 and 32 x
        // 2 load. The limit includes 32 and applies to each side on its own.
        EXPECT_FALSE(p.loads(Png(33, 8))) << p.name;
        EXPECT_FALSE(p.loads(SolidBmp(8, 33, qRgb(1, 1, 1)))) << p.name;
        EXPECT_TRUE(p.loads(Png(32, 32))) << p.name;
        EXPECT_TRUE(p.loads(SolidBmp(32, 2, qRgb(1, 1, 1)))) << p.name;
    }
    // Archive entries go through the 16-bit decoder.
    CDib16 dib;
    EXPECT_FALSE(dib.LoadBmp(SolidBmp(33, 1, qRgb(1, 1, 1))));
    // A height of -33 stores the rows top-down, but the picture is still 33 rows tall and is
    // refused like a positive 33.
    EXPECT_FALSE(dib.LoadBmp(MakeBmp(1, -33, 24, std::vector<QRgb>(33, qRgb(1, 1, 1)))));
    EXPECT_TRUE(dib.LoadBmp(SolidBmp(32, 32, qRgb(1, 1, 1))));

    const QByteArray log = TestSupport::ReadLogFolder(logs.path());
    // The message gives both the claimed size and the limit in force.
    EXPECT_TRUE(log.contains("8192 x 8192 exceeds 32 pixels a side")) << log.constData();
    LogFile::SetFolder({});
}

TEST(PictureStore, OnePictureIsHeldOnceUnderItsName)
{
    QTemporaryDir dir;
    LimitSetting setting { QByteArray() };
    const QString huge = dir.filePath(QStringLiteral("huge.bmp"));
    const QString small = dir.filePath(QStringLiteral("small.bmp"));
    ASSERT_TRUE(WriteFile(huge, HugeClaimBmp()));
    ASSERT_TRUE(WriteFile(small, SolidBmp(3, 3, qRgb(9, 9, 9))));
    CPictureStore store;

    // The hostile picture, named eight times: one entry, and no pixels.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(store.LoadFilePicture(huge, ".\\huge.bmp", 1), 0);
    // Eight loads under one name add a single entry, and that entry holds no bitmap.
    EXPECT_EQ(store.Count(), 1);
    EXPECT_EQ(store.GetBitmap(0), nullptr);

    // A name longer than an entry keeps still finds its entry.
    const QByteArray longName = ".\\" + QByteArray(300, 'a') + ".bmp";
    // The 300-byte name is kept cut to 255 bytes, yet loading and IndexOfName under the full name
    // still find the same index.
    const int first = store.LoadFilePicture(small, longName, 1);
    ASSERT_GE(first, 0);
    EXPECT_EQ(store.LoadFilePicture(small, longName, 1), first);
    EXPECT_EQ(store.IndexOfName(longName), first);
    EXPECT_EQ(store.GetPicture(first)->name.size(), 255);
    // Cut on a character boundary: a GBK character across byte 255 goes whole.
    const QByteArray gbkName = QByteArray(254, 'b') + "\xC4\xE3.bmp";
    const int gbk = store.LoadFilePicture(small, gbkName, 1);
    // Bytes 254 and 255 form one double-byte character, so the cut drops it whole and leaves 254
    // bytes.
    EXPECT_EQ(store.GetPicture(gbk)->name, QByteArray(254, 'b'));
    EXPECT_EQ(store.LoadFilePicture(small, gbkName, 1), gbk);
    // Three entries: the huge picture, the long name and the GBK name.
    EXPECT_EQ(store.Count(), 3);
}
