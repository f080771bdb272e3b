// The landlord skin's files that the client loads by name, where the client
// looks for them: the button strips and the result sheet of the picture
// folder, the start button of the skin folder, the sounds of the sound
// folder and the background music of the root, and the card picture library
// with a face for every card whose visible strip tells the card.
#include "tests/assets/LandlordTable.h"
#include "tests/assets/StagedRunTree.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

namespace {

QImage CardPicture(int id)
{
    return QImage(QStringLiteral(":/CardArt.dll/%1.bmp").arg(id));
}

bool IsKey(QRgb c)
{
    return (c & 0xFFFFFF) == 0xFF00FF;
}

// Pixels clearly red (hearts, diamonds, the big joker) in a part of a card.
int RedPixels(const QImage& image, const QRect& part)
{
    int n = 0;
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += c.red() > 150 && c.green() < 90 && c.blue() < 90 && !IsKey(c.rgb()) ? 1 : 0;
        }
    return n;
}

} // namespace

TEST(LandlordSkinFiles, ButtonStripsHoldFiveShapedStates)
{
    // The strips are the picture folder's (the skin folder's for the start
    // button), named exactly as the client joins folder and name.
    const auto app = StagedRunTree::Start();
    ASSERT_NE(app, nullptr);
    struct Strip {
        const char* path;
        int stateWidth;
        int height;
        bool skinFolder = false;
    } strips[] = {
        { "出牌.bmp", 76, 34 },
        { "提示.bmp", 76, 34 },
        { "不出.bmp", 76, 34 },
        { "不叫.bmp", 76, 34 },
        { "1分.bmp", 76, 34 },
        { "2分.bmp", 76, 34 },
        { "3分.bmp", 76, 34 },
        { "smallbutton.bmp", 72, 24 },
        { "离开.bmp", 68, 28 },
        { "继续.bmp", 68, 28 },
        { "开始.bmp", 100, 40, true },
    };
    for (const Strip& s : strips) {
        const QString path
            = (s.skinFolder ? app->GetSkinDir() : app->GetPicDir()) + QString::fromUtf8(s.path);
        ASSERT_TRUE(QFile::exists(path)) << s.path;
        const QImage image(path);
        ASSERT_FALSE(image.isNull()) << s.path;
        EXPECT_EQ(image.size(), QSize(5 * s.stateWidth, s.height)) << s.path;
        // Rounded: the first state's corner is magenta, so the shaped button
        // cuts it away; its middle is the face.
        EXPECT_TRUE(IsKey(image.pixel(0, 0))) << s.path;
        EXPECT_FALSE(IsKey(image.pixel(s.stateWidth / 2, s.height / 2))) << s.path;
        // The disabled state looks different from the normal one.
        EXPECT_NE(
            image.copy(0, 0, s.stateWidth, s.height), image.copy(4 * s.stateWidth, 0, s.stateWidth, s.height))
            << s.path;
    }
    const QImage sheet(app->GetPicDir() + QStringLiteral("result.bmp"));
    ASSERT_FALSE(sheet.isNull());
    EXPECT_TRUE(IsKey(sheet.pixel(0, 0)));
    // Both buttons of the result sheet fit on it where the dialog puts them.
    EXPECT_GE(sheet.width(), 170 + 68);
    EXPECT_GE(sheet.height(), 170 + 28);
}

TEST(LandlordSkinFiles, SoundsTheTablePlays)
{
    const auto app = StagedRunTree::Start();
    ASSERT_NE(app, nullptr);
    for (const char* wave : { "card_click.wav", "发牌.wav", "throw.wav", "过牌.wav", "pia.wav", "Hit.wav",
             "炸弹678.wav", "win.wav", "Lose.wav", "男/叫0分.wav", "男/叫1分.wav", "男/叫2分.wav",
             "男/叫3分.wav", "女/叫0分.wav", "女/叫1分.wav", "女/叫2分.wav", "女/叫3分.wav" }) {
        QFile f(app->GetSoundDir() + QString::fromUtf8(wave));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << wave;
        const QByteArray head = f.read(44);
        EXPECT_TRUE(head.startsWith("RIFF") && head.mid(8, 8) == "WAVEfmt ") << wave;
        EXPECT_GT(f.size(), 44 + 22050 * 2 / 100) << wave; // more than 10 ms of sound
    }
    // The background music lies in the root's sound folder.
    for (const char* music : { "背景1.ogg", "背景2.ogg" }) {
        QFile f(app->GetRootDir() + QStringLiteral("/Sound/") + QString::fromUtf8(music));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << music;
        const QByteArray head = f.read(64);
        EXPECT_TRUE(head.startsWith("OggS") && head.contains("\x01vorbis")) << music;
    }
}

TEST(LandlordSkinFiles, CardLibraryHoldsEveryCardByItsId)
{
    ASSERT_TRUE(LandlordTable::RegisterCardLibrary()) << "no card picture library in the run tree's root";
    struct Kind {
        int base;
        QSize size;
    } kinds[] = { { 1000, { 71, 96 } }, { 1100, { 52, 70 } }, { 1200, { 52, 70 } }, { 1300, { 52, 70 } },
        { 1400, { 52, 70 } }, { 1500, { 36, 48 } } };
    for (const Kind& k : kinds)
        for (int i = 0; i < 54; ++i)
            EXPECT_EQ(CardPicture(k.base + i).size(), k.size) << k.base + i;
    for (int v = 0; v < 4; ++v) {
        EXPECT_EQ(CardPicture(1600 + v).size(), QSize(71, 96));
        EXPECT_EQ(CardPicture(1700 + v).size(), QSize(52, 70));
    }
    EXPECT_TRUE(CardPicture(1054).isNull());
}

TEST(LandlordSkinFiles, EveryCardIsKnownByWhatStaysVisible)
{
    // A card in a hand shows only a strip: the own fan its left 19 pixels,
    // the left column its top 15, the right column its bottom 15. That strip
    // alone must tell every card from every other.
    ASSERT_TRUE(LandlordTable::RegisterCardLibrary());
    struct Strip {
        int base;
        QRect part;
    } strips[]
        = { { 1000, QRect(0, 0, 19, 96) }, { 1300, QRect(0, 0, 52, 15) }, { 1400, QRect(0, 55, 52, 15) } };
    for (const Strip& s : strips) {
        for (int a = 0; a < 54; ++a)
            for (int b = a + 1; b < 54; ++b)
                EXPECT_NE(CardPicture(s.base + a).copy(s.part), CardPicture(s.base + b).copy(s.part))
                    << s.base + a << " and " << s.base + b;
        // Red suits show red in the strip, black suits none; the big joker
        // is red, the small one not.
        for (int i = 0; i < 54; ++i) {
            const int suit = i / 13;
            const bool red = suit == 0 || suit == 2 || i == 53;
            const int reds = RedPixels(CardPicture(s.base + i), s.part);
            EXPECT_EQ(reds > 10, red) << s.base + i << ": " << reds << " red pixels";
        }
    }
    // The backs show no face.
    EXPECT_EQ(RedPixels(CardPicture(1600), QRect(0, 0, 71, 96)), 0);
}
