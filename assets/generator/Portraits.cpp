// Player portraits ("%03d.bmp" and the small "%03d_1.bmp" for every file
// number), the lost-connection and match pictures, and the 60 chat emotes.
#include "assets/generator/Catalog.h"
#include "assets/generator/Draw.h"
#include "assets/generator/Parts.h"

using namespace Skin;

namespace {

const int kPortraitRanges[][2] = { { 1, 34 }, { 101, 137 }, { 201, 246 } };

QColor HueOf(int n, int saturation, int value)
{
    return QColor::fromHsv((n * 47) % 360, saturation, value);
}

// The portraits' key colour, which the user list draws them through.
const QColor kPortraitKey(0, 128, 128);

// A head and shoulders on the key colour; number n chooses the colours and
// the hair.
void Portrait(QPainter& p, const QRect& r, int n)
{
    const int w = r.width();
    const int h = r.height();
    p.fillRect(r, kPortraitKey);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor shirt = HueOf(n, 150, 200);
    const QColor skin = QColor::fromHsv(25 + (n % 5) * 4, 70 + (n % 3) * 20, 235);
    const QColor hair = QColor::fromHsv((n * 13) % 60, 120, 40 + (n % 4) * 40);
    p.setPen(shirt.darker(140));
    p.setBrush(shirt);
    p.drawEllipse(QRect(r.left() + w / 8, r.top() + h * 5 / 8, w * 3 / 4, h * 3 / 4));
    p.setPen(skin.darker(130));
    p.setBrush(skin);
    const QRect head(r.left() + w * 5 / 16, r.top() + h / 6, w * 3 / 8, h * 7 / 16);
    p.drawEllipse(head);
    p.setPen(hair.darker(120));
    p.setBrush(hair);
    if (n % 2)
        p.drawChord(head.adjusted(-1, -2, 1, 0), 0, 180 * 16);
    else
        p.drawRect(QRect(head.left(), head.top() - 1, head.width(), std::max(2, head.height() / 4)));
    if (w >= 32) {
        p.setPen(kInk);
        p.drawPoint(head.left() + head.width() / 3, head.top() + head.height() / 2);
        p.drawPoint(head.right() - head.width() / 3, head.top() + head.height() / 2);
        p.drawLine(head.left() + head.width() / 3, head.bottom() - 3, head.right() - head.width() / 3,
            head.bottom() - 3);
    }
    p.restore();
    // Keep the very corner pixel the key: it is where the key is read from.
    p.fillRect(QRect(r.left(), r.top(), 1, 1), kPortraitKey);
}

void LabelPicture(QPainter& p, const QRect& r, const QColor& fill, const QString& text)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(fill.darker(150));
    p.setBrush(fill);
    p.drawRoundedRect(r.adjusted(2, 2, -3, -3), 5, 5);
    p.restore();
    CentredText(p, r, text, Qt::white, 13, true);
}

// The emote pictures' key: the picker draws them through it, and the chat
// box keys on their top-left pixel.
const QColor kEmoteKey(107, 142, 198);

// A round face on the emote key, drawn in a 24-unit design scaled into the
// picture; n chooses eyes, mouth and colour. The outline is not antialiased
// so that no pixel blends with the key.
void Emote(QPainter& p, const QRect& area, int n)
{
    p.fillRect(area, kEmoteKey);
    p.save();
    p.translate(area.topLeft());
    p.scale(area.width() / 24.0, area.height() / 24.0);
    const QRect r(0, 0, 24, 24);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor face = QColor::fromHsv((40 + (n / 10) * 60) % 360, 170, 250);
    p.setPen(QPen(face.darker(160), 1));
    p.setBrush(face);
    const QRectF f = QRectF(r).adjusted(1.5, 1.5, -1.5, -1.5);
    p.drawEllipse(f);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QPointF c = f.center();
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(kInk);
    switch (n % 3) {
    case 0:
        p.drawEllipse(QPointF(c.x() - 4, c.y() - 3), 1.3, 1.8);
        p.drawEllipse(QPointF(c.x() + 4, c.y() - 3), 1.3, 1.8);
        break;
    case 1:
        p.drawLine(QPointF(c.x() - 6, c.y() - 3), QPointF(c.x() - 2, c.y() - 3));
        p.drawLine(QPointF(c.x() + 2, c.y() - 3), QPointF(c.x() + 6, c.y() - 3));
        break;
    default:
        p.drawLine(QPointF(c.x() - 6, c.y() - 5), QPointF(c.x() - 2, c.y() - 2));
        p.drawLine(QPointF(c.x() + 6, c.y() - 5), QPointF(c.x() + 2, c.y() - 2));
        break;
    }
    p.setBrush(Qt::NoBrush);
    const QRectF mouth(c.x() - 5, c.y() - 1, 10, 8);
    switch ((n / 3) % 4) {
    case 0:
        p.drawArc(mouth, 200 * 16, 140 * 16); // smile
        break;
    case 1:
        p.drawArc(mouth.translated(0, 6), 20 * 16, 140 * 16); // frown
        break;
    case 2:
        p.setBrush(QColor(160, 40, 40));
        p.drawEllipse(QPointF(c.x(), c.y() + 5), 2.5, 2.0); // open
        break;
    default:
        p.drawLine(QPointF(c.x() - 4, c.y() + 5), QPointF(c.x() + 4, c.y() + 5)); // straight
        break;
    }
    p.restore();
}

} // namespace

void AddPortraitsAndEmotes(Catalog& c)
{
    const QString dir = QStringLiteral("Pic/share/Portrait/");
    for (const auto& range : kPortraitRanges) {
        for (int n = range[0]; n <= range[1]; ++n) {
            c.AddPicture(dir + QString::asprintf("%03d.bmp", n), 40, 40,
                [n](QPainter& p, const QRect& r) { Portrait(p, r, n); });
            c.AddPicture(dir + QString::asprintf("%03d_1.bmp", n), 18, 18,
                [n](QPainter& p, const QRect& r) { Portrait(p, r, n); });
        }
    }
    c.AddPicture(dir + "LOST_LOGO.bmp", 40, 40, [](QPainter& p, const QRect& r) {
        LabelPicture(p, r, QColor(120, 120, 120), QStringLiteral("断线"));
    });
    c.AddPicture(dir + "MATCH.bmp", 40, 40, [](QPainter& p, const QRect& r) {
        LabelPicture(p, r, QColor(200, 120, 20), QStringLiteral("比赛"));
    });
    for (int n = 1; n <= 60; ++n)
        c.AddPicture(QString::asprintf("Pic/share/face/ep_%03d.bmp", n), 20, 20,
            [n](QPainter& p, const QRect& r) { Emote(p, r, n - 1); });
}
