/*
 * Tests for the taskbar notifier popup: setup done before it is shown, and how clicks map to its
 * text items. Create loads the hand cursor, and SetSkin picks a skin picture whose size becomes
 * SkinWidth and SkinHeight. The font, colour and item setters only store values while the widget
 * stays hidden at 0 x 0. Item rectangles are set when the notifier is painted, so a click counts
 * only after a render has placed the items.
 */
#include "foundation/skin/TaskbarNotifier.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(TaskbarNotifierTest, HoldsTheFramesConfigurationHidden)
{
    QWidget frame;
    CTaskbarNotifier notifier;
    EXPECT_NE(notifier.HandCursor().shape(), Qt::PointingHandCursor);
    notifier.Create(&frame);
    EXPECT_EQ(notifier.HandCursor().shape(), Qt::PointingHandCursor); // loaded with the window
    EXPECT_TRUE(notifier.SetSkin(24911, -1, -1, -1));
    EXPECT_EQ(notifier.SkinWidth(), 148);
    EXPECT_EQ(notifier.SkinHeight(), 120);
    EXPECT_FALSE(notifier.SetSkin(1, -1, -1, -1));
    // A height of 90 becomes a 9.0 point normal font, with an underlined hover font beside it.
    notifier.SetTextFont("Arial", 90, 0, 4);
    notifier.SetTextColor(RGB(0, 0, 0), RGB(0, 0, 200));
    notifier.SetItemPos(0, 34, 90);
    notifier.SetItemText(0, "同意");
    // The 100-character text is stored cut to 63 characters.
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

TEST(TaskbarNotifierTest, AClickOnADrawnItemReportsItWithTheNotifier)
{
    QWidget frame;
    CTaskbarNotifier notifier;
    notifier.Create(&frame);
    ASSERT_TRUE(notifier.SetSkin(24911, -1, -1, -1));
    notifier.SetTextFont("Arial", 90, 0, 4);
    notifier.SetItemPos(0, 34, 90);
    notifier.SetItemText(0, "同意");
    notifier.SetItemPos(1, 95, 90);
    notifier.SetItemText(1, "不同意");
    std::vector<int> clicked;
    QObject::connect(&notifier, &CTaskbarNotifier::ItemClicked, [&](int index, QWidget* from) {
        EXPECT_EQ(from, &notifier);
        clicked.push_back(index);
    });
    auto release = [&](QPoint at, Qt::MouseButton button) {
        QMouseEvent e(
            QEvent::MouseButtonRelease, QPointF(at), QPointF(at), button, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&notifier, &e);
    };

    // Before it is drawn no item has a place.
    release(QPoint(40, 95), Qt::LeftButton);
    EXPECT_TRUE(clicked.empty());

    // Sizing the widget to the skin and rendering it once gives each item with text a rectangle
    // starting at its SetItemPos point.
    notifier.resize(notifier.SkinWidth(), notifier.SkinHeight());
    QImage canvas(notifier.size(), QImage::Format_ARGB32_Premultiplied);
    notifier.render(&canvas);
    const QRect agree = notifier.ItemAt(0).rect.ToQRect();
    const QRect disagree = notifier.ItemAt(1).rect.ToQRect();
    ASSERT_FALSE(agree.isEmpty());
    EXPECT_EQ(agree.topLeft(), QPoint(34, 90));
    EXPECT_EQ(disagree.topLeft(), QPoint(95, 90));
    EXPECT_TRUE(notifier.ItemAt(2).rect.IsEmpty()) << "an item without text takes no place";

    // Only left releases inside an item count. The right-button release and the one at (5, 5),
    // outside both items, report nothing, so the order is 1 then 0.
    release(disagree.center(), Qt::LeftButton);
    release(agree.center(), Qt::LeftButton);
    release(agree.center(), Qt::RightButton);
    release(QPoint(5, 5), Qt::LeftButton);
    EXPECT_EQ(clicked, (std::vector<int> { 1, 0 }));
}

} // namespace
