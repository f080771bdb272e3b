#include "foundation/skin/TaskbarNotifier.h"

#include <gtest/gtest.h>

namespace {

TEST(TaskbarNotifierTest, HoldsTheFramesConfigurationHidden)
{
    QWidget frame;
    CTaskbarNotifier notifier;
    notifier.Create(&frame);
    EXPECT_TRUE(notifier.SetSkin(24911, -1, -1, -1));
    EXPECT_EQ(notifier.SkinWidth(), 148);
    EXPECT_EQ(notifier.SkinHeight(), 120);
    EXPECT_FALSE(notifier.SetSkin(1, -1, -1, -1));
    notifier.SetTextFont("Arial", 90, 0, 4);
    notifier.SetTextColor(RGB(0, 0, 0), RGB(0, 0, 200));
    notifier.SetItemPos(0, 34, 90);
    notifier.SetItemText(0, "同意");
    notifier.SetItemText(1, QString(100, 'x'));
    notifier.SetItemText(5, "ignored");
    EXPECT_FALSE(notifier.isVisible());
    EXPECT_EQ(notifier.size(), QSize(0, 0));
    EXPECT_EQ(notifier.ItemAt(0).text, "同意");
    EXPECT_EQ(notifier.ItemAt(0).a, 34);
    EXPECT_EQ(notifier.ItemAt(1).text.size(), 63);
    EXPECT_TRUE(notifier.HoverFont().underline());
    EXPECT_FALSE(notifier.NormalFont().underline());
    EXPECT_DOUBLE_EQ(notifier.NormalFont().pointSizeF(), 9.0);
    EXPECT_EQ(notifier.SecondColor(), RGB(0, 0, 200));
}

} // namespace
