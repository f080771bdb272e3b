// The game frame's right-hand panel in the skin folder: its background
// pieces (top, strips between the controls, edges, chat row, bottom, the
// divider beside the table), the three top buttons, the panel toggle and the
// skin-menu button, the chat row's three small buttons as built-in
// bitmaps, and the window icon "GameLogo".
#include "assets/generator/ArenaSkin.h"
#include "assets/generator/Catalog.h"
#include "assets/generator/Draw.h"
#include "assets/generator/Parts.h"

using namespace Skin;

namespace {

const QColor kPanelTop(206, 220, 240);
const QColor kPanelBottom(170, 192, 226);
const QColor kMatchTop(232, 214, 188);
const QColor kMatchBottom(206, 176, 138);

void PanelPiece(QPainter& p, const QRect& r, const QColor& top, const QColor& bottom)
{
    VerticalGradient(p, r, top, bottom);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height()), kBorder);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), kBorder);
}

// A thin strip between two controls: a groove across the panel.
void Groove(QPainter& p, const QRect& r, const QColor& top, const QColor& bottom)
{
    PanelPiece(p, r, top, bottom);
    const int y = r.top() + r.height() / 2;
    p.fillRect(QRect(r.left() + 3, y, r.width() - 6, 1), bottom.darker(130));
    p.fillRect(QRect(r.left() + 3, y + 1, r.width() - 6, 1), top.lighter(115));
}

void Edge(QPainter& p, const QRect& r, bool right)
{
    const QColor shades[] = { kBorder, QColor(120, 150, 200), QColor(190, 206, 232) };
    for (int i = 0; i < r.width(); ++i) {
        const int x = right ? r.right() - i : r.left() + i;
        p.fillRect(QRect(x, r.top(), 1, r.height()), shades[std::min(i, 2)]);
    }
}

void Divider(QPainter& p, const QRect& r)
{
    VerticalGradient(p, r, QColor(96, 128, 180), QColor(96, 128, 180));
    p.fillRect(QRect(r.left(), r.top(), 1, r.height()), kBorder);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), kBorder);
    p.fillRect(QRect(r.left() + r.width() / 2, r.top(), 1, r.height()), QColor(150, 176, 216));
}

void TextStrip(QPainter& p, const QRect& r, const QString& text)
{
    Strip(p, r, 4, [&](QPainter& q, const QRect& cell, State s) {
        CentredText(q, cell.translated(0, s == Pressed ? 1 : 0), text, InkOf(s), 12, true);
    });
}

// A small arrow pointing left or right on each face of a strip.
void ArrowStrip(QPainter& p, const QRect& r, bool pointsRight)
{
    Strip(p, r, 2, [&](QPainter& q, const QRect& cell, State s) {
        const QPoint c = cell.center();
        QPolygon tri;
        if (pointsRight)
            tri << QPoint(c.x() - 2, c.y() - 4) << QPoint(c.x() - 2, c.y() + 4) << QPoint(c.x() + 2, c.y());
        else
            tri << QPoint(c.x() + 2, c.y() - 4) << QPoint(c.x() + 2, c.y() + 4) << QPoint(c.x() - 2, c.y());
        q.save();
        q.setRenderHint(QPainter::Antialiasing, false);
        q.setPen(InkOf(s));
        q.setBrush(InkOf(s));
        q.drawPolygon(tri);
        q.restore();
    });
}

// The chat row's buttons: a paper plane (send), a smile (faces), a frame
// (screenshot).
void SmallStrip(QPainter& p, const QRect& r, int glyph)
{
    Strip(p, r, 2, [&](QPainter& q, const QRect& cell, State s) {
        const QColor ink = InkOf(s);
        const QRect in = cell.adjusted(3, 3, -4, -4);
        q.save();
        q.setRenderHint(QPainter::Antialiasing, false);
        q.setPen(ink);
        q.setBrush(Qt::NoBrush);
        switch (glyph) {
        case 0:
            q.drawPolygon(QPolygon { in.bottomLeft(), QPoint(in.right(), in.center().y()), in.topLeft(),
                QPoint(in.left() + 3, in.center().y()) });
            break;
        case 1:
            q.drawEllipse(in);
            q.drawPoint(in.left() + 3, in.top() + 3);
            q.drawPoint(in.right() - 3, in.top() + 3);
            q.drawLine(in.left() + 3, in.bottom() - 3, in.right() - 3, in.bottom() - 3);
            break;
        default:
            q.drawRect(in);
            q.drawRect(in.adjusted(3, 3, -3, -3));
            break;
        }
        q.restore();
    });
}

} // namespace

// The program's window icon: a table-green tile with two fanned cards, the
// front one marked with a red heart; legible down to 16 pixels.
static void GameLogo(QPainter& p, const QRect& r)
{
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = r.width();
    p.setPen(QPen(QColor(14, 70, 40), s / 32));
    p.setBrush(QColor(30, 128, 72));
    p.drawRoundedRect(QRectF(r).adjusted(s / 32, s / 32, -s / 32, -s / 32), s / 6, s / 6);
    const auto card = [&](qreal angle, const QColor& ink, const QString& suit) {
        p.save();
        p.translate(r.center().x() + 0.5, r.center().y() + s * 0.06);
        p.rotate(angle);
        const QRectF face(-s * 0.2, -s * 0.3, s * 0.4, s * 0.56);
        p.setPen(QPen(QColor(60, 60, 60), s / 48));
        p.setBrush(QColor(252, 250, 240));
        p.drawRoundedRect(face, s / 20, s / 20);
        p.setPen(ink);
        p.setFont(SharpFont(int(s * 0.3), true));
        // The mark sits in the card's upper half, where the other card
        // leaves it in sight.
        p.drawText(face.adjusted(0, 0, 0, -face.height() / 2.5), Qt::AlignCenter, suit);
        p.restore();
    };
    card(-16, QColor(20, 20, 20), QStringLiteral("♠"));
    card(14, QColor(200, 30, 30), QStringLiteral("♥"));
}

// Ten digits side by side, each one tenth of the strip.
void DigitStrip(QPainter& p, const QRect& r, const QColor& ink, bool bold)
{
    p.fillRect(r, kMatchBottom.darker(160));
    const int w = r.width() / 10;
    p.setPen(ink);
    p.setFont(SharpFont(r.height() - 2, bold));
    for (int d = 0; d < 10; ++d)
        p.drawText(QRect(r.left() + d * w, r.top(), w, r.height()), Qt::AlignCenter, QString::number(d));
}

// The arena's match panel under the HTML pane: a plate for the two match
// texts, a frame for the rank and the portrait, and a line for the
// participants and the clock.
void MatchPanel(QPainter& p, const QRect& r)
{
    VerticalGradient(p, r, QColor(40, 70, 96), QColor(22, 44, 64));
    p.fillRect(QRect(r.left(), r.top(), 1, r.height()), kBorder);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), kBorder);
    p.setPen(QColor(96, 140, 170));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRect(r.left() + 6, r.top() + 6, r.width() - 13, 54), 4, 4);
    p.drawRoundedRect(QRect(r.left() + 6, r.top() + 66, r.width() - 13, 58), 4, 4);
    p.setPen(QColor(169, 216, 202));
    p.setFont(SharpFont(12, false));
    p.drawText(QRect(r.left() + 10, r.top() + 67, 60, 12), Qt::AlignLeft | Qt::AlignVCenter,
        QStringLiteral("我的排名"));
    p.drawText(QRect(r.left() + 96, r.top() + 84, 80, 14), Qt::AlignLeft | Qt::AlignVCenter,
        QStringLiteral("本轮"));
}

void AddFramePanelSkin(Catalog& c)
{
    c.AddNamedResource(QStringLiteral("GameLogo.png"), 64, 64, GameLogo);
    const QString dir = InEachProgram(QStringLiteral("Image/frame01/"));
    constexpr int kWidth = 227;
    c.AddPicture(dir + "User_Back.bmp", kWidth, 32,
        [](QPainter& p, const QRect& r) { PanelPiece(p, r, kPanelTop, kPanelBottom); });
    c.AddPicture(dir + "Match_User_Back.bmp", kWidth, 32,
        [](QPainter& p, const QRect& r) { PanelPiece(p, r, kMatchTop, kMatchBottom); });
    c.AddPicture(dir + "UserWEBMid.bmp", kWidth, 6,
        [](QPainter& p, const QRect& r) { Groove(p, r, kPanelTop, kPanelBottom); });
    c.AddPicture(dir + "Match_UserWEBMid.bmp", kWidth, 6,
        [](QPainter& p, const QRect& r) { Groove(p, r, kMatchTop, kMatchBottom); });
    c.AddPicture(dir + "User_Mid.bmp", kWidth, 8,
        [](QPainter& p, const QRect& r) { Groove(p, r, kPanelTop, kPanelBottom); });
    c.AddPicture(dir + "Match_User_Mid.bmp", kWidth, 8,
        [](QPainter& p, const QRect& r) { Groove(p, r, kMatchTop, kMatchBottom); });
    c.AddPicture(dir + "Talk_Back.bmp", kWidth, 30,
        [](QPainter& p, const QRect& r) { PanelPiece(p, r, kPanelBottom, kPanelTop); });
    c.AddPicture(dir + "User_Bottom.bmp", kWidth, 6, [](QPainter& p, const QRect& r) {
        PanelPiece(p, r, kPanelBottom, kPanelBottom.darker(110));
        p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), kBorder);
    });
    c.AddPicture(dir + "UserListLeft.bmp", 3, 8, [](QPainter& p, const QRect& r) { Edge(p, r, false); });
    c.AddPicture(dir + "UserListRight.bmp", 3, 8, [](QPainter& p, const QRect& r) { Edge(p, r, true); });
    c.AddPicture(dir + "List_Back.bmp", 10, 8, Divider);
    c.AddPicture(dir + "Button_List_Right.bmp", 5 * 8, 40,
        [](QPainter& p, const QRect& r) { ArrowStrip(p, r, true); });
    c.AddPicture(dir + "Button_List_Left.bmp", 5 * 8, 40,
        [](QPainter& p, const QRect& r) { ArrowStrip(p, r, false); });
    c.AddPicture(dir + "Button_Help.bmp", 5 * 60, 24,
        [](QPainter& p, const QRect& r) { TextStrip(p, r, QStringLiteral("帮助")); });
    c.AddPicture(dir + "Button_Set.bmp", 5 * 60, 24,
        [](QPainter& p, const QRect& r) { TextStrip(p, r, QStringLiteral("设置")); });
    c.AddPicture(dir + "Button_Quit.bmp", 5 * 60, 24,
        [](QPainter& p, const QRect& r) { TextStrip(p, r, QStringLiteral("退出")); });
    c.AddPicture(dir + "Dlg_Button_Skin.bmp", 5 * 23, 18,
        [](QPainter& p, const QRect& r) { TextStrip(p, r, QStringLiteral("肤")); });

    // The arena client shows its match panel on the piece under the HTML
    // pane: its own copy is tall enough for the panel and comes after the
    // shared one, so it is the one its folder keeps. The two digit strips
    // are the panel's own rank and match number.
    const QString& arena = ArenaSkin::kSkinDir;
    c.AddPicture(arena + "Match_UserWEBMid.bmp", kWidth, 150, MatchPanel);
    c.AddPicture(arena + "Match_Rank_Num.bmp", 10 * 16, 22,
        [](QPainter& p, const QRect& r) { DigitStrip(p, r, QColor(255, 214, 64), true); });
    c.AddPicture(arena + "Match_Num.bmp", 10 * 9, 14,
        [](QPainter& p, const QRect& r) { DigitStrip(p, r, QColor(255, 255, 255), false); });

    c.AddResource(10003, 5 * 16, 16, [](QPainter& p, const QRect& r) { SmallStrip(p, r, 0); });
    c.AddResource(10002, 5 * 16, 16, [](QPainter& p, const QRect& r) { SmallStrip(p, r, 1); });
    c.AddResource(10004, 5 * 16, 16, [](QPainter& p, const QRect& r) { SmallStrip(p, r, 2); });
}
