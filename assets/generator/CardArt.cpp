// Card faces and backs. Every face shows its rank and suit where the card
// tables leave a card visible under its neighbour: the own fan keeps a strip
// of 19 pixels on the left, the left-hand column a strip along the top, the
// right-hand column a strip along the bottom. Red suits are red, black suits
// black; the big joker is red and gold, the small joker black and grey.
#include "assets/generator/CardArt.h"
#include "assets/generator/Catalog.h"
#include "assets/generator/Draw.h"
#include "assets/generator/Parts.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace CardArt {

namespace {

// Ink and paint colours: kRed inks diamonds, hearts and index 53; kBlack the clubs, spades and
// index 52; kGold paints the big joker's star and the emblem on the backs.
const QColor kRed(196, 18, 32);
const QColor kBlack(22, 22, 34);
const QColor kGold(214, 160, 20);
const QColor kFaceWhite(252, 252, 248);
const QColor kEdge(96, 96, 110);
const QColor kBackBlue(34, 74, 156);
const QColor kBackLine(92, 140, 214);

// Cards are indexed suit by suit, 13 to a suit, so index / 13 gives 0 to 3 for indices 0 to 51 and
// 4 (Jokers) for 52 and 53.
enum Suit { Diamonds, Clubs, Hearts, Spades, Jokers };

int SuitOf(int index)
{
    // Example: index 27 gives 27 / 13 = 2, Hearts, and 27 % 13 = 1, the rank "4".
    return index / 13;
}

bool IsRed(int index)
{
    const int s = SuitOf(index);
    // Index 53 counts as red although its suit is Jokers, so the big joker's text and corner
    // column come out red while index 52 stays black.
    return s == Diamonds || s == Hearts || index == 53;
}

QColor InkOf(int index)
{
    return IsRed(index) ? kRed : kBlack;
}

QString RankText(int index)
{
    // Ranks run from 3 up to 2, in the order index % 13 counts them. Each joker path returns
    // before asking for a rank, so only indices 0 to 51 reach this table.
    static const char* ranks[] = { "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A", "2" };
    return QString::fromLatin1(ranks[index % 13]);
}

// Number of pips on a number card (A counts 1), 0 for court cards.
int PipCount(int index)
{
    // k from 0 to 7 is a rank from 3 to 10, which has k + 3 pips (k = 7, the "10", has 10). J, Q
    // and K are k = 8 to 10 and fall through to 0; the ace (11) has 1 pip and the 2 (12) has 2.
    const int k = index % 13;
    if (k <= 7)
        return k + 3;
    if (k == 11)
        return 1;
    if (k == 12)
        return 2;
    return 0;
}

QPainterPath Circle(double cx, double cy, double r)
{
    QPainterPath p;
    p.addEllipse(QPointF(cx, cy), r, r);
    return p;
}

QPainterPath Polygon(std::initializer_list<QPointF> points)
{
    QPainterPath p;
    // The closed subpath gives united() a filled shape to join with the circles.
    p.addPolygon(QPolygonF(QList<QPointF>(points)));
    p.closeSubpath();
    return p;
}

// A suit's shape in the unit square.
QPainterPath UnitSuit(int suit)
{
    // Each suit is a union of circles and polygons in the unit square; DrawSuit scales it to the
    // box it is given. Suit 4 (Jokers) and any other value take the star.
    switch (suit) {
    case Diamonds:
        return Polygon({ { 0.5, 0.0 }, { 0.9, 0.5 }, { 0.5, 1.0 }, { 0.1, 0.5 } });
    case Hearts:
        return Circle(0.28, 0.3, 0.24)
            .united(Circle(0.72, 0.3, 0.24))
            .united(Polygon({ { 0.05, 0.4 }, { 0.5, 0.98 }, { 0.95, 0.4 }, { 0.5, 0.22 } }));
    case Spades:
        return Circle(0.29, 0.56, 0.22)
            .united(Circle(0.71, 0.56, 0.22))
            .united(Polygon({ { 0.08, 0.5 }, { 0.5, 0.0 }, { 0.92, 0.5 }, { 0.5, 0.7 } }))
            .united(Polygon({ { 0.5, 0.58 }, { 0.3, 1.0 }, { 0.7, 1.0 } }));
    case Clubs:
        return Circle(0.5, 0.26, 0.22)
            .united(Circle(0.25, 0.58, 0.22))
            .united(Circle(0.75, 0.58, 0.22))
            .united(Polygon({ { 0.5, 0.3 }, { 0.3, 0.6 }, { 0.7, 0.6 } }))
            .united(Polygon({ { 0.5, 0.5 }, { 0.3, 1.0 }, { 0.7, 1.0 } }));
    default: {
        // A five-pointed star for the jokers.
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            // Ten vertices, 36 degrees apart, starting straight up. They alternate between radius
            // 0.5 (the points) and 0.21 (the notches). The centre at y = 0.54 puts the top point
            // at 0.04 and leaves room below the lower points.
            const double a = -M_PI / 2 + i * M_PI / 5;
            const double r = i % 2 == 0 ? 0.5 : 0.21;
            star << QPointF(0.5 + r * std::cos(a), 0.54 + r * std::sin(a));
        }
        QPainterPath p;
        p.addPolygon(star);
        p.closeSubpath();
        return p;
    }
    }
}

// Turning about the box's centre and then moving to its corner keeps an upside-down suit in the
// same box; scaling by the box's size stretches the unit shape to fill it.
void DrawSuit(QPainter& p, int suit, const QRectF& box, const QColor& colour, bool upsideDown = false)
{
    p.save();
    p.translate(box.center());
    if (upsideDown)
        p.rotate(180);
    p.translate(-box.width() / 2, -box.height() / 2);
    p.scale(box.width(), box.height());
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(UnitSuit(suit));
    p.restore();
}

QFont RankFont(int pixelSize)
{
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPixelSize(pixelSize);
    f.setBold(true);
    return f;
}

// The rank, squeezed to the box's width when it would not fit ("10").
void DrawRank(QPainter& p, const QRectF& box, const QString& text, const QColor& colour, int pixelSize)
{
    p.save();
    QFont f = RankFont(pixelSize);
    p.setFont(f);
    // A text wider than the box is squeezed across only, by box width / natural width. The local
    // rect is the wider of the two widths, so after the squeeze it spans exactly the box. Example:
    // a 24-pixel "10" in a 16-pixel box scales by 2/3, and its 24-pixel rect lands 16 pixels wide.
    const double natural = QFontMetricsF(f).horizontalAdvance(text);
    const QPointF centre = box.center();
    p.translate(centre);
    if (natural > box.width())
        p.scale(box.width() / natural, 1.0);
    p.setPen(colour);
    const QRectF local(
        -std::max(natural, box.width()) / 2, -box.height() / 2, std::max(natural, box.width()), box.height());
    p.drawText(local, Qt::AlignCenter, text);
    p.restore();
}

void DrawText(QPainter& p, const QRectF& box, const QString& text, const QColor& colour, int pixelSize)
{
    p.save();
    p.setFont(RankFont(pixelSize));
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter, text);
    p.restore();
}

// The white card with its edge; the corners outside the rounding stay key.
void CardBody(QPainter& p, const QRect& r, int radius, const QColor& fill)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(kEdge);
    p.setBrush(fill);
    // Antialiasing is off and the rect is shrunk by one pixel so the 1-pixel edge lies whole
    // inside the image with no blended pixels; the corner pixels outside the rounding are left
    // unpainted.
    p.drawRoundedRect(QRectF(r).adjusted(0, 0, -1, -1), radius, radius);
    p.restore();
}

// "J O K E R" down a narrow column.
void JokerColumn(QPainter& p, const QRectF& column, const QColor& colour, int pixelSize)
{
    const QString letters = QStringLiteral("JOKER");
    // Each letter gets a fifth of the column. Example: on a big face, CornerIndex passes a 19 *
    // 3.3 = 62.7-pixel column, so each letter gets about 12.5 pixels at a 12-pixel font.
    const double step = column.height() / letters.size();
    for (int i = 0; i < letters.size(); ++i)
        DrawText(p, QRectF(column.left(), column.top() + i * step, column.width(), step), letters.mid(i, 1),
            colour, pixelSize);
}

// Pip places of the number cards: column (0 left, 1 middle, 2 right) and row
// (0 top to 1 bottom).
struct Pip {
    int col;
    double row;
};
// Layouts exist for 2 to 10 pips. For any other count the list is empty: the ace (1) and the court
// cards (0) are drawn by BigCentre before a layout is asked for.
std::vector<Pip> PipLayout(int n)
{
    switch (n) {
    case 2:
        return { { 1, 0 }, { 1, 1 } };
    case 3:
        return { { 1, 0 }, { 1, 0.5 }, { 1, 1 } };
    case 4:
        return { { 0, 0 }, { 2, 0 }, { 0, 1 }, { 2, 1 } };
    case 5:
        return { { 0, 0 }, { 2, 0 }, { 1, 0.5 }, { 0, 1 }, { 2, 1 } };
    case 6:
        return { { 0, 0 }, { 2, 0 }, { 0, 0.5 }, { 2, 0.5 }, { 0, 1 }, { 2, 1 } };
    case 7:
        return { { 0, 0 }, { 2, 0 }, { 1, 0.25 }, { 0, 0.5 }, { 2, 0.5 }, { 0, 1 }, { 2, 1 } };
    case 8:
        return { { 0, 0 }, { 2, 0 }, { 1, 0.25 }, { 0, 0.5 }, { 2, 0.5 }, { 1, 0.75 }, { 0, 1 }, { 2, 1 } };
    case 9:
        return { { 0, 0 }, { 2, 0 }, { 0, 1.0 / 3 }, { 2, 1.0 / 3 }, { 1, 0.5 }, { 0, 2.0 / 3 },
            { 2, 2.0 / 3 }, { 0, 1 }, { 2, 1 } };
    case 10:
        return { { 0, 0 }, { 2, 0 }, { 1, 1.0 / 6 }, { 0, 1.0 / 3 }, { 2, 1.0 / 3 }, { 0, 2.0 / 3 },
            { 2, 2.0 / 3 }, { 1, 5.0 / 6 }, { 0, 1 }, { 2, 1 } };
    default:
        return {};
    }
}

// The centre of a big face: pips, the ace's one large suit, a court card's
// framed letter or the joker's star.
void BigCentre(QPainter& p, int index, const QRect& r)
{
    const int suit = SuitOf(index);
    const QColor ink = InkOf(index);
    // Clear of both corner indexes: the own fan shows a card's left 19 pixels.
    const QRectF area(r.left() + 20, r.top() + 10, r.width() - 40, r.height() - 20);
    if (suit == Jokers) {
        // Both stars on the big joker are centred about the same point (near area.top + 28), so
        // the 18-pixel red star sits on the 32-pixel gold one; the small joker gets only a black
        // star. The name below is widened by 4 pixels each side to fit two CJK characters.
        DrawSuit(
            p, Jokers, QRectF(area.center().x() - 16, area.top() + 12, 32, 32), index == 53 ? kGold : kBlack);
        if (index == 53)
            DrawSuit(p, Jokers, QRectF(area.center().x() - 9, area.top() + 20, 18, 18), kRed);
        DrawText(p, QRectF(area.left() - 4, area.top() + 48, area.width() + 8, 22),
            index == 53 ? QStringLiteral("大王") : QStringLiteral("小王"), ink, 15);
        return;
    }
    const int pips = PipCount(index);
    // Only the ace yields one pip; the 2 yields 2 and goes on to the pip layout.
    if (pips == 1) {
        DrawSuit(p, suit, QRectF(area.center().x() - 16, area.center().y() - 16, 32, 32), ink);
        return;
    }
    if (pips == 0) {
        // Court card: a tinted frame, the letter, a suit above and below.
        const QRectF frame = area.adjusted(0, 4, 0, -4);
        p.save();
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(ink);
        p.setBrush(IsRed(index) ? QColor(253, 228, 222) : QColor(226, 230, 244));
        p.drawRect(frame.adjusted(0, 0, -1, -1));
        p.restore();
        DrawRank(
            p, QRectF(frame.left(), frame.center().y() - 14, frame.width(), 28), RankText(index), ink, 26);
        DrawSuit(p, suit, QRectF(frame.center().x() - 6, frame.top() + 4, 12, 12), ink);
        // The lower suit is turned upside down, the way a card reads from the other end.
        DrawSuit(p, suit, QRectF(frame.center().x() - 6, frame.bottom() - 16, 12, 12), ink, true);
        return;
    }
    // Nine and ten pips use 11-pixel suits so the extra rows do not crowd.
    const double size = pips >= 9 ? 11 : 13;
    const double cols[] = { area.left() + size / 2, area.center().x(), area.right() - size / 2 };
    for (const Pip& pip : PipLayout(pips)) {
        const double cx = cols[pip.col];
        // Row 0 puts a pip's centre at area.top + size / 2 and row 1 at area.top + area.height -
        // size / 2, so every pip stays inside the area.
        const double cy = area.top() + size / 2 + pip.row * (area.height() - size);
        // Pips in the lower half (row above 0.5) are drawn upside down; the middle row at 0.5
        // stays upright.
        DrawSuit(p, suit, QRectF(cx - size / 2, cy - size / 2, size, size), ink, pip.row > 0.5);
    }
}

// Rank over suit in the top-left corner, within `width` pixels.
void CornerIndex(QPainter& p, int index, const QPointF& at, double width, int rankPx, double suitPx)
{
    const QColor ink = InkOf(index);
    if (SuitOf(index) == Jokers) {
        JokerColumn(p, QRectF(at.x(), at.y(), width, rankPx * 3.3), ink, rankPx * 2 / 3);
        return;
    }
    // The rank box is rankPx + 1 high, and the suit starts one pixel below it, centred in the same
    // width. On a big face (width 16, rank 19, suit 12) that puts the suit 2 pixels in from the
    // left and from 21 to 33 pixels down.
    DrawRank(p, QRectF(at.x(), at.y(), width, rankPx + 1), RankText(index), ink, rankPx);
    DrawSuit(
        p, SuitOf(index), QRectF(at.x() + (width - suitPx) / 2, at.y() + rankPx + 2, suitPx, suitPx), ink);
}

// Rank and suit side by side in one row (the side columns' visible strip).
void RowIndex(QPainter& p, int index, const QRectF& row)
{
    const QColor ink = InkOf(index);
    if (SuitOf(index) == Jokers) {
        DrawText(p, row, index == 53 ? QStringLiteral("大王") : QStringLiteral("小王"), ink, 11);
        return;
    }
    const double h = row.height();
    // The rank takes an 18-pixel box with its font as tall as the row; the suit follows one pixel
    // further right, 3 pixels smaller than the row and centred in its height.
    DrawRank(p, QRectF(row.left(), row.top(), 18, h), RankText(index), ink, int(h));
    DrawSuit(p, SuitOf(index), QRectF(row.left() + 19, row.top() + 1.5, h - 3, h - 3), ink);
}

void SmallCentre(QPainter& p, int index, const QRectF& box)
{
    const int suit = SuitOf(index);
    const QColor ink = InkOf(index);
    if (suit == Jokers) {
        // On the 24-pixel box used by the small faces, the inset (6, 7, -6, -5) leaves a 12-by-12
        // red star over the gold one.
        DrawSuit(p, Jokers, box, index == 53 ? kGold : kBlack);
        if (index == 53)
            DrawSuit(p, Jokers, box.adjusted(6, 7, -6, -5), kRed);
        return;
    }
    if (PipCount(index) == 0) {
        // A court card's letter stands alone in the middle, its font as tall as the box.
        DrawRank(p, box, RankText(index), ink, int(box.height()));
        return;
    }
    DrawSuit(p, suit, box, ink);
}

void DrawBigFace(QPainter& p, const QRect& r, int index)
{
    CardBody(p, r, 5, kFaceWhite);
    p.setRenderHint(QPainter::Antialiasing, true);
    CornerIndex(p, index, QPointF(r.left() + 2, r.top() + 2), 16, 19, 12);
    // The same index upside down in the bottom-right corner.
    p.save();
    p.translate(r.center().x() + 0.5, r.center().y() + 0.5);
    p.rotate(180);
    p.translate(-r.width() / 2.0, -r.height() / 2.0);
    CornerIndex(p, index, QPointF(2, 2), 16, 19, 12);
    p.restore();
    BigCentre(p, index, r);
}

void DrawSmallFace(QPainter& p, const QRect& r, int index)
{
    CardBody(p, r, 4, kFaceWhite);
    p.setRenderHint(QPainter::Antialiasing, true);
    CornerIndex(p, index, QPointF(r.left() + 2, r.top() + 2), 13, 13, 9);
    // The 24-pixel box is centred 3 pixels right of and 5 pixels below the card's centre, away
    // from the top-left corner index.
    SmallCentre(p, index, QRectF(r.center().x() - 9, r.center().y() - 7, 24, 24));
}

void DrawSideFace(QPainter& p, const QRect& r, int index, bool rowOnTop)
{
    CardBody(p, r, 4, kFaceWhite);
    p.setRenderHint(QPainter::Antialiasing, true);
    const double rowH = 13;
    const QRectF row(r.left() + 3, rowOnTop ? r.top() + 1 : r.bottom() - rowH - 1, r.width() - 6, rowH);
    RowIndex(p, index, row);
    // The 26-pixel centre box is centred in the height that is left after an 18-pixel band at the
    // end where the row stands.
    const double cy = rowOnTop ? r.top() + 18 + (r.height() - 18) / 2.0 : r.top() + (r.height() - 18) / 2.0;
    SmallCentre(p, index, QRectF(r.center().x() - 13, cy - 13, 26, 26));
}

void DrawScoreFace(QPainter& p, const QRect& r, int index)
{
    CardBody(p, r, 3, kFaceWhite);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor ink = InkOf(index);
    if (SuitOf(index) == Jokers) {
        DrawText(p, QRectF(r.left(), r.top() + 2, r.width(), 14),
            index == 53 ? QStringLiteral("大王") : QStringLiteral("小王"), ink, 11);
        DrawSuit(p, Jokers, QRectF(r.center().x() - 10, r.top() + 20, 20, 20), index == 53 ? kGold : kBlack);
        return;
    }
    DrawRank(p, QRectF(r.left() + 2, r.top() + 2, 14, 14), RankText(index), ink, 13);
    DrawSuit(p, SuitOf(index), QRectF(r.center().x() - 8, r.top() + 22, 16, 16), ink);
}

} // namespace

void DrawFace(QImage& image, Kind kind, int index)
{
    QPainter p(&image);
    const QRect r = image.rect();
    switch (kind) {
    case BigFace:
        DrawBigFace(p, r, index);
        break;
    case SmallFace:
        DrawSmallFace(p, r, index);
        break;
    case TopSmall: {
        // Seen from across the table: the small face turned round.
        QImage upright(image.size(), image.format());
        upright.fill(QColor(255, 0, 255));
        {
            // The inner scope ends painter q before the image it paints is read.
            QPainter q(&upright);
            DrawSmallFace(q, r, index);
        }
        // Mirroring both across and down turns the image by 180 degrees.
        p.drawImage(0, 0, upright.mirrored(true, true));
        break;
    }
    case LeftSmall:
        DrawSideFace(p, r, index, true);
        break;
    case RightSmall:
        DrawSideFace(p, r, index, false);
        break;
    case ScoreSmall:
        DrawScoreFace(p, r, index);
        break;
    // Any other kind leaves the image as it came.
    default:
        break;
    }
}

void DrawBack(QImage& image)
{
    QPainter p(&image);
    const QRect r = image.rect();
    // The corner radius matches the faces: 5 on images wider than a small card, 4 otherwise.
    CardBody(p, r, image.width() > kSmallW ? 5 : 4, kFaceWhite);
    // A blue field with a diamond lattice inside a white margin.
    const QRect field = r.adjusted(4, 4, -4, -4);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(field, kBackBlue);
    p.setClipRect(field);
    p.setPen(QPen(kBackLine, 1));
    // The lines go both ways at 45 degrees, 8 pixels apart. Starting d at -height lets lines that
    // enter through the left edge still cover the lower-left corner; the clip cuts every line off
    // at the field.
    for (int d = -field.height(); d < field.width() + field.height(); d += 8) {
        p.drawLine(field.left() + d, field.top(), field.left() + d + field.height(), field.bottom());
        p.drawLine(field.left() + d, field.bottom(), field.left() + d + field.height(), field.top());
    }
    // Clipping is turned off before the inner frame is drawn.
    p.setClipping(false);
    p.setPen(QColor(200, 214, 240));
    p.setBrush(Qt::NoBrush);
    p.drawRect(field.adjusted(2, 2, -3, -3));
    // A gold emblem in the middle tells the back from any face at once.
    p.setRenderHint(QPainter::Antialiasing, true);
    // The gold disc is 0.42 of the field's shorter side across, and the blue star 2/3 of that. The
    // half-pixel offsets centre both on pixel centres while antialiasing is on.
    const double e = std::min(field.width(), field.height()) * 0.42;
    p.setPen(QPen(QColor(120, 84, 10), 1));
    p.setBrush(kGold);
    p.drawEllipse(QPointF(field.center()) + QPointF(0.5, 0.5), e / 2, e / 2);
    DrawSuit(p, Jokers,
        QRectF(field.center().x() + 0.5 - e / 3, field.center().y() + 0.5 - e / 3, e * 2 / 3, e * 2 / 3),
        kBackBlue);
    p.restore();
}

} // namespace CardArt

void AddCardArt(Catalog& c)
{
    using namespace CardArt;
    struct Size {
        Kind kind;
        int w, h;
    };
    const Size faces[] = { { BigFace, kBigW, kBigH }, { SmallFace, kSmallW, kSmallH },
        { TopSmall, kSmallW, kSmallH }, { LeftSmall, kSmallW, kSmallH }, { RightSmall, kSmallW, kSmallH },
        { ScoreSmall, kMiniW, kMiniH } };
    // Each kind's value is the first id of its run of kCards pictures, one per card index.
    for (const Size& f : faces) {
        for (int i = 0; i < kCards; ++i)
            c.AddBundlePicture(kLibrary, unsigned(f.kind + i), f.w, f.h,
                [kind = f.kind, i](QImage& image) { DrawFace(image, kind, i); });
    }
    // Every back variant is the same DrawBack picture; only its id differs, once at the big size
    // and once at the small size.
    for (int v = 0; v < kBackVariants; ++v) {
        c.AddBundlePicture(kLibrary, unsigned(BigBack + v), kBigW, kBigH, DrawBack);
        c.AddBundlePicture(kLibrary, unsigned(SmallBack + v), kSmallW, kSmallH, DrawBack);
    }
}
