// Scroll-bar parts ("scroll.bmp", laid out as the scroll-bar painter reads
// it), the splitter bar and the list header pictures of the skin folder.
#include "assets/generator/Catalog.h"
#include "assets/generator/Draw.h"
#include "assets/generator/Parts.h"

using namespace Skin;

namespace {

// The track colour also fills behind the arrows and thumbs, so each cell's corners blend into the
// track.
const QColor kTrack(236, 240, 246);
const QColor kTrackEdge(206, 214, 228);

// Columns of the picture: normal, pressed, hot.
struct Column {
    // Each column is the picture's x for the vertical arrows, thumb pieces and grip.
    // horizontalArrowX is the x of the horizontal arrows and grip, and horizontalThumbY is the row
    // of the horizontal thumb pieces. Cells are 16 pixels with a 1-pixel gap, hence steps of 17,
    // and the state order in the picture is normal, hover, pressed.
    int verticalX;
    int horizontalArrowX;
    int horizontalThumbY;
    State state;
};
const Column kColumns[] = { { 53, 0, 34, Normal }, { 87, 34, 68, Pressed }, { 70, 17, 51, Hover } };

void Arrow(QPainter& p, const QRect& r, State state, int direction) // 0 up, 1 down, 2 left, 3 right
{
    p.fillRect(r, kTrack);
    ButtonFace(p, r, state, 2);
    // A pressed arrow's glyph moves one pixel down and right.
    const QPoint c = r.center() + QPoint(state == Pressed ? 1 : 0, state == Pressed ? 1 : 0);
    QPolygon tri;
    switch (direction) {
    case 0:
        tri << QPoint(c.x() - 4, c.y() + 2) << QPoint(c.x() + 4, c.y() + 2) << QPoint(c.x(), c.y() - 2);
        break;
    case 1:
        tri << QPoint(c.x() - 4, c.y() - 2) << QPoint(c.x() + 4, c.y() - 2) << QPoint(c.x(), c.y() + 2);
        break;
    case 2:
        tri << QPoint(c.x() + 2, c.y() - 4) << QPoint(c.x() + 2, c.y() + 4) << QPoint(c.x() - 2, c.y());
        break;
    default:
        tri << QPoint(c.x() - 2, c.y() - 4) << QPoint(c.x() - 2, c.y() + 4) << QPoint(c.x() + 2, c.y());
        break;
    }
    p.save();
    // Antialiasing is off so the small triangle keeps hard pixel edges.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(InkOf(state));
    p.setBrush(InkOf(state));
    p.drawPolygon(tri);
    p.restore();
}

// Thumbs stand out from the track more than buttons do.
void ThumbColours(QPainter& p, const QRect& r, State state)
{
    switch (state) {
    case Pressed:
        ColouredFace(p, r, QColor(96, 130, 190), QColor(120, 156, 212), QColor(40, 70, 130), 3);
        break;
    case Hover:
        ColouredFace(p, r, QColor(196, 218, 248), QColor(140, 176, 228), QColor(60, 96, 160), 3);
        break;
    default:
        ColouredFace(p, r, QColor(176, 200, 236), QColor(126, 160, 214), QColor(64, 98, 156), 3);
        break;
    }
}

// A whole thumb face, cut into its two ends and a one-pixel middle.
QImage ThumbFace(State state, bool vertical)
{
    // The horizontal face is the vertical one drawn upright at 16×17 and turned by -90°, which
    // gives 17×16 with the same shading.
    QImage face(vertical ? 16 : 17, vertical ? 17 : 16, QImage::Format_RGB32);
    face.fill(kTrack);
    if (vertical) {
        QPainter p(&face);
        ThumbColours(p, face.rect(), state);
    } else {
        QImage upright(16, 17, QImage::Format_RGB32);
        upright.fill(kTrack);
        {
            QPainter p(&upright);
            ThumbColours(p, upright.rect(), state);
        }
        face = upright.transformed(QTransform().rotate(-90));
    }
    return face;
}

void Grip(QPainter& p, const QRect& r, State state, bool vertical)
{
    const QImage face = ThumbFace(state, vertical);
    // The grip is drawn over the thumb's middle: same colour behind the lines.
    p.fillRect(r, face.pixelColor(8, 8));
    const QColor line(240, 246, 255);
    // Three 8-pixel lines, 2 pixels apart, centred on the cell.
    for (int i = -1; i <= 1; ++i) {
        if (vertical)
            p.fillRect(QRect(r.left() + 4, r.center().y() + 2 * i, 8, 1), line);
        else
            p.fillRect(QRect(r.center().x() + 2 * i, r.top() + 4, 1, 8), line);
    }
}

void ScrollPicture(QImage& image)
{
    image.fill(kBack);
    QPainter p(&image);
    for (const Column& col : kColumns) {
        // Vertical bar.
        Arrow(p, QRect(col.verticalX, 0, 16, 16), col.state, 0);
        Arrow(p, QRect(col.verticalX, 17, 16, 16), col.state, 1);
        const QImage v = ThumbFace(col.state, true);
        // The vertical thumb's top 8 rows, its one middle row and its bottom 8 rows go to y 34, 51
        // and 76. Each horizontal thumb's pieces go to x 0, 17 and 42 in its own row.
        p.drawImage(QPoint(col.verticalX, 34), v, QRect(0, 0, 16, 8));
        p.drawImage(QPoint(col.verticalX, 51), v, QRect(0, 8, 16, 1));
        p.drawImage(QPoint(col.verticalX, 76), v, QRect(0, 9, 16, 8));
        Grip(p, QRect(col.verticalX, 85, 16, 16), col.state, true);
        // Horizontal bar.
        Arrow(p, QRect(col.horizontalArrowX, 0, 16, 16), col.state, 2);
        Arrow(p, QRect(col.horizontalArrowX, 17, 16, 16), col.state, 3);
        const QImage h = ThumbFace(col.state, false);
        p.drawImage(QPoint(0, col.horizontalThumbY), h, QRect(0, 0, 8, 16));
        p.drawImage(QPoint(17, col.horizontalThumbY), h, QRect(8, 0, 1, 16));
        p.drawImage(QPoint(42, col.horizontalThumbY), h, QRect(9, 0, 8, 16));
        Grip(p, QRect(col.horizontalArrowX, 85, 16, 16), col.state, false);
    }
    // Tracks: one row (vertical) and one column (horizontal), edged.
    p.fillRect(QRect(17, 102, 16, 1), kTrack);
    p.fillRect(QRect(17, 102, 1, 1), kTrackEdge);
    p.fillRect(QRect(32, 102, 1, 1), kTrackEdge);
    p.fillRect(QRect(0, 102, 1, 16), kTrack);
    p.fillRect(QRect(0, 102, 1, 1), kTrackEdge);
    p.fillRect(QRect(0, 117, 1, 1), kTrackEdge);
    // The size corner.
    p.fillRect(QRect(87, 102, 16, 16), kTrack);
}

// A gradient with a 2-pixel light mark on the middle row as the grip.
void SplitterTile(QPainter& p, const QRect& r)
{
    VerticalGradient(p, r, QColor(176, 198, 230), QColor(120, 150, 200));
    p.fillRect(QRect(r.left() + 3, r.center().y(), 2, 1), QColor(250, 252, 255));
}

} // namespace

void AddListAndScrollSkin(Catalog& c)
{
    const QString dir = InEachProgram(QStringLiteral("Image/frame01/"));
    c.AddPictureImage(dir + "scroll.bmp", 104, 118, ScrollPicture);
    c.AddPicture(dir + "ySplitter.bmp", 8, 6, SplitterTile);
    c.AddPicture(dir + "List_Title_Back.bmp", 10, 20, [](QPainter& p, const QRect& r) {
        // The gradient leaves the last row for a darker bottom line.
        VerticalGradient(p, r.adjusted(0, 0, 0, -1), QColor(248, 250, 254), QColor(204, 218, 238));
        p.fillRect(QRect(0, r.bottom(), r.width(), 1), QColor(140, 160, 196));
    });
    c.AddPicture(dir + "List_Title_Line.bmp", 2, 20, [](QPainter& p, const QRect& r) {
        // A dark and a white pixel column form the raised divider. Its top and bottom 3 rows are
        // filled light instead, so the line stops short of the header's edges.
        p.fillRect(QRect(0, 3, 1, r.height() - 6), QColor(140, 160, 196));
        p.fillRect(QRect(1, 3, 1, r.height() - 6), QColor(255, 255, 255));
        p.fillRect(QRect(0, 0, 2, 3), QColor(236, 242, 250));
        p.fillRect(QRect(0, r.height() - 3, 2, 3), QColor(214, 226, 242));
    });
    c.AddPicture(dir + "List_Point.bmp", 8, 8,
        [](QPainter& p, const QRect& r) { Disc(p, r.adjusted(1, 1, -1, -1), kTitleTop); });
}
