// The mahjong skin's files as the client reads them: the big action
// pictures cut cleanly from their key colour, and the background piece the
// settings' music switch plays.
#include "tests/assets/LandlordTable.h"

#include "foundation/core/GbkCodec.h"
#include "layout/AnimationMap.h"

#include <QFile>
#include <QImage>
#include <algorithm>
#include <gtest/gtest.h>

namespace {
const QString kTable = QStringLiteral("/mahjong-client/Image/Pic01/mahjong/");

// A pixel that is neither the key colour nor clear of it: red and blue
// well above green, as the key mixed into an edge leaves them.
bool IsFringe(QRgb c)
{
    if ((c & 0xFFFFFF) == 0xFF00FF)
        return false;
    const int r = qRed(c), g = qGreen(c), b = qBlue(c);
    return r > 120 && b > 120 && g + 60 < std::min(r, b);
}
} // namespace

TEST(MahjongSkinFiles, ActionPicturesHaveNoKeyColouredFringe)
{
    // 吃 碰 杠 胡 and the rest: drawn on the key colour, every pixel is
    // either exactly the key (left out) or a colour of the word.
    for (int i = 0; i < 18; ++i) {
        SCOPED_TRACE(i);
        const QImage img(LandlordTable::StageDir() + kTable + QStringLiteral("action%1.bmp").arg(i));
        ASSERT_FALSE(img.isNull());
        int keyed = 0, fringe = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb c = img.pixel(x, y);
                keyed += (c & 0xFFFFFF) == 0xFF00FF;
                fringe += IsFringe(c);
            }
        EXPECT_GT(keyed, 0);
        EXPECT_EQ(fringe, 0);
    }
}

TEST(MahjongSkinFiles, TheBackgroundPieceIsAnOggInTheProgramsSoundFolder)
{
    QFile f(LandlordTable::StageDir() + QStringLiteral("/mahjong-client/Sound/背景音乐.ogg"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("OggS"));
    EXPECT_GT(bytes.size(), 10000);
}

TEST(MahjongSkinFiles, TheProgramCarriesItsLayoutAsResourcesAndItsStopClockType)
{
    // The resources hold the very files the program reads beside it.
    const QString program = LandlordTable::StageDir() + QStringLiteral("/mahjong-client/");
    const struct {
        const char* resource;
        const char* file;
    } pairs[] = { { ":/res/mahjong-client/MAP/150", "mahjong-client-GameMap.xml" },
        { ":/res/mahjong-client/MAP/151", "mahjong-client-AniMap.xml" } };
    for (const auto& p : pairs) {
        QFile resource(QString::fromLatin1(p.resource));
        QFile file(program + QString::fromLatin1(p.file));
        ASSERT_TRUE(resource.open(QIODevice::ReadOnly)) << p.resource;
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << p.file;
        EXPECT_EQ(resource.readAll(), file.readAll()) << p.resource;
    }

    CAnimationMap animations;
    animations.Load(program + QStringLiteral("mahjong-client-AniMap.xml"));
    ASSERT_EQ(animations.TypeCount(), 10);
    EXPECT_EQ(Gbk::Decode(animations.Type(9)->Name()), QStringLiteral("时间停止"));
    EXPECT_EQ(Gbk::Decode(QByteArray(animations.Type(9)->pname[0])), QStringLiteral("毫秒"));
    const AnimationItem* floating = animations.FindItemByName(Gbk::Encode(QStringLiteral("浮动字")));
    ASSERT_NE(floating, nullptr);
    EXPECT_EQ(floating->anitype, 8);
    EXPECT_EQ(floating->anispeed, 70);
    EXPECT_TRUE(floating->aniendframeshow);
    EXPECT_EQ(floating->fparm[0], 1.0f);
}
