// The arena table's seat panels on the default skin: each seated player's
// name, level and health bar, and the buttons placed on their elements.
#include "tests/games/landlord-arena/ArenaTestTable.h"
#include "tests/support/TextInk.h"

#include <QAbstractButton>

using namespace ArenaTest;

TEST(ArenaSeatPanels, HealthBarsOnTheDefaultSkin)
{
    ArenaTable t;
    ASSERT_TRUE(t.Start(kCoin));
    t.MatchInfo(100);
    t.SeatUsers(80, 25);
    // One bar pair per seated view position, its fill cut to the health.
    for (int seat = 0; seat < 3; ++seat) {
        SCOPED_TRACE(seat);
        const long v = long(t.View().Frame()->SeatToView(seat));
        const LayoutElement* fill = t.Layout().FindElement("new_血条1-%ld", v);
        const LayoutElement* place = t.Layout().FindElement("血条位置-%02ld", v);
        ASSERT_TRUE(fill && place);
        EXPECT_FALSE(fill->m_bHidden);
        EXPECT_EQ(fill->m_rcPic.Width(), seat == 0 ? 50 : 15);
        EXPECT_EQ(fill->m_rcPos.TopLeft(), (Point { place->m_rcPos.left + 2, place->m_rcPos.top + 2 }));
    }
    t.View().PaintAll();
    QImage shot = t.View().Screen();
    QPainter p(&shot);
    for (QWidget* w : t.View().findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (w->isVisible())
            w->render(&p, w->pos(), QRegion(), QWidget::DrawChildren);
    p.end();
    const QString dir = kStage + QStringLiteral("/../screenshots");
    QDir().mkpath(dir);
    ASSERT_TRUE(shot.save(dir + QStringLiteral("/arena-seat-panels-skin.png")));
}

// The longest name the table takes (ten Chinese characters, 20 GBK bytes)
// at every seat, at the table's size on a 1024 x 768 and a 1280 x 800
// screen: each seat's name, level and health stand on one line in their
// boxes, the name shortened where its box is narrower, no glyph cut at a
// box's top or bottom.
TEST(ArenaSeatPanels, TheLongestNameLevelAndHealthShowOnOneLineAtEverySeatAtBothSizes)
{
    const QString longName = QStringLiteral("欢乐四副牌高手大师傅");
    ASSERT_EQ(Gbk::Encode(longName).size(), 20);
    for (const QSize screen : { QSize(1024, 768), QSize(1280, 800) }) {
        SCOPED_TRACE(screen.width());
        CGameFrameDlg::SetScreenHeightForTests(screen.height());
        ArenaTable t;
        ASSERT_TRUE(t.Start(kCoin));
        t.RoomInfo(10, 100);
        t.MatchInfo(100000);
        t.Dlg().resize(screen);
        t.Dlg().Relayout();
        ASSERT_GT(t.View().width(), screen.width() / 2);
        for (int seat = 0; seat < 3; ++seat) {
            UserRecord u = UserRecord::Empty();
            u.userId = 11u + std::uint32_t(seat);
            u.nickname = longName;
            u.seat = std::uint8_t(seat);
            u.sex = 1;
            u.status = UserStatusCode::Playing;
            u.points = 123456;
            u.gold = 98765;
            t.Dlg().m_Users[std::size_t(seat)] = u;
            t.View().UpdateSeatPanel(std::uint8_t(seat));
        }
        for (int v = 0; v < 3; ++v) {
            for (const char* family : { "名字", "等级", "血条文字" }) {
                SCOPED_TRACE(QStringLiteral("%1-%2").arg(QString::fromUtf8(family)).arg(v).toStdString());
                LayoutElement* e = t.Layout().FindElementByName(
                    QStringLiteral("%1-%2").arg(QString::fromUtf8(family)).arg(v, 2, 10, QLatin1Char('0')));
                ASSERT_TRUE(e && !e->m_bHidden);
                const TestSupport::TextInk ink = TestSupport::InkOfText(t.View(), *e);
                ASSERT_TRUE(ink.Inked()) << ink;
                EXPECT_FALSE(ink.TouchesTopOrBottom()) << ink;
                EXPECT_TRUE(ink.OnOneLine()) << ink;
            }
        }
        EXPECT_TRUE(t.Screenshot().save(
            ArenaTable::ScreenshotDir() + QStringLiteral("/arena-long-names-%1.png").arg(screen.width())));
        CGameFrameDlg::SetScreenHeightForTests(0);
    }
}
