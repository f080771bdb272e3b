// Dialog frames, caption buttons, the default button strip, message-box
// icons and the notifier panel: as files of the run tree and as the
// programs' built-in bitmaps.
#include "assets/generator/Catalog.h"
#include "assets/generator/Draw.h"
#include "assets/generator/Parts.h"

using namespace Skin;

namespace {

// Fills all but the last row with the title gradient and makes that last row a one-pixel kBorder
// line, so a 26-row piece gets gradient rows 0 to 24 and border row 25.
void TitleBack(QPainter& p, const QRect& r)
{
    VerticalGradient(p, r.adjusted(0, 0, 0, -1), kTitleTop, kTitleBottom);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), kBorder);
}

// Border pieces: dark outside, lighter inside.
void SideBorder(QPainter& p, const QRect& r, bool mirrored)
{
    // Shades are picked by a column's distance from the outer edge: dark kBorder, then the middle
    // blue, then the light blue for every further column.
    const QColor shades[] = { kBorder, QColor(60, 104, 170), QColor(150, 180, 220) };
    const int n = r.width();
    for (int i = 0; i < n; ++i) {
        // A one-column border gets only the dark shade, which is what the one-pixel-wide built-in
        // side bitmaps rely on.
        const int shade = std::min(2, n == 1 ? 0 : i);
        const int x = mirrored ? r.right() - i : r.left() + i;
        p.fillRect(QRect(x, r.top(), 1, r.height()), shades[shade]);
    }
}

void BottomBorder(QPainter& p, const QRect& r)
{
    // Rows are counted up from the bottom, so this list runs light to dark: the bottom row is
    // kBorder, then the middle blue, then the light blue, and a one-row piece gets kBorder only.
    const QColor shades[] = { QColor(150, 180, 220), QColor(60, 104, 170), kBorder };
    const int n = r.height();
    for (int i = 0; i < n; ++i)
        p.fillRect(QRect(r.left(), r.bottom() - i, r.width(), 1), shades[n == 1 ? 2 : std::max(0, 2 - i)]);
}

void CloseGlyph(QPainter& p, const QRect& r, State s)
{
    // A red cross whose red brightens on hover and press; a disabled face takes the grey from
    // InkOf instead.
    const QColor ink
        = s == Disabled ? InkOf(s) : (s == Hover || s == Pressed ? QColor(200, 20, 20) : QColor(150, 30, 30));
    const QPoint c = r.center();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(ink, 2));
    const int d = 4;
    const int dy = s == Pressed ? 1 : 0;
    p.drawLine(c.x() - d, c.y() - d + dy, c.x() + d, c.y() + d + dy);
    p.drawLine(c.x() - d, c.y() + d + dy, c.x() + d, c.y() - d + dy);
    p.restore();
}

void RestoreGlyph(QPainter& p, const QRect& r, State s)
{
    const QPoint c = r.center();
    const int dy = s == Pressed ? 1 : 0;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(InkOf(s), 1));
    p.setBrush(Qt::NoBrush);
    // With a one-pixel pen the outline covers 9 by 8 pixels, so the 9-wide bar laid over its top
    // two rows matches its full width and forms a window's title bar.
    p.drawRect(QRect(c.x() - 4, c.y() - 4 + dy, 8, 7));
    p.fillRect(QRect(c.x() - 4, c.y() - 4 + dy, 9, 2), InkOf(s));
    p.restore();
}

void MinGlyph(QPainter& p, const QRect& r, State s)
{
    const QPoint c = r.center();
    p.fillRect(QRect(c.x() - 4, c.y() + 2 + (s == Pressed ? 1 : 0), 8, 2), InkOf(s));
}

void TextButtonStrip(QPainter& p, const QRect& r)
{
    // Faces only, with radius 4 and no glyph; on the 320-wide strip each of the five faces is 64
    // pixels.
    Strip(p, r, 4);
}

// Message-box icons on the key colour.
void IconDisc(QPainter& p, const QRect& r, const QColor& fill, const QString& glyph)
{
    // The disc is inset one pixel; the glyph is white, bold and two thirds of the height, so 21
    // pixels on a 32-pixel icon.
    Disc(p, r.adjusted(1, 1, -1, -1), fill);
    CentredText(p, r.adjusted(0, 0, 0, -1), glyph, Qt::white, r.height() * 2 / 3, true);
}

void WarningIcon(QPainter& p, const QRect& r)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(150, 110, 0), 1));
    p.setBrush(QColor(250, 200, 40));
    const QPolygon tri({ QPoint(r.center().x(), r.top() + 2), QPoint(r.right() - 1, r.bottom() - 2),
        QPoint(r.left() + 1, r.bottom() - 2) });
    p.drawPolygon(tri);
    p.restore();
    // The mark's box starts 8 pixels down so the text sits in the wider, lower part of the
    // triangle.
    CentredText(p, r.adjusted(0, 8, 0, -2), QStringLiteral("!"), QColor(60, 40, 0), 18, true);
}

void NoticeIcon(QPainter& p, const QRect& r)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(40, 100, 40), 1));
    p.setBrush(QColor(110, 190, 90));
    p.drawRoundedRect(r.adjusted(2, 2, -3, -10), 6, 6);
    // On the 50 by 44 icon the tail starts at row 32, above the bubble's bottom edge at row 33, so
    // the two shapes join.
    const QPolygon tail({ QPoint(r.left() + 12, r.bottom() - 11), QPoint(r.left() + 10, r.bottom() - 2),
        QPoint(r.left() + 22, r.bottom() - 11) });
    p.drawPolygon(tail);
    p.restore();
    CentredText(p, r.adjusted(2, 2, -3, -10), QStringLiteral("消息"), Qt::white, 14, true);
}

void NotifierPanel(QPainter& p, const QRect& r)
{
    VerticalGradient(p, r, QColor(250, 252, 255), QColor(206, 220, 240));
    p.setPen(kBorder);
    // Shrinking by one keeps the one-pixel outline on the image's last column and row instead of
    // one beyond them.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    VerticalGradient(p, QRect(1, 1, r.width() - 2, 22), kTitleTop, kTitleBottom);
}

} // namespace

void AddDialogSkin(Catalog& c)
{
    // Frame pieces: the root's skin files, the copies in each program's
    // skin folder and the built-in bitmaps (which keep the sizes the
    // programs were laid out for). The two folders spell two of the names
    // differently; each keeps the spelling its readers use.
    struct Folder {
        QString dir;
        const char* bottom;
        const char* restore;
    };
    const Folder folders[] = { { QStringLiteral("Pic/SkinDialog/"), "DLG_Bottom_back.bmp",
                                   "Dlg_Button_RES.bmp" },
        { InEachProgram(QStringLiteral("Image/frame01/")), "Dlg_Bottom_Back.bmp", "Dlg_Button_Res.bmp" } };
    for (const Folder& folder : folders) {
        const QString& dir = folder.dir;
        c.AddPicture(dir + "Dlg_Top_Back.bmp", 8, 26, TitleBack);
        c.AddPicture(dir + "Dlg_Top_Left.bmp", 6, 26, [](QPainter& p, const QRect& r) {
            TitleBack(p, r);
            // Corner pieces are 6 wide: the left one borders columns 0 to 2 over the title
            // background, the right one columns 3 to 5 mirrored, so each dark column lies on the
            // outer side.
            SideBorder(p, QRect(0, 0, 3, r.height()), false);
        });
        c.AddPicture(dir + "Dlg_Top_Right.bmp", 6, 26, [](QPainter& p, const QRect& r) {
            TitleBack(p, r);
            SideBorder(p, QRect(3, 0, 3, r.height()), true);
        });
        c.AddPicture(
            dir + "Dlg_Left.bmp", 3, 4, [](QPainter& p, const QRect& r) { SideBorder(p, r, false); });
        c.AddPicture(
            dir + "Dlg_Right.bmp", 3, 4, [](QPainter& p, const QRect& r) { SideBorder(p, r, true); });
        c.AddPicture(dir + folder.bottom, 4, 3, BottomBorder);
        c.AddPicture(dir + "Dlg_Bottom_Left.bmp", 6, 3, [](QPainter& p, const QRect& r) {
            BottomBorder(p, r);
            // A dark column at the outer x continues the side border's kBorder down through the
            // bottom corner; the right piece puts it at x 5.
            p.fillRect(QRect(0, 0, 1, 3), kBorder);
        });
        c.AddPicture(dir + "Dlg_Bottom_Right.bmp", 6, 3, [](QPainter& p, const QRect& r) {
            BottomBorder(p, r);
            p.fillRect(QRect(5, 0, 1, 3), kBorder);
        });
        // Five faces per strip: 175 wide gives 35 pixels per close face, 110 gives 22 for restore
        // and 115 gives 23 for minimise.
        c.AddPicture(dir + "Dlg_Button_Exit.bmp", 175, 18,
            [](QPainter& p, const QRect& r) { Strip(p, r, 3, CloseGlyph); });
        c.AddPicture(
            dir + folder.restore, 110, 18, [](QPainter& p, const QRect& r) { Strip(p, r, 3, RestoreGlyph); });
        c.AddPicture(dir + "Dlg_Button_Min.bmp", 115, 18,
            [](QPainter& p, const QRect& r) { Strip(p, r, 3, MinGlyph); });
    }
    c.AddPicture("Pic/SkinDialog/Skin_Button.bmp", 320, 24, TextButtonStrip);

    c.AddResource(50019, 9, 24, TitleBack);
    // The built-in bitmaps are smaller: one row high for the bottom gives a bare kBorder line, and
    // one column wide for the sides gives a single dark column.
    c.AddResource(50011, 5, 1, BottomBorder);
    c.AddResource(50017, 1, 4, [](QPainter& p, const QRect& r) { SideBorder(p, r, false); });
    c.AddResource(50018, 1, 4, [](QPainter& p, const QRect& r) { SideBorder(p, r, true); });
    c.AddResource(50014, 175, 18, [](QPainter& p, const QRect& r) { Strip(p, r, 3, CloseGlyph); });
    c.AddResource(50015, 115, 18, [](QPainter& p, const QRect& r) { Strip(p, r, 3, MinGlyph); });
    c.AddResource(50016, 110, 18, [](QPainter& p, const QRect& r) { Strip(p, r, 3, RestoreGlyph); });
    c.AddResource(50027, 320, 24, TextButtonStrip);

    // Message-box icons, keyed by their corner pixel.
    c.AddResource(50006, 32, 32, WarningIcon);
    c.AddResource(
        50007, 32, 32, [](QPainter& p, const QRect& r) { IconDisc(p, r, QColor(200, 40, 40), "×"); });
    c.AddResource(
        50008, 32, 32, [](QPainter& p, const QRect& r) { IconDisc(p, r, QColor(40, 110, 200), "?"); });
    c.AddResource(50009, 50, 44, NoticeIcon);
    c.AddResource(
        50010, 32, 32, [](QPainter& p, const QRect& r) { IconDisc(p, r, QColor(30, 130, 200), "i"); });

    c.AddResource(24911, 148, 120, NotifierPanel);
}
