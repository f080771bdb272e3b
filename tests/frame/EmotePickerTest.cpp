// The emote picker: cell hit-testing, a choice reported to the owner, closing
// without a choice, and a rendered screenshot.
#include "frame/EmotePicker.h"
#include "frame/EmoteTable.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>

namespace {

TEST(EmotePicker, HitTestIgnoresTheMarginAndClampsToTheGrid)
{
    struct Case {
        int x, y, index;
    };
    // Cells are 26 pixels square in ten columns and six rows, so (26*3+1, 26*2+1) is column 3, row
    // 2, giving 2*10+3 = 23; points past the grid, such as x 265 or (500, 500), clamp to the last
    // column or cell.
    const Case cases[] = { { 0, 0, 0 }, { 25, 25, 0 }, { 26, 0, 1 }, { 259, 0, 9 }, { 265, 0, 9 },
        { 0, 26, 10 }, { 265, 161, 59 }, { 500, 500, 59 }, { 26 * 3 + 1, 26 * 2 + 1, 23 } };
    for (const Case& c : cases)
        EXPECT_EQ(CFacePickerDlg::HitTest(c.x, c.y), c.index) << c.x << "," << c.y;
    // The popup is the 260 by 156 grid plus 6 pixels each way.
    EXPECT_EQ(CFacePickerDlg::GetPopupSize(), QSize(266, 162));
}

void Send(QWidget& w, QEvent::Type type, QPoint pos, Qt::MouseButton button)
{
    // A move carries no held buttons, while a press also reports its own button as held.
    QMouseEvent e(type, QPointF(pos), w.mapToGlobal(QPointF(pos)), button,
        type == QEvent::MouseMove ? Qt::NoButton : button, Qt::NoModifier);
    // sendEvent delivers at once, so the picker's state can be checked on the next line.
    QApplication::sendEvent(&w, &e);
}

TEST(EmotePicker, AClickReportsItsCellAndCloses)
{
    QWidget owner;
    CFacePickerDlg picker;
    // Without an owner no popup is created.
    EXPECT_FALSE(picker.CreatePopup(nullptr));
    ASSERT_TRUE(picker.CreatePopup(&owner));
    std::vector<int> picked;
    QObject::connect(&picker, &CFacePickerDlg::FacePicked, [&](int i) { picked.push_back(i); });
    picker.show();
    EXPECT_EQ(picker.size(), QSize(266, 162));

    // (114, 36) lies in column 4, row 1: cell 1*10+4 = 14.
    Send(picker, QEvent::MouseMove, QPoint(26 * 4 + 10, 26 * 1 + 10), Qt::NoButton);
    EXPECT_EQ(picker.HoverIndex(), 14);
    Send(picker, QEvent::MouseButtonPress, QPoint(26 * 4 + 10, 26 * 1 + 10), Qt::LeftButton);
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0], 14);
    EXPECT_FALSE(picker.isVisible());
    // Closing after a choice also clears the lit cell, so the next press below finds none.
    EXPECT_EQ(picker.HoverIndex(), CFacePickerDlg::kNone);

    // The choice is the cell last lit by the pointer, not the one under the
    // press; with no cell lit a press chooses nothing.
    picker.show();
    Send(picker, QEvent::MouseButtonPress, QPoint(26 * 2 + 5, 26 * 2 + 5), Qt::LeftButton);
    EXPECT_EQ(picked.size(), 1u);
    EXPECT_TRUE(picker.isVisible());
    Send(picker, QEvent::MouseMove, QPoint(26 * 7 + 5, 26 * 0 + 5), Qt::NoButton);
    // This press lands in cell 58, yet the report is 7, the cell lit by the move.
    Send(picker, QEvent::MouseButtonPress, QPoint(26 * 8 + 5, 26 * 5 + 5), Qt::LeftButton);
    ASSERT_EQ(picked.size(), 2u);
    EXPECT_EQ(picked[1], 7);
    EXPECT_FALSE(picker.isVisible());

    // Opened again: a press outside closes it without a choice.
    picker.show();
    Send(picker, QEvent::MouseButtonPress, QPoint(-20, 40), Qt::LeftButton);
    EXPECT_FALSE(picker.isVisible());
    EXPECT_EQ(picked.size(), 2u);
}

TEST(EmotePicker, Screenshot)
{
    const QString faces = QStringLiteral(GAME_STAGE_DIR "/Pic/share/face");
    ASSERT_TRUE(QFile::exists(faces + "/ep_060.bmp")) << "the skin generator did not run";
    // The shared table is reset before loading and again at the end, so later tests start from a
    // reset table.
    theEmoteTable.Reset();
    LoadEmoteTable(faces);
    QWidget owner;
    CFacePickerDlg picker;
    ASSERT_TRUE(picker.CreatePopup(&owner));
    picker.show();
    // Lights column 2, row 3; the pixel checked below, (55, 91), lies inside that cell, 3 pixels
    // from its left edge.
    Send(picker, QEvent::MouseMove, QPoint(26 * 2 + 8, 26 * 3 + 8), Qt::NoButton);
    QImage out(picker.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    {
        QPainter p(&out);
        picker.render(&p);
    }
    // The emote key never shows; the hovered cell has its frame.
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            ASSERT_NE(out.pixelColor(x, y), QColor(107, 142, 198)) << x << "," << y;
    EXPECT_EQ(out.pixelColor(26 * 2 + 3, 26 * 3 + 3 + 10), QColor(28, 57, 208));
    // Writes the image into the parent of the stage directory; a failed write fails the test.
    EXPECT_TRUE(out.save(QDir(QStringLiteral(GAME_STAGE_DIR "/..")).absoluteFilePath("emote-picker.png")));
    picker.hide();
    theEmoteTable.Reset();
}

} // namespace
