// The arena client's pictures and sounds: the built-in bitmaps of its older
// toolkit (message-box icons 207-211, the frame's borders 212 and 218-220,
// its caption buttons 215-217, the default button 228, two panel pieces
// 2258 and 2259), the health bar, the match buttons, the result dialog's
// buttons and the two dialect voice clips of the 本土话 menu.
#include "assets/generator/ArenaSkin.h"
#include "assets/generator/Catalog.h"
#include "assets/generator/Draw.h"
#include "assets/generator/Parts.h"

using namespace Skin;

namespace {

const QColor kTitleEdge(18, 44, 92);

// Five states of a coloured face with a label, side by side.
void LabelledStrip(QPainter& p, const QRect& area, const QColor& base, const QString& text, int pixelSize)
{
    const int w = area.width() / kStates;
    for (int s = 0; s < kStates; ++s) {
        const QRect r(area.left() + s * w, area.top(), w, area.height());
        QColor top = base.lighter(130), bottom = base.darker(110), ink(255, 255, 255);
        if (s == Pressed) {
            top = base.darker(120);
            bottom = base;
        } else if (s == Hover) {
            top = base.lighter(160);
            bottom = base.lighter(115);
            ink = QColor(255, 255, 210);
        } else if (s == Disabled) {
            top = QColor(200, 200, 200);
            bottom = QColor(160, 160, 160);
            ink = QColor(236, 236, 236);
        }
        ColouredFace(p, r, top, bottom, s == Focused ? QColor(30, 80, 200) : base.darker(220), 4);
        CentredText(p, r.translated(0, s == Pressed ? 1 : 0), text, ink, pixelSize, true);
    }
}

// A message-box icon: a disc with a sign.
void Icon(QPainter& p, const QRect& r, const QColor& fill, const QString& sign)
{
    Disc(p, r.adjusted(1, 1, -1, -1), fill);
    CentredText(p, r, sign, QColor(255, 255, 255), r.height() * 2 / 3, true);
}

void CaptionGlyph(QPainter& p, const QRect& r, State s, int kind)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(InkOf(s), 2));
    const QRect g = QRect(0, 0, 8, 8).translated(r.center() - QPoint(4, 4));
    switch (kind) {
    case 0: // close
        p.drawLine(g.topLeft(), g.bottomRight());
        p.drawLine(g.topRight(), g.bottomLeft());
        break;
    case 1: // minimise
        p.drawLine(g.bottomLeft(), g.bottomRight());
        break;
    default: // restore
        p.drawRect(g.adjusted(0, 0, -1, -1));
        break;
    }
    p.restore();
}

void AddToolkitResources(Catalog& c)
{
    // Message-box icons by the box's type: warning, error, question, notice
    // and information.
    c.AddResource(207, 32, 32,
        [](QPainter& p, const QRect& r) { Icon(p, r, QColor(220, 150, 20), QStringLiteral("!")); });
    c.AddResource(208, 32, 32,
        [](QPainter& p, const QRect& r) { Icon(p, r, QColor(200, 40, 40), QStringLiteral("×")); });
    c.AddResource(209, 32, 32,
        [](QPainter& p, const QRect& r) { Icon(p, r, QColor(40, 110, 200), QStringLiteral("?")); });
    c.AddResource(210, 32, 32,
        [](QPainter& p, const QRect& r) { Icon(p, r, QColor(40, 150, 90), QStringLiteral("i")); });
    c.AddResource(211, 32, 32,
        [](QPainter& p, const QRect& r) { Icon(p, r, QColor(30, 130, 200), QStringLiteral("i")); });
    // The frame's borders: the title bar, the bottom and the two sides.
    c.AddResource(220, 9, 24, [](QPainter& p, const QRect& r) {
        VerticalGradient(p, r, kTitleTop, kTitleBottom);
        p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), kTitleEdge);
    });
    c.AddResource(
        212, 5, 3, [](QPainter& p, const QRect& r) { VerticalGradient(p, r, kTitleBottom, kBorder); });
    c.AddResource(218, 3, 4, [](QPainter& p, const QRect& r) {
        p.fillRect(r, kTitleBottom);
        p.fillRect(QRect(r.left(), r.top(), 1, r.height()), kBorder);
    });
    c.AddResource(219, 3, 4, [](QPainter& p, const QRect& r) {
        p.fillRect(r, kTitleBottom);
        p.fillRect(QRect(r.right(), r.top(), 1, r.height()), kBorder);
    });
    // Caption buttons, five states each: close, minimise, restore.
    const int kinds[] = { 215, 216, 217 };
    for (int k = 0; k < 3; ++k)
        c.AddResource(unsigned(kinds[k]), 5 * 22, 18, [k](QPainter& p, const QRect& r) {
            Strip(p, r, 3, [k](QPainter& q, const QRect& face, State s) { CaptionGlyph(q, face, s, k); });
        });
    // The default picture of the toolkit's picture buttons.
    c.AddResource(228, 5 * 64, 24, [](QPainter& p, const QRect& r) { Strip(p, r, 3); });
    // Two pieces of the match panel: its rank plate and its clock plate.
    c.AddResource(2258, 120, 24, [](QPainter& p, const QRect& r) {
        ColouredFace(p, r, QColor(40, 70, 120), QColor(20, 40, 80), QColor(120, 150, 200), 4);
    });
    c.AddResource(2259, 120, 24, [](QPainter& p, const QRect& r) {
        ColouredFace(p, r, QColor(60, 60, 90), QColor(30, 30, 50), QColor(150, 150, 190), 4);
    });
}

void AddTablePictures(Catalog& c)
{
    using namespace ArenaSkin;
    c.AddPicture(
        kTableDir + QString::fromLatin1(kBarBackFile), kBarW, kBarH, [](QPainter& p, const QRect& r) {
            p.fillRect(r, QColor(20, 20, 24));
            p.fillRect(r.adjusted(1, 1, -1, -1), QColor(70, 30, 30));
        });
    c.AddPicture(
        kTableDir + QString::fromLatin1(kBarFillFile), kBarFillW, kBarFillH, [](QPainter& p, const QRect& r) {
            // Red at the empty end to green at the full end, so a short bar
            // reads as low health.
            for (int x = 0; x < r.width(); ++x) {
                const double t = double(x) / std::max(1, r.width() - 1);
                const QColor c(int(220 - 170 * t), int(50 + 160 * t), 40);
                VerticalGradient(p, QRect(r.left() + x, r.top(), 1, r.height()), c.lighter(140), c);
            }
        });
    const QColor green(40, 150, 70), red(190, 60, 50), blue(50, 100, 180), orange(210, 120, 30);
    struct Button {
        const char* file;
        QColor base;
    };
    const Button sheet[]
        = { { "加血", red }, { "继续", green }, { "离开", QColor(150, 70, 60) }, { "换桌", orange } };
    for (const Button& b : sheet) {
        const QString label = QString::fromUtf8(b.file);
        c.AddPicture(kCommonDir + label + QStringLiteral(".bmp"), kSheetButtonW * kStates, kSheetButtonH,
            [base = b.base, label](QPainter& p, const QRect& r) { LabelledStrip(p, r, base, label, 14); });
    }
    c.AddPicture(kPicDir + QStringLiteral("确定.bmp"), kOkButtonW * kStates, kOkButtonH,
        [blue](QPainter& p, const QRect& r) { LabelledStrip(p, r, blue, QStringLiteral("确定"), 15); });
    c.AddPicture(kSkinDir + QStringLiteral("按钮比赛信息.bmp"), kMatchButtonW * kStates, kMatchButtonH,
        [blue](QPainter& p, const QRect& r) { LabelledStrip(p, r, blue, QStringLiteral("查看成绩"), 12); });
    c.AddPicture(kSkinDir + QStringLiteral("按钮关闭信息.bmp"), kMatchButtonW * kStates, kMatchButtonH,
        [blue](QPainter& p, const QRect& r) { LabelledStrip(p, r, blue, QStringLiteral("关闭成绩"), 12); });
}

// A dialect phrase: syllables that glide in pitch (up, then down at the
// end), a sing-song unlike the plain voice clips.
std::vector<Tone> Dialect(const QString& phrase, double base)
{
    std::vector<Tone> tones;
    for (qsizetype i = 0; i < phrase.size(); ++i) {
        const bool last = i + 1 == phrase.size();
        const double f = base * (1.0 + 0.08 * double(phrase[i].unicode() % 4));
        tones.push_back({ f, 90, 0.45, 6.0 });
        tones.push_back({ last ? f * 0.8 : f * 1.12, last ? 200 : 80, 0.45, last ? 5.0 : 8.0 });
        if (!last)
            tones.push_back({ 0, 30, 0, 0 });
    }
    return tones;
}

} // namespace

void AddArenaSkin(Catalog& c)
{
    AddToolkitResources(c);
    AddTablePictures(c);
    // The clip's name minus its first three characters and its extension is
    // what the speech bubble shows.
    const QString phrases[] = { QStringLiteral("快点出牌噻"), QStringLiteral("要得要得") };
    for (int i = 0; i < 2; ++i)
        c.AddSound(ArenaSkin::kVoiceDir
                + QStringLiteral("%1_%2.wav").arg(i + 1, 2, 10, QLatin1Char('0')).arg(phrases[i]),
            Dialect(phrases[i], 240));
}
