// The climbing table's layout files, "climb-client-GameMap.xml" and
// "climb-client-AniMap.xml", beside the program, and its own sounds (the
// 喜 count, the quick-chat phrases of both voices). The table is drawn for
// 1024 x 768 on the pictures the card tables share (felt, seat plates, the
// clock and its digits, bubbles, the bomb, the result sheet):
//
//   view positions 0 left, 1 top (the partner), 2 right, 3 bottom (own)
//   top band     base stake (left)
//   sides/top    seat blocks with name, card count, 喜 and captured points;
//                the hands of the other seats as backs; their plays towards
//                the middle
//   middle       the clock, the trick's point cards and their sum
//   bottom       own played cards, the button row, the own hand in two rows
#include "assets/generator/CardArt.h"
#include "assets/generator/Catalog.h"
#include "assets/generator/Draw.h"
#include "assets/generator/LandlordSkin.h"
#include "assets/generator/LayoutTable.h"
#include "assets/generator/Parts.h"

#include <cstdio>
#include <cstdlib>

using namespace LandlordSkin;
using namespace LayoutTable;
using LayoutFile::Element;
using LayoutFile::H;
using LayoutFile::V;

namespace {

enum Order {
    kOrderBack = -1000,
    kOrderPanel = 30,
    kOrderHand = 1000,
    kOrderPlayed = 2000,
    kOrderPoints = 2500,
    kOrderClock = 2600,
    kOrderMarks = 3000,
    kOrderBubble = 5000,
    kOrderEffect = 9999,
};

using Table = CardTableElements;

// Where each view position's parts sit: the seat block's top-left corner,
// the hand anchor, the played cards' anchor and their anchoring.
struct Seat {
    int blockX, blockY;
    int handX, handY;
    int playX, playY;
    H h;
    V v;
};
const Seat kSeatsAt[4] = {
    { 8, 250, 96, 280, 180, 310, H::Left, V::Middle },
    { 300, 8, 400, 20, (1024 - CardArt::kBigW) / 2, 112, H::Centre, V::Top },
    { 1024 - 96, 250, 1024 - 96 - CardArt::kSmallW, 280, 1024 - 180 - CardArt::kBigW, 310, H::Right,
        V::Middle },
    { 8, 430, (1024 - CardArt::kBigW) / 2, 768 - CardArt::kBigH - 8, (1024 - CardArt::kBigW) / 2, 420,
        H::Centre, V::Bottom },
};
const char* const kHandNames[4] = { "左牌-00", "上牌-00", "右牌-00", "下牌-00" };
const char* const kPlayNames[4] = { "出牌左-00", "出牌上-00", "出牌右-00", "出牌下-00" };

void AddTable(Table& t)
{
    using namespace LayoutFile;
    Element& felt = t.Picture(QStringLiteral("平铺-00"), kFelt, 0, 0, kOrderBack);
    felt.w = kDesignW;
    felt.h = kDesignH;
    felt.tile = true;
    felt.background = true;
    Shown(felt);

    const QString board = FontText(14, true, kHei, 255, 226, 96);
    Shown(t.Text(QStringLiteral("底分文字-01"), 8, 8, 200, 22, board, kLeftMiddle, kOrderPanel)).text
        = QStringLiteral("底分：0");

    const QString nameFont = FontText(12, true, kSong, 255, 255, 255);
    const QString infoFont = FontText(12, false, kSong, 255, 222, 110);
    const QString rankFont = FontText(16, true, kHei, 255, 236, 120);
    for (int p = 0; p < 4; ++p) {
        const Seat& s = kSeatsAt[p];
        const int bx = s.blockX;
        const int by = s.blockY;
        // The own seat block keeps to the left edge however narrow the view;
        // the own hand and plays stay centred.
        const H bh = p == 3 ? H::Left : s.h;
        Shown(t.Picture(Pos("座位底板", p), kSeat, bx + 4, by, kOrderPanel, bh, s.v));
        // Where a seat on auto-play shows its mark (a copy of "机器1-00").
        t.Add(Pos("位置托管", p), bx + 48, by, kRobot.w, kRobot.h, kOrderMarks, bh, s.v);
        t.Text(Pos("名字", p), bx - 4, by + 82, 96, 18, nameFont, kCentre, kOrderPanel, bh, s.v);
        // The top seat's plays start right under its name: its other texts
        // stand left of its picture, where a long play cannot reach them.
        const int ix = p == 1 ? bx - 96 : bx - 4;
        const int iy = p == 1 ? by - 82 : by;
        t.Text(Pos("位置张数", p), ix, iy + 100, 96, 18, infoFont, kCentre, kOrderPanel, bh, s.v);
        t.Text(Pos("奖励", p), ix, iy + 118, 96, 18, infoFont, kCentre, kOrderPanel, bh, s.v);
        t.Text(Pos("抓分", p), ix, iy + 136, 96, 18, infoFont, kCentre, kOrderPanel, bh, s.v);
        // The rank stands above a side seat's picture; the top and own
        // seats' go under their texts (over the own picture it would meet
        // the left seat's texts on a lower view).
        t.Text(Pos("位置名次", p), ix, p == 1 || p == 3 ? iy + 154 : by - 24, 96, 22, rankFont, kCentre,
            kOrderMarks, bh, s.v);
        t.Text(Pos("不亮", p), s.playX, s.playY + 30, CardArt::kBigW + 40, 24, rankFont, kCentre, kOrderMarks,
             s.h, s.v)
            .text
            = QStringLiteral("不亮");
        t.Add(QString::fromUtf8(kHandNames[p]), s.handX, s.handY, p == 3 ? CardArt::kBigW : CardArt::kSmallW,
            p == 3 ? CardArt::kBigH : CardArt::kSmallH, kOrderHand + 100 * p, s.h, s.v);
        t.Add(QString::fromUtf8(kPlayNames[p]), s.playX, s.playY, CardArt::kBigW, CardArt::kBigH,
            kOrderPlayed + 100 * p, s.h, s.v);
    }
    // The trick's point cards and their sum in the middle: both hang under the top seat's plays, clear of the
    // side seats' plays however low the view.
    t.Add(QStringLiteral("位置当前分-00"), 380, 228, CardArt::kMiniW, CardArt::kMiniH, kOrderPoints,
        H::Centre, V::Top);
    t.Text(QStringLiteral("中间分数-00"), 380, 209, 264, 18, board, kCentre, kOrderPoints, H::Centre, V::Top);
    t.Add(QStringLiteral("中间牌-00"), (kDesignW - CardArt::kSmallW) / 2, 300, CardArt::kSmallW,
        CardArt::kSmallH, kOrderHand - 10, H::Centre, V::Middle);
    // Between the own declared cards and the button row.
    t.Text(QStringLiteral("等待亮牌-00"), (kDesignW - 400) / 2, 522, 400, 24, rankFont, kCentre, kOrderMarks,
         H::Centre, V::Bottom)
        .text
        = QStringLiteral("等待其他玩家亮牌……");
    // Shown on the own turn while the client passes for a hand that cannot beat.
    t.Text(QStringLiteral("没牌大过-00"), (kDesignW - 400) / 2, 440, 400, 24, rankFont, kCentre, kOrderMarks,
         H::Centre, V::Bottom)
        .text
        = QStringLiteral("没有牌大过上家");

    // The clock stands by the seat whose turn it is: one frame place and one
    // digit place per position (left, top, right, own), clear of that
    // seat's hand and plays; the digits sit inside the frame. The own clock
    // ends with the move buttons' row (below), above the raised back row of
    // a two-row hand (768 - 96 - 8 - 60 - 20).
    const int rowY = 548;
    struct ClockPlace {
        int x, y;
        H h;
        V v;
    };
    const ClockPlace clocks[4] = { { 160, 230, H::Left, V::Middle }, { 630, 20, H::Centre, V::Top },
        { kDesignW - 160 - kClock.w, 230, H::Right, V::Middle },
        { 337, rowY + kPlayButtonH - kClock.h, H::Centre, V::Bottom } };
    t.Picture(
        QStringLiteral("时间外框-00"), kClock, clocks[3].x, clocks[3].y, kOrderClock, H::Centre, V::Bottom);
    const int digitsDX = (kClock.w - (2 * kDigitW + 4)) / 2;
    const int digitsDY = (kClock.h - kDigitH) / 2;
    for (int pos = 0; pos < 4; ++pos) {
        const ClockPlace& c = clocks[pos];
        t.Add(Pos("时间外框位置", pos), c.x, c.y, kClock.w, kClock.h, kOrderClock, c.h, c.v);
        t.Add(QStringLiteral("时间位置-%1").arg(pos * 10, 2, 10, QLatin1Char('0')), c.x + digitsDX,
            c.y + digitsDY, 2 * kDigitW + 4, kDigitH, kOrderClock, c.h, c.v);
    }
    for (int d = 0; d < 10; ++d) {
        Element& digit = t.Add(Pos("时间", d), clocks[3].x + digitsDX, clocks[3].y + digitsDY, kDigitW,
            kDigitH, kOrderClock + 1, H::Centre, V::Bottom);
        digit.picture = kTableText + DigitFile(d);
        digit.picW = kDigitW;
        digit.picH = kDigitH;
    }

    // The move buttons between the own plays and the own hand (whose back
    // row, raised, reaches up to 768 - 96 - 8 - 60 - 20); the selection and
    // sort buttons in a column on the right under the right seat's texts,
    // keeping with them on a lower view (a two-row hand stays clear of the
    // column; a one-row hand needs a view 1060 wide and lies lower); the
    // others in the top-right corner with the match panel below them.
    auto rowButton = [&t, rowY](const char* name, int centreOffset) {
        t.Add(QString::fromUtf8(name), kDesignW / 2 + centreOffset - kPlayButtonW / 2, rowY, kPlayButtonW,
            kPlayButtonH, 0, H::Centre, V::Bottom);
    };
    rowButton("按钮不出-00", -60);
    rowButton("按钮出牌-00", 60);
    rowButton("按钮亮牌-00", -60);
    rowButton("按钮不亮-00", 60);
    t.Add(QStringLiteral("按钮开始-00"), (kDesignW - kStartW) / 2, rowY - 6, kStartW, kStartH, 0, H::Centre,
        V::Bottom);
    const char* const column[]
        = { "按钮炸弹-00", "按钮单张-00", "按钮对子-00", "按钮三张-00", "按钮原子-00", "按钮排列-00" };
    for (int i = 0; i < 6; ++i)
        t.Add(QString::fromUtf8(column[i]), kDesignW - 80, 414 + 28 * i, kSmallButtonW, kSmallButtonH, 0,
            H::Right, V::Middle);
    auto cornerButton = [&t](const char* name, int right, int top) {
        t.Add(QString::fromUtf8(name), kDesignW - right, top, kSmallButtonW, kSmallButtonH, 0, H::Right,
            V::Top);
    };
    cornerButton("按钮托管-00", 80, 8);
    cornerButton("按钮语音-01", 80, 36);
    cornerButton("按钮查看成绩-00", 160, 8);
    cornerButton("按钮关闭成绩-00", 160, 8);
    t.Picture(QStringLiteral("查看成绩-00"), kMatchPanel, kDesignW - 256, 64, kOrderMarks, H::Right, V::Top);
    for (int i = 0; i < 4; ++i)
        t.Text(Pos("比赛信息", i), kDesignW - 248, 72 + 22 * i, 234, 20,
            FontText(12, false, kSong, 255, 255, 255), kLeftMiddle, kOrderMarks + 1, H::Right, V::Top);
    t.Picture(QStringLiteral("机器1-00"), kRobot, 0, 0, kOrderMarks);
    // The own auto-play banner: right of the move buttons, clear of the hand.
    t.Picture(QStringLiteral("托管中-00"), kAutoBanner, kDesignW / 2 + 60 + kPlayButtonW / 2 + 16,
        rowY + (kPlayButtonH - kAutoBanner.h) / 2, kOrderMarks, H::Centre, V::Bottom);

    // Speech bubbles beside each seat.
    const QString bubbleFont = FontText(12, false, kSong, 40, 40, 40);
    const int bubbleAt[4][2] = { { 100, 200 }, { 640, 30 }, { 1024 - 100 - 150, 200 }, { 120, 520 } };
    for (int p = 0; p < 4; ++p) {
        const LandlordSkin::Picture& pic = kBubble[p == 3 ? 2 : p == 2 ? 1 : 0];
        const Seat& s = kSeatsAt[p];
        t.Picture(Pos("说话", p), pic, bubbleAt[p][0], bubbleAt[p][1], kOrderBubble, s.h, s.v);
        t.Text(Pos("说话文字", p), bubbleAt[p][0] + 8, bubbleAt[p][1] + 10, pic.w - 18, 44, bubbleFont,
            kCentre, kOrderBubble + 1, s.h, s.v);
    }
    t.Text(QStringLiteral("飘动文字-00"), (kDesignW - 400) / 2, 372, 400, 24,
        FontText(16, true, kHei, 255, 255, 255), kCentre, kOrderBubble, H::Centre, V::Middle);
    t.Text(QStringLiteral("静止文字-00"), (kDesignW - 400) / 2, 200, 400, 22,
        FontText(14, true, kHei, 255, 255, 255), kCentre, kOrderBubble, H::Centre, V::Middle);
    for (const char* name : { "爆炸1-00", "爆炸2-00" }) {
        Element& bomb = t.Add(QString::fromUtf8(name), 0, 0, kBombSize, kBombSize, kOrderEffect);
        bomb.picture = kTableText + QString::fromLatin1(kBomb.file);
        bomb.picW = kBombSize;
        bomb.picH = kBombSize;
    }

    // The result sheet: measured from "结果图片-00", four rows of players.
    const int rx = (kDesignW - kResult.w) / 2;
    const int ry = (kDesignH - kResult.h) / 2;
    Element& sheet = t.Add(
        QStringLiteral("结果图片-00"), rx, ry, kResult.w, kResult.h, kOrderMarks, H::Centre, V::Middle);
    sheet.picture = kPicText + QString::fromLatin1(kResult.file);
    auto sheetItem = [&](const QString& name, int x, int y, int w, int h, const QString& font) {
        t.Text(name, rx + x, ry + y, w, h, font, kCentre, kOrderMarks + 1, H::Centre, V::Middle);
    };
    sheetItem(QStringLiteral("结果文字-00"), 16, 26, 228, 36, FontText(13, true, kSong, 255, 214, 64));
    const QString heading = FontText(12, true, kSong, 176, 208, 255);
    sheetItem(QStringLiteral("结果昵称-00"), 16, 66, 140, 18, heading);
    sheetItem(QStringLiteral("结果金币-00"), 160, 66, 84, 18, heading);
    for (int u = 1; u <= 4; ++u) {
        const QString row
            = u == 1 ? FontText(12, true, kSong, 255, 236, 120) : FontText(12, false, kSong, 255, 255, 255);
        sheetItem(Pos("结果昵称", u), 16, 66 + 20 * u, 140, 18, row);
        sheetItem(Pos("结果金币", u), 160, 66 + 20 * u, 84, 18, row);
    }
    sheetItem(QStringLiteral("结果继续-00"), 40, kResult.h - 36, kSheetButtonW, kSheetButtonH, QString());
    sheetItem(QStringLiteral("结果退出-00"), kResult.w - 40 - kSheetButtonW, kResult.h - 36, kSheetButtonW,
        kSheetButtonH, QString());

    // Card templates from the card picture library; the badge font.
    using namespace CardArt;
    t.Text(QStringLiteral("数字字体-00"), 0, 0, 20, 14, FontText(12, true, kHei, 220, 30, 30), kLeftMiddle,
        kOrderHand);
    for (int v = 0; v < kBackVariants; ++v) {
        t.Card(Pos("背面大牌", v), BigBack, v, kBigW, kBigH);
        t.Card(Pos("背面小牌", v), SmallBack, v, kSmallW, kSmallH);
    }
    for (int i = 0; i < 52; ++i) {
        t.Card(Pos("正面大牌", i), BigFace, i, kBigW, kBigH);
        t.Card(Pos("正面小牌", i), SmallFace, i, kSmallW, kSmallH);
        t.Card(Pos("上侧小牌", i), TopSmall, i, kSmallW, kSmallH);
        t.Card(Pos("左侧小牌", i), LeftSmall, i, kSmallW, kSmallH);
        t.Card(Pos("右侧小牌", i), RightSmall, i, kSmallW, kSmallH);
        t.Card(Pos("分数小牌", i), ScoreSmall, i, kMiniW, kMiniH);
    }
}

// Five states of a coloured face with a caption (none for the plain
// strips whose buttons write their own captions), side by side.
void CaptionStrip(QPainter& p, const QRect& area, const QColor& base, const QString& text, int pixelSize)
{
    const int w = area.width() / Skin::kStates;
    for (int s = 0; s < Skin::kStates; ++s) {
        const QRect r(area.left() + s * w, area.top(), w, area.height());
        QColor top = base.lighter(130), bottom = base.darker(110), ink(255, 255, 255);
        if (s == Skin::Pressed) {
            top = base.darker(120);
            bottom = base;
        } else if (s == Skin::Hover) {
            top = base.lighter(160);
            bottom = base.lighter(115);
            ink = QColor(255, 255, 210);
        } else if (s == Skin::Disabled) {
            top = QColor(200, 200, 200);
            bottom = QColor(160, 160, 160);
            ink = QColor(236, 236, 236);
        }
        Skin::ColouredFace(p, r, top, bottom, s == Skin::Focused ? QColor(30, 80, 200) : base.darker(220), 4);
        if (!text.isEmpty())
            Skin::CentredText(p, r.translated(0, s == Skin::Pressed ? 1 : 0), text, ink, pixelSize, true);
    }
}

// The climbing result sheet: the title over four rows of players under one
// heading, lines under the heading and above the buttons; no picture frame
// (the landlord sheet's), nothing under the result text.
void ClimbResultSheet(QPainter& p, const QRect& r)
{
    Skin::Panel(p, r, 10, QColor(26, 44, 78), QColor(222, 176, 64), 2);
    Skin::VerticalGradient(
        p, QRect(r.left() + 4, r.top() + 4, r.width() - 8, 22), QColor(60, 100, 170), QColor(34, 62, 116));
    Skin::CentredText(p, QRect(r.left(), r.top() + 4, r.width(), 22), QStringLiteral("游戏结果"),
        QColor(255, 236, 150), 15, true);
    // The heading's row is 66 to 84, the buttons start at 170.
    p.fillRect(QRect(r.left() + 12, r.top() + 85, r.width() - 24, 1), QColor(120, 150, 200));
    p.fillRect(QRect(r.left() + 12, r.top() + 166, r.width() - 24, 1), QColor(120, 150, 200));
}

// The climbing table's button faces the shared card-table pictures do not
// give: 开始, 亮喜 and 不亮 in the picture folder, the plain small strips in
// the common image folder and the match buttons in the skin folder. 出牌
// and 不出 come with the landlord pictures every program gets.
void AddClimbButtons(Catalog& c)
{
    const QString program = QStringLiteral("climb-client/");
    const QString pic = program + QStringLiteral("Image/Pic01/");
    const QString common = program + QStringLiteral("Image/Common/");
    const QString skin = program + QStringLiteral("Image/frame01/");
    auto strip = [&c](const QString& path, int w, int h, const QColor& base, const QString& text, int px) {
        c.AddPicture(path, w * Skin::kStates, h,
            [base, text, px](QPainter& p, const QRect& r) { CaptionStrip(p, r, base, text, px); });
    };
    strip(
        pic + QStringLiteral("开始.bmp"), kStartW, kStartH, QColor(40, 150, 70), QStringLiteral("开始"), 20);
    strip(pic + QStringLiteral("亮喜.bmp"), kPlayButtonW, kPlayButtonH, QColor(196, 120, 30),
        QStringLiteral("亮喜"), 17);
    strip(pic + QStringLiteral("不亮.bmp"), kPlayButtonW, kPlayButtonH, QColor(110, 116, 130),
        QStringLiteral("不亮"), 17);
    strip(common + QStringLiteral("smallbutton.bmp"), kSmallButtonW, kSmallButtonH, QColor(96, 130, 170),
        QString(), 12);
    strip(common + QStringLiteral("smallbutton1.bmp"), kSmallButtonW, kSmallButtonH, QColor(70, 140, 120),
        QString(), 12);
    strip(skin + QStringLiteral("按钮比赛信息.bmp"), kSmallButtonW, kSmallButtonH, QColor(60, 100, 170),
        QStringLiteral("查看成绩"), 12);
    strip(skin + QStringLiteral("按钮关闭信息.bmp"), kSmallButtonW, kSmallButtonH, QColor(60, 100, 170),
        QStringLiteral("关闭成绩"), 12);
    c.AddPicture(pic + QString::fromLatin1(kResult.file), kResult.w, kResult.h, ClimbResultSheet);
}

} // namespace

void AddClimbLayout(Catalog& c)
{
    AddClimbButtons(c);
    Table table;
    AddTable(table);
    const QByteArray gameMap = LayoutFile::WriteGameMap(table.Elements(), kDesignW, kDesignH);
    // No stop clock plays at this table.
    const std::vector<LayoutFile::AnimationType> types = AnimationTypes(false);
    std::vector<LayoutFile::AnimationItem> items;
    items.push_back({ QStringLiteral("浮动字"), 8, 60, false, true, { 1.0f } });
    items.push_back({ QStringLiteral("爆炸1"), 3, 70, false, false, { float(kBombFrames) } });
    items.push_back({ QStringLiteral("爆炸2"), 3, 70, false, false, { float(kBombFrames) } });
    const QByteArray aniMap = LayoutFile::WriteAniMap(types, items);
    if (gameMap.isEmpty() || aniMap.isEmpty()) {
        std::fprintf(stderr, "skin generator: a climbing layout text is not GBK\n");
        std::exit(1);
    }
    c.AddTextFile(QStringLiteral("climb-client/climb-client-GameMap.xml"), gameMap);
    c.AddTextFile(QStringLiteral("climb-client/climb-client-AniMap.xml"), aniMap);
    // The 喜 count's chime and the quick-chat phrases, a tone figure each,
    // lower for the male voice.
    c.AddSound(
        QStringLiteral("climb-client/Sound/fen.wav"), { { 1320, 60, 0.4, 30 }, { 1760, 90, 0.4, 30 } });
    const char* const phrases[] = { "快点吧.wav", "/:05好牌.wav", "大家好.wav" };
    for (int voice = 0; voice < 2; ++voice) {
        const double base = voice == 0 ? 220.0 : 330.0;
        const QString folder
            = QStringLiteral("climb-client/Sound/语音/") + (voice == 0 ? "man2/" : "women2/");
        int n = 0;
        for (const char* phrase : phrases) {
            QString name = QString::fromUtf8(phrase);
            name.remove(QStringLiteral("/:05")); // a file name holds no emote code
            c.AddSound(folder + name,
                { { base * (1 + 0.25 * n), 120, 0.4, 10 }, { base * (1.5 + 0.25 * n), 160, 0.4, 10 } });
            ++n;
        }
    }
}
