// The landlord table's pictures: felt, score board, seat plates, marks, the
// turn clock, the bottom cards' background, the bomb's frames, speech
// bubbles, the match panel, the result sheet and the five-state strips of
// the table's buttons. Shapes on the magenta key are drawn without
// antialiasing so no edge pixel blends with the key; what lies inside a
// shape may be smooth.
#include "assets/generator/Catalog.h"
#include "assets/generator/Draw.h"
#include "assets/generator/LandlordSkin.h"
#include "assets/generator/Parts.h"

#include <QPainterPath>
#include <QtMath>

using namespace Skin;
using namespace LandlordSkin;

namespace {

const QColor kFeltGreen(22, 98, 60);
const QColor kWood(92, 52, 26);
const QColor kWoodDark(60, 32, 14);
const QColor kGoldEdge(222, 176, 64);
const QColor kPanelBlue(26, 44, 78);

// Builds a font by family name with a pixel size rather than a point size, so text has the same
// height in pixels whatever the painter's device resolution.
QFont Smooth(int pixelSize, bool bold)
{
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

// Saves and restores the painter around the text, so the antialiasing hint, font and pen set here
// do not leak into shapes the caller draws afterwards; the default alignment centres the text in
// r.
void Label(QPainter& p, const QRectF& r, const QString& text, const QColor& colour, int pixelSize, bool bold,
    Qt::Alignment align = Qt::AlignCenter)
{
    p.save();
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setFont(Smooth(pixelSize, bold));
    p.setPen(colour);
    p.drawText(r, int(align), text);
    p.restore();
}

// Text with a one-pixel dark outline, for marks that sit on the felt.
void OutlinedLabel(
    QPainter& p, const QRectF& r, const QString& text, const QColor& fill, const QColor& edge, int pixelSize)
{
    // Draws the text eight times in the edge colour, shifted one pixel in each direction except
    // the centre. The fill is drawn last so it lands on top and only the ring of shifted copies
    // shows around it.
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx != 0 || dy != 0)
                Label(p, r.translated(dx, dy), text, edge, pixelSize, true);
    Label(p, r, text, fill, pixelSize, true);
}

// Antialiasing is off and the pen is one pixel of the edge colour, so every edge pixel is either
// fill or edge and none is a blend.
void HardPolygon(QPainter& p, const QPolygonF& poly, const QColor& fill, const QColor& edge)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(edge, 1));
    p.setBrush(fill);
    p.drawPolygon(poly);
    p.restore();
}

// ---------------------------------------------------------------- table

void Felt(QImage& image)
{
    // Per-pixel grain from a hash of the position: the tile repeats without
    // a seam, and every build draws the same felt.
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Each pixel's colour depends only on its x and y. Because h % 9 lies in 0..8, grain
            // runs from -4 to 4.
            quint32 h = quint32(x) * 73856093u ^ quint32(y) * 19349663u;
            h ^= h >> 13;
            h *= 0x5bd1e995u;
            h ^= h >> 15;
            const int grain = int(h % 9) - 4;
            // A faint weave every fourth row and column.
            const int weave = ((x % 4 == 0) != (y % 4 == 0)) ? -3 : 0;
            // Green takes twice the grain, so with the weave it can move from 98 by -11 to +8. The
            // clamp keeps each channel within 0..255.
            line[x] = qRgb(std::clamp(kFeltGreen.red() + grain + weave, 0, 255),
                std::clamp(kFeltGreen.green() + grain * 2 + weave, 0, 255),
                std::clamp(kFeltGreen.blue() + grain + weave, 0, 255));
        }
    }
}

void Scoreboard(QPainter& p, const QRect& r)
{
    Panel(p, r, 6, kWood, kGoldEdge, 2);
    const char* labels[] = { "底分", "叫分", "倍数" };
    for (int i = 0; i < 3; ++i) {
        // Rows are 24 pixels high, starting 2 below the top; row 2, for example, starts at top +
        // 50.
        const QRect row(r.left() + 8, r.top() + 2 + 24 * i, 48, 24);
        Label(p, row, QString::fromUtf8(labels[i]), QColor(240, 226, 200), 14, true,
            Qt::AlignLeft | Qt::AlignVCenter);
        // Only rows 1 and 2 get a rule at their top edge, so the rules sit between rows and never
        // above the first.
        if (i > 0)
            p.fillRect(QRect(r.left() + 6, r.top() + 2 + 24 * i, r.width() - 12, 1), kWoodDark);
    }
    // A vertical rule 54 pixels in divides the label column from the values, stopping 6 pixels
    // short of the top and bottom.
    p.fillRect(QRect(r.left() + 54, r.top() + 6, 1, r.height() - 12), kWoodDark);
}

void SeatPlate(QPainter& p, const QRect& r)
{
    Panel(p, r, 8, QColor(34, 60, 96), QColor(150, 180, 220), 2);
    // An empty-chair silhouette: head and shoulders.
    p.save();
    // Antialiasing is switched on only inside save/restore, for the silhouette that lies within
    // the plate.
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(92, 122, 164));
    p.drawEllipse(QRectF(r.center().x() - 13, r.top() + 14, 27, 27));
    QPainterPath body;
    body.moveTo(r.left() + 14, r.bottom() - 8);
    // The body runs from 14 pixels inside each bottom corner and arcs up through control points at
    // top + 46; closeSubpath joins it back along the bottom.
    body.cubicTo(r.left() + 16, r.top() + 46, r.right() - 16, r.top() + 46, r.right() - 14, r.bottom() - 8);
    body.closeSubpath();
    p.drawPath(body);
    p.restore();
}

void LandlordMark(QPainter& p, const QRect& r)
{
    Disc(p, r, QColor(236, 186, 40));
    // The inner red disc is inset 3 pixels, which leaves a 3-pixel gold ring; the label is inset
    // 2.
    Disc(p, r.adjusted(3, 3, -3, -3), QColor(196, 30, 36));
    OutlinedLabel(
        p, r.adjusted(2, 2, -2, -2), QStringLiteral("地主"), QColor(255, 236, 140), QColor(90, 10, 10), 13);
}

void Robot(QPainter& p, const QRect& r)
{
    p.save();
    // The whole figure is drawn with hard edges. The pen set here outlines every shape until
    // restore.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(40, 44, 56));
    // Antenna, head, eyes and mouth.
    p.drawLine(r.center().x(), r.top() + 1, r.center().x(), r.top() + 6);
    p.setBrush(QColor(250, 90, 70));
    p.drawEllipse(QRect(r.center().x() - 2, r.top(), 4, 4));
    p.setBrush(QColor(176, 190, 206));
    p.drawRoundedRect(QRect(r.left() + 3, r.top() + 7, r.width() - 7, r.height() - 9), 4, 4);
    p.setBrush(QColor(60, 220, 255));
    p.drawRect(QRect(r.left() + 8, r.top() + 13, 5, 5));
    p.drawRect(QRect(r.right() - 13, r.top() + 13, 5, 5));
    // The mouth uses fillRect, which ignores the pen and brush, so it is a plain 2-pixel bar 8
    // pixels above the bottom.
    p.fillRect(QRect(r.left() + 10, r.bottom() - 8, r.width() - 20, 2), QColor(40, 44, 56));
    p.restore();
}

void AutoBanner(QPainter& p, const QRect& r)
{
    ColouredFace(p, r, QColor(255, 176, 64), QColor(214, 104, 20), QColor(120, 50, 0), 6);
    OutlinedLabel(p, r, QStringLiteral("托管中…"), QColor(255, 255, 255), QColor(120, 50, 0), 15);
}

void Badge(QPainter& p, const QRect& r, const QColor& top, const QColor& bottom, const QColor& edge,
    const QString& text, const QColor& ink, int pixelSize)
{
    ColouredFace(p, r, top, bottom, edge, 8);
    // The label rectangle is one pixel shorter, which lifts the centred text half a pixel. The
    // outline is the edge colour darkened by a factor of 1.6.
    OutlinedLabel(p, r.adjusted(0, 0, 0, -1), text, ink, edge.darker(160), pixelSize);
}

void ClockFace(QPainter& p, const QRect& r)
{
    p.save();
    // Antialiasing is off for every ellipse here, so the case and bells have hard edges like the
    // other shapes.
    p.setRenderHint(QPainter::Antialiasing, false);
    // Two bells on top, then the round case and a white face.
    p.setPen(QColor(90, 40, 10));
    p.setBrush(QColor(230, 120, 30));
    p.drawEllipse(QRect(r.left() + 4, r.top(), 16, 14));
    p.drawEllipse(QRect(r.right() - 19, r.top(), 16, 14));
    p.drawEllipse(QRect(r.left() + 2, r.top() + 4, r.width() - 5, r.height() - 5));
    p.setBrush(QColor(255, 255, 255));
    p.setPen(QColor(180, 90, 20));
    // The white face is inset 5 pixels from the case on the left and top, leaving a visible orange
    // rim.
    p.drawEllipse(QRect(r.left() + 7, r.top() + 9, r.width() - 15, r.height() - 15));
    p.restore();
}

// A digit on the clock's white face: its background is the face, so it
// needs no key and may be smooth.
void Digit(QImage& image, int d)
{
    // The white fill comes first, so any pixel the digit does not touch matches the clock face.
    image.fill(Qt::white);
    QPainter p(&image);
    // The text rectangle is extended one pixel downward, shifting the centred digit down by half a
    // pixel. The painter ends when the function returns, before the image is used.
    Label(p, image.rect().adjusted(0, 0, 0, 1), QString::number(d), QColor(190, 20, 20), 22, true);
}

void Arrow(QPainter& p, const QRect& r, int view)
{
    const QPointF c = QRectF(r).center();
    QPolygonF poly;
    // a is the half-length of the arrow and half the height of its head; b is half the shaft's
    // thickness. Each arrow is 20 pixels long, with a head 20 pixels tall and a shaft 10 pixels
    // thick.
    const double a = 10, b = 5;
    // Pointing at the seat: left, right, down.
    if (view == 0)
        poly << QPointF(c.x() - a, c.y()) << QPointF(c.x() + 2, c.y() - a) << QPointF(c.x() + 2, c.y() - b)
             << QPointF(c.x() + a, c.y() - b) << QPointF(c.x() + a, c.y() + b)
             << QPointF(c.x() + 2, c.y() + b) << QPointF(c.x() + 2, c.y() + a);
    else if (view == 1)
        poly << QPointF(c.x() + a, c.y()) << QPointF(c.x() - 2, c.y() - a) << QPointF(c.x() - 2, c.y() - b)
             << QPointF(c.x() - a, c.y() - b) << QPointF(c.x() - a, c.y() + b)
             << QPointF(c.x() - 2, c.y() + b) << QPointF(c.x() - 2, c.y() + a);
    else
        poly << QPointF(c.x(), c.y() + a) << QPointF(c.x() - a, c.y() - 2) << QPointF(c.x() - b, c.y() - 2)
             << QPointF(c.x() - b, c.y() - a) << QPointF(c.x() + b, c.y() - a)
             << QPointF(c.x() + b, c.y() - 2) << QPointF(c.x() + a, c.y() - 2);
    HardPolygon(p, poly, QColor(255, 214, 40), QColor(110, 60, 0));
}

void BottomBack(QPainter& p, const QRect& r)
{
    Panel(p, r, 10, QColor(14, 70, 42), QColor(190, 160, 70), 2);
    // The inner fill covers the panel's middle but stops 6 pixels from each side, so the border
    // band stays visible.
    p.fillRect(r.adjusted(6, 6, -6, -6), QColor(16, 80, 48));
}

// Frame k of the bomb: a burst that grows, then turns to smoke.
void BombFrame(QPainter& p, const QRect& r, int k)
{
    const QPointF c = QRectF(r).center();
    // grow runs from 1/kBombFrames on frame 0 up to 1 on the last frame.
    const double grow = double(k + 1) / kBombFrames;
    // The last two frames are smoke and return early, without drawing a burst.
    if (k >= kBombFrames - 2) {
        // Smoke: grey puffs.
        p.save();
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Qt::NoPen);
        const QColor smoke = k == kBombFrames - 2 ? QColor(130, 120, 110) : QColor(170, 166, 160);
        p.setBrush(smoke);
        // s is 28 on the next-to-last frame and 34 on the last, so the puffs swell as they pale.
        const double s = 22 + 6 * (k - kBombFrames + 3);
        for (int i = 0; i < 6; ++i) {
            const double a = i * M_PI / 3;
            // Six puffs are spaced 60 degrees apart on an ellipse 24 pixels wide and 20 pixels
            // tall around the centre.
            p.drawEllipse(QPointF(c.x() + 24 * std::cos(a), c.y() + 20 * std::sin(a)), s, s * 0.8);
        }
        p.restore();
        return;
    }
    // Builds a star with 2 × points vertices that alternate between the outer and inner radius,
    // each step π / points apart, with the whole star rotated by turn.
    auto star = [&](double outer, double inner, int points, double turn) {
        QPolygonF poly;
        for (int i = 0; i < 2 * points; ++i) {
            const double a = turn + i * M_PI / points;
            const double rad = i % 2 == 0 ? outer : inner;
            poly << QPointF(c.x() + rad * std::cos(a), c.y() + rad * std::sin(a));
        }
        return poly;
    };
    // The burst radius grows linearly with the frame, from 18 + 44 / kBombFrames on frame 0 toward
    // 62.
    const double R = 18 + 44 * grow;
    // Only the outer star's rotation depends on k, so its spikes turn from frame to frame while
    // the two inner stars stay fixed.
    HardPolygon(p, star(R, R * 0.55, 12, 0.1 * k), QColor(220, 40, 20), QColor(140, 20, 10));
    HardPolygon(p, star(R * 0.72, R * 0.4, 10, 0.3), QColor(255, 140, 20), QColor(255, 140, 20));
    HardPolygon(p, star(R * 0.45, R * 0.25, 8, 0.5), QColor(255, 236, 90), QColor(255, 236, 90));
    // The caption appears on frames 2 to 4 only, drawn with antialiasing off like the star edges.
    if (k >= 2 && k <= 4) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setFont(SharpFont(24, true));
        p.setPen(QColor(150, 10, 10));
        p.drawText(r, Qt::AlignCenter, QStringLiteral("炸弹"));
        p.restore();
    }
}

void Bubble(QPainter& p, const QRect& r, int view)
{
    QRect body = r;
    QPolygonF tail;
    if (view == 0) {
        // The tail takes 10 pixels on the side that faces its seat: left for view 0, right for
        // view 1, and the bottom for the other view.
        body.setLeft(r.left() + 10);
        // The tail's base sits one pixel inside the body, over the body's border, so the join
        // shows no border line.
        tail << QPointF(r.left(), r.top() + 24) << QPointF(body.left() + 1, r.top() + 16)
             << QPointF(body.left() + 1, r.top() + 32);
    } else if (view == 1) {
        body.setRight(r.right() - 10);
        tail << QPointF(r.right(), r.top() + 24) << QPointF(body.right() - 1, r.top() + 16)
             << QPointF(body.right() - 1, r.top() + 32);
    } else {
        body.setBottom(r.bottom() - 10);
        tail << QPointF(r.left() + 18, r.bottom()) << QPointF(r.left() + 14, body.bottom() - 1)
             << QPointF(r.left() + 32, body.bottom() - 1);
    }
    Panel(p, body, 10, QColor(255, 255, 244), QColor(120, 120, 110), 1);
    // The tail is filled and edged in the body's colour and drawn after the panel, so it covers
    // the border where it overlaps.
    HardPolygon(p, tail, QColor(255, 255, 244), QColor(255, 255, 244));
}

void MatchPanel(QPainter& p, const QRect& r)
{
    Panel(p, r, 6, kPanelBlue, QColor(140, 170, 220), 2);
}

void GoldCoin(QPainter& p, const QRect& r)
{
    Disc(p, r, QColor(240, 196, 40));
    // The inner disc is inset 4 pixels, which gives the coin a 4-pixel darker rim.
    Disc(p, r.adjusted(4, 4, -4, -4), QColor(255, 222, 90));
    Label(p, r, QStringLiteral("￥"), QColor(150, 100, 0), 12, true);
}

void ResultSheet(QPainter& p, const QRect& r)
{
    Panel(p, r, 10, kPanelBlue, kGoldEdge, 2);
    VerticalGradient(
        p, QRect(r.left() + 4, r.top() + 4, r.width() - 8, 22), QColor(60, 100, 170), QColor(34, 62, 116));
    Label(p, QRect(r.left(), r.top() + 4, r.width(), 22), QStringLiteral("游戏结果"), QColor(255, 236, 150),
        15, true);
    // Under the column headings, and above the buttons.
    p.fillRect(QRect(r.left() + 12, r.top() + 98, r.width() - 24, 1), QColor(120, 150, 200));
    p.fillRect(QRect(r.left() + 12, r.top() + 164, r.width() - 24, 1), QColor(120, 150, 200));
    // The landlord picture's frame.
    p.fillRect(QRect(r.left() + 15, r.top() + 33, 34, 34), QColor(120, 150, 200));
    p.fillRect(QRect(r.left() + 16, r.top() + 34, 32, 32), QColor(34, 60, 96));
}

// ---------------------------------------------------------------- buttons

struct Hue {
    // These are the four colours one button state needs: the gradient's top and bottom, the
    // border, and the label ink.
    QColor top, bottom, edge, ink;
};

Hue GameButtonHue(State s, const QColor& base)
{
    // Every state except Disabled derives from base. Disabled uses fixed greys whatever the
    // button's colour, and any state not listed is treated as Normal.
    switch (s) {
    case Pressed:
        return { base.darker(130), base.darker(105), base.darker(220), QColor(255, 255, 255) };
    case Focused:
        return { base.lighter(125), base, QColor(30, 80, 200), QColor(255, 255, 255) };
    case Hover:
        return { base.lighter(150), base.lighter(115), base.darker(200), QColor(255, 255, 210) };
    case Disabled:
        return { QColor(200, 200, 200), QColor(168, 168, 168), QColor(120, 120, 120), QColor(236, 236, 236) };
    case Normal:
    default:
        return { base.lighter(125), base.darker(110), base.darker(220), QColor(255, 255, 255) };
    }
}

// Five states of a labelled button side by side; the label moves down a
// pixel when pressed.
void LabelledStrip(QPainter& p, const QRect& area, const QColor& base, const QString& text, int pixelSize)
{
    // Each cell is area.width() / kStates wide. The strips are made kStates times the button
    // width, so each cell is exactly one button.
    const int w = area.width() / kStates;
    for (int s = 0; s < kStates; ++s) {
        const QRect r(area.left() + s * w, area.top(), w, area.height());
        const Hue hue = GameButtonHue(State(s), base);
        ColouredFace(p, r, hue.top, hue.bottom, hue.edge, 6);
        // With an empty label only the faces are drawn, and the client writes its own caption on
        // them.
        if (text.isEmpty())
            continue;
        const QRect label = r.translated(0, s == Pressed ? 1 : 0);
        // A one-pixel drop shadow in the border colour sits down and to the right, and the ink is
        // drawn over it. On the Pressed cell both move down one more pixel.
        Label(p, label.translated(1, 1), text, hue.edge, pixelSize, true);
        Label(p, label, text, hue.ink, pixelSize, true);
    }
}

void AddButtonStrips(Catalog& c)
{
    const QColor play(226, 128, 24);
    const QColor pass(70, 120, 190);
    const QColor bid(206, 66, 40);
    const QColor start(40, 150, 70);
    struct Strip {
        const char* file;
        QColor base;
    };
    const Strip playRow[] = { { "出牌", play }, { "提示", QColor(60, 150, 150) }, { "不出", pass },
        { "不叫", pass }, { "1分", bid }, { "2分", bid }, { "3分", bid } };
    for (const Strip& s : playRow) {
        const QString label = QString::fromUtf8(s.file);
        // Each strip's file name is its own label. The colour and label are captured by value, so
        // each painter keeps its own pair after the loop moves on.
        c.AddPicture(kPicDir + label + QStringLiteral(".bmp"), kPlayButtonW * kStates, kPlayButtonH,
            [base = s.base, label](QPainter& p, const QRect& r) { LabelledStrip(p, r, base, label, 17); });
    }
    // The small strip carries no label: 托管 and the voice button write
    // their captions on it.
    c.AddPicture(kPicDir + QStringLiteral("smallbutton.bmp"), kSmallButtonW * kStates, kSmallButtonH,
        [](QPainter& p, const QRect& r) { LabelledStrip(p, r, QColor(96, 130, 170), QString(), 12); });
    c.AddPicture(kPicDir + QStringLiteral("离开.bmp"), kSheetButtonW * kStates, kSheetButtonH,
        [](QPainter& p, const QRect& r) {
            LabelledStrip(p, r, QColor(150, 70, 60), QStringLiteral("离开"), 15);
        });
    c.AddPicture(kPicDir + QStringLiteral("继续.bmp"), kSheetButtonW * kStates, kSheetButtonH,
        [start](QPainter& p, const QRect& r) { LabelledStrip(p, r, start, QStringLiteral("继续"), 15); });
    c.AddPicture(kSkinDir + QStringLiteral("开始.bmp"), kStartW * kStates, kStartH,
        [start](QPainter& p, const QRect& r) { LabelledStrip(p, r, start, QStringLiteral("开始"), 20); });
}

QString TableFile(const Picture& pic)
{
    // Table pictures are named by the directory plus the file field of their Picture entry.
    return kTableDir + QString::fromLatin1(pic.file);
}

void Add(Catalog& c, const Picture& pic, Catalog::Painter paint)
{
    // The picture is registered at the size recorded in its Picture entry, and the painter is
    // moved into the catalogue.
    c.AddPicture(TableFile(pic), pic.w, pic.h, std::move(paint));
}

} // namespace

void AddLandlordPictures(Catalog& c)
{
    // The felt and digits use the image form because they set pixels directly or fill the whole
    // image; the other pictures are painted through a QPainter.
    c.AddPictureImage(TableFile(kFelt), kFelt.w, kFelt.h, Felt);
    Add(c, kScoreboard, Scoreboard);
    Add(c, kSeat, SeatPlate);
    Add(c, kLandlord, LandlordMark);
    Add(c, kRobot, Robot);
    Add(c, kAutoBanner, AutoBanner);
    Add(c, kReady, [](QPainter& p, const QRect& r) {
        Badge(p, r, QColor(90, 200, 110), QColor(30, 140, 60), QColor(10, 70, 30), QStringLiteral("准备"),
            QColor(255, 255, 255), 17);
    });
    for (int b = 0; b < 3; ++b)
        Add(c, kBid[b], [b](QPainter& p, const QRect& r) {
            Badge(p, r, QColor(255, 120, 70), QColor(200, 40, 20), QColor(110, 10, 0),
                QStringLiteral("%1分").arg(b + 1), QColor(255, 236, 100), 24);
        });
    Add(c, kNoBid, [](QPainter& p, const QRect& r) {
        Badge(p, r, QColor(170, 176, 190), QColor(110, 116, 130), QColor(50, 54, 64), QStringLiteral("不叫"),
            QColor(255, 255, 255), 22);
    });
    Add(c, kClock, ClockFace);
    for (int d = 0; d < 10; ++d)
        c.AddPictureImage(
            kTableDir + DigitFile(d), kDigitW, kDigitH, [d](QImage& image) { Digit(image, d); });
    for (int v = 0; v < 3; ++v)
        Add(c, kArrow[v], [v](QPainter& p, const QRect& r) { Arrow(p, r, v); });
    Add(c, kBottomBack, BottomBack);
    Add(c, kBomb, [](QPainter& p, const QRect& r) {
        // All bomb frames go into one picture, side by side, each kBombSize square, with frame k
        // starting k × kBombSize from the left.
        for (int k = 0; k < kBombFrames; ++k)
            BombFrame(p, QRect(r.left() + k * kBombSize, r.top(), kBombSize, kBombSize), k);
    });
    for (int v = 0; v < 3; ++v)
        Add(c, kBubble[v], [v](QPainter& p, const QRect& r) { Bubble(p, r, v); });
    Add(c, kMatchPanel, MatchPanel);
    Add(c, kGold, GoldCoin);
    // The result sheet goes under kPicDir rather than the table directory, matching the layout,
    // which points the sheet at kPicText plus the same file.
    c.AddPicture(kPicDir + QString::fromLatin1(kResult.file), kResult.w, kResult.h, ResultSheet);
    AddButtonStrips(c);
}
