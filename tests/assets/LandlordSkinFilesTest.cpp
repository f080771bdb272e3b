// The landlord skin's files that the client loads by name: the button strips
// and the result sheet of the picture folder, the start button of the skin
// folder, the sounds, and the card picture library with a face for every
// card whose visible strip tells the card.
#include "tests/assets/LandlordTable.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

namespace {

QString Staged(const char* relative)
{
    return LandlordTable::StageDir() + u'/' + QString::fromUtf8(relative);
}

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
    struct Strip {
        const char* path;
        int stateWidth;
        int height;
    } strips[] = {
        { "Image/Pic01/出牌.bmp", 76, 34 },
        { "Image/Pic01/提示.bmp", 76, 34 },
        { "Image/Pic01/不出.bmp", 76, 34 },
        { "Image/Pic01/不叫.bmp", 76, 34 },
        { "Image/Pic01/1分.bmp", 76, 34 },
        { "Image/Pic01/2分.bmp", 76, 34 },
        { "Image/Pic01/3分.bmp", 76, 34 },
        { "Image/Pic01/smallbutton.bmp", 72, 24 },
        { "Image/Pic01/离开.bmp", 68, 28 },
        { "Image/Pic01/继续.bmp", 68, 28 },
        { "Image/frame01/开始.bmp", 100, 40 },
    };
    for (const Strip& s : strips) {
        const QImage image(Staged(s.path));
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
    const QImage sheet(Staged("Image/Pic01/result.bmp"));
    ASSERT_FALSE(sheet.isNull());
    EXPECT_TRUE(IsKey(sheet.pixel(0, 0)));
    // Both buttons of the result sheet fit on it where the dialog puts them.
    EXPECT_GE(sheet.width(), 170 + 68);
    EXPECT_GE(sheet.height(), 170 + 28);
}

TEST(LandlordSkinFiles, SoundsTheTablePlays)
{
    for (const char* wave : { "Sound/card_click.wav", "Sound/发牌.wav", "Sound/throw.wav", "Sound/过牌.wav",
             "Sound/pia.wav", "Sound/Hit.wav", "Sound/炸弹678.wav", "Sound/win.wav", "Sound/Lose.wav",
             "Sound/男/叫0分.wav", "Sound/男/叫1分.wav", "Sound/男/叫2分.wav", "Sound/男/叫3分.wav",
             "Sound/女/叫0分.wav", "Sound/女/叫1分.wav", "Sound/女/叫2分.wav", "Sound/女/叫3分.wav" }) {
        QFile f(Staged(wave));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << wave;
        const QByteArray head = f.read(44);
        EXPECT_TRUE(head.startsWith("RIFF") && head.mid(8, 8) == "WAVEfmt ") << wave;
        EXPECT_GT(f.size(), 44 + 22050 * 2 / 100) << wave; // more than 10 ms of sound
    }
    for (const char* music : { "Sound/背景1.ogg", "Sound/背景2.ogg" }) {
        QFile f(Staged(music));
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
