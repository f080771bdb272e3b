// The landlord table's layout files, "landlord-client-GameMap.xml" and
// "landlord-client-AniMap.xml", beside the program. The table is drawn for
// 1024 x 768 and anchored so that it holds from 760 x 560 up, with the cards
// at every scale the view uses (1 to 1.5):
//
//   top band     score board (left), bottom cards (centre), match gold (right)
//   below it     the turn clock with its three arrows
//   sides        seat blocks at the edges, the side hands beside them, the
//                side seats' played cards towards the middle
//   bottom       own played cards, the button row, the own hand; the own seat
//                block at the bottom left, auto-play and voice at the right
//
// Where two things share a place they never show at once: the bid marks,
// ready signs and the centre deck use the played cards' places before any
// card is played, and the play buttons stand over the own played cards only
// on the own turn, when those have been taken away.
#include "assets/generator/CardArt.h"
#include "assets/generator/Catalog.h"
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

// A side seat's ready sign, below the rows of its block.
constexpr int kSideReadyTop = 182;

// Draw orders of the families (the client puts its run-time copies relative
// to the anchors' orders).
enum Order {
    kOrderBack = -1000,
    kOrderBoard = 10,
    kOrderBoardText = 20,
    kOrderPanel = 30,
    kOrderHand0 = 1000,
    kOrderHand1 = 1100,
    kOrderHand2 = 1200,
    kOrderDeck = 1500,
    kOrderPlayed0 = 2000,
    kOrderPlayed1 = 2100,
    kOrderPlayed2 = 2200,
    kOrderClock = 2300,
    kOrderMarks = 3000,
    kOrderBubble = 5000,
    kOrderEffect = 9999,
};

using Table = CardTableElements;

Element& At(Element& e, H h, V v)
{
    e.across = h;
    e.down = v;
    return e;
}

// An element of the left seat mirrored to the right edge.
int MirrorX(int x, int w)
{
    return kDesignW - x - w;
}

void AddTable(Table& t)
{
    using namespace LayoutFile;
    // The felt under everything, and the frame's source for its tiled
    // background of the screen's size (which then covers this one). The
    // frame tiles the felt picture itself, not this element's copy, so the
    // element only needs to cover the table at its design size: every
    // extra pixel is one more pixel of a tiled copy kept for drawing.
    Element& felt = t.Picture(QStringLiteral("平铺-00"), kFelt, 0, 0, kOrderBack);
    felt.w = kDesignW;
    felt.h = kDesignH;
    felt.tile = true;
    felt.background = true;
    Shown(felt);

    // Top left: the score board with its three values.
    Shown(t.Picture(QStringLiteral("记分牌-00"), kScoreboard, 6, 6, kOrderBoard));
    const QString value = FontText(14, true, kHei, 255, 226, 96);
    Shown(t.Text(QStringLiteral("左上角底分-00"), 62, 8, 110, 24, value, kLeftMiddle, kOrderBoardText)).text
        = QStringLiteral("未定");
    t.Text(QStringLiteral("左上角叫分-00"), 62, 32, 110, 24, value, kLeftMiddle, kOrderBoardText);
    Shown(t.Text(QStringLiteral("左上角倍数-00"), 62, 56, 110, 24, value, kLeftMiddle, kOrderBoardText)).text
        = QStringLiteral("1倍");
    const QString label = FontText(13, true, kHei, 236, 236, 236);
    t.Text(QStringLiteral("文字叫分-00"), 186, 10, 64, 20, label, kLeftMiddle, kOrderBoardText).text
        = QStringLiteral("叫分中");
    t.Text(QStringLiteral("文字庄家-00"), 186, 34, 64, 20, label, kLeftMiddle, kOrderBoardText).text
        = QStringLiteral("庄家");
    t.Text(QStringLiteral("文字扣底-00"), 186, 58, 64, 20, label, kLeftMiddle, kOrderBoardText).text
        = QStringLiteral("扣底");

    // Top centre: the bottom cards on their background.
    At(t.Picture(QStringLiteral("分背景-00"), kBottomBack, (kDesignW - kBottomBack.w) / 2, 4, 90), H::Centre,
        V::Top);
    At(t.Add(QStringLiteral("位置底牌-00"), (kDesignW - CardArt::kBigW) / 2, 11, CardArt::kBigW,
           CardArt::kBigH, 100),
        H::Centre, V::Top);
    At(t.Text(QStringLiteral("扣底提示-00"), 362, 240, 300, 22, FontText(14, true, kHei, 255, 255, 255),
           kCentre, kOrderMarks),
        H::Centre, V::Middle)
        .text
        = QStringLiteral("请选择三张牌扣底");

    // Top right: the match gold and the match panel.
    At(t.Picture(QStringLiteral("中间银子-00"), kGold, kDesignW - 176, 8, kOrderBoard), H::Right, V::Top);
    At(t.Text(QStringLiteral("中间银文-00"), kDesignW - 148, 10, 142, 20,
           FontText(13, true, kHei, 255, 214, 64), kLeftMiddle, kOrderBoardText),
        H::Right, V::Top)
        .text
        = QStringLiteral("0 金币");
    At(t.Picture(QStringLiteral("查看成绩-00"), kMatchPanel, kDesignW - 256, 40, kOrderMarks), H::Right,
        V::Top);
    for (int i = 0; i < 4; ++i)
        At(t.Text(Pos("比赛信息", i), kDesignW - 248, 48 + 22 * i, 234, 20,
               FontText(12, false, kSong, 255, 255, 255), kLeftMiddle, kOrderMarks + 1),
            H::Right, V::Top);

    // The turn clock below the bottom cards: frame, digit place, digits and
    // the arrows to the left, the right and down.
    const int clockX = (kDesignW - kClock.w) / 2;
    At(t.Picture(QStringLiteral("时间外框-00"), kClock, clockX, 118, kOrderClock), H::Centre, V::Top);
    const int digitsX = (kDesignW - 2 * kDigitW) / 2;
    const int digitsY = 118 + (kClock.h - kDigitH) / 2;
    At(t.Add(QStringLiteral("时间位置-00"), digitsX, digitsY, 2 * kDigitW, kDigitH, kOrderClock), H::Centre,
        V::Top);
    for (int d = 0; d < 10; ++d) {
        Element& digit = t.Add(Pos("时间", d), digitsX, digitsY, kDigitW, kDigitH, kOrderClock + 1);
        digit.picture = kTableText + DigitFile(d);
        digit.picW = kDigitW;
        digit.picH = kDigitH;
        At(digit, H::Centre, V::Top);
    }
    const int arrowY = 118 + (kClock.h - kArrow[0].h) / 2;
    At(t.Picture(Pos("时间方向", 0), kArrow[0], clockX - 2 - kArrow[0].w, arrowY, kOrderClock), H::Centre,
        V::Top);
    At(t.Picture(Pos("时间方向", 1), kArrow[1], clockX + kClock.w + 2, arrowY, kOrderClock), H::Centre,
        V::Top);
    At(t.Picture(
           Pos("时间方向", 2), kArrow[2], (kDesignW - kArrow[2].w) / 2, 118 + kClock.h + 2, kOrderClock),
        H::Centre, V::Top);

    // Hands. The side hands hang on the middle of the view beside the seat
    // blocks; their anchors are as wide as a side card at the largest scale.
    const int sideW = CardArt::kSmallW * 3 / 2;
    At(t.Add(Pos("居中", 0), 88, (kDesignH - CardArt::kSmallH) / 2, sideW, CardArt::kSmallH, kOrderHand0),
        H::Left, V::Middle);
    At(t.Add(Pos("居中", 1), kDesignW - 92 - sideW, (kDesignH - CardArt::kSmallH) / 2, sideW,
           CardArt::kSmallH, kOrderHand1),
        H::Right, V::Middle);
    At(t.Add(Pos("居中", 2), (kDesignW - CardArt::kBigW) / 2, kDesignH - CardArt::kBigH, CardArt::kBigW,
           CardArt::kBigH, kOrderHand2),
        H::Centre, V::Bottom);

    // Played cards: the side rows start right of the left hand and end left
    // of the right hand (the client computes x); their tops come from here.
    const int playedY = 306;
    At(t.Add(Pos("出牌位", 0), 171, playedY, CardArt::kBigW, CardArt::kBigH, kOrderPlayed0), H::Left,
        V::Middle);
    At(t.Add(Pos("出牌位", 1), MirrorX(171, CardArt::kBigW), playedY, CardArt::kBigW, CardArt::kBigH,
           kOrderPlayed1),
        H::Right, V::Middle);
    At(t.Add(Pos("出牌位", 2), (kDesignW - CardArt::kBigW) / 2, 546, CardArt::kBigW, CardArt::kBigH,
           kOrderPlayed2),
        H::Centre, V::Bottom);

    // The deck in the middle while dealing.
    At(t.Add(QStringLiteral("中间牌-00"), (kDesignW - CardArt::kSmallW) / 2, 330, CardArt::kSmallW,
           CardArt::kSmallH, kOrderDeck),
        H::Centre, V::Middle);

    // Bid marks, no-bid marks and ready signs where the played cards will go.
    const int markY = 318;
    At(t.Add(QStringLiteral("位置叫分-00"), 176, markY, kNoBid.w, kNoBid.h, kOrderMarks), H::Left, V::Middle);
    At(t.Add(QStringLiteral("位置叫分-10"), MirrorX(176, kNoBid.w), markY, kNoBid.w, kNoBid.h, kOrderMarks),
        H::Right, V::Middle);
    At(t.Add(QStringLiteral("位置叫分-20"), (kDesignW - kNoBid.w) / 2, 520, kNoBid.w, kNoBid.h, kOrderMarks),
        H::Centre, V::Bottom);
    At(t.Picture(Pos("图片不叫", 0), kNoBid, 176, markY, kOrderMarks), H::Left, V::Middle);
    At(t.Picture(Pos("图片不叫", 1), kNoBid, MirrorX(176, kNoBid.w), markY, kOrderMarks), H::Right,
        V::Middle);
    At(t.Picture(Pos("图片不叫", 2), kNoBid, (kDesignW - kNoBid.w) / 2, 520, kOrderMarks), H::Centre,
        V::Bottom);
    for (int b = 0; b < 3; ++b)
        At(t.Picture(QStringLiteral("叫%1分-00").arg(b + 1), kBid[b], 176, markY, kOrderMarks), H::Left,
            V::Middle);
    At(t.Add(QStringLiteral("叫分底盘-00"), (kDesignW - 360) / 2, 460, 360, 60, kOrderMarks), H::Centre,
        V::Bottom);
    At(t.Picture(Pos("准备", 2), kReady, (kDesignW - kReady.w) / 2, 470, kOrderMarks), H::Centre, V::Bottom);

    // Seat blocks: auto-play and landlord marks over a seat plate, then the
    // name, the money and the card count. The side blocks sit a little above
    // the middle, the own block in the bottom-left corner.
    struct Block {
        int view;
        int top;
        H h;
        V v;
    };
    const Block blocks[] = { { 0, 247, H::Left, V::Middle }, { 1, 247, H::Right, V::Middle },
        { 2, kDesignH - 182, H::Left, V::Bottom } };
    const QString nameFont = FontText(12, true, kSong, 255, 255, 255);
    const QString moneyFont = FontText(12, false, kSong, 255, 222, 110);
    const QString countFont = FontText(12, false, kSong, 200, 232, 200);
    for (const Block& b : blocks) {
        auto x = [&b](int left, int w) { return b.h == H::Right ? MirrorX(left, w) : left; };
        const int T = b.top;
        At(t.Add(Pos("位置托管", b.view), x(6, kRobot.w), T + 4, kRobot.w, kRobot.h, kOrderMarks), b.h, b.v);
        At(t.Add(Pos("地主位", b.view), x(44, kLandlord.w), T, kLandlord.w, kLandlord.h, kOrderMarks), b.h,
            b.v);
        Shown(At(t.Picture(Pos("座位底板", b.view), kSeat, x(4, kSeat.w), T + 42, kOrderPanel), b.h, b.v));
        At(t.Add(Pos("秀圆心", b.view), x(43, 2), T + 81, 2, 2, kOrderPanel), b.h, b.v);
        At(t.Text(Pos("名字", b.view), x(0, 88), T + 124, 88, 18, nameFont, kCentre, kOrderPanel), b.h, b.v);
        At(t.Text(Pos("金币文字", b.view), x(0, 88), T + 142, 88, 18, moneyFont, kCentre, kOrderPanel), b.h,
            b.v);
        At(t.Text(Pos("位置张数", b.view), x(0, 88), T + 160, 88, 18, countFont, kCentre, kOrderPanel), b.h,
            b.v)
            .text
            = QStringLiteral("（0张）");
        // A side seat's ready sign stands under its block: after a hand the
        // last plays stay on the table while the seats get ready.
        if (b.view != 2)
            At(t.Picture(Pos("准备", b.view), kReady, x((88 - kReady.w) / 2, kReady.w), T + kSideReadyTop,
                   kOrderMarks),
                b.h, b.v);
    }
    t.Picture(QStringLiteral("地主-00"), kLandlord, 44, 247, kOrderMarks);
    t.Picture(QStringLiteral("机器1-00"), kRobot, 6, 251, kOrderMarks);
    At(t.Picture(QStringLiteral("托管中-00"), kAutoBanner, kDesignW - 136, kDesignH - 122, kOrderMarks),
        H::Right, V::Bottom);

    // Buttons: the client's button windows are centred on these. Bids and
    // plays share the row above the own hand.
    const int rowY = 585;
    auto rowButton = [&t, rowY](const char* name, int centreOffset) {
        At(t.Add(QString::fromUtf8(name), kDesignW / 2 + centreOffset - kPlayButtonW / 2, rowY, kPlayButtonW,
               kPlayButtonH),
            H::Centre, V::Bottom);
    };
    rowButton("按钮不叫-00", -126);
    rowButton("按钮1分-00", -42);
    rowButton("按钮2分-00", 42);
    rowButton("按钮3分-00", 126);
    rowButton("按钮放弃-00", -90);
    rowButton("按钮提示-00", 0);
    rowButton("按钮出牌-00", 90);
    rowButton("按钮投降-00", -210);
    rowButton("按钮看底-00", 210);
    At(t.Add(QStringLiteral("按钮开始-00"), (kDesignW - kStartW) / 2, rowY + kPlayButtonH / 2 - kStartH / 2,
           kStartW, kStartH),
        H::Centre, V::Bottom);
    auto cornerButton = [&t](const char* name, int right, int bottom) {
        At(t.Add(QString::fromUtf8(name), kDesignW - right, kDesignH - bottom, kSmallButtonW, kSmallButtonH),
            H::Right, V::Bottom);
    };
    cornerButton("按钮托管-00", 80, 32);
    cornerButton("按钮语音-00", 80, 60);
    cornerButton("按钮本土话-00", 80, 60);
    cornerButton("按钮看牌-00", 160, 32);

    // Speech bubbles beside each seat, their text inside.
    const QString bubbleFont = FontText(12, false, kSong, 40, 40, 40);
    struct Bubble {
        int view;
        int x, y;
        H h;
        V v;
    };
    // Each ends just above the played cards (the own seat's, left of its
    // hand). A line with an emote moves 22 down under the emote, and still
    // fits inside the bubble.
    const Bubble bubbles[] = { { 0, 172, 232, H::Left, V::Middle },
        { 1, MirrorX(172, kBubble[1].w), 232, H::Right, V::Middle }, { 2, 92, 500, H::Left, V::Bottom } };
    for (const Bubble& b : bubbles) {
        At(t.Picture(Pos("说话", b.view), kBubble[b.view], b.x, b.y, kOrderBubble), b.h, b.v);
        const int dx = b.view == 0 ? 12 : 6;
        At(t.Text(Pos("说话文字", b.view), b.x + dx, b.y + 10, kBubble[b.view].w - 18, 44, bubbleFont,
               kCentre, kOrderBubble + 1),
            b.h, b.v);
    }

    // The frame's floating and still texts in the middle of the table.
    At(t.Text(QStringLiteral("飘动文字-00"), (kDesignW - 400) / 2, 372, 400, 24,
           FontText(16, true, kHei, 255, 255, 255), kCentre, kOrderBubble),
        H::Centre, V::Middle);
    At(t.Text(QStringLiteral("静止文字-00"), (kDesignW - 400) / 2, 200, 400, 22,
           FontText(14, true, kHei, 255, 255, 255), kCentre, kOrderBubble),
        H::Centre, V::Middle);

    // The bomb's frames.
    Element& bomb = t.Add(QStringLiteral("爆炸1-00"), 0, 0, kBombSize, kBombSize, kOrderEffect);
    bomb.picture = kTableText + QString::fromLatin1(kBomb.file);
    bomb.picW = kBombSize;
    bomb.picH = kBombSize;

    // The result sheet: the dialog measures these from "结果图片-00" and
    // takes their colours; on the table they stay hidden.
    const int rx = (kDesignW - kResult.w) / 2;
    const int ry = (kDesignH - kResult.h) / 2;
    Element& sheet = At(t.Add(QStringLiteral("结果图片-00"), rx, ry, kResult.w, kResult.h, kOrderMarks),
        H::Centre, V::Middle);
    sheet.picture = kPicText + QString::fromLatin1(kResult.file);
    auto sheetItem = [&](const QString& name, int x, int y, int w, int h, const QString& font) {
        At(t.Text(name, rx + x, ry + y, w, h, font, kCentre, kOrderMarks + 1), H::Centre, V::Middle);
    };
    sheetItem(QStringLiteral("结果图标-00"), 16, 34, 32, 32, QString());
    sheetItem(QStringLiteral("结果文字-00"), 56, 32, 190, 38, FontText(13, true, kSong, 255, 214, 64));
    const QString heading = FontText(12, true, kSong, 176, 208, 255);
    sheetItem(QStringLiteral("结果昵称-00"), 16, 78, 140, 18, heading);
    sheetItem(QStringLiteral("结果金币-00"), 160, 78, 84, 18, heading);
    for (int u = 1; u <= 3; ++u) {
        // The own seat's row (the third) stands out.
        const QString row
            = u == 3 ? FontText(12, true, kSong, 255, 236, 120) : FontText(12, false, kSong, 255, 255, 255);
        sheetItem(Pos("结果昵称", u), 16, 78 + 22 * u, 140, 18, row);
        sheetItem(Pos("结果金币", u), 160, 78 + 22 * u, 84, 18, row);
    }

    // Card templates, pictures from the card picture library.
    using namespace CardArt;
    for (int v = 0; v < kBackVariants; ++v) {
        t.Card(Pos("背面大牌", v), BigBack, v, kBigW, kBigH);
        t.Card(Pos("背面小牌", v), SmallBack, v, kSmallW, kSmallH);
    }
    struct Face {
        const char* group;
        Kind kind;
        int w, h;
    };
    const Face faces[] = { { "正面大牌", BigFace, kBigW, kBigH }, { "正面小牌", SmallFace, kSmallW, kSmallH },
        { "上侧小牌", TopSmall, kSmallW, kSmallH }, { "左侧小牌", LeftSmall, kSmallW, kSmallH },
        { "右侧小牌", RightSmall, kSmallW, kSmallH }, { "分小牌", ScoreSmall, kMiniW, kMiniH } };
    for (const Face& f : faces)
        for (int i = 0; i < kCards; ++i)
            t.Card(Pos(f.group, i), f.kind, i, f.w, f.h);
}

} // namespace

LandlordLayoutTexts LandlordSkin::LandlordTable()
{
    Table table;
    AddTable(table);
    std::vector<LayoutFile::AnimationItem> items;
    // The frame's floating notices rise a pixel a step and stay shown.
    items.push_back({ QStringLiteral("浮动字"), 8, 60, false, true, { 1.0f } });
    // The bomb: its frames across the picture, once, then hidden.
    items.push_back({ QStringLiteral("爆炸1"), 3, 70, false, false, { float(kBombFrames) } });
    return { table.Elements(), LayoutFile::WriteAniMap(AnimationTypes(false), items) };
}

void AddLandlordLayout(Catalog& c)
{
    const LandlordLayoutTexts table = LandlordTable();
    const QByteArray gameMap = LayoutFile::WriteGameMap(table.elements, kDesignW, kDesignH);
    if (gameMap.isEmpty() || table.aniMap.isEmpty()) {
        std::fprintf(stderr, "skin generator: a landlord layout text is not GBK\n");
        std::exit(1);
    }
    c.AddTextFile(QStringLiteral("landlord-client/landlord-client-GameMap.xml"), gameMap);
    c.AddTextFile(QStringLiteral("landlord-client/landlord-client-AniMap.xml"), table.aniMap);
}
