// Archive pictures: entries by name ignoring case or the last one, passwords
// from the settings, and damaged input that must give no picture.
#include "foundation/pictures/ArchivePasswords.h"
#include "foundation/pictures/Dib16.h"
#include "foundation/core/GbkCodec.h"
#include "tests/foundation/pictures/PictureFixtures.h"
#include "foundation/pictures/PictureLoader.h"
#include "foundation/pictures/PictureStore.h"
#include "foundation/skin/SkinServices.h"
#include "foundation/skin/SystemMessageBox.h"
#include "foundation/pictures/ZipArchive.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace PictureFixtures;

namespace {

// SetUp writes two solid BMPs, red 4 x 3 and blue 2 x 2, into a fresh temporary directory and zips
// them with kPassword; a failing assertion in SetUp stops the test. Path resolves a name inside
// that directory.
class ArchiveFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(WriteFile(Path("red.bmp"), SolidBmp(4, 3, qRgb(255, 0, 0))));
        ASSERT_TRUE(WriteFile(Path("blue.bmp"), SolidBmp(2, 2, qRgb(0, 0, 255))));
        ASSERT_TRUE(MakeZip(m_dir.path(), Path("pics.zip"), { "red.bmp", "blue.bmp" }, kPassword));
    }
    QString Path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    static constexpr const char* kPassword = "qmvrtpezhyunbcw407";
    QTemporaryDir m_dir;
};

// Reads the raw 16-bit value of pixel x in row y; only meaningful for 16-bit formats such as
// RGB16, which the store test checks first.
quint16 Pixel565(const QImage& img, int x, int y)
{
    return reinterpret_cast<const quint16*>(img.constScanLine(y))[x];
}

} // namespace

// Each entry found is decoded and its width checked, which shows which entry was read: red is 4
// wide, blue 2.
TEST_F(ArchiveFixture, EntriesByNameIgnoringCaseOrTheLastOne)
{
    struct Case {
        const char* entry;
        int width; // 0 = nothing expected
    } cases[] = {
        { "red.bmp", 4 },
        { "RED.BMP", 4 },
        { "Blue.Bmp", 2 },
        { "", 2 }, // no name: the last entry
        { "green.bmp", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const auto data = ZipArchive::ReadEntry(Path("pics.zip"), c.entry, kPassword);
        ASSERT_EQ(data.has_value(), c.width != 0);
        if (!data)
            continue;
        CDib16 dib;
        ASSERT_TRUE(dib.LoadBmp(*data));
        EXPECT_EQ(dib.Width(), c.width);
    }
}

TEST_F(ArchiveFixture, WrongPasswordOrDamageGivesNothing)
{
    // A wrong or empty password and a missing archive all give no data.
    EXPECT_FALSE(ZipArchive::ReadEntry(Path("pics.zip"), "red.bmp", "not-the-password"));
    EXPECT_FALSE(ZipArchive::ReadEntry(Path("pics.zip"), "red.bmp", ""));
    EXPECT_FALSE(ZipArchive::ReadEntry(Path("missing.zip"), "red.bmp", kPassword));

    QFile f(Path("pics.zip"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray good = f.readAll();
    f.close();

    // Flipped bytes inside the first entry's data (past its 30-byte local
    // header and name) must fail the CRC; a cut archive must not open.
    QByteArray flipped = good;
    // The 30-byte local header plus the 7-byte name end at byte 37, so bytes 50 to 69 lie inside
    // the first entry's data.
    for (int i = 50; i < 70; ++i)
        flipped[i] = char(flipped[i] ^ 0x5A);
    ASSERT_TRUE(WriteFile(Path("flipped.zip"), flipped));
    EXPECT_FALSE(ZipArchive::ReadEntry(Path("flipped.zip"), "red.bmp", kPassword));

    // Half the archive is kept, so its end is lost.
    ASSERT_TRUE(WriteFile(Path("cut.zip"), good.left(good.size() / 2)));
    EXPECT_FALSE(ZipArchive::ReadEntry(Path("cut.zip"), "", kPassword));

    CPictureStore store;
    // The last argument is the cache name, archive name then entry name; a failed load adds no
    // entry.
    EXPECT_EQ(store.LoadArchivePicture(Path("flipped.zip"), kPassword, "red.bmp", "x.zipred.bmp"), -1);
    EXPECT_EQ(store.Count(), 0);
}

TEST_F(ArchiveFixture, StoreDecodesToRgb565AndCachesByName)
{
    CPictureStore store;
    const int a = store.LoadArchivePicture(Path("pics.zip"), kPassword, "RED.bmp", "pics.zipRED.bmp");
    ASSERT_GE(a, 0);
    const QImage* bmp = store.GetBitmap(a);
    ASSERT_NE(bmp, nullptr);
    EXPECT_EQ(bmp->format(), QImage::Format_RGB16);
    // Pure red in RGB565 is 0xF800; (3, 2) is the bottom-right pixel of the 4 x 3 picture.
    EXPECT_EQ(Pixel565(*bmp, 3, 2), 0xF800);
    // The second load of the same text is served from the table.
    EXPECT_EQ(store.LoadArchivePicture(QString(), QByteArray(), "nothing", "pics.zipRED.bmp"), a);
    EXPECT_EQ(store.Count(), 1);
}

TEST(ArchivePasswords, ComeFromClientConfigWithDefaults)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("ClientConfig.ini");
    // A settings file that does not exist yet gives both default passwords.
    ArchivePasswords::SetConfigFile(ini);
    EXPECT_EQ(ArchivePasswords::Default(), "qmvrtpezhyunbcw407");
    EXPECT_EQ(ArchivePasswords::Show(), "vex357&*^?64708952674833k");

    // Spaces around the equals sign are dropped, and setting Password leaves Show unchanged; the
    // test calls SetConfigFile again after each write.
    ASSERT_TRUE(WriteFile(ini, "[GameSet]\r\nsound=1\r\n[Archive]\r\nPassword = abc123\r\n"));
    ArchivePasswords::SetConfigFile(ini);
    EXPECT_EQ(ArchivePasswords::Default(), "abc123");
    EXPECT_EQ(ArchivePasswords::Show(), "vex357&*^?64708952674833k");

    // The settings file is GBK: a password typed with Chinese characters
    // reaches the archive as those bytes.
    const QByteArray chinese = Gbk::Encode(QStringLiteral("密码7"));
    ASSERT_TRUE(WriteFile(ini, "[Archive]\r\nShowPassword=" + chinese + "\r\n"));
    ArchivePasswords::SetConfigFile(ini);
    EXPECT_EQ(ArchivePasswords::Show(), chinese);
    EXPECT_EQ(ArchivePasswords::Default(), "qmvrtpezhyunbcw407");
    // Clears the settings file so later tests see the defaults.
    ArchivePasswords::SetConfigFile(QString());
}

TEST(Dib16, DecodesAndRejects)
{
    const std::vector<QRgb> px { qRgba(255, 0, 0, 10), qRgba(0, 255, 0, 20), qRgba(0, 0, 255, 30),
        qRgba(255, 255, 255, 40) };
    CDib16 up, down;
    // A positive height stores rows bottom-up and a negative one top-down; both must decode to the
    // same top-down picture, with px listed top-left first.
    ASSERT_TRUE(up.LoadBmp(MakeBmp(2, 2, 32, px)));
    ASSERT_TRUE(down.LoadBmp(MakeBmp(2, -2, 32, px)));
    EXPECT_EQ(up.Image(), down.Image());
    EXPECT_EQ(Pixel565(up.Image(), 0, 0), 0xF800);
    EXPECT_EQ(Pixel565(up.Image(), 1, 0), 0x07E0);
    EXPECT_EQ(Pixel565(up.Image(), 0, 1), 0x001F);
    // Alpha lives only in the plane, top-down as the picture.
    EXPECT_EQ(up.Alpha(), QByteArray("\x0a\x14\x1e\x28"));
    EXPECT_EQ(down.Alpha(), up.Alpha());
    // 2 pixels at 2 bytes each make a row of 4 bytes.
    EXPECT_EQ(up.Pitch(), 4);

    // 8 bits through the palette, which holds 2 colours.
    QByteArray pal(54 + 8 + 4, '\0');
    pal[0] = 'B', pal[1] = 'M';
    PutU32(pal, 18, 3);
    PutU32(pal, 22, 1);
    PutU16(pal, 28, 8);
    PutU32(pal, 46, 2);
    PutU32(pal, 54, 0x00FF0000); // entry 0: red (B, G, R, 0)
    PutU32(pal, 58, 0x000000FF); // entry 1: blue
    pal[62] = 1, pal[63] = 0, pal[64] = 7; // index 7 is beyond the palette
    CDib16 indexed;
    ASSERT_TRUE(indexed.LoadBmp(pal));
    EXPECT_EQ(Pixel565(indexed.Image(), 0, 0), 0x001F);
    EXPECT_EQ(Pixel565(indexed.Image(), 1, 0), 0xF800);
    // Index 7 lies past the 2-colour palette and comes out as 0, black.
    EXPECT_EQ(Pixel565(indexed.Image(), 2, 0), 0);

    const QByteArray good = SolidBmp(3, 3, qRgb(1, 2, 3));
    // Copies the good BMP and overwrites one 32-bit field at the given offset.
    auto patched = [&](int at, quint32 v) {
        QByteArray b = good;
        PutU32(b, at, v);
        return b;
    };
    // Every case must fail and leave the decoder null.
    struct Bad {
        const char* what;
        QByteArray data;
    } bad[] = {
        { "empty", QByteArray() },
        { "no BM", QByteArray("XX") + good.mid(2) },
        { "cut pixels", good.left(good.size() - 1) },
        { "header only", good.left(54) },
        { "16 bits",
            [&] {
                QByteArray b = good;
                PutU16(b, 28, 16);
                return b;
            }() },
        { "zero height", patched(22, 0) },
        { "negative width", patched(18, quint32(-3)) },
        { "huge width", patched(18, 100000) },
        { "huge height", patched(22, 0x7FFFFFFF) },
        { "lowest height", patched(22, 0x80000000) },
        { "palette too big",
            [&] {
                QByteArray b = pal;
                PutU32(b, 46, 257);
                return b;
            }() },
        { "palette beyond data",
            [&] {
                QByteArray b = pal;
                PutU32(b, 46, 200);
                return b;
            }() },
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.what);
        CDib16 dib;
        EXPECT_FALSE(dib.LoadBmp(b.data));
        EXPECT_TRUE(dib.IsNull());
    }
}

TEST(PictureLoader, ColorKeyUsesColorrefByteOrder)
{
    QImage img(3, 1, QImage::Format_RGB32);
    img.setPixel(0, 0, qRgb(255, 0, 0));
    img.setPixel(1, 0, qRgb(0, 0, 255));
    img.setPixel(2, 0, qRgb(255, 0, 255));
    QImage keyRed = img;
    ASSERT_TRUE(PictureLoader::ApplyColorKey(keyRed, RGB(255, 0, 0))); // COLORREF 0x0000FF
    // The blue pixel below stays as it was: the key is read as a COLORREF, not as a QRgb that
    // would have matched blue.
    EXPECT_EQ(keyRed.pixel(0, 0), QRgb(0x000000FF)); // the COLORREF value itself: alpha 0
    EXPECT_EQ(keyRed.pixel(1, 0), qRgb(0, 0, 255));
    QImage keyMagenta = img;
    PictureLoader::ApplyColorKey(keyMagenta, RGB(255, 0, 255));
    EXPECT_EQ(qAlpha(keyMagenta.pixel(2, 0)), 0);
    EXPECT_EQ(qAlpha(keyMagenta.pixel(0, 0)), 255);

    struct {
        const char* text;
        qint64 value;
    } hex[] = { { "ff00ff", 0xFF00FF }, { "FFa0", 0xFFA0 }, { "", 0 }, { "fg", -1 },
        { "ffffffff", 0xFFFFFFFF }, { "1ffffffff", 0xFFFFFFFF }, { "ffffffffffffffffffffff", 0xFFFFFFFF } };
    for (const auto& h : hex)
        EXPECT_EQ(PictureLoader::ParseHexColor(h.text), h.value) << h.text;

    struct {
        const char* path;
        int kind;
    } kinds[] = { { ".\\pic\\a.bmp", 1 }, { "a.jpg", 2 }, { "a.gif", 3 }, { "a.png", 4 }, { "a.bmp.png", 1 },
        { "a.tga", 0 } };
    for (const auto& k : kinds)
        EXPECT_EQ(PictureLoader::KindOfPath(k.path), k.kind) << k.path;
}

TEST(PictureStore, UndecodableFilesAreReportedInThePlainMessageBox)
{
    // A picture that does not decode shows "载入失败：" and the lower-cased
    // path in the system's message box with an OK button; a BMP that does not
    // decode still gets its entry (without bitmap) and reports nothing.
    QTemporaryDir dir;
    const QString png = dir.filePath("Bad.PNG");
    const QString bmp = dir.filePath("bad.bmp");
    ASSERT_TRUE(WriteFile(png, "not a picture"));
    ASSERT_TRUE(WriteFile(bmp, "not a picture"));
    struct Shown {
        QString text, caption;
        int type;
    };
    std::vector<Shown> shown;
    InstallSkinServices();
    // Records every box the code asks for and answers as if OK were pressed.
    SystemMessageBoxHook::SetHandler([&](QWidget*, const QString& text, const QString& caption, int type) {
        shown.push_back({ text, caption, type });
        return IDOK;
    });
    CPictureStore store;
    EXPECT_EQ(store.LoadFilePicture(png, ".\\bad.png", 4), -1);
    const int entry = store.LoadFilePicture(bmp, ".\\bad.bmp", 1);
    // Both hooks are cleared so that no handler outlives this test.
    SystemMessageBoxHook::SetHandler(nullptr);
    CPictureStore::SetFailureReporter(nullptr);
    // Only the PNG was reported; the text is the prefix followed by the lower-cased full path,
    // with an empty caption.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QStringLiteral("载入失败：") + png.toLower());
    EXPECT_EQ(shown[0].caption, QString());
    EXPECT_EQ(shown[0].type, MB_OK);
    // The undecodable BMP still gets an entry under its name, but without a bitmap.
    ASSERT_GE(entry, 0);
    EXPECT_EQ(store.GetBitmap(entry), nullptr);
    EXPECT_EQ(store.IndexOfName(".\\bad.bmp"), entry);
}
