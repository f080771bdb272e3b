// Pictures of the mahjong table for a person to look at: a hand in progress
// (hands, melds with their claim arrows, the wall with the wild tile's mark,
// discard rows with the last-discard mark, the claim popup) and the result
// sheet, saved beside the build (test-output/mahjong-*.png).
#include "tests/games/mahjong/MahjongTestTable.h"
#include "tests/support/TextInk.h"

#include "foundation/pictures/FontText.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <set>
#include <vector>

using namespace MahjongTest;

namespace {

QString OutputPath(const QString& name)
{
    const QString out = QDir::cleanPath(kStage + QStringLiteral("/../test-output/") + name);
    QDir().mkpath(QFileInfo(out).absolutePath());
    return out;
}

QImage Keyed(const QImage& image)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            if ((out.pixel(x, y) & 0xFFFFFF) == 0xFF00FF)
                out.setPixel(x, y, 0);
    return out;
}

int Colours(const QImage& image, const QRect& area)
{
    std::set<QRgb> colours;
    for (int y = area.top(); y < area.bottom(); y += 2)
        for (int x = area.left(); x < area.right(); x += 2)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

Meld Pung(TileId a, TileId b, TileId c, int from)
{
    Meld m;
    m.tiles = { a, b, c, -1 };
    m.fromSeat = std::int16_t(from);
    m.claimedTile = b;
    m.type = kMeldPung;
    return m;
}

// The table of a hand in the middle of play, own seat 0 at the bottom.
Seats MidHand()
{
    Seats s;
    s[0].hand = Hand({ Wan(1), Wan(2), Wan(3), Tiao(5, 1), Tiao(6), Tiao(7), Tong(2), Tong(2, 1), Tong(4),
        Tong(5), Tong(9), Tiao(5, 2), Tong(6, 1) });
    s[0].hand[13] = TileId(Tong(7) + 1000);
    s[0].melds[0] = Pung(Wan(9), Wan(9, 1), Wan(9, 2), 3);
    for (int seat = 1; seat < 4; ++seat)
        s[std::size_t(seat)].hand = Hidden(seat == 2 ? 7 : 10);
    s[2].melds[0] = Pung(Tong(3), Tong(3, 1), Tong(3, 2), 0);
    Meld chow;
    chow.tiles = { Tiao(2), Tiao(3), Tiao(4), -1 };
    chow.fromSeat = 1;
    chow.claimedTile = Tiao(3);
    chow.type = kMeldChow;
    s[2].melds[1] = chow;
    Meld kong;
    kong.tiles = { Wan(5), Wan(5, 1), Wan(5, 2), Wan(5, 3) };
    kong.fromSeat = 255;
    kong.type = kMeldConcealedKong;
    s[1].melds[0] = kong;
    const TileId discards[4][12] = {
        { Tiao(1), Wan(8), Tong(1), Tiao(9), Wan(4), Tong(8, 1), Tiao(1, 1), -1 },
        { Tong(1, 1), Tiao(9, 1), Wan(7), Tong(8), Tiao(8), Wan(6), Tiao(2, 2), Tong(7, 2), Wan(8, 1),
            Tiao(4, 2), Tong(9, 2), Wan(2, 2) },
        { Wan(1, 2), Tong(5, 2), Tiao(7, 2), Wan(3, 3), Tiao(8, 1), -1 },
        { Tong(6), Wan(7, 1), Tiao(6, 3), Tong(1, 2), Wan(4, 2), Tiao(9, 2), Tong(4, 3), Wan(6, 2),
            Tiao(3, 3), -1 },
    };
    for (int seat = 0; seat < 4; ++seat)
        for (int i = 0; i < 12 && discards[seat][i] != -1; ++i)
            s[std::size_t(seat)].discards[std::size_t(i)] = discards[seat][i];
    return s;
}

} // namespace

TEST(MahjongScreenshot, HandInProgressWithPopup)
{
    MahjongTable t;
    ASSERT_TRUE(t.Start());
    // 五条 is wild: its indicator stands face up in the wall.
    t.DealAndPlay(Hand({ Wan(1) }), 0, { 2, 0, 1, 0 }, Tiao(5, 3), 60);
    MahjongRefreshBody refresh;
    refresh.seats = MidHand();
    Wall wall = WallWithout(6, 40);
    wall[60].tile = Tiao(5, 3);
    refresh.wall = wall;
    t.State().m_nLastDiscard = Wan(2, 2);
    t.Deliver(MJM_REFRESH, refresh.Encode());
    ASSERT_EQ(t.Shown(QStringLiteral("new_发3")).size(), 14);

    // Seat 1 discards 二万; the own seat may 碰 it or 胡.
    const ChoiceOption pung = Option(kActPung, { Wan(2), Wan(2, 1), Wan(2, 2) }, Wan(2, 2));
    const ChoiceOption chow = Option(kActChow, { Wan(1), Wan(2, 2), Wan(3) }, Wan(2, 2));
    const ChoiceOption win = Option(kActHu, { Wan(2, 2) }, Wan(2, 2));
    t.Deliver(MJM_DISCARD, DiscardOptions(3, 1, 1, Wan(2, 3), -1, { 1, 0, 0, 0 }, wall, { pung, chow, win }));
    ASSERT_NE(t.View().ChoicePopup(), nullptr);

    t.View().PaintAll();
    QImage shot = t.View().Screen().copy();
    {
        QPainter p(&shot);
        CActionChoiceDlg* popup = t.View().ChoicePopup();
        const QPoint at = t.View().mapFromGlobal(popup->mapToGlobal(QPoint(0, 0)));
        p.drawImage(at, Keyed(popup->grab().toImage()));
    }
    ASSERT_TRUE(shot.save(OutputPath(QStringLiteral("mahjong-hand.png"))));
    EXPECT_GT(Colours(shot, QRect(200, 600, 600, 160)), 20);
    EXPECT_FALSE(t.Shown(QStringLiteral("new_百搭_60")).isEmpty());
    EXPECT_FALSE(t.Shown(QStringLiteral("new_指示")).isEmpty());
    EXPECT_FALSE(t.Shown(QStringLiteral("new_碰方向")).isEmpty());
    EXPECT_FALSE(t.Shown(QStringLiteral("new_百搭标记3")).isEmpty());
}

TEST(MahjongScreenshot, ResultSheet)
{
    MahjongTable t;
    ASSERT_TRUE(t.Start());
    t.DealAndPlay(Hand({ Wan(1) }), 0);
    MahjongResultBody b;
    MahjongResult& r = b.result;
    r.winner = 0;
    const Seats mid = MidHand();
    for (int s = 0; s < kSeats; ++s)
        r.seats[std::size_t(s)].tiles = mid[std::size_t(s)];
    r.seats[0].tiles.hand[13] = Tong(7);
    r.seats[0].won = 1;
    for (int s = 1; s < 4; ++s)
        r.seats[std::size_t(s)].tiles.hand
            = Hand({ Wan(1, 1), Wan(4, 1), Tiao(3, 1), Tong(8, 2), Tong(9, 3), Tiao(6, 1) });
    r.scoreItems[0].items[0] = Item("清一色", 2);
    r.scoreItems[0].items[1] = Item("自摸", 1);
    r.scoreItems[0].items[2] = Item("杠钱", 2);
    r.scoreItems[1].items[0] = Item("放炮", -3);
    r.scoreItems[1].items[1] = Item("赔叫杠钱", 1);
    r.scoreItems[2].items[0] = Item("花猪", -4);
    r.scoreItems[3].items[0] = Item("门清", 1);
    r.huKind = { 1, 0, 0, 0 };
    r.amount = { 120, -40, -60, -20 };
    r.total = { 1120, 960, 940, 980 };
    t.Deliver(MJM_RESULT, b.Encode());
    CMahjongResultDlg* sheet = t.Dlg().ResultDlg();
    ASSERT_NE(sheet, nullptr);
    t.View().PaintAll();
    QImage shot = t.View().Screen().copy();
    {
        QPainter p(&shot);
        const QPoint at = t.View().mapFromGlobal(sheet->mapToGlobal(QPoint(0, 0)));
        p.drawImage(at, Keyed(sheet->grab().toImage()));
    }
    ASSERT_TRUE(shot.save(OutputPath(QStringLiteral("mahjong-result.png"))));
    const QImage alone = sheet->grab().toImage();
    EXPECT_GT(Colours(alone, alone.rect()), 20);
}

namespace {

QRect Q(const Rect& r)
{
    return QRect(r.left, r.top, r.Width(), r.Height());
}

// The shown run-time copies whose names contain the text.
std::vector<QRect> ShownRects(MahjongTable& t, const QString& part)
{
    std::vector<LayoutElement*> list;
    t.Layout().CollectElementsByName(part, list, 1);
    std::vector<QRect> out;
    for (const LayoutElement* e : list)
        if (!e->m_bHidden)
            out.push_back(Q(e->m_rcPos));
    return out;
}

QRect ElementRect(MahjongTable& t, const QString& name)
{
    const LayoutElement* e = t.Element(name);
    return e ? Q(e->m_rcPos) : QRect();
}

int Overlaps(const QRect& r, const std::vector<QRect>& list)
{
    return int(std::count_if(list.begin(), list.end(), [&r](const QRect& o) { return r.intersects(o); }));
}

// The sheet's background picture alone, on black.
QImage BareSheet(CMahjongResultDlg& sheet)
{
    QImage bare(sheet.size(), QImage::Format_ARGB32);
    bare.fill(Qt::black);
    QPainter p(&bare);
    sheet.BackImage().Draw(&p, 0, 0);
    return bare;
}

// Every other seat with four melds and two tiles left and a long row of
// discards: the most a table has to hold.
Seats CrowdedTable()
{
    Seats s;
    s[0].hand = Hand({ Wan(1), Wan(2), Wan(3), Tiao(5, 1), Tiao(6), Tiao(7), Tong(2), Tong(2, 1), Tong(4),
        Tong(5), Tong(9), Tiao(5, 2), Tong(6, 1) });
    const TileId pungs[3][4] = { { Wan(4), Wan(5), Wan(6), Wan(7) }, { Tiao(1), Tiao(2), Tiao(3), Tiao(4) },
        { Tong(1), Tong(3), Tong(7), Tong(8) } };
    for (int seat = 1; seat < 4; ++seat) {
        for (int m = 0; m < 4; ++m) {
            const TileId k = pungs[seat - 1][m];
            s[std::size_t(seat)].melds[std::size_t(m)] = Pung(k, TileId(k + 27), TileId(k + 54), 0);
        }
        s[std::size_t(seat)].hand = Hidden(2);
        for (int i = 0; i < 14; ++i)
            s[std::size_t(seat)].discards[std::size_t(i)] = TileId((seat * 14 + i) % 27 + 81);
    }
    for (int i = 0; i < 14; ++i)
        s[0].discards[std::size_t(i)] = TileId((i * 5) % 27 + 81);
    return s;
}

} // namespace

// The longest names a seat takes (20 bytes in GBK) at the table's sizes on
// a 1024 x 768 and a 1280 x 800 screen: each seat's name, the dealer's name
// on the score board and each name on the result sheet is drawn on one line
// within its box, whole or cut with an ellipsis (the dealer's mark after it
// still showing), and no glyph of it is clipped by the box's edges.
TEST(MahjongScreenshot, LongNamesKeepToOneUnclippedLineOnTheTableAndTheSheet)
{
    const struct {
        const char* screen;
        QSize view;
    } sizes[] = { { "1024x768", QSize(832, 739) }, { "1280x800", QSize(1088, 771) } };
    const char* const names[] = { "欢乐四副牌高手大师傅", "abcdefghijklmnopqrst" };
    for (const auto& size : sizes)
        for (const char* name : names) {
            SCOPED_TRACE(testing::Message() << size.screen << " " << name);
            TableOptions opt;
            opt.viewSize = size.view;
            MahjongTable t(opt);
            ASSERT_TRUE(t.Start());
            const QString nickname = QString::fromUtf8(name);
            ASSERT_EQ(Gbk::Encode(nickname).size(), 20);
            for (int seat = 0; seat < kSeats; ++seat)
                t.SeatUser(seat, seat == 0 ? 11u : 20u + std::uint32_t(seat), nickname, 1);
            t.DealAndPlay(Hand({ Wan(1) }), 1);
            ASSERT_EQ(t.State().m_byDealer, 1);

            // The table: the four seats' names and the dealer's on the board.
            auto shoot = [&t] {
                t.View().PaintAll();
                return t.View().Screen().copy();
            };
            const QImage with = shoot();
            std::vector<LayoutElement*> boxes;
            for (int pos = 0; pos < kSeats; ++pos)
                boxes.push_back(t.Element(QStringLiteral("名字-%1").arg(pos, 2, 10, QLatin1Char('0'))));
            boxes.push_back(t.Element(QStringLiteral("左叫牌人-01")));
            for (LayoutElement* e : boxes) {
                ASSERT_TRUE(e && !e->m_bHidden);
                ASSERT_EQ(Gbk::Decode(e->Text()), nickname) << Gbk::Decode(e->Name()).toStdString();
                e->m_bHidden = true;
            }
            const QImage without = shoot();
            for (const LayoutElement* e : boxes) {
                const QRect box = Q(e->m_rcPos);
                const QRect ink = TestSupport::InkBounds(with, without, box.adjusted(-4, -4, 4, 4));
                const QFontMetrics metrics(FontText::Parse(Gbk::Decode(e->Font())).font);
                EXPECT_FALSE(ink.isEmpty());
                EXPECT_FALSE(TestSupport::InkCutByBox(ink, box, e->m_byTextAlign / 3))
                    << Gbk::Decode(e->Name()).toStdString();
                EXPECT_LE(ink.height(), metrics.height()) << Gbk::Decode(e->Name()).toStdString();
            }
            for (LayoutElement* e : boxes)
                e->m_bHidden = false;

            // The sheet: its name cells against the bare picture.
            MahjongResultBody b;
            b.result.winner = 0;
            b.result.huKind = { 1, 0, 0, 0 };
            t.Deliver(MJM_RESULT, b.Encode());
            CMahjongResultDlg* sheet = t.Dlg().ResultDlg();
            ASSERT_NE(sheet, nullptr);
            const QImage bare = BareSheet(*sheet);
            const QImage drawn = sheet->grab().toImage().convertToFormat(QImage::Format_ARGB32);
            ASSERT_EQ(drawn.size(), bare.size());
            int cells = 0;
            for (const CMahjongResultDlg::SheetText& text : sheet->SheetTexts()) {
                if (!text.element.startsWith(QStringLiteral("结果昵称")))
                    continue;
                ++cells;
                SCOPED_TRACE(text.element.toStdString());
                const bool dealer = text.element.endsWith(QStringLiteral("-01"));
                EXPECT_EQ(text.text.endsWith(QStringLiteral("(庄)")), dealer) << text.text.toStdString();
                const QString shown = dealer ? text.text.chopped(3) : text.text;
                EXPECT_TRUE(shown == nickname
                    || (shown.endsWith(QChar(0x2026)) && nickname.startsWith(shown.chopped(1))))
                    << text.text.toStdString();
                const QRect box
                    = t.Layout().GetElementOffsetRect(text.element, QStringLiteral("结果图片-00")).ToQRect();
                const QRect ink = TestSupport::InkBounds(drawn, bare, box.adjusted(-2, -2, 2, 2));
                EXPECT_FALSE(ink.isEmpty());
                EXPECT_FALSE(TestSupport::InkCutByBox(ink, box, 1))
                    << "ink " << ink.x() << "," << ink.width() << " in a cell " << box.x() << ","
                    << box.width();
            }
            EXPECT_EQ(cells, kSeats);
            if (name == names[0]) {
                QImage shot = with;
                {
                    QPainter p(&shot);
                    p.drawImage(t.View().mapFromGlobal(sheet->mapToGlobal(QPoint(0, 0))), Keyed(drawn));
                }
                ASSERT_TRUE(shot.save(
                    OutputPath(QStringLiteral("mahjong-long-names-%1.png").arg(size.view.width()))));
            }
        }
}

// At the narrowest table (a 1024 x 768 screen beside the frame's panel) and
// at a 1280 x 800 screen: the action pictures leave the seat's discards and
// the wall free, the side and top seats' revealed tiles stay clear of the
// seat blocks and the score board, and the result sheet leaves the revealed
// hands and the ready clock in sight.
TEST(MahjongScreenshot, ACrowdedTableKeepsItsPartsApartAtEachSize)
{
    for (const QSize size : { QSize(832, 739), QSize(1088, 771) }) {
        SCOPED_TRACE(size.width());
        TableOptions opt;
        opt.viewSize = size;
        MahjongTable t(opt);
        ASSERT_TRUE(t.Start());
        t.DealAndPlay(Hand({ Wan(1) }), 0);
        MahjongRefreshBody refresh;
        refresh.seats = CrowdedTable();
        refresh.wall = WallWithout(0, 30);
        t.Deliver(MJM_REFRESH, refresh.Encode());

        const std::vector<QRect> wall = ShownRects(t, QStringLiteral("new_未出"));
        ASSERT_FALSE(wall.empty());
        for (int seat = 0; seat < kSeats; ++seat) {
            const int v = t.View().PosOf(seat);
            SCOPED_TRACE(v);
            const std::vector<QRect> discards = ShownRects(t, QStringLiteral("new_出_%1").arg(v));
            ASSERT_EQ(discards.size(), 14u);
            t.View().ShowAction(seat, 81, nullptr, true);
            const QRect back = ElementRect(t, QStringLiteral("new_底中_%1").arg(v));
            ASSERT_FALSE(back.isEmpty());
            EXPECT_EQ(Overlaps(back, discards), 0) << "the picture hides the seat's discards";
            EXPECT_EQ(Overlaps(back, wall), 0) << "the picture hides the wall";
            EXPECT_TRUE(QRect(QPoint(0, 0), size).contains(back));
        }
        t.View().PaintAll();
        ASSERT_TRUE(
            t.View().Screen().save(OutputPath(QStringLiteral("mahjong-crowded-%1.png").arg(size.width()))));

        MahjongResultBody b;
        b.result.winner = 0;
        b.result.huKind = { 1, 0, 0, 0 };
        const Seats crowded = CrowdedTable();
        for (int s = 0; s < kSeats; ++s) {
            b.result.seats[std::size_t(s)].tiles = crowded[std::size_t(s)];
            if (s > 0)
                b.result.seats[std::size_t(s)].tiles.hand = Hand({ Wan(9, s), Tiao(9, s) });
        }
        b.result.seats[0].tiles.hand[13] = Tong(7);
        b.result.seats[0].won = 1;
        b.result.scoreItems[0].items[0] = Item("根", 1);
        t.Deliver(MJM_RESULT, b.Encode());
        CMahjongResultDlg* sheet = t.Dlg().ResultDlg();
        ASSERT_NE(sheet, nullptr);
        const QRect sheetRect(t.View().mapFromGlobal(sheet->mapToGlobal(QPoint(0, 0))), sheet->size());
        std::vector<QRect> tiles[4];
        for (int v = 0; v < 4; ++v)
            for (const char* part : { "new_发%1", "new_碰%1", "new_杠%1" })
                for (const QRect& r : ShownRects(t, QString::fromUtf8(part).arg(v)))
                    tiles[v].push_back(r);
        for (int v = 0; v < 4; ++v) {
            SCOPED_TRACE(v);
            ASSERT_FALSE(tiles[v].empty());
            EXPECT_EQ(Overlaps(sheetRect, tiles[v]), 0) << "a revealed tile lies under the sheet";
        }
        EXPECT_EQ(Overlaps(ElementRect(t, QStringLiteral("记分牌-00")), tiles[1]), 0) << "the top seat";
        for (int block = 0; block < 4; ++block)
            for (const char* part : { "名字", "刮风", "下雨", "图片庄" }) {
                const QRect r = ElementRect(t, QString::fromUtf8(part) + QString::asprintf("-%02d", block));
                for (int v = 0; v < 4; ++v)
                    EXPECT_EQ(Overlaps(r, tiles[v]), 0)
                        << part << " of block " << block << ", tiles of " << v;
            }
        // The ready clock and its arrow towards the own seat show through
        // the sheet's window.
        ASSERT_TRUE(t.View().Timers().IsTimerActive(CMahjongView::TIMER_READY));
        const QRect clock = ElementRect(t, QStringLiteral("时间外框-00"))
                                .united(ElementRect(t, QStringLiteral("时间方向-03")))
                                .translated(-sheetRect.topLeft());
        ASSERT_FALSE(sheet->mask().isEmpty());
        EXPECT_FALSE(sheet->mask().intersects(clock)) << "the sheet hides the ready clock";

        t.View().PaintAll();
        QImage shot = t.View().Screen().copy();
        {
            QPainter p(&shot);
            p.drawImage(sheetRect.topLeft(), Keyed(sheet->grab().toImage()));
        }
        ASSERT_TRUE(shot.save(OutputPath(QStringLiteral("mahjong-crowded-result-%1.png").arg(size.width()))));
    }
}

namespace {

// Where the sheet's picture leaves the table in sight, within its rectangle
// less the rounded corners, in the sheet's coordinates.
QRegion SheetHoles(const CMahjongResultDlg& sheet)
{
    const QRect inner = sheet.rect().adjusted(16, 16, -16, -16);
    return QRegion(inner).subtracted(sheet.mask());
}

// The ready clock (frame and arrow) in the sheet's coordinates.
QRect ClockOnSheet(MahjongTable& t, const CMahjongResultDlg& sheet)
{
    const QRect clock
        = ElementRect(t, QStringLiteral("时间外框-00")).united(ElementRect(t, QStringLiteral("时间方向-03")));
    return QRect(sheet.mapFromGlobal(t.View().mapToGlobal(clock.topLeft())), clock.size());
}

} // namespace

// The sheet's window shows the ready clock and nothing else of the table,
// at each table size and after the table's window moves or the table
// changes size under the open sheet; the sheet's texts, in full columns
// beside the window ("共x8(自摸)" among them), leave the window's ring and a
// margin around it as the picture has them.
TEST(MahjongScreenshot, TheSheetsWindowFollowsTheClockAndItsTextsStayClear)
{
    struct Step {
        QSize view;
        QPoint moveTable; // the table's window moved by this much
    };
    const Step steps[] = { { QSize(1024, 768), {} }, { QSize(832, 739), {} }, { QSize(832, 739), { 37, 23 } },
        { QSize(1088, 771), { -15, 40 } } };
    TableOptions opt;
    opt.viewSize = steps[0].view;
    MahjongTable t(opt);
    ASSERT_TRUE(t.Start());
    t.DealAndPlay(Hand({ Wan(1) }), 0);
    MahjongResultBody b;
    MahjongResult& r = b.result;
    // Every column as full as a hand makes it, down past the window.
    const char* const paid[] = { "刮风", "下雨", "被自摸", "被刮风", "被下雨" };
    for (int s = 0; s < kSeats; ++s)
        for (int i = 0; i < 5; ++i)
            r.scoreItems[std::size_t(s)].items[std::size_t(i)] = Item(paid[i], 0);
    r.scoreItems[1].items[5] = Item("放炮", -8);
    r.scoreItems[1].items[6] = Item("赔叫杠钱", 12);
    r.scoreItems[1].items[7] = Item("花猪", -16);
    r.scoreItems[2].items[0] = Item("平胡", 1);
    r.scoreItems[2].items[1] = Item("自摸", 1);
    r.scoreItems[2].items[2] = Item("清一色", 2);
    r.huKind = { 0, 0, 1, 0 };
    r.winner = 2;
    t.Deliver(MJM_RESULT, b.Encode());
    CMahjongResultDlg* sheet = t.Dlg().ResultDlg();
    ASSERT_NE(sheet, nullptr);
    ASSERT_FALSE(sheet->mask().isEmpty());

    QWidget* table = t.View().window();
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << step.view.width() << "x" << step.view.height() << " moved by "
                                        << step.moveTable.x() << "," << step.moveTable.y());
        table->move(table->pos() + step.moveTable);
        t.View().resize(step.view);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        const QRect clock = ClockOnSheet(t, *sheet);
        ASSERT_FALSE(clock.isEmpty());
        EXPECT_EQ(SheetHoles(*sheet), QRegion(clock)) << "the window is not the clock's place";
    }

    // The texts, against the bare picture, around the window.
    const QRect window = SheetHoles(*sheet).boundingRect();
    ASSERT_FALSE(window.isEmpty());
    const QImage bare = BareSheet(*sheet);
    const QImage drawn = sheet->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(drawn.size(), bare.size());
    const QRect around = window.adjusted(-8, -8, 8, 8);
    int inked = 0;
    for (int y = around.top(); y <= around.bottom(); ++y)
        for (int x = around.left(); x <= around.right(); ++x)
            if (!window.contains(x, y) && drawn.pixel(x, y) != bare.pixel(x, y))
                ++inked;
    EXPECT_EQ(inked, 0) << "a text runs within 5 pixels of the window's ring";
    // The fixture does reach the window's rows on both sides.
    const auto texts = sheet->SheetTexts();
    for (const QString& text : { QStringLiteral("共x8(自摸)"), QStringLiteral("12") })
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const CMahjongResultDlg::SheetText& s) {
            const QRect cell = t.Layout()
                                   .GetElementOffsetRect(s.element, QStringLiteral("结果图片-00"))
                                   .ToQRect()
                                   .translated(0, s.dy);
            return s.text == text && cell.top() < window.bottom() && cell.bottom() > window.top();
        })) << text.toStdString();

    QImage shot(sheet->size(), QImage::Format_ARGB32);
    shot.fill(QColor(0, 0, 0, 0));
    {
        QPainter p(&shot);
        p.drawImage(0, 0, Keyed(drawn));
    }
    ASSERT_TRUE(shot.save(OutputPath(QStringLiteral("mahjong-result-window.png"))));
}

// At the table's sizes on a 1024 x 768 and a 1280 x 800 screen: when the
// hand ends with the own seat's discard the last thing in the table's
// middle (no one takes it and the wall has run out), the sheet's window
// shows the clock and the felt alone. The discard's tile, nearly as tall as
// its background, which stands just under the clock's arrow, stays below
// the arrow.
TEST(MahjongScreenshot, TheOwnLastDiscardStaysOutOfTheSheetsWindow)
{
    const struct {
        const char* screen;
        QSize view;
    } sizes[] = { { "1024x768", QSize(832, 739) }, { "1280x800", QSize(1088, 771) } };
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.screen);
        TableOptions opt;
        opt.viewSize = size.view;
        MahjongTable t(opt);
        ASSERT_TRUE(t.Start());
        t.DealAndPlay(Hand({ Wan(1) }), 0);
        std::vector<LayoutElement*> hand;
        t.Layout().CollectElementsByName(QStringLiteral("new_发3"), hand, 1);
        ASSERT_EQ(hand.size(), 1u);
        const Rect& own = hand[0]->m_rcPos;
        t.View().OnLButtonDown(own.left + own.Width() / 2, own.top + own.Height() / 2);
        ASSERT_EQ(t.Dlg().Bodies(MJM_C_DISCARD).size(), 1u);
        t.Deliver(MJM_RESULT, MahjongResultBody {}.Encode());
        CMahjongResultDlg* sheet = t.Dlg().ResultDlg();
        ASSERT_NE(sheet, nullptr);
        ASSERT_FALSE(ShownRects(t, QStringLiteral("new_底中牌_3")).empty()) << "the discard does not show";
        ASSERT_EQ(SheetHoles(*sheet), QRegion(ClockOnSheet(t, *sheet)));

        const QRect clock = ElementRect(t, QStringLiteral("时间外框-00"))
                                .united(ElementRect(t, QStringLiteral("时间方向-03")));
        std::vector<LayoutElement*> drawn;
        t.Layout().ElementsInRect(drawn, Rect::FromQRect(clock), nullptr, false, false);
        for (const LayoutElement* e : drawn) {
            const QString name = Gbk::Decode(e->Name());
            EXPECT_TRUE(name.contains(QStringLiteral("时间")) || name.startsWith(QStringLiteral("麻将背景")))
                << name.toStdString() << " shows in the window from row " << e->m_rcPos.top << " (the window "
                << clock.top() << " to " << clock.bottom() << ")";
        }

        t.View().PaintAll();
        const QRect sheetRect(t.View().mapFromGlobal(sheet->mapToGlobal(QPoint(0, 0))), sheet->size());
        QImage shot = t.View().Screen().copy(sheetRect);
        {
            QPainter p(&shot);
            p.drawImage(0, 0, Keyed(sheet->grab().toImage()));
        }
        ASSERT_TRUE(shot.save(
            OutputPath(QStringLiteral("mahjong-result-own-discard-%1.png").arg(size.view.width()))));
    }
}

namespace {

// Where a view position's action mark shows: its background and picture,
// the plain and the hu-style copies alike.
QRect MarkRect(MahjongTable& t, int v)
{
    QRect mark;
    for (const QString& part : { QStringLiteral("底中_%1").arg(v), QStringLiteral("底中牌_%1").arg(v) })
        for (const QRect& r : ShownRects(t, part))
            mark = mark.united(r);
    return mark;
}

} // namespace

// Two seats' marks show together: the winner's 胡 beside the 放冲 of the
// seat that gave the tile, a 坚持 or 放弃 beside a discard. At both table
// sizes, with every wall stack standing, on a table early in a hand (full
// standing hands) and on a crowded one (four melds each, long discard
// rows), the marks of every two seats (a discarded tile and a 胡 each way
// round) stand apart, and each leaves free the clock with its arrows (so
// also the result sheet's window), every tile on the table and the seat
// blocks.
TEST(MahjongScreenshot, EveryTwoSeatsActionMarksStandApartAtEachSize)
{
    Seats early;
    early[0].hand = Hand({ Wan(1), Wan(2), Wan(3), Tiao(5, 1), Tiao(6), Tiao(7), Tong(2), Tong(2, 1), Tong(4),
        Tong(5), Tong(9), Tiao(5, 2), Tong(6, 1) });
    for (int seat = 0; seat < kSeats; ++seat) {
        if (seat > 0)
            early[std::size_t(seat)].hand = Hidden(13);
        for (int i = 0; i < 3; ++i)
            early[std::size_t(seat)].discards[std::size_t(i)] = TileId(seat * 3 + i + 54);
    }
    const struct {
        const char* name;
        Seats seats;
    } tables[] = { { "early", early }, { "crowded", CrowdedTable() } };
    for (const QSize size : { QSize(832, 739), QSize(1088, 771) })
        for (const auto& table : tables) {
            SCOPED_TRACE(testing::Message() << size.width() << ", " << table.name);
            TableOptions opt;
            opt.viewSize = size;
            MahjongTable t(opt);
            ASSERT_TRUE(t.Start());
            t.DealAndPlay(Hand({ Wan(1) }), 0);
            MahjongRefreshBody refresh;
            refresh.seats = table.seats;
            refresh.wall = WallWithout();
            t.Deliver(MJM_REFRESH, refresh.Encode());

            std::vector<std::pair<QString, QRect>> keepFree;
            for (const char* part : { "new_出", "new_未出", "new_发", "new_碰", "new_杠" })
                for (const QRect& r : ShownRects(t, QString::fromUtf8(part)))
                    keepFree.emplace_back(QString::fromUtf8(part), r);
            for (const char* name :
                { "时间外框-00", "时间方向-00", "时间方向-01", "时间方向-02", "时间方向-03", "记分牌-00" })
                keepFree.emplace_back(QString::fromUtf8(name), ElementRect(t, QString::fromUtf8(name)));
            for (int v = 0; v < 4; ++v)
                for (const char* part : { "名字", "图片庄", "刮风", "下雨", "位置托管" })
                    keepFree.emplace_back(QString::fromUtf8(part) + QString::asprintf("-%02d", v),
                        ElementRect(t, QString::fromUtf8(part) + QString::asprintf("-%02d", v)));

            auto check = [&](const std::vector<int>& seats) {
                for (std::size_t i = 0; i < seats.size(); ++i) {
                    const int v = t.View().PosOf(seats[i]);
                    const QRect mark = MarkRect(t, v);
                    ASSERT_FALSE(mark.isEmpty()) << "view position " << v << " shows no mark";
                    EXPECT_TRUE(QRect(QPoint(0, 0), size).contains(mark)) << "view position " << v;
                    for (const auto& [name, r] : keepFree)
                        EXPECT_FALSE(mark.intersects(r))
                            << "the mark of view position " << v << " lies over " << name.toStdString()
                            << " at " << r.x() << "," << r.y();
                    for (std::size_t j = i + 1; j < seats.size(); ++j) {
                        const int w = t.View().PosOf(seats[j]);
                        EXPECT_FALSE(mark.intersects(MarkRect(t, w)))
                            << "the marks of view positions " << v << " and " << w << " lie on each other";
                    }
                }
            };
            for (int a = 0; a < kSeats; ++a)
                for (int b = 0; b < kSeats; ++b) {
                    if (a == b)
                        continue;
                    SCOPED_TRACE(testing::Message() << "seat " << a << " discards, seat " << b << " 胡");
                    t.View().ShowAction(a, Tiao(8, 3), nullptr, true);
                    t.View().ShowAction(b, -5, nullptr, false);
                    check({ a, b });
                }

            // All four at once, for the picture: a discard, a 坚持, a 胡 and a
            // 放冲.
            t.View().ShowAction(0, Tiao(8, 3), nullptr, true);
            t.View().ShowAction(1, -11, nullptr, false);
            t.View().ShowAction(2, -5, nullptr, false);
            t.View().ShowAction(3, -8, nullptr, false);
            check({ 0, 1, 2, 3 });
            t.View().PaintAll();
            ASSERT_TRUE(t.View().Screen().save(OutputPath(
                QStringLiteral("mahjong-action-marks-%1-%2.png").arg(table.name).arg(size.width()))));
        }
}

// Once the own discards run into their second row, the mark over the last
// one stands where the own seat's action mark (the discarded tile on its
// background) shows: the mark is drawn whole above it at both table sizes.
TEST(MahjongScreenshot, TheOwnLastDiscardsMarkShowsAboveTheOwnActionMark)
{
    const QImage picture = QImage(kStage + QStringLiteral("/mahjong-client/Image/Pic01/mahjong/last.bmp"))
                               .convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(picture.isNull());
    const QRgb fill = picture.pixel(picture.width() / 2, 3);
    int filled = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            filled += picture.pixel(x, y) == fill;
    ASSERT_GT(filled, 20);

    for (const QSize size : { QSize(832, 739), QSize(1088, 771) }) {
        SCOPED_TRACE(size.width());
        TableOptions opt;
        opt.viewSize = size;
        MahjongTable t(opt);
        ASSERT_TRUE(t.Start());
        const HandSlots hand = Hand({ Wan(1), Wan(2), Wan(3), Wan(4), Wan(5), Wan(6), Wan(7), Tiao(1),
            Tiao(2), Tiao(3), Tiao(4), Tiao(5), Tiao(6), Tiao(7) });
        t.DealAndPlay(hand, 0);
        // Ten discards fill the own first row, three more stand in the
        // second.
        MahjongRefreshBody refresh;
        for (int s = 0; s < kSeats; ++s)
            refresh.seats[std::size_t(s)].hand = s == 0 ? hand : Hidden(13);
        for (int i = 0; i < 13; ++i)
            refresh.seats[0].discards[std::size_t(i)] = Tong(i % 9 + 1, i / 9);
        t.Deliver(MJM_REFRESH, refresh.Encode());

        // The own seat discards its fourteenth tile by a click.
        std::vector<LayoutElement*> tiles;
        t.Layout().CollectElementsByName(QStringLiteral("new_发3"), tiles, 1);
        ASSERT_EQ(tiles.size(), 14u);
        const Rect& own = tiles[0]->m_rcPos;
        t.View().OnLButtonDown(own.left + own.Width() / 2, own.top + own.Height() / 2);
        ASSERT_EQ(t.Dlg().Bodies(MJM_C_DISCARD).size(), 1u);
        ASSERT_EQ(ShownRects(t, QStringLiteral("new_出_3")).size(), 14u);

        const LayoutElement* mark = t.Element(QStringLiteral("new_指示-03"));
        ASSERT_NE(mark, nullptr);
        ASSERT_FALSE(mark->m_bHidden);
        const QRect at = Q(mark->m_rcPos);
        ASSERT_TRUE(at.intersects(MarkRect(t, 3))) << "the own action mark does not reach the last discard's";
        std::vector<LayoutElement*> under;
        t.Layout().ElementsInRect(under, mark->m_rcPos, nullptr, false, false);
        for (const LayoutElement* e : under) {
            if (e == mark)
                continue;
            EXPECT_GT(mark->m_nOrder, e->m_nOrder) << Gbk::Decode(e->Name()).toStdString() << " lies over it";
        }

        t.View().PaintAll();
        const QImage shot = t.View().Screen().copy();
        int shown = 0;
        for (int y = at.top(); y <= at.bottom(); ++y)
            for (int x = at.left(); x <= at.right(); ++x)
                shown += shot.pixel(x, y) == fill;
        EXPECT_EQ(shown, filled) << "the mark is dimmed or hidden";
        ASSERT_TRUE(
            shot.save(OutputPath(QStringLiteral("mahjong-own-last-discard-%1.png").arg(size.width()))));
    }
}
