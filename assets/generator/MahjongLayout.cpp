// The mahjong table's layout files, "mahjong-client-GameMap.xml" and
// "mahjong-client-AniMap.xml", beside the program. The places are given for
// 1024 x 768 and anchored so that the narrowest table (832 x 739, a 1024 x
// 768 screen beside the frame's panel) keeps hands, walls, discards and
// seat blocks apart: the own hand along the bottom with its melds at its left, the
// top seat's hand along the top, the side seats' hands down the edges; the
// wall's four segments frame the middle, each seat's discards lie between
// its wall segment and the middle, where the turn clock, the dice and the
// action pictures show. Seat blocks (name, dealer and missing-suit marks,
// wind and rain counts) sit in the corners.
#include "assets/generator/Catalog.h"
#include "assets/generator/LayoutTable.h"
#include "assets/generator/MahjongSkin.h"
#include "assets/generator/Parts.h"

#include <cstdio>
#include <cstdlib>

using namespace MahjongSkin;
using namespace LayoutTable;
using LayoutFile::Element;
using LayoutFile::FontText;
using LayoutFile::H;
using LayoutFile::V;

namespace {

class Table : public ElementList {
public:
    Element& Add(const QString& name, int x, int y, int w, int h, H across = H::Centre, V down = V::Middle)
    {
        // Above the felt; the client gives its run-time copies their own
        // orders from the anchors'.
        return Place(name, x, y, w, h, 100, across, down);
    }
    Element& Pic(const QString& name, const QString& file, int x, int y, int w, int h, H across = H::Centre,
        V down = V::Middle)
    {
        Element& e = Add(name, x, y, w, h, across, down);
        e.picture = kTableText + QString(file).replace(u'/', u'\\');
        return e;
    }
    Element& Pic(
        const QString& name, const Picture& pic, int x, int y, H across = H::Centre, V down = V::Middle)
    {
        return Pic(name, QString::fromLatin1(pic.file), x, y, pic.w, pic.h, across, down);
    }
    Element& Text(const QString& name, int x, int y, int w, int h, const QString& font, int align,
        H across = H::Centre, V down = V::Middle)
    {
        return Lettered(Add(name, x, y, w, h, across, down), font, align);
    }
};

void AddTiles(Table& t)
{
    // Face templates of every picture set; the client clones them.
    struct Family {
        const char* group;
        FaceSet set;
    };
    const Family families[] = { { "手里下", kHandFace }, { "出牌下", kDownFace }, { "出牌上", kUpFace },
        { "出牌左", kLeftFace }, { "出牌左2", kLeftFace }, { "出牌右", kRightFace },
        { "出牌右2", kRightFace }, { "最小牌", kMiniFace } };
    for (const Family& f : families)
        for (int kind = 0; kind < kKinds; ++kind)
            t.Pic(Pos(f.group, kind), FaceFile(f.set, kind), 0, 0, f.set.w, f.set.h, H::Left, V::Top);
    t.Pic(QStringLiteral("手里下背面-00"), kBackOwn, 0, 0, H::Left, V::Top);
    t.Pic(QStringLiteral("手里左背面-00"), kBackSide, 0, 0, H::Left, V::Top);
    t.Pic(QStringLiteral("手里右背面-00"), kBackSide, 0, 0, H::Left, V::Top);
    t.Pic(QStringLiteral("手里上背面-00"), kBackTop, 0, 0, H::Left, V::Top);
    t.Pic(QStringLiteral("未出下1-00"), kWallDown, 0, 0, H::Left, V::Top);
    t.Pic(QStringLiteral("未出下2-00"), kWallDown2, 0, 0, H::Left, V::Top);
    t.Pic(QStringLiteral("未出上-00"), kWallDown, 0, 0, H::Left, V::Top);
    t.Pic(QStringLiteral("未出左-00"), kWallSide, 0, 0, H::Left, V::Top);
    t.Pic(QStringLiteral("未出右-00"), kWallSide, 0, 0, H::Left, V::Top);
    // The hand piece sizes by view position.
    t.Add(QStringLiteral("左牌-00"), 0, 0, kBackSide.w, kBackSide.h, H::Left, V::Top);
    t.Add(QStringLiteral("上牌-00"), 0, 0, kBackTop.w, kBackTop.h, H::Left, V::Top);
    t.Add(QStringLiteral("右牌-00"), 0, 0, kBackSide.w, kBackSide.h, H::Left, V::Top);
    t.Add(QStringLiteral("下牌-00"), 0, 0, kHandFace.w, kHandFace.h, H::Left, V::Top);
    t.Pic(QStringLiteral("百搭标记-00"), kWildMark, 0, 0, H::Left, V::Top);
    for (int v = 0; v < 4; ++v)
        t.Pic(Pos("指示", v), kLastMark, 0, 0, H::Left, V::Top);
}

void AddHandsWallDiscards(Table& t)
{
    // Hands and melds.
    t.Add(Pos("手里牌位", 0), 70, 240, kBackSide.w, kBackSide.h, H::Left, V::Middle).order = 5000;
    t.Add(Pos("碰位", 0), 76, 200, kLeftFace.w, kLeftFace.h, H::Left, V::Middle);
    t.Add(Pos("手里牌位", 1), 740, 28, kBackTop.w, kBackTop.h, H::Centre, V::Top).order = 5000;
    // Low enough that a kong's stacked fourth tile stays on the table, high
    // enough to pass above the top seat's block; far enough right that a
    // revealed row of four melds ends clear of the score board.
    t.Add(Pos("碰位", 1), 850, 27, kUpFace.w, kUpFace.h, H::Centre, V::Top);
    t.Add(Pos("手里牌位", 2), 930, 500, kBackSide.w, kBackSide.h, H::Right, V::Middle).order = 5000;
    t.Add(Pos("碰位", 2), 936, 550, kRightFace.w, kRightFace.h, H::Right, V::Middle).order = 6000;
    // The own row starts right of the own seat's block on the narrowest
    // table (832 wide on a 1024 x 768 screen, beside the frame's panel).
    t.Add(Pos("手里牌位", 3), 208, 690, kHandFace.w, kHandFace.h, H::Centre, V::Bottom);
    t.Add(Pos("碰位", 3), 208, 706, kDownFace.w, kDownFace.h, H::Centre, V::Bottom).order = 1010100;

    // The wall's segments.
    t.Add(QStringLiteral("未出下位-00"), 497, 606, kWallDown.w, kWallDown.h);
    t.Add(QStringLiteral("未出上位-00"), 527, 118, kWallDown.w, kWallDown.h);
    // The side segments keep their distance to the side hands, which hold
    // the table's edges, whatever the table's width.
    t.Add(QStringLiteral("未出左位-00"), 120, 370, kWallSide.w, kWallSide.h, H::Left);
    t.Add(QStringLiteral("未出右位-00"), 790, 417, kWallSide.w, kWallSide.h, H::Right);

    // Discards.
    t.Add(QStringLiteral("出牌位下-00"), 377, 530, kDownFace.w, kDownFace.h);
    t.Add(QStringLiteral("出牌位上-00"), 632, 200, kUpFace.w, kUpFace.h);
    t.Add(QStringLiteral("出牌位左-00"), 250, 240, kLeftFace.w, kLeftFace.h, H::Left);
    t.Add(QStringLiteral("出牌位右-00"), 730, 480, kRightFace.w, kRightFace.h, H::Right);
}

void AddCentre(Table& t)
{
    // Turn clock.
    const int cx = (kDesignW - kClock.w) / 2;
    const int cy = kClockY;
    t.Pic(QStringLiteral("时间外框-00"), kClock, cx, cy);
    t.Pic(QStringLiteral("时间等-00"), kClockWait, cx, cy);
    const int dx = (kDesignW - 2 * kDigitW) / 2;
    const int dy = cy + (kClock.h - kDigitH) / 2;
    t.Add(QStringLiteral("时间位置-00"), dx, dy, 2 * kDigitW, kDigitH);
    for (int d = 0; d < 10; ++d) {
        Element& digit = t.Pic(Pos("时间", d), DigitFile(d), dx, dy, kDigitW, kDigitH);
        digit.picW = kDigitW;
        digit.picH = kDigitH;
    }
    const int ay = cy + (kClock.h - kArrow[0].h) / 2;
    t.Pic(Pos("时间方向", 0), kArrow[0], cx - 4 - kArrow[0].w, ay);
    t.Pic(Pos("时间方向", 1), kArrow[1], (kDesignW - kArrow[1].w) / 2, cy - 4 - kArrow[1].h);
    t.Pic(Pos("时间方向", 2), kArrow[2], cx + kClock.w + 4, ay);
    t.Pic(Pos("时间方向", 3), kArrow[3], (kDesignW - kArrow[3].w) / 2, cy + kClock.h + 4);
    // Claim arrows on melds and in the popup, pointing at a view position.
    for (int v = 0; v < 4; ++v)
        t.Pic(Pos("方向", v), kClaimArrow[v], 0, 0, H::Left, V::Top);

    // Dice: faces, start places by the thrower's view position, end places.
    for (int f = 0; f <= 6; ++f)
        t.Pic(Pos("骰子", f), DieFile(f), 0, 0, kDieSize, kDieSize, H::Left, V::Top);
    const QPoint starts[4][2] = { { { 250, 350 }, { 250, 392 } }, { { 470, 250 }, { 520, 250 } },
        { { 740, 350 }, { 740, 392 } }, { { 470, 470 }, { 520, 470 } } };
    for (int v = 0; v < 4; ++v) {
        t.Add(Pos("骰子开始", v), starts[v][0].x(), starts[v][0].y(), kDieSize, kDieSize);
        t.Add(Pos("骰子开始1", v), starts[v][1].x(), starts[v][1].y(), kDieSize, kDieSize);
    }
    const QPoint ends[9] = { { 420, 300 }, { 450, 290 }, { 560, 290 }, { 590, 304 }, { 420, 420 },
        { 590, 420 }, { 450, 432 }, { 540, 432 }, { 500, 440 } };
    for (int i = 0; i < 9; ++i)
        t.Add(Pos("骰子结束", i), ends[i].x(), ends[i].y(), kDieSize, kDieSize);

    // Action pictures and their backgrounds by view position.
    int i = 0;
    for (const Action& a : kActions)
        t.Pic(QString::fromUtf8(a.group) + QStringLiteral("-00"), QStringLiteral("action%1.bmp").arg(i++), 0,
            0, kActionPic.w, kActionPic.h, H::Left, V::Top);
    // Each seat's picture has a place of its own, clear of the others', of
    // the clock with its arrows and of every tile, on the narrowest table
    // too: the top seat's between its discards and the clock, the own
    // seat's between the clock and its discards, the left and right seats'
    // in the upper corners of the middle, above their discards and walls,
    // beside their melds and hands (they keep to their sides as the table
    // widens). The client moves each one 20 pixels: the left one left, the
    // top one right, the right one up and the own one down.
    const struct {
        int x, y;
        H across;
    } backs[4]
        = { { 160, 175, H::Left }, { 426, 246, H::Centre }, { 759, 200, H::Right }, { 446, 410, H::Centre } };
    for (int v = 0; v < 4; ++v)
        t.Pic(Pos("底中", v), kActionBack, backs[v].x, backs[v].y, backs[v].across);
    t.Text(QStringLiteral("当前下精文字-00"), 412, 300, 200, 20, FontText(14, true, kHei, 255, 255, 255),
        kCentre);

    // The missing-suit choice and the start button.
    const int bx = (kDesignW - kSuitChoiceBack.w) / 2;
    // Below the turn clock and its arrow towards the own seat.
    const int by = 436;
    t.Pic(QStringLiteral("定缺底图-00"), kSuitChoiceBack, bx, by);
    for (int s = 0; s < 3; ++s) {
        static const char* const names[3] = { "按钮万-00", "按钮条-00", "按钮筒-00" };
        t.Add(QString::fromUtf8(names[s]), bx + 15 + s * 105, by + 36, kSuitButtonW, kSuitButtonH);
    }
    t.Add(QStringLiteral("按钮开始-00"), (kDesignW - kStartW) / 2, 440, kStartW, kStartH);
    t.Add(QStringLiteral("按钮托管-00"), kDesignW - 80, kDesignH - 30, kSmallButtonW, kSmallButtonH, H::Right,
        V::Bottom);
    t.Pic(QStringLiteral("托管中-00"), kAutoBanner, kDesignW - 136, kDesignH - 62, H::Right, V::Bottom);

    // The frame's floating and still texts.
    t.Text(QStringLiteral("飘动文字-00"), (kDesignW - 400) / 2, 300, 400, 24,
        FontText(16, true, kHei, 255, 255, 255), kCentre);
    t.Text(QStringLiteral("静止文字-00"), (kDesignW - 400) / 2, 500, 400, 22,
        FontText(15, true, kHei, 255, 240, 160), kCentre);
    // The stop clock: an element without a picture that the pauses animate.
    t.Add(QStringLiteral("new_$#@!时间停止-00"), 0, 0, 1, 1, H::Left, V::Top);
    t.Add(QStringLiteral("百搭排序-00"), 0, 0, 1, 1, H::Left, V::Top);
}

void AddSeats(Table& t)
{
    // Score board top left: dealer and base score.
    Shown(t.Pic(QStringLiteral("记分牌-00"), kScoreboard, 6, 6, H::Left, V::Top));
    const QString label = FontText(13, true, kHei, 236, 236, 236);
    const QString value = FontText(13, true, kHei, 255, 226, 96);
    t.Text(QStringLiteral("左叫牌人-00"), 14, 12, 50, 20, label, kLeftMiddle, H::Left, V::Top).text
        = QStringLiteral("庄家：");
    t.Text(QStringLiteral("左叫牌人-01"), 64, 12, 136, 20, value, kLeftMiddle, H::Left, V::Top);
    t.Text(QStringLiteral("底分文字-00"), 14, 36, 50, 20, label, kLeftMiddle, H::Left, V::Top).text
        = QStringLiteral("底分：");
    t.Text(QStringLiteral("底分文字-01"), 64, 36, 136, 20, value, kLeftMiddle, H::Left, V::Top);

    // Seat blocks by view position: a name line, then the marks, then the
    // wind and rain counts.
    struct Block {
        int x, y;
        H h;
        V v;
    };
    // The right seat's block sits in the bottom right corner, below its
    // hand and melds, so that the top seat's block alone holds the top right
    // corner and the marks end inside the table. The own block sits low in
    // the bottom left corner, below the end of the left seat's revealed
    // column with four melds.
    const Block blocks[4] = { { 8, 100, H::Left, V::Top }, { 914, 70, H::Right, V::Top },
        { 914, 598, H::Right, V::Bottom }, { 8, 651, H::Left, V::Bottom } };
    const QString nameFont = FontText(13, true, kSong, 255, 255, 255);
    const QString countFont = FontText(12, false, kSong, 200, 232, 200);
    for (int v = 0; v < 4; ++v) {
        const Block& b = blocks[v];
        // A block 100 wide: the name, the marks below it, then the counts.
        // The name line holds the longest name (20 bytes) on one line; on
        // the right side it ends at the block's right edge.
        const bool right = b.h == H::Right;
        t.Text(Pos("名字", v), right ? b.x - 60 : b.x, b.y, 160, 18, nameFont, right ? 7 : kLeftMiddle, b.h,
            b.v);
        t.Pic(Pos("图片庄", v), kDealer, b.x, b.y + 20, b.h, b.v);
        for (int s = 0; s < 3; ++s) {
            static const char* const groups[3] = { "图片万", "图片条", "图片筒" };
            t.Pic(Pos(groups[s], v), kSuitMark[s], b.x + 30, b.y + 20, b.h, b.v);
        }
        t.Add(Pos("位置托管", v), b.x + 62, b.y + 18, kRobot.w, kRobot.h, b.h, b.v);
        t.Text(Pos("刮风", v), b.x, b.y + 52, 58, 16, countFont, kLeftMiddle, b.h, b.v);
        t.Text(Pos("下雨", v), b.x, b.y + 68, 58, 16, countFont, kLeftMiddle, b.h, b.v);
        // Before a hand, in the marks' row.
        t.Pic(Pos("准备", v), kReady, b.x, b.y + 20, b.h, b.v);
    }
    t.Pic(QStringLiteral("机器1-00"), kRobot, 0, 0, H::Left, V::Top);
}

void AddPopupAndSheet(Table& t)
{
    // The claim popup's frame pieces, words, highlights and texts.
    const int e = kPopupEdge;
    t.Pic(QStringLiteral("c平铺-00"), QStringLiteral("c_fill.bmp"), 0, 0, 16, 16, H::Left, V::Top);
    t.Pic(QStringLiteral("c左-00"), QStringLiteral("c_left.bmp"), 0, 0, e, 16, H::Left, V::Top);
    t.Pic(QStringLiteral("c右-00"), QStringLiteral("c_right.bmp"), 0, 0, e, 16, H::Left, V::Top);
    t.Pic(QStringLiteral("c上-00"), QStringLiteral("c_top.bmp"), 0, 0, 16, e, H::Left, V::Top);
    t.Pic(QStringLiteral("c下-00"), QStringLiteral("c_bottom.bmp"), 0, 0, 16, e, H::Left, V::Top);
    t.Pic(QStringLiteral("c左上-00"), QStringLiteral("c_tl.bmp"), 0, 0, e, e, H::Left, V::Top);
    t.Pic(QStringLiteral("c右上-00"), QStringLiteral("c_tr.bmp"), 0, 0, e, e, H::Left, V::Top);
    t.Pic(QStringLiteral("c左下-00"), QStringLiteral("c_bl.bmp"), 0, 0, e, e, H::Left, V::Top);
    t.Pic(QStringLiteral("c右下-00"), QStringLiteral("c_br.bmp"), 0, 0, e, e, H::Left, V::Top);
    int w = 0;
    for (const char* word : kClaimWords)
        t.Pic(QString::fromUtf8(word) + QStringLiteral("1-00"), QStringLiteral("word%1.bmp").arg(w++), 0, 0,
            kClaimWord.w, kClaimWord.h, H::Left, V::Top);
    t.Pic(QStringLiteral("罩子-00"), kRowHighlight, 0, 0, H::Left, V::Top);
    t.Pic(QStringLiteral("罩子-01"), kRowHighlight2, 0, 0, H::Left, V::Top);
    t.Text(QStringLiteral("承包文字-00"), 0, 0, 180, 30, FontText(14, true, kHei, 255, 236, 140), kCentre,
        H::Left, V::Top);
    const QPoint anchors[4] = { { 120, 600 }, { 560, 250 }, { 700, 600 }, { 600, 668 } };
    for (int v = 0; v < 4; ++v)
        t.Add(Pos("选择框", v), anchors[v].x(), anchors[v].y(), 190, 4, v == 3 ? H::Centre : H::Centre,
            v == 3 ? V::Bottom : V::Middle);

    // The result sheet: rectangles measured from "结果图片-00".
    const int rx = (kDesignW - kResult.w) / 2;
    const int ry = (kDesignH - kResult.h) / 2;
    t.Add(QStringLiteral("结果图片-00"), rx, ry, kResult.w, kResult.h);
    // Below the window the clock shows through.
    t.Text(QStringLiteral("结果流局-00"), rx + 160, ry + kSheetWindowY + kSheetWindowH + 6, 200, 32,
        FontText(28, true, kHei, 255, 214, 64), kCentre);
    t.Text(QStringLiteral("结果字体-00"), rx, ry, 10, 10, FontText(12, false, kSong, 255, 255, 255), 0);
    const QString white = FontText(12, false, kSong, 255, 255, 255);
    const QString gold = FontText(12, true, kSong, 255, 226, 120);
    for (int s = 0; s < 4; ++s) {
        const int x = rx + kSheetColumnX[s];
        const int w = kSheetColumnW;
        t.Text(Pos("结果昵称", s), x, ry + 46, w, 20, gold, kCentre);
        t.Text(Pos("结果台数", s), x + 2, ry + 72, w - 14, 18, white, kLeftMiddle);
        t.Text(Pos("结果台数1", s), x + 2, ry + 72, w - 4, 18, white, 7);
        t.Text(Pos("结果金币", s), x, ry + 282, 44, 20, white, kCentre);
        t.Text(Pos("结果金币1", s), x + 44, ry + 282, w - 46, 20, gold, 7);
        t.Text(Pos("结果合计", s), x, ry + 306, 44, 20, white, kCentre);
        t.Text(Pos("结果合计1", s), x + 44, ry + 306, w - 46, 20, gold, 7);
    }
}

void AddTable(Table& t)
{
    Element& felt = t.Pic(QStringLiteral("麻将背景-00"), kFelt, 0, 0, H::Left, V::Top);
    felt.w = kDesignW;
    felt.h = kDesignH;
    felt.tile = true;
    felt.background = true;
    felt.order = -1000;
    Shown(felt);
    AddTiles(t);
    AddHandsWallDiscards(t);
    AddCentre(t);
    AddSeats(t);
    AddPopupAndSheet(t);
}

} // namespace

void AddMahjongLayout(Catalog& c)
{
    Table table;
    AddTable(table);
    const QByteArray gameMap = LayoutFile::WriteGameMap(table.Elements(), kDesignW, kDesignH);
    std::vector<LayoutFile::AnimationItem> items;
    // The frame's floating notices rise a pixel every 70 ms and stay shown.
    items.push_back({ QStringLiteral("浮动字"), 8, 70, false, true, { 1.0f } });
    // The dice roll to their end places in twelve steps and stay there.
    items.push_back({ QStringLiteral("骰子动画"), 1, 50, false, true, { 12.0f } });
    // The pauses of the dice chain: the client stores the end time.
    items.push_back({ QStringLiteral("停止"), 9, 20, false, true, { 0.0f } });
    const QByteArray aniMap = LayoutFile::WriteAniMap(AnimationTypes(true), items);
    if (gameMap.isEmpty() || aniMap.isEmpty()) {
        std::fprintf(stderr, "skin generator: a mahjong layout text is not GBK\n");
        std::exit(1);
    }
    c.AddTextFile(kProgram + QStringLiteral("mahjong-client-GameMap.xml"), gameMap);
    c.AddTextFile(kProgram + QStringLiteral("mahjong-client-AniMap.xml"), aniMap);
    // The program carries the same pair as its resources "MAP" 150 and 151,
    // as the arena client does; it reads the files beside it, not these.
    c.AddResourceFile(QStringLiteral("mahjong-client/MAP/150"), gameMap);
    c.AddResourceFile(QStringLiteral("mahjong-client/MAP/151"), aniMap);
}
