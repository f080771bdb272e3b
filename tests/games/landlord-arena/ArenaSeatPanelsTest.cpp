// The arena table's seat panels on the default skin: each seated player's
// name, level and health bar, and the buttons placed on their elements.
#include "tests/games/landlord-arena/ArenaTestTable.h"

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
