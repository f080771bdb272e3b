#pragma once
// Seat-panel checks that every game on the shared view must pass the same way.
#include "foundation/core/GbkCodec.h"

#include <QLatin1Char>
#include <QString>
#include <gtest/gtest.h>

namespace TestSupport {

// A points game (type 7) shows a seat's points where a coin game shows its
// gold, and such a table loads its layout without the second start-up line.
template <class Table, class Options> void ExpectGameTypeSevenShowsPointsAndLoadsQuietly()
{
    Options options;
    options.gameType = 7;
    Table table(options);
    ASSERT_TRUE(table.Start());
    auto u = table.Dlg().m_Users[1];
    u.gold = 900;
    u.points = 35;
    table.Dlg().m_Users[1] = u;
    // A skin that shows the money text under the name.
    const int v = table.View().Frame()->SeatToView(1);
    const QString money = QStringLiteral("金币文字-%1").arg(v, 2, 10, QLatin1Char('0'));
    ASSERT_NE(table.Layout().AddElement(nullptr, Gbk::Encode(money)), nullptr);
    table.View().UpdateSeatPanel(1);
    EXPECT_EQ(table.TextOf(money), QStringLiteral("积分：35"));
    EXPECT_FALSE(table.LogText().contains(QStringLiteral("初始化2")));
}

} // namespace TestSupport
