// Pictures of the default landlord table for a person to look at: a hand in
// progress at the usual size, the bidding at the smallest size, and the
// result sheet, saved beside the build (test-output/landlord-*.png).
#include "tests/assets/LandlordTable.h"

#include "foundation/skin/SkinButton.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <gtest/gtest.h>

using LandlordTable::Hidden;
using LandlordTable::Table;

namespace {

// Builds the path under the folder GAME_STAGE_DIR names, one level up in test-output; cleanPath
// folds the "..", and mkpath creates the folder so that saving into a fresh build tree does not
// fail.
QString OutputPath(const QString& name)
{
    const QString out = QDir::cleanPath(QStringLiteral(GAME_STAGE_DIR "/../test-output/") + name);
    QDir().mkpath(QFileInfo(out).absolutePath());
    return out;
}

// With an empty name this returns the picture folder ending in '/', which the tests use as a
// prefix for strip names.
QString PicFile(const QString& name)
{
    return LandlordTable::ProgramDir() + QStringLiteral("/Image/Pic01/") + name;
}

// A button of the table on its element, as the view places it.
CSkinRgnButton* Button(
    Table& t, const QString& strip, const char* element, const QString& caption = QString())
{
    // Parenting the button to the view keeps it alive with the view and makes it part of the
    // view's grab.
    auto* b = new CSkinRgnButton(&t.View());
    b->SetBitmapFile(strip, false);
    if (!caption.isEmpty())
        b->setText(caption);
    t.Layout().PlaceWindowAtElement(b, QString::fromUtf8(element), false);
    b->show();
    return b;
}

// The row buttons sit on the own hand once the table is scaled.
void ToHandTop(Table& t, QWidget* b)
{
    // Keeps x and sets y to the table height less CardSize(2)'s height, a 20-pixel gap and the
    // button's height; with a 96-pixel card and a 30-pixel button at height 768, y is 622.
    b->move(b->x(), t.Height() - t.CardSize(2).height() - 20 - b->height());
}

void SeatPanel(Table& t, int v, const QString& name, const QString& money, int cards)
{
    // The elements carry the seat as two digits, so seat 0 fills "名字-00", "金币文字-00" and "位置张数-00".
    t.Show(QString::asprintf("名字-%02d", v), name);
    t.Show(QString::asprintf("金币文字-%02d", v), money);
    t.Show(QString::asprintf("位置张数-%02d", v), QStringLiteral("（%1张）").arg(cards));
}

// The shaped dialog and its buttons leave their magenta out.
QImage Keyed(const QImage& image)
{
    // Converting to ARGB32 first lets the value 0 mean fully transparent; only the low 24 bits are
    // compared, so the source's alpha never affects the match.
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            if ((out.pixel(x, y) & 0xFFFFFF) == 0xFF00FF)
                out.setPixel(x, y, 0);
    return out;
}

// Samples every third pixel, stopping short of the last row and column; QRect(300, 650, 400, 100)
// gives 33 rows by 133 columns, and more than 20 distinct colours counts as painted.
bool LooksPainted(const QImage& image, const QRect& area)
{
    // More than the felt: several colours in the area.
    std::set<QRgb> colours;
    for (int y = area.top(); y < area.bottom(); y += 3)
        for (int x = area.left(); x < area.right(); x += 3)
            colours.insert(image.pixel(x, y));
    return colours.size() > 20;
}

} // namespace

TEST(LandlordTableScreenshot, HandInProgress)
{
    // The usual size: the grab below must come out at exactly 1024 by 768.
    Table t(1024, 768);
    // Nothing is drawn on a table whose layout or pictures failed to load.
    ASSERT_TRUE(t.Loaded());
    // The right seat is the landlord; the left one plays on auto-play and
    // has just played a straight; the own turn, two cards raised.
    t.DrawHand(0,
        std::vector<int>({ Hidden(0, 0), Hidden(0, 1), Hidden(0, 2), Hidden(0, 3), Hidden(0, 4), Hidden(0, 5),
            Hidden(0, 6), Hidden(0, 7), Hidden(0, 8), Hidden(0, 9), Hidden(0, 10), Hidden(0, 11) }));
    // Fifteen hidden cards for the right seat, matching the 15 its seat panel shows.
    std::vector<int> right;
    for (int i = 0; i < 15; ++i)
        right.push_back(Hidden(1, i));
    t.DrawHand(1, right);
    // Seventeen face-up cards for the own seat; the third argument raises 9 and 22.
    const std::vector<int> own { 0, 13, 27, 2, 15, 4, 30, 44, 7, 20, 34, 9, 22, 11, 24, 38, 52 };
    t.DrawHand(2, own, { 9, 22 });
    t.ShowPlayed(0, { 1, 15, 29, 43, 5 });
    t.ShowPlayed(1, { 6, 19 });
    t.ShowBottom({ 12, 51, 53 });
    t.ShowClock(2, 15);
    SeatPanel(t, 0, QStringLiteral("东方不败"), QStringLiteral("￥12,800"), 12);
    SeatPanel(t, 1, QStringLiteral("南山隐士"), QStringLiteral("￥3,450"), 15);
    SeatPanel(t, 2, QStringLiteral("我自己"), QStringLiteral("￥8,000"), 17);
    t.MarkAt(QStringLiteral("地主-00"), QStringLiteral("地主位-01"), QStringLiteral("new_地主"));
    t.MarkAt(QStringLiteral("机器1-00"), QStringLiteral("位置托管-00"), QStringLiteral("new_机器_00"));
    t.Show(QStringLiteral("左上角叫分-00"), QStringLiteral("3 分"));
    t.Show(QStringLiteral("左上角倍数-00"), QStringLiteral("×2"));
    t.Show(QStringLiteral("说话-01"));
    t.Show(QStringLiteral("说话文字-01"), QStringLiteral("快点出牌吧！"));

    const QString pic = PicFile(QString());
    // The three play buttons are placed on their elements and then lifted to sit just above the
    // own hand.
    for (auto [strip, element] : { std::pair { "不出.bmp", "按钮放弃-00" },
             std::pair { "提示.bmp", "按钮提示-00" }, std::pair { "出牌.bmp", "按钮出牌-00" } })
        ToHandTop(t, Button(t, pic + QString::fromUtf8(strip), element));
    // The small captioned buttons stay where their elements put them.
    Button(t, pic + QStringLiteral("smallbutton.bmp"), "按钮托管-00", QStringLiteral("托 管"));
    Button(t, pic + QStringLiteral("smallbutton.bmp"), "按钮语音-00", QStringLiteral("语 音"));

    // Painting everything before the grab makes the image show the state set above.
    t.View().PaintAll();
    const QImage shot = t.View().grab().toImage();
    // A grab of any other size would mean the view was scaled, and the checked areas would no
    // longer fit it.
    ASSERT_EQ(shot.size(), QSize(1024, 768));
    EXPECT_TRUE(shot.save(OutputPath(QStringLiteral("landlord-hand.png"))));
    // The own hand, the played rows and the bottom cards are drawn.
    EXPECT_TRUE(LooksPainted(shot, QRect(300, 650, 400, 100)));
    EXPECT_TRUE(LooksPainted(shot, QRect(190, 330, 200, 100)));
    EXPECT_TRUE(LooksPainted(shot, QRect(400, 15, 220, 90)));
}

TEST(LandlordTableScreenshot, BiddingAtTheSmallestSize)
{
    // The smallest size, 760 by 560; ToHandTop measures from this height.
    Table t(760, 560);
    ASSERT_TRUE(t.Loaded());
    std::vector<int> left, right;
    for (int i = 0; i < 17; ++i) {
        left.push_back(Hidden(0, i));
        right.push_back(Hidden(1, i));
    }
    t.DrawHand(0, left);
    t.DrawHand(1, right);
    t.DrawHand(2, { 1, 14, 28, 3, 16, 31, 45, 6, 19, 33, 8, 21, 36, 10, 23, 49, 53 });
    // The bottom cards stay hidden while the bidding runs.
    t.ShowBottom({ Hidden(2, 0), Hidden(2, 1), Hidden(2, 2) });
    t.ShowClock(2, 18);
    t.Show(QStringLiteral("图片不叫-00"));
    t.MarkAt(QStringLiteral("叫1分-00"), QStringLiteral("位置叫分-10"), QStringLiteral("new_叫分"));
    SeatPanel(t, 0, QStringLiteral("东方不败"), QStringLiteral("积分：120"), 17);
    SeatPanel(t, 1, QStringLiteral("南山隐士"), QStringLiteral("积分：88"), 17);
    SeatPanel(t, 2, QStringLiteral("我自己"), QStringLiteral("积分：300"), 17);
    const QString pic = PicFile(QString());
    for (auto [strip, element] :
        { std::pair { "不叫.bmp", "按钮不叫-00" }, std::pair { "1分.bmp", "按钮1分-00" },
            std::pair { "2分.bmp", "按钮2分-00" }, std::pair { "3分.bmp", "按钮3分-00" } }) {
        CSkinRgnButton* b = Button(t, pic + QString::fromUtf8(strip), element);
        ToHandTop(t, b);
        // The highest bid is 1: 1分 is shown disabled.
        if (QString::fromUtf8(strip) == QStringLiteral("1分.bmp"))
            b->setEnabled(false);
    }
    Button(t, pic + QStringLiteral("smallbutton.bmp"), "按钮托管-00", QStringLiteral("托 管"));
    t.View().PaintAll();
    const QImage shot = t.View().grab().toImage();
    EXPECT_TRUE(shot.save(OutputPath(QStringLiteral("landlord-bidding.png"))));
    // A strip along the lower part of the small table, where the own hand and the bid buttons lie.
    EXPECT_TRUE(LooksPainted(shot, QRect(200, 470, 360, 80)));
}

TEST(LandlordTableScreenshot, ResultSheet)
{
    // The result dialog paints its texts at the result elements' places,
    // measured from "结果图片-00", in their colours, over "result.bmp".
    Table t(1024, 768);
    ASSERT_TRUE(t.Loaded());
    // The sheet picture must load, since everything else is drawn over it.
    const QImage sheet(PicFile(QStringLiteral("result.bmp")));
    ASSERT_FALSE(sheet.isNull());
    // Result elements are laid out in table coordinates; subtracting this corner's top-left turns
    // them into sheet coordinates.
    const Rect corner = t.RectOf(QStringLiteral("结果图片-00"));
    // The green fill shows through wherever Keyed cleared the magenta.
    QImage out(sheet.size(), QImage::Format_RGB32);
    out.fill(QColor(22, 98, 60));
    {
        QPainter p(&out);
        p.drawImage(0, 0, Keyed(sheet));
        QFont font(QStringLiteral("宋体"));
        font.setPixelSize(12);
        p.setFont(font);
        // An ASSERT inside the lambda records the failure and returns from the lambda only, so the
        // test goes on drawing.
        auto text = [&](const char* element, const QString& value, const char* colourOf, int flags) {
            const LayoutElement* e = t.Find(QString::fromUtf8(element));
            const LayoutElement* c = t.Find(QString::fromUtf8(colourOf));
            ASSERT_NE(e, nullptr);
            ASSERT_NE(c, nullptr);
            const COLORREF colour = c->GetTextColor();
            // A COLORREF holds red in its low byte, then green, then blue.
            p.setPen(QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF)));
            QRect r = e->m_rcPos.ToQRect();
            r.translate(-corner.left, -corner.top);
            p.drawText(r, flags, value);
        };
        text("结果昵称-00", QStringLiteral("昵 称"), "结果昵称-00", Qt::AlignCenter);
        text("结果金币-00", QStringLiteral("金币"), "结果金币-00", Qt::AlignCenter);
        text("结果文字-00", QStringLiteral("地主胜！\r\n加倍：×4"), "结果文字-00",
            Qt::AlignLeft | Qt::AlignTop);
        const char* names[] = { "东方不败", "南山隐士", "我自己" };
        const char* scores[] = { "- 400", "+ 800", "- 400" };
        for (int u = 1; u <= 3; ++u) {
            const QByteArray nick = QString::asprintf("结果昵称-%02d", u).toUtf8();
            const QByteArray gold = QString::asprintf("结果金币-%02d", u).toUtf8();
            text(nick.constData(), QString::fromUtf8(names[u - 1]), nick.constData(), Qt::AlignCenter);
            // Each score is drawn in the colour of its row's nickname element, not its own.
            text(gold.constData(), QString::fromUtf8(scores[u - 1]), nick.constData(), Qt::AlignCenter);
        }
        const QImage portrait(LandlordTable::StageDir() + QStringLiteral("/Pic/share/Portrait/002.bmp"));
        const Rect icon = t.RectOf(QStringLiteral("结果图标-00"));
        // The portrait is optional: without the file the icon place stays empty.
        if (!portrait.isNull())
            p.drawImage(QRect(icon.left - corner.left, icon.top - corner.top, 32, 32), portrait);
        // The dialog's two buttons, first state of their strips.
        const QImage leave(PicFile(QStringLiteral("离开.bmp")));
        const QImage stay(PicFile(QStringLiteral("继续.bmp")));
        // Each strip holds five states side by side; the first fifth of its width is the normal
        // state.
        p.drawImage(30, 170, Keyed(leave.copy(0, 0, leave.width() / 5, leave.height())));
        p.drawImage(170, 170, Keyed(stay.copy(0, 0, stay.width() / 5, stay.height())));
    }
    EXPECT_TRUE(out.save(OutputPath(QStringLiteral("landlord-result.png"))));
    // Every result element lies inside the sheet.
    for (const char* name :
        { "结果图标-00", "结果文字-00", "结果昵称-00", "结果金币-00", "结果昵称-03", "结果金币-03" }) {
        const Rect r = t.RectOf(QString::fromUtf8(name));
        // The intersection equals the element's rectangle only when the element lies wholly inside
        // the sheet.
        EXPECT_EQ(r.Intersected(corner), r) << name;
    }
}
