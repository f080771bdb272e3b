// The mahjong table's pictures: tile faces in every picture set (a numeral,
// the suit's sign and a colour per suit, turned for the side seats), backs
// and wall stacks, the felt, marks, the turn clock, dice, action pictures,
// the claim popup's pieces, and in the common image folder the button
// strips, the popup's cancel button and the result sheet.
#include "assets/generator/Catalog.h"
#include "assets/generator/Draw.h"
#include "assets/generator/MahjongSkin.h"
#include "assets/generator/Parts.h"

#include <QPainterPath>
#include <QTransform>

using namespace Skin;
using namespace MahjongSkin;

namespace {

// Ivory is the face colour of upright tiles, the edge colour is the rim round the face and the
// thickness strip of backs, and the two greens are the side strip of faces and the top of backs.
const QColor kIvory(250, 246, 232);
const QColor kIvoryEdge(196, 186, 160);
const QColor kTileSide(46, 128, 92);
const QColor kBackGreen(34, 110, 76);
// Each of these three tables is indexed by suit: kind / 9 in UprightFace and s in the marks and
// the suit buttons. Index 0 pairs red with 万, 1 pairs green with 条, and 2 pairs blue with 筒.
const QColor kSuitColour[3] = { QColor(196, 24, 24), QColor(10, 122, 44), QColor(24, 64, 176) };
const QString kSuitSign[3] = { QStringLiteral("万"), QStringLiteral("条"), QStringLiteral("筒") };
// Indexed by rank, kind % 9, so rank 0 draws 一 and rank 8 draws 九.
const QString kNumerals[9] = { QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"),
    QStringLiteral("四"), QStringLiteral("五"), QStringLiteral("六"), QStringLiteral("七"),
    QStringLiteral("八"), QStringLiteral("九") };

// Every text drawn in this file goes through this helper. The size is set in pixels rather than
// points, so a label keeps its height relative to the fixed picture sizes.
QFont Smooth(int pixelSize, bool bold)
{
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

// Draws text centred in r. The save and restore keep the hint, font and pen from leaking into the
// caller's later drawing. With smooth false, both the painter hint and the font's style strategy
// turn antialiasing off.
void Label(QPainter& p, const QRectF& r, const QString& text, const QColor& colour, int pixelSize, bool bold,
    bool smooth = true)
{
    p.save();
    p.setRenderHint(QPainter::TextAntialiasing, smooth);
    QFont font = Smooth(pixelSize, bold);
    if (!smooth)
        font.setStyleStrategy(QFont::NoAntialias);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(r, Qt::AlignCenter, text);
    p.restore();
}

// Drawn on the key colour without smoothing: a smoothed edge would mix
// the key into its pixels, which then show as a magenta fringe.
void OutlinedLabel(QPainter& p, const QRectF& r, const QString& text, const QColor& fill, int pixelSize)
{
    // Eight dark copies, each offset by one pixel in every direction except the centre, form a
    // one-pixel outline. The fill colour is then drawn last, on top of them.
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx != 0 || dy != 0)
                Label(p, r.translated(dx, dy), text, QColor(30, 20, 10), pixelSize, true, false);
    Label(p, r, text, fill, pixelSize, true, false);
}

// A tile body: the face on top, a green side strip below (its thickness).
void TileBody(QPainter& p, const QRect& r, int side, const QColor& face)
{
    // Antialiasing is off so that the rounded corners stay hard-edged against the key-coloured
    // background.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(kTileSide);
    // First the whole tile is filled in the side green. The ivory rim then covers everything
    // except the bottom side rows, which stay green as the tile's thickness. Last, the face is
    // inset one pixel inside the rim.
    p.drawRoundedRect(QRectF(r).adjusted(0, 0, -1, -1), 3, 3);
    p.setBrush(kIvoryEdge);
    p.drawRoundedRect(QRectF(r.x(), r.y(), r.width() - 1, r.height() - side - 1), 3, 3);
    p.setBrush(face);
    p.drawRoundedRect(QRectF(r.x() + 1, r.y() + 1, r.width() - 3, r.height() - side - 3), 2, 2);
    p.restore();
}

// The upright face of a kind in w x h: the numeral in the upper part, the
// suit's sign below, both in the suit's colour.
QImage UprightFace(int kind, int w, int h)
{
    // The image is prefilled with the key colour, so the corners left outside the rounded body
    // stay key-coloured.
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(kKey);
    QPainter p(&img);
    // The thickness scales with the height but is never under 3 pixels. For example, with h 54 the
    // side is 6, faceH is 48, the numeral is 22 px and the sign is 16 px. The numeral is placed in
    // rows 1 to 25 and the sign from row 23, so the two bands overlap by a few rows.
    const int side = std::max(3, h / 9);
    TileBody(p, QRect(0, 0, w, h), side, kIvory);
    // The kind must be below 27 here, because suit indexes the three-entry colour and sign tables.
    const int suit = kind / 9;
    const int rank = kind % 9;
    const int faceH = h - side;
    const QColor ink = kSuitColour[suit];
    const int big = std::max(10, faceH * 11 / 24);
    const int small = std::max(9, faceH * 8 / 24);
    Label(p, QRectF(0, 1, w, faceH / 2 + 1), kNumerals[rank], ink, big, true);
    Label(p, QRectF(0, faceH / 2 - 1, w, faceH / 2), kSuitSign[suit], ink, small, true);
    return img;
}

QImage Turned(const QImage& upright, int quarters)
{
    // A whole number of turns, including 0 and −4, returns the picture as it is. Any other count
    // rotates it by that many quarter turns, which swaps its width and height for odd counts.
    if (quarters % 4 == 0)
        return upright;
    QTransform t;
    t.rotate(90.0 * quarters);
    return upright.transformed(t);
}

void AddFaces(Catalog& c)
{
    for (const FaceSet& set : kFaceSets) {
        // For a set turned an odd number of quarters, the upright face is drawn with width and
        // height swapped, so that after turning it exactly fills set.w × set.h. For example, a set
        // 40 wide and 30 high with rotate 1 draws a 30 × 40 upright face and turns it to 40 × 30.
        const bool across = set.rotate % 2 != 0;
        const int uw = across ? set.h : set.w;
        const int uh = across ? set.w : set.h;
        for (int kind = 0; kind < kKinds; ++kind)
            c.AddPictureImage(kTableDir + FaceFile(set, kind), set.w, set.h, [=](QImage& image) {
                const QImage face = Turned(UprightFace(kind, uw, uh), set.rotate);
                QPainter p(&image);
                p.drawImage(0, 0, face);
            });
    }
}

// The same layering as TileBody: the rim colour over the whole tile, the green back above a side
// strip of the given thickness, then a lighter outline inset 3 pixels.
void Back(QPainter& p, const QRect& r, int side)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(kIvoryEdge);
    p.drawRoundedRect(QRectF(r).adjusted(0, 0, -1, -1), 3, 3);
    p.setBrush(kBackGreen);
    p.drawRoundedRect(QRectF(r.x(), r.y(), r.width() - 1, r.height() - side - 1), 3, 3);
    p.setPen(QColor(90, 170, 120));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(r.x() + 3, r.y() + 3, r.width() - 7, r.height() - side - 7), 2, 2);
    p.restore();
}

void AddBacks(Catalog& c)
{
    // The side argument is the strip each back or wall piece shows below its green top. Wall
    // stacks use the thickest strip, 8 pixels.
    auto back = [&c](const Picture& pic, int side) {
        c.AddPicture(kTableDir + QString::fromLatin1(pic.file), pic.w, pic.h,
            [side](QPainter& p, const QRect& r) { Back(p, r, side); });
    };
    back(kBackOwn, 6);
    back(kBackSide, 4);
    back(kBackTop, 6);
    back(kWallDown, 8);
    back(kWallDown2, 8);
    back(kWallSide, 6);
}

void AddMarks(Catalog& c)
{
    c.AddPicture(
        kTableDir + QString::fromLatin1(kFelt.file), kFelt.w, kFelt.h, [](QPainter& p, const QRect& r) {
            // A dark green field with lighter lines every 8 pixels: vertical lines from column 0
            // and horizontal lines from row 4. AddTable tiles this picture across the whole design
            // area, so the grid repeats seamlessly.
            p.fillRect(r, QColor(24, 96, 66));
            p.setPen(QColor(30, 106, 74));
            for (int i = 0; i < r.width(); i += 8)
                p.drawLine(i, 0, i, r.height());
            for (int i = 4; i < r.height(); i += 8)
                p.drawLine(0, i, r.width(), i);
        });
    // Like the dealer, suit and robot marks, this is a disc inset one pixel with one bold
    // character centred on it.
    c.AddPicture(kTableDir + QString::fromLatin1(kWildMark.file), kWildMark.w, kWildMark.h,
        [](QPainter& p, const QRect& r) {
            Disc(p, r.adjusted(0, 0, -1, -1), QColor(236, 170, 20));
            CentredText(p, r, QStringLiteral("搭"), QColor(120, 20, 0), 12, true);
        });
    c.AddPicture(kTableDir + QString::fromLatin1(kLastMark.file), kLastMark.w, kLastMark.h,
        [](QPainter& p, const QRect& r) {
            // A downward-pointing triangle whose tip is at the bottom centre, drawn hard-edged.
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(QColor(120, 0, 0));
            p.setBrush(QColor(240, 40, 40));
            p.drawPolygon(
                QPolygon({ QPoint(0, 0), QPoint(r.width() - 1, 0), QPoint(r.width() / 2, r.height() - 1) }));
        });
    c.AddPicture(
        kTableDir + QString::fromLatin1(kDealer.file), kDealer.w, kDealer.h, [](QPainter& p, const QRect& r) {
            Disc(p, r.adjusted(0, 0, -1, -1), QColor(200, 30, 30));
            CentredText(p, r, QStringLiteral("庄"), QColor(255, 240, 200), 16, true);
        });
    // s follows the suit order, so the layout's groups 图片万, 图片条 and 图片筒 get the matching sign and
    // colour.
    for (int s = 0; s < 3; ++s)
        c.AddPicture(kTableDir + QString::fromLatin1(kSuitMark[s].file), kSuitMark[s].w, kSuitMark[s].h,
            [s](QPainter& p, const QRect& r) {
                Disc(p, r.adjusted(0, 0, -1, -1), QColor(250, 246, 232));
                CentredText(p, r, kSuitSign[s], kSuitColour[s], 16, true);
            });
    c.AddPicture(
        kTableDir + QString::fromLatin1(kRobot.file), kRobot.w, kRobot.h, [](QPainter& p, const QRect& r) {
            Disc(p, r.adjusted(0, 0, -1, -1), QColor(90, 110, 140));
            CentredText(p, r, QStringLiteral("托"), QColor(255, 255, 255), 16, true);
        });
    c.AddPicture(kTableDir + QString::fromLatin1(kAutoBanner.file), kAutoBanner.w, kAutoBanner.h,
        [](QPainter& p, const QRect& r) {
            ColouredFace(p, r, QColor(90, 110, 150), QColor(50, 64, 100), QColor(20, 28, 50), 6);
            CentredText(p, r, QStringLiteral("托管中..."), QColor(255, 255, 255), 14, true);
        });
    c.AddPicture(
        kTableDir + QString::fromLatin1(kReady.file), kReady.w, kReady.h, [](QPainter& p, const QRect& r) {
            ColouredFace(p, r, QColor(250, 214, 80), QColor(210, 150, 20), QColor(120, 80, 0), 6);
            CentredText(p, r, QStringLiteral("准备"), QColor(80, 30, 0), 16, true);
        });
    c.AddPicture(kTableDir + QString::fromLatin1(kScoreboard.file), kScoreboard.w, kScoreboard.h,
        [](QPainter& p, const QRect& r) {
            ColouredFace(p, r, QColor(70, 46, 24), QColor(44, 26, 12), QColor(200, 160, 60), 6);
        });
    // The title sits in the top band, rows 4 to 25. The layout places the three suit buttons at by
    // + 36, below it.
    c.AddPicture(kTableDir + QString::fromLatin1(kSuitChoiceBack.file), kSuitChoiceBack.w, kSuitChoiceBack.h,
        [](QPainter& p, const QRect& r) {
            ColouredFace(p, r, QColor(40, 60, 96), QColor(20, 32, 56), QColor(200, 170, 80), 8);
            p.setPen(QColor(255, 236, 160));
            p.setFont(Smooth(14, true));
            p.drawText(QRect(0, 4, r.width(), 22), Qt::AlignCenter, QStringLiteral("请选择定缺的花色"));
        });
    c.AddPicture(kTableDir + QString::fromLatin1(kMeldArrow.file), kMeldArrow.w, kMeldArrow.h,
        [](QPainter& p, const QRect& r) { Disc(p, r.adjusted(0, 0, -1, -1), QColor(240, 60, 40)); });
}

// The index gives the direction the tip points: 0 is left, 1 is up, 2 is right, and 3 or any other
// value is down. This matches the layout's 时间方向 arrows, which sit left of, above, right of and
// below the clock in that order.
void Arrow(QPainter& p, const QRect& r, int towards)
{
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(120, 60, 0));
    p.setBrush(QColor(255, 200, 40));
    const int w = r.width() - 1, h = r.height() - 1;
    QPolygon poly;
    switch (towards) {
    case 0:
        poly = QPolygon({ QPoint(0, h / 2), QPoint(w, 0), QPoint(w, h) });
        break;
    case 1:
        poly = QPolygon({ QPoint(w / 2, 0), QPoint(w, h), QPoint(0, h) });
        break;
    case 2:
        poly = QPolygon({ QPoint(w, h / 2), QPoint(0, h), QPoint(0, 0) });
        break;
    default:
        poly = QPolygon({ QPoint(w / 2, h), QPoint(0, 0), QPoint(w, 0) });
        break;
    }
    p.drawPolygon(poly);
}

void AddClockAndDice(Catalog& c)
{
    // The wait picture reuses this clock face and adds its text. The layout stacks both pictures
    // at the same place.
    auto clock = [](QPainter& p, const QRect& r) {
        ColouredFace(p, r, QColor(250, 240, 210), QColor(214, 196, 150), QColor(100, 70, 20), 10);
    };
    c.AddPicture(kTableDir + QString::fromLatin1(kClock.file), kClock.w, kClock.h, clock);
    c.AddPicture(kTableDir + QString::fromLatin1(kClockWait.file), kClockWait.w, kClockWait.h,
        [clock](QPainter& p, const QRect& r) {
            clock(p, r);
            CentredText(p, r, QStringLiteral("等待"), QColor(120, 60, 0), 16, true);
        });
    // Each digit cell is filled in the clock face's colour, so the two-digit slot the layout
    // centres in the clock blends with the face.
    for (int d = 0; d < 10; ++d)
        c.AddPicture(kTableDir + DigitFile(d), kDigitW, kDigitH, [d](QPainter& p, const QRect& r) {
            p.fillRect(r, QColor(250, 240, 210));
            CentredText(p, r, QString::number(d), QColor(160, 20, 20), 22, true);
        });
    for (int a = 0; a < 4; ++a) {
        // The turn arrows and the claim arrows share one shape per direction and differ only in
        // their files and sizes.
        c.AddPicture(kTableDir + QString::fromLatin1(kArrow[a].file), kArrow[a].w, kArrow[a].h,
            [a](QPainter& p, const QRect& r) { Arrow(p, r, a); });
        c.AddPicture(kTableDir + QString::fromLatin1(kClaimArrow[a].file), kClaimArrow[a].w, kClaimArrow[a].h,
            [a](QPainter& p, const QRect& r) { Arrow(p, r, a); });
    }
    // Die faces 0 (blank) to 6, one picture each.
    for (int f = 0; f < 7; ++f)
        c.AddPicture(kTableDir + DieFile(f), kDieSize, kDieSize, [f](QPainter& p, const QRect& cell) {
            // Each row is a 3 × 3 grid read row by row, and face 0 is all zero, so it stays blank.
            // Pip i is centred near (7 + 8·(i%3), 7 + 8·(i/3)) plus 2. For example, face 3 sets
            // entries 0, 4 and 8, which gives a diagonal from the top left to the bottom right.
            static const int pips[7][9] = { {}, { 0, 0, 0, 0, 1 }, { 1, 0, 0, 0, 0, 0, 0, 0, 1 },
                { 1, 0, 0, 0, 1, 0, 0, 0, 1 }, { 1, 0, 1, 0, 0, 0, 1, 0, 1 }, { 1, 0, 1, 0, 1, 0, 1, 0, 1 },
                { 1, 0, 1, 1, 0, 1, 1, 0, 1 } };
            ColouredFace(p, cell, QColor(255, 255, 255), QColor(220, 220, 220), QColor(60, 60, 60), 6);
            for (int i = 0; i < 9; ++i) {
                if (!pips[f][i])
                    continue;
                const int x = 7 + (i % 3) * 8;
                const int y = 7 + (i / 3) * 8;
                p.setPen(Qt::NoPen);
                // Faces 1 and 4 get red pips and every other face gets black ones.
                p.setBrush(f == 1 || f == 4 ? QColor(200, 20, 20) : QColor(20, 20, 20));
                p.drawEllipse(QRect(x - 1, y - 1, 6, 6));
            }
        });
}

void AddActions(Catalog& c)
{
    c.AddPicture(kTableDir + QString::fromLatin1(kActionBack.file), kActionBack.w, kActionBack.h,
        [](QPainter& p, const QRect& r) {
            ColouredFace(p, r, QColor(60, 40, 20), QColor(30, 18, 8), QColor(230, 190, 90), 14);
        });
    // i counts through kActions in the same order the layout uses. As a result, action0.bmp,
    // action1.bmp and so on pair with the same groups in both files.
    int i = 0;
    for (const Action& a : kActions) {
        const QString text = QString::fromUtf8(a.text);
        // These four indices are drawn in gold and all other actions in near-white. Texts longer
        // than one character use 30 px instead of 38 so that they fit the picture.
        const bool hu = i == 3 || i == 5 || i == 13 || i == 15;
        c.AddPicture(kTableDir + QStringLiteral("action%1.bmp").arg(i), kActionPic.w, kActionPic.h,
            [text, hu](QPainter& p, const QRect& r) {
                OutlinedLabel(
                    p, r, text, hu ? QColor(255, 210, 40) : QColor(255, 250, 240), text.size() > 1 ? 30 : 38);
            });
        ++i;
    }
    // The claim words are numbered in kClaimWords order, matching the layout's word%1.bmp
    // elements.
    int w = 0;
    for (const char* word : kClaimWords) {
        const QString text = QString::fromUtf8(word);
        c.AddPicture(kTableDir + QStringLiteral("word%1.bmp").arg(w++), kClaimWord.w, kClaimWord.h,
            [text](QPainter& p, const QRect& r) {
                ColouredFace(p, r, QColor(250, 214, 80), QColor(210, 150, 20), QColor(120, 80, 0), 5);
                CentredText(p, r, text, QColor(120, 20, 0), 18, true);
            });
    }
}

void AddPopupPieces(Catalog& c)
{
    // The popup is built from solid colour pieces. A 16 × 16 fill is tiled inside, the edges are
    // kPopupEdge thick and 16 long, and the corners are squares of a darker edge colour. These
    // sizes match the elements the layout declares for them.
    const QColor fill(36, 52, 86);
    const QColor edge(214, 180, 90);
    auto solid = [&c](const QString& name, int w, int h, QColor colour) {
        c.AddPicture(
            kTableDir + name, w, h, [colour](QPainter& p, const QRect& r) { p.fillRect(r, colour); });
    };
    solid(QStringLiteral("c_fill.bmp"), 16, 16, fill);
    solid(QStringLiteral("c_left.bmp"), kPopupEdge, 16, edge);
    solid(QStringLiteral("c_right.bmp"), kPopupEdge, 16, edge);
    solid(QStringLiteral("c_top.bmp"), 16, kPopupEdge, edge);
    solid(QStringLiteral("c_bottom.bmp"), 16, kPopupEdge, edge);
    for (const char* corner : { "c_tl.bmp", "c_tr.bmp", "c_bl.bmp", "c_br.bmp" })
        solid(QString::fromLatin1(corner), kPopupEdge, kPopupEdge, edge.darker(130));
    for (const Picture& row : { kRowHighlight, kRowHighlight2 })
        c.AddPicture(
            kTableDir + QString::fromLatin1(row.file), row.w, row.h, [](QPainter& p, const QRect& r) {
                p.setRenderHint(QPainter::Antialiasing, false);
                // A 2-pixel gold rectangle inset from the border, with no fill.
                p.setPen(QPen(QColor(255, 220, 60), 2));
                p.setBrush(Qt::NoBrush);
                p.drawRect(r.adjusted(1, 1, -2, -2));
            });
}

void StripWithText(Catalog& c, const QString& path, int w, int h, const QString& text, int pixel)
{
    // The picture holds kStates cells side by side, each w × h, and Strip calls the lambda once
    // per cell with its state. The text ink follows the state through InkOf.
    c.AddPicture(path, w * kStates, h, [text, pixel](QPainter& p, const QRect& area) {
        Strip(p, area, 6, [text, pixel](QPainter& q, const QRect& r, State s) {
            CentredText(q, r, text, InkOf(s), pixel, true);
        });
    });
}

void AddCommonImages(Catalog& c)
{
    StripWithText(c, kCommonDir + QStringLiteral("开始.bmp"), kStartW, kStartH, QStringLiteral("开 始"), 18);
    // The auto-play strip carries no text: the button's caption changes.
    StripWithText(
        c, kCommonDir + QStringLiteral("smallbutton.bmp"), kSmallButtonW, kSmallButtonH, QString(), 12);
    // The file names and captions come from kSuitSign, for example 按钮万.bmp reading 缺万. Enabled
    // states use the suit's colour, and only the disabled state falls back to the common state
    // ink.
    for (int s = 0; s < 3; ++s) {
        const QString name = QStringLiteral("按钮%1.bmp").arg(kSuitSign[s]);
        const QString text = QStringLiteral("缺") + kSuitSign[s];
        const QColor ink = kSuitColour[s];
        c.AddPicture(kCommonDir + name, kSuitButtonW * kStates, kSuitButtonH,
            [text, ink](QPainter& p, const QRect& area) {
                Strip(p, area, 6, [text, ink](QPainter& q, const QRect& r, State st) {
                    CentredText(q, r, text, st == Disabled ? InkOf(st) : ink, 18, true);
                });
            });
    }
    // The cells are square: each is kCancelW wide and kCancelW high.
    c.AddPicture(kCommonDir + QStringLiteral("取消.bmp"), kCancelW * kStates, kCancelW,
        [](QPainter& p, const QRect& area) {
            Strip(p, area, 4, [](QPainter& q, const QRect& r, State s) {
                CentredText(q, r, QStringLiteral("过"), InkOf(s), 14, true);
            });
        });
    StripWithText(c, kCommonDir + QStringLiteral("继续.bmp"), kSheetButtonW, kSheetButtonH,
        QStringLiteral("继 续"), 15);
    StripWithText(c, kCommonDir + QStringLiteral("离开.bmp"), kSheetButtonW, kSheetButtonH,
        QStringLiteral("离 开"), 15);
    c.AddPicture(kCommonDir + QString::fromLatin1(kResult.file), kResult.w, kResult.h,
        [](QPainter& p, const QRect& r) {
            Skin::Panel(p, r, 14, QColor(34, 46, 70), QColor(200, 160, 70), 4);
            p.setPen(QColor(255, 226, 120));
            p.setFont(Smooth(20, true));
            p.drawText(QRect(0, 8, r.width(), 30), Qt::AlignCenter, QStringLiteral("本局结果"));
            p.setPen(QColor(80, 100, 140));
            // The dividers run from row 44 to 326, the span the layout's sheet texts fill: the
            // names from ry + 46 to the totals ending at ry + 326. Each divider sits 2 pixels left
            // of columns 1 and 3.
            p.drawLine(kSheetColumnX[1] - 2, 44, kSheetColumnX[1] - 2, 326);
            p.drawLine(kSheetColumnX[3] - 2, 44, kSheetColumnX[3] - 2, 326);
            // The window for the clock: a gold ring around key-coloured
            // pixels, which the shaped sheet leaves out.
            const QRect window(kSheetWindowX, kSheetWindowY, kSheetWindowW, kSheetWindowH);
            p.save();
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(200, 160, 70));
            // A 3-pixel gold frame is drawn first, then the inside is refilled with the key
            // colour.
            p.drawRect(window.adjusted(-3, -3, 3, 3));
            p.fillRect(window, kKey);
            p.restore();
        });
}

} // namespace

// Table pictures go under kTableDir. Only AddCommonImages writes under kCommonDir, drawing the
// button strips, the popup's cancel button and the result sheet.
void AddMahjongPictures(Catalog& c)
{
    AddFaces(c);
    AddBacks(c);
    AddMarks(c);
    AddClockAndDice(c);
    AddActions(c);
    AddPopupPieces(c);
    AddCommonImages(c);
}
