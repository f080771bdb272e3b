/*
 * Google tests for the skinned widgets. They cover how the scroll bar maps a bar, a part and a
 * state to source rectangles in its picture strip, and how the splitter bar resizes the controls
 * on either side of it. They also cover the skin splitter's clamped drop and drag feedback, and
 * the list control's rows and header titles. Most tests build real Qt widgets, send them synthetic
 * mouse, key or focus events through QCoreApplication::sendEvent, and check geometry, recorded
 * reports or grabbed pixels. Tests that change process-wide settings (toolkit edition, log folder,
 * header buffer maker) set them back before returning, so later tests see the defaults.
 */
#include "foundation/core/Log.h"
#include "foundation/core/ToolkitEdition.h"
#include "foundation/pictures/ColorConvert.h"
#include "foundation/skin/DlgItem.h"
#include "foundation/skin/SkinListCtrl.h"
#include "foundation/skin/SkinScrollBar.h"
#include "foundation/skin/SkinSplitter.h"
#include "foundation/skin/SplitterBar.h"
#include "tests/support/LogFolder.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

using Piece = CSkinScrollBar::Piece;
// Shorthand for a Rect from position and size, which keeps the expected rectangle tables compact.
Rect R(int x, int y, int w, int h)
{
    return Rect::FromXYWH(x, y, w, h);
}

TEST(ScrollSkinTest, ArrowColumnsByState)
{
    // Each case names a bar, a part and a state value, and the one source rectangle in the skin
    // strip that PiecesOf must pick for a 16 x 16 target at the origin.
    struct Case {
        int bar, part;
        unsigned state;
        Rect src;
    } cases[] = {
        { 1, 0, 0, R(53, 0, 16, 16) },
        { 1, 0, 0x40, R(70, 0, 16, 16) },
        { 1, 0, 0x01, R(87, 0, 16, 16) },
        { 1, 0, 0x41, R(53, 0, 16, 16) }, // combined flags draw normal
        { 1, 1, 0, R(53, 17, 16, 16) },
        { 0, 0, 0x40, R(17, 0, 16, 16) },
        { 0, 1, 0x01, R(34, 17, 16, 16) },
        { 1, 2, 0x01, R(17, 102, 16, 1) },
        { 0, 3, 0, R(0, 102, 1, 16) },
        { 3, 0, 0x40, R(87, 102, 16, 16) },
    };
    for (const Case& c : cases) {
        // Every case in the table yields exactly one piece, so only its source is compared; the
        // streamed values name the failing case.
        const auto pieces = CSkinScrollBar::PiecesOf(c.bar, c.part, c.state, R(0, 0, 16, 16));
        ASSERT_EQ(pieces.size(), 1u);
        EXPECT_EQ(pieces[0].src, c.src) << c.bar << "/" << c.part << "/" << c.state;
    }
}

TEST(ScrollSkinTest, ThumbEndsMiddleAndGrip)
{
    // A 20-row thumb at y 100 splits into three pieces: an 8-row top cap from source row 34, the
    // single source row 51 stretched over the 4 rows between the caps (108 to 111), and an 8-row
    // bottom cap from source row 76 placed at 112.
    EXPECT_EQ(CSkinScrollBar::PiecesOf(1, 5, 0, R(0, 100, 16, 20)),
        (std::vector<Piece> { { R(53, 34, 16, 8), R(0, 100, 16, 8) }, { R(53, 51, 16, 1), R(0, 108, 16, 4) },
            { R(53, 76, 16, 8), R(0, 112, 16, 8) } }));
    // In state 0x40 a 40-row thumb gets a fourth piece, a 16 x 16 grip centred along the thumb:
    // (40 - 16) / 2 = 12 gives its top.
    const auto grip = CSkinScrollBar::PiecesOf(1, 5, 0x40, R(0, 0, 16, 40));
    ASSERT_EQ(grip.size(), 4u);
    EXPECT_EQ(grip[3], (Piece { R(70, 85, 16, 16), R(0, 12, 16, 16) }));
    // A thumb only 10 rows tall has no room for a middle, so each cap is cut to 5 rows. The top
    // one keeps its first rows (from 34) and the bottom one keeps its last rows (from 76 + 3 =
    // 79).
    EXPECT_EQ(CSkinScrollBar::PiecesOf(1, 5, 0, R(0, 0, 16, 10)),
        (std::vector<Piece> { { R(53, 34, 16, 5), R(0, 0, 16, 5) }, { R(53, 79, 16, 5), R(0, 5, 16, 5) } }));
    // The horizontal bar works the same way along x: a 40-wide thumb at x 10 centres its grip at
    // 10 + (40 - 16) / 2 = 22, taking it from source column 34.
    EXPECT_EQ(CSkinScrollBar::PiecesOf(0, 5, 1, R(10, 0, 40, 16))[3],
        (Piece { R(34, 85, 16, 16), R(22, 0, 16, 16) }));
    // With a 20-wide horizontal thumb, the third piece is an 8-column end cap read from source
    // column 42.
    EXPECT_EQ(CSkinScrollBar::PiecesOf(0, 5, 1, R(0, 0, 20, 16))[2].src, R(42, 68, 8, 16));
}

// The frame's arrangement: a user list, the bar, a chat box.
class SplitterBarTest : public ::testing::Test {
protected:
    // Lays out a 200 x 400 parent: the list covers rows 20 to 199, a 6-row placeholder sits at
    // 200, and the chat box runs from 206 to the bottom. The bar takes the placeholder's place
    // through its dialog item id. It keeps 40 rows for the list above and 50 for the chat below,
    // and resizes the list before it and the chat after it.
    void SetUp() override
    {
        parent.resize(200, 400);
        list = new QWidget(&parent);
        list->setGeometry(0, 20, 200, 180);
        SetDlgItemId(list, 2094);
        auto* place = new QWidget(&parent);
        place->setGeometry(0, 200, 200, 6);
        SetDlgItemId(place, 2092);
        chat = new QTextEdit(&parent);
        chat->setGeometry(0, 206, 200, 194);
        SetDlgItemId(chat, 1048);
        bar = new CSplitterBar(&parent);
        bar->BindDlgItem(&parent, 2092);
        bar->SetRange(40, 50);
        bar->AddControlBefore(2094);
        bar->AddControlAfter(1048);
        QObject::connect(
            bar, &CSplitterBar::splitterMoved, [this](int d, int id) { moves.emplace_back(d, id); });
    }
    // Owns every widget made in SetUp through Qt parenting, so they are destroyed with the
    // fixture.
    QWidget parent;
    QWidget* list = nullptr;
    QTextEdit* chat = nullptr;
    CSplitterBar* bar = nullptr;
    // Each splitterMoved signal, kept as (delta in rows, dialog item id of the bar).
    std::vector<std::pair<int, int>> moves;
};

TEST_F(SplitterBarTest, DragIsHeldBetweenTheLimits)
{
    EXPECT_EQ(bar->geometry(), QRect(0, 200, 200, 6));
    EXPECT_EQ(bar->ClampMove(-1000), 60 - 200); // top stays 40 below the list's top
    EXPECT_EQ(bar->ClampMove(1000), 350 - 206); // bottom stays 50 above the chat's bottom
    // Applying the clamped -140 puts the bar at 60 and shrinks the list to 60 - 20 = 40 rows. The
    // chat's top moves to 66 while its bottom stays at 400, so it grows to 334 rows.
    bar->ApplyMove(bar->ClampMove(-1000));
    EXPECT_EQ(bar->y(), 60);
    EXPECT_EQ(list->geometry(), QRect(0, 20, 200, 40));
    EXPECT_EQ(chat->geometry(), QRect(0, 66, 200, 334));
    // A zero move emits nothing, so the only report is the -140 with the bar's id 2092.
    bar->ApplyMove(0);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0], std::make_pair(-140, 2092));
}

TEST_F(SplitterBarTest, MouseDragAndEscapeKeepTheMove)
{
    parent.show();
    // Sends one left-button event to the bar at a fixed local point; only the global y changes,
    // and the drag distance follows it.
    auto mouse = [&](QEvent::Type type, int globalY) {
        const QPointF local(5, 3);
        QMouseEvent e(type, local, QPointF(5, globalY), Qt::LeftButton,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &e);
    };
    // Press, move and release all at global row 500 make a zero-length drag.
    mouse(QEvent::MouseButtonPress, 500);
    mouse(QEvent::MouseMove, 500);
    mouse(QEvent::MouseButtonRelease, 500);
    EXPECT_TRUE(moves.empty()); // back to the starting row: nothing
    mouse(QEvent::MouseButtonPress, 500);
    mouse(QEvent::MouseMove, 530);
    // Escape ends the drag after a 30-row move; the move is applied rather than undone, leaving
    // the bar at 200 + 30 = 230.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &esc);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].first, 30);
    EXPECT_EQ(bar->y(), 230);
}

TEST_F(SplitterBarTest, RightButtonEndsTheDragAndALostGrabStopsIt)
{
    parent.show();
    // Same as the helper above, except the button can be chosen; a release carries no held
    // buttons.
    auto mouse = [&](QEvent::Type type, int globalY, Qt::MouseButton button = Qt::LeftButton) {
        QMouseEvent e(type, QPointF(5, 3), QPointF(5, globalY), button,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &e);
    };
    mouse(QEvent::MouseButtonPress, 500);
    mouse(QEvent::MouseMove, 520);
    // A right-button press while the left drag is at +20 ends it as a finished move, puts the bar
    // at 220 and releases the mouse grab.
    mouse(QEvent::MouseButtonPress, 520, Qt::RightButton);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].first, 20);
    EXPECT_EQ(bar->y(), 220);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);

    // Another window takes the mouse during the drag: nothing moves.
    QWidget other;
    mouse(QEvent::MouseButtonPress, 500);
    mouse(QEvent::MouseMove, 470);
    // The drag is at -30 when another widget takes the grab, so the release that follows must
    // neither move the bar nor report.
    other.grabMouse();
    mouse(QEvent::MouseButtonRelease, 470);
    EXPECT_EQ(moves.size(), 1u);
    EXPECT_EQ(bar->y(), 220);
    EXPECT_EQ(QWidget::mouseGrabber(), &other); // its grab is left alone
    other.releaseMouse();

    // Hiding the bar ends a drag unmoved as well.
    mouse(QEvent::MouseButtonPress, 500);
    mouse(QEvent::MouseMove, 510);
    // Hiding the bar mid-drag drops its grab, so the release after it is shown again finds no drag
    // to finish.
    bar->hide();
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    bar->show();
    mouse(QEvent::MouseButtonRelease, 510);
    EXPECT_EQ(moves.size(), 1u);
    EXPECT_EQ(bar->y(), 220);
}

// Test double for the splitter callback: it ignores button presses and keeps the x and y of each
// move report in order.
struct Recorder : ISkinSplitterCallback {
    std::vector<QPoint> moved;
    void OnSplitterButton(CSkinSplitter*, CSkinButton*) override { }
    void OnSplitterMoved(CSkinSplitter*, int, int x, int y) override { moved.emplace_back(x, y); }
};

TEST(SkinSplitterTest, DropIsClampedToTheRange)
{
    QWidget parent;
    parent.resize(300, 100);
    Recorder rec;
    // The splitter with id 1 reports to the recorder. At x 100 and 6 wide, its centre is at 103,
    // and the range 50 to 150 limits that centre in parent coordinates.
    CSkinSplitter splitter(1, &rec, &parent);
    splitter.setGeometry(100, 0, 6, 100);
    splitter.SetRange(50, 150);
    // A drop at x 400 is clamped to 150, so the left edge becomes 150 - 3 and the callback gets
    // the clamped point (150, 10).
    splitter.DropAt(QPoint(400, 10));
    EXPECT_EQ(splitter.x(), 150 - 3);
    splitter.DropAt(QPoint(150, 10)); // same place: no report
    ASSERT_EQ(rec.moved.size(), 1u);
    EXPECT_EQ(rec.moved[0], QPoint(150, 10));
}

TEST(SkinSplitterTest, CursorFollowsTrackingAndTheRange)
{
    QWidget parent;
    parent.resize(300, 100);
    // No callback object is passed: this test only watches the cursor and the drag rectangle.
    CSkinSplitter splitter(1, nullptr, &parent);
    splitter.setGeometry(100, 0, 6, 100);
    splitter.SetRange(50, 150);
    parent.show();
    // Mouse events at splitter-local x and row 50, with a global position mapped from that same
    // point.
    auto mouse = [&](QEvent::Type type, int x) {
        QMouseEvent e(type, QPointF(x, 50), splitter.mapToGlobal(QPointF(x, 50)), Qt::LeftButton,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&splitter, &e);
    };
    EXPECT_EQ(splitter.cursor().shape(), Qt::SizeHorCursor);
    EXPECT_TRUE(splitter.DragRect().isEmpty());
    // Pressing at local x 3, the splitter's centre, puts the pointer at parent x 103, so the drag
    // rectangle's left edge is 103 - 3 = 100.
    mouse(QEvent::MouseButtonPress, 3);
    EXPECT_EQ(splitter.DragRect(), QRect(100, 0, 6, 100)); // a copy centred on the pointer
    mouse(QEvent::MouseMove, 20);
    // Local 20 is parent x 120, so the rectangle's left edge moves to 117.
    EXPECT_EQ(splitter.DragRect(), QRect(117, 0, 6, 100));
    mouse(QEvent::MouseMove, 200); // beyond the range
    // Local 200 is parent 300, past the 150 limit: the cursor turns forbidden and the rectangle
    // stops with its centre on 150.
    EXPECT_EQ(splitter.cursor().shape(), Qt::ForbiddenCursor);
    EXPECT_EQ(splitter.DragRect(), QRect(147, 0, 6, 100)); // held at the range's end
    mouse(QEvent::MouseButtonRelease, 200);
    EXPECT_TRUE(splitter.DragRect().isEmpty()); // erased at the drop
    // The drop lands where the clamped rectangle was, at 147, and the resize cursor comes back.
    EXPECT_EQ(splitter.x(), 147);
    EXPECT_EQ(splitter.cursor().shape(), Qt::SizeHorCursor);
    mouse(QEvent::MouseButtonPress, 3);
    EXPECT_FALSE(splitter.DragRect().isEmpty());
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(&splitter, &out);
    EXPECT_TRUE(splitter.DragRect().isEmpty()); // erased when the focus goes
    mouse(QEvent::MouseButtonRelease, 3);
    // With tracking off the splitter shows a plain arrow; turning tracking on again restores the
    // resize cursor.
    splitter.EnableTracking(false);
    EXPECT_EQ(splitter.cursor().shape(), Qt::ArrowCursor);
    splitter.EnableTracking(true);
    EXPECT_EQ(splitter.cursor().shape(), Qt::SizeHorCursor);
}

TEST(SkinListTest, TopLineStaysUnderTheHeader)
{
    // Checked at the viewport's first row, mapped into list coordinates: that pixel must be this
    // colour exactly when the header is hidden.
    const QColor teal(0, 128, 128);
    for (bool headerShown : { true, false }) {
        // A fresh list on each pass, so one pass's header setting does not carry into the other.
        CSkinListCtrl list(nullptr, false);
        list.resize(200, 120);
        list.setColumnCount(1);
        list.setHeaderHidden(!headerShown);
        list.addTopLevelItem(new QTreeWidgetItem({ "row" }));
        list.show();
        const QImage shot = list.grab().toImage();
        const QPoint top = list.viewport()->mapTo(&list, QPoint(100, 0));
        EXPECT_EQ(shot.pixelColor(top) == teal, !headerShown) << "header shown " << headerShown;
    }
}

TEST(SkinListTest, UnselectedRowsHaveTheTextBackground)
{
    CSkinListCtrl list(nullptr, false);
    list.resize(200, 120);
    list.setColumnCount(1);
    list.addTopLevelItem(new QTreeWidgetItem({ "row" }));
    list.show();
    const QRect row = list.visualItemRect(list.topLevelItem(0));
    const QPoint inRow = list.viewport()->mapTo(&list, QPoint(row.right() - 5, row.center().y()));
    const QPoint belowRows = list.viewport()->mapTo(&list, QPoint(100, row.bottom() + 20));
    const QImage shot = list.grab().toImage();
    // A point near the row's right end must have this fixed colour, while the empty area below the
    // last row uses the list's m_crRowBack.
    EXPECT_EQ(shot.pixelColor(inRow), QColor(76, 85, 118));
    EXPECT_EQ(shot.pixelColor(belowRows), ToQColor(list.m_crRowBack));
}

TEST(SkinHeaderTest, TitlesAreCutAndDrawnInTheWholeItem)
{
    CSkinListCtrl list(nullptr, false);
    list.setColumnCount(2);
    list.setHeaderLabels({ QString(2000, 'W'), "x" });
    // A 2000-character title is cut to 1023 characters in the main edition and to 29 in the Arena
    // edition. The edition is set back to Main so later tests are unaffected.
    EXPECT_EQ(list.Header().Title(0).size(), 1023);
    SetToolkitEdition(ToolkitEdition::Arena);
    EXPECT_EQ(list.Header().Title(0).size(), 29);
    SetToolkitEdition(ToolkitEdition::Main);
    EXPECT_EQ(list.Header().Title(1), "x");

    // A left-aligned title starts at the item's own left edge.
    list.setHeaderLabels({ "WWW", "x" });
    list.resize(300, 100);
    list.show();
    const QImage shot = list.Header().grab().toImage();
    // Finds the leftmost dark pixel (gray below 100) in the header's first 20 columns; it must lie
    // within 3 pixels of the edge.
    int leftmost = shot.width();
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < 20; ++x)
            if (qGray(shot.pixel(x, y)) < 100)
                leftmost = std::min(leftmost, x);
    EXPECT_LT(leftmost, 3);
}

TEST(SkinHeaderTest, ColumnFormats)
{
    CSkinListCtrl list;
    list.setColumnCount(3);
    list.setHeaderLabels({ "a", "b", "c" });
    list.headerItem()->setTextAlignment(2, Qt::AlignRight);
    CSkinHeaderCtrl& header = list.Header();
    // SetColumnFormat returns the index it was given, even 200, which is outside the three columns
    // and keeps no format.
    EXPECT_EQ(header.SetColumnFormat(0, DT_CENTER), 0);
    EXPECT_EQ(header.SetColumnFormat(200, DT_RIGHT), 200);
    EXPECT_EQ(header.ColumnFormat(200), 0);
    // Column 0 takes its alignment from its own format, column 1 (with none) falls back to left,
    // and column 2 follows the header item's right alignment; all three are vertically centred.
    EXPECT_EQ(header.TitleAlignment(0), Qt::AlignHCenter | Qt::AlignVCenter);
    EXPECT_EQ(header.TitleAlignment(1), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(header.TitleAlignment(2), Qt::AlignRight | Qt::AlignVCenter);

    // A column's own format keeps every flag, on one centred line cut at its
    // end; without one the item's alignment decides.
    constexpr int kLine = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
    header.SetColumnFormat(1, DT_RIGHT | DT_HIDEPREFIX | DT_EXPANDTABS | DT_WORDBREAK);
    EXPECT_EQ(header.TitleFormat(0), DT_CENTER | kLine);
    EXPECT_EQ(header.TitleFormat(1), DT_RIGHT | DT_HIDEPREFIX | DT_EXPANDTABS | DT_WORDBREAK | kLine);
    // Column 2 has no format of its own, so its DT_RIGHT comes from the header item's right
    // alignment.
    EXPECT_EQ(header.TitleFormat(2), DT_RIGHT | kLine);
    // Column 1's own format now decides its alignment too, in place of the default left.
    EXPECT_EQ(header.TitleAlignment(1), Qt::AlignRight | Qt::AlignVCenter);
}

// A text drawn with a format into a 60 x 16 box at (20, 12) of a white
// 100 x 40 picture.
QImage Drawn(const QString& text, int format, QRect box = QRect(20, 12, 60, 16))
{
    // A fixed size, white fill, black pen and 12-pixel DejaVu Sans make equal calls give equal
    // images, so results can be compared pixel for pixel.
    QImage image(100, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    p.setFont(font);
    p.setPen(Qt::black);
    CSkinHeaderCtrl::DrawFormattedText(&p, box, text, format);
    return image;
}

// The box around the dark pixels; empty when nothing was drawn.
QRect Ink(const QImage& image)
{
    QRect ink;
    // Grows the box by each pixel that is mostly opaque and darker than mid-gray; RGB32 pixels are
    // always opaque, so for them only the gray test matters.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 128 && qGray(image.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

TEST(SkinHeaderTest, TitleFormatsDrawWithEveryFlagTheyCarry)
{
    constexpr int kLine = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
    // A hidden prefix takes the "&" away without marking the letter.
    EXPECT_EQ(
        Drawn(QStringLiteral("&W"), DT_HIDEPREFIX | kLine), Drawn(QStringLiteral("W"), DT_NOPREFIX | kLine));
    // With neither DT_HIDEPREFIX nor DT_NOPREFIX, the & marks the W, so the picture differs.
    EXPECT_NE(Drawn(QStringLiteral("&W"), kLine), Drawn(QStringLiteral("W"), DT_NOPREFIX | kLine));
    // Measuring only draws nothing.
    EXPECT_TRUE(Ink(Drawn(QStringLiteral("WWW"), DT_CALCRECT | kLine)).isEmpty());
    EXPECT_FALSE(Ink(Drawn(QStringLiteral("WWW"), kLine)).isEmpty());
    // The box clips a line taller than it, unless the format says not to.
    const QRect low(20, 18, 60, 4);
    EXPECT_TRUE(low.contains(Ink(Drawn(QStringLiteral("WWW"), kLine, low))));
    EXPECT_FALSE(low.contains(Ink(Drawn(QStringLiteral("WWW"), DT_NOCLIP | kLine, low))));
    // A path keeps its end and loses its middle.
    const QString path = QStringLiteral("C:\\games\\skins\\default\\list.bmp");
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    // The expected text is the path elided in the middle to the box's 60-pixel width, using the
    // same font.
    const QString middle = QFontMetrics(font).elidedText(path, Qt::ElideMiddle, 60);
    ASSERT_TRUE(middle.endsWith(QStringLiteral("bmp")));
    EXPECT_EQ(Drawn(path, DT_PATH_ELLIPSIS | kLine), Drawn(middle, kLine));
    EXPECT_NE(Drawn(path, DT_PATH_ELLIPSIS | kLine), Drawn(path, kLine));
    // Centred and right-aligned lines sit where they should.
    const QRect left = Ink(Drawn(QStringLiteral("ii"), kLine));
    const QRect centre = Ink(Drawn(QStringLiteral("ii"), DT_CENTER | kLine));
    const QRect right = Ink(Drawn(QStringLiteral("ii"), DT_RIGHT | kLine));
    EXPECT_LT(left.left(), 24);
    EXPECT_NEAR(centre.center().x(), 50, 2);
    EXPECT_GT(right.right(), 75);
}

TEST(SkinHeaderTest, PaintsThroughABufferAndNothingWhenItCannotBeMade)
{
    // Log output goes to a temporary folder so the failure messages can be read back.
    QTemporaryDir logs;
    ASSERT_TRUE(logs.isValid());
    LogFile::SetFolder(logs.path());
    CSkinListCtrl list(nullptr, false);
    list.setColumnCount(2);
    list.setHeaderLabels({ "WWWW", "WWWW" });
    list.resize(300, 100);
    list.show();
    CSkinHeaderCtrl& header = list.Header();
    auto inked = [&] { return !Ink(header.grab().toImage()).isEmpty(); };
    ASSERT_TRUE(inked());
    // The buffer is the header's own size.
    QSize asked;
    // The maker receives the buffer size wanted; this one records it and returns a working image,
    // so the header still paints ink.
    CSkinHeaderCtrl::SetBufferMaker([&](const QSize& size) {
        asked = size;
        return QImage(size, QImage::Format_ARGB32_Premultiplied);
    });
    EXPECT_TRUE(inked());
    // The size asked for is the viewport's size scaled by its device pixel ratio.
    EXPECT_EQ(asked, header.viewport()->size() * header.viewport()->devicePixelRatioF());

    const struct {
        QImage::Format format; // Invalid: no bitmap; Indexed8: no painter opens it
        const char* logged;
    } failures[] = {
        { QImage::Format_Invalid, "CSkinHeaderCtrl BufferBmp.CreateCompatibleBitmap error" },
        { QImage::Format_Indexed8, "CSkinHeaderCtrl BufferDC.CreateCompatibleDC error" },
    };
    for (const auto& f : failures) {
        // Each maker hands back an unusable buffer: a null image, or an 8-bit indexed one that
        // QPainter cannot open. The header then paints nothing and logs the matching message.
        CSkinHeaderCtrl::SetBufferMaker([&](const QSize& size) {
            return f.format == QImage::Format_Invalid ? QImage() : QImage(size, f.format);
        });
        EXPECT_FALSE(inked()) << f.logged;
        EXPECT_TRUE(TestSupport::ReadLogFolder(logs.path()).contains(f.logged)) << f.logged;
    }
    // A null maker restores the default buffer, and the log folder is reset afterwards so other
    // tests log as before.
    CSkinHeaderCtrl::SetBufferMaker(nullptr);
    EXPECT_TRUE(inked());
    LogFile::SetFolder(QString());
}

} // namespace
