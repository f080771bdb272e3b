/*
 * Tests the skinned message box: the buttons and icon for each type code, button layout and the
 * code each button returns. It also covers the guard for destroyed windows, the countdown, the
 * queue of modeless requests, text cuts in queued records, the program-wide and shaped boxes,
 * caption drawing, centring and plain-text drawing. Modal runs go through SetModalBoxHook, which
 * is called with the box once it is set up, so a test can inspect it or press a button instead of
 * waiting. TearDown clears the hook so it cannot leak into the next test. Timers are fired by hand
 * through the box's timer object rather than by waiting.
 */
#include "foundation/skin/DlgItem.h"
#include "foundation/skin/ShapeMsgBoxDlg.h"
#include "foundation/skin/SkinMsgBoxDlg.h"
#include "foundation/skin/WidgetHelpers.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Codes of the shown buttons, left to right.
std::vector<int> ShownButtons(const CSkinMsgBoxDlg& box)
{
    // Pairs of (x, code) sort by x first, so the codes come out in screen order from left to
    // right.
    std::vector<std::pair<int, int>> shown;
    for (int code = IDOK; code <= IDNO; ++code) {
        CSkinButton* b = box.Button(code);
        if (b->isVisibleTo(&box))
            shown.emplace_back(b->x(), code);
    }
    std::sort(shown.begin(), shown.end());
    std::vector<int> codes;
    for (auto& s : shown)
        codes.push_back(s.second);
    return codes;
}

class SkinMsgBoxTest : public ::testing::Test {
protected:
    void TearDown() override { SetModalBoxHook(nullptr); }
};

// Rows show that the low four bits pick the buttons and the next four pick the icon. Values such
// as 6 and F in the low bits give OK alone. 0x144 acts as 0x44: yes/no, with the same icon as type
// 0.
TEST_F(SkinMsgBoxTest, ButtonsAndIconsByType)
{
    struct Case {
        int type;
        std::vector<int> buttons;
        unsigned icon;
    } cases[] = {
        { 0x00, { IDOK }, 50010 },
        { 0x01, { IDOK, IDCANCEL }, 50010 },
        { 0x12, { IDABORT, IDRETRY, IDIGNORE }, 50007 },
        { 0x23, { IDYES, IDNO, IDCANCEL }, 50008 },
        { 0x34, { IDYES, IDNO }, 50006 },
        { 0x144, { IDYES, IDNO }, 50010 }, // bits above 7 ignored
        { 0x55, { IDRETRY, IDCANCEL }, 50009 },
        { 0x66, { IDOK }, 50009 },
        { 0x7F, { IDOK }, 50010 },
    };
    for (const Case& c : cases) {
        // The lambda captures c by reference. This works because SkinMessageBox returns before the
        // loop moves on.
        SetModalBoxHook([&](CSkinMsgBoxDlg& box) {
            EXPECT_EQ(ShownButtons(box), c.buttons) << "type " << c.type;
            EXPECT_EQ(box.Box().m_imgIcon.ResourceId(), c.icon) << "type " << c.type;
        });
        SkinMessageBox("text", "caption", c.type);
    }
}

TEST_F(SkinMsgBoxTest, ThreeButtonsAreCentredWithTenPixelGaps)
{
    SetModalBoxHook([](CSkinMsgBoxDlg& box) {
        const CSkinButton* ok = box.Button(IDOK);
        const int w = ok->width();
        const int h = ok->height();
        const int cx = box.width() / 2;
        // Three buttons of width w: Retry is centred, the other two sit 10 pixels away on each
        // side, and all are 15 pixels above the bottom. For w 64 and a box 300 wide, cx is 150, so
        // Abort is at 44, Retry at 118 and Ignore at 192.
        EXPECT_EQ(box.Button(IDABORT)->geometry(), QRect(cx - w / 2 - w - 10, box.height() - h - 15, w, h));
        EXPECT_EQ(box.Button(IDRETRY)->x(), cx - w / 2);
        EXPECT_EQ(box.Button(IDIGNORE)->x(), cx + w / 2 + 10);
    });
    SkinMessageBox("t", "c", MB_ABORTRETRYIGNORE);
}

TEST_F(SkinMsgBoxTest, EachButtonGivesItsCode)
{
    struct Case {
        int type;
        int press;
    } cases[] = { { 0x44, IDYES }, { 0x44, IDNO }, { 2, IDABORT }, { 2, IDRETRY }, { 2, IDIGNORE },
        { 5, IDRETRY }, { 5, IDCANCEL }, { 1, IDOK } };
    for (const Case& c : cases) {
        SetModalBoxHook([&](CSkinMsgBoxDlg& box) { box.Button(c.press)->click(); });
        // The fifth argument starts a countdown (see CountdownEndsInZero). A pressed button still
        // returns its own code.
        EXPECT_EQ(SkinMessageBox("t", "c", c.type, nullptr, 10), c.press);
    }
    // Esc and the close button answer 0.
    SetModalBoxHook([](CSkinMsgBoxDlg& box) { box.reject(); });
    EXPECT_EQ(SkinMessageBox("t", "c", MB_YESNO), 0);
    SetModalBoxHook([](CSkinMsgBoxDlg& box) { box.CloseButton().click(); });
    EXPECT_EQ(SkinMessageBox("t", "c", MB_YESNO), 0);
}

TEST_F(SkinMsgBoxTest, NothingIsShownOverADestroyedWindow)
{
    int shown = 0;
    SetModalBoxHook([&](CSkinMsgBoxDlg& box) {
        ++shown;
        box.Button(IDOK)->click();
    });
    QWidget frame;
    QWidget child(&frame);
    EXPECT_EQ(SkinMessageBox("t", "c", MB_OK, &child), IDOK);
    // Once a window is marked destroyed, boxes for it and for its children return 0 without
    // showing, so the hook's count stays at 1.
    MarkWindowDestroyed(&frame);
    EXPECT_EQ(SkinMessageBox("t", "c", MB_OK, &child), 0);
    EXPECT_EQ(SkinMessageBox("t", "c", MB_OK, &frame), 0);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(SkinMessageBox("t", "c", MB_OK, nullptr), IDOK); // no parent: shown
}

TEST_F(SkinMsgBoxTest, CountdownEndsInZero)
{
    SetModalBoxHook([](CSkinMsgBoxDlg& box) {
        // A countdown of 10: nine firings bring Seconds from 9 down to 1, with a 1000 ms period.
        // The tenth firing stops the timer and accepts the dialog. The call still returns 0
        // because no button was pressed.
        for (int tick = 0; tick < 9; ++tick) {
            ASSERT_TRUE(box.Box().m_timers.Fire(MsgBoxCore::kCountdownTimer));
            EXPECT_EQ(box.Seconds(), 9 - tick);
        }
        EXPECT_EQ(box.Box().m_timers.Period(MsgBoxCore::kCountdownTimer), 1000);
        box.Box().m_timers.Fire(MsgBoxCore::kCountdownTimer);
        EXPECT_FALSE(box.Box().m_timers.IsTimerActive(MsgBoxCore::kCountdownTimer));
        EXPECT_EQ(box.result(), QDialog::Accepted);
    });
    EXPECT_EQ(SkinMessageBox("t", "c", 0x44, nullptr, 10), 0);
}

TEST_F(SkinMsgBoxTest, ModalRunReturnsThePressedButton)
{
    CSkinMsgBoxDlg box;
    // A zero-delay single shot runs once DoModalBox's own event loop is running, and presses Yes.
    QTimer::singleShot(0, &box, [&] { box.Button(IDYES)->click(); });
    EXPECT_EQ(box.DoModalBox("question", "caption", MB_YESNO, 0), IDYES);
}

TEST_F(SkinMsgBoxTest, QueuedRequestsComeUpInOrder300msApart)
{
    CSkinMsgBoxDlg box;
    // The first call shows the box and returns 0. Later calls with queueing on, made while it is
    // visible, are stored and return 1.
    EXPECT_EQ(box.ShowModeless("first", "c", MB_OK, 0, 0, true), 0);
    EXPECT_TRUE(box.isVisible());
    for (const char* text : { "second", "third", "fourth" })
        EXPECT_EQ(box.ShowModeless(text, "c", MB_OK, 0, 0, true), 1);
    QStringList shown { box.Text() };
    // Each close starts the queue timer with a 300 ms period. Firing it shows the next stored
    // request. The loop ends once the queue is empty and the timer is idle.
    while (box.isVisible()) {
        box.Button(IDOK)->click();
        EXPECT_FALSE(box.isVisible());
        if (box.QueueSize() == 0 && !box.Box().m_timers.IsTimerActive(MsgBoxCore::kQueueTimer))
            break;
        EXPECT_EQ(box.Box().m_timers.Period(MsgBoxCore::kQueueTimer), 300);
        ASSERT_TRUE(box.Box().m_timers.Fire(MsgBoxCore::kQueueTimer));
        EXPECT_TRUE(box.isVisible());
        shown << box.Text();
    }
    EXPECT_EQ(shown, (QStringList { "first", "second", "third", "fourth" }));
}

TEST_F(SkinMsgBoxTest, QueuedRequestAfterTheBoxWasClosedShowsAtOnce)
{
    CSkinMsgBoxDlg box;
    box.ShowModeless("once", "c", MB_OK, 0, 0, false);
    box.Button(IDOK)->click();
    // Queueing a request while the box is hidden shows it at once and leaves nothing stored.
    EXPECT_EQ(box.ShowModeless("later", "c", MB_OK, 0, 0, true), 0);
    EXPECT_TRUE(box.isVisible());
    EXPECT_EQ(box.Text(), "later");
    EXPECT_EQ(box.QueueSize(), 0u);
}

TEST_F(SkinMsgBoxTest, ShowingAgainLaysOutTheNewTypeAndForgetsTheOldAnswer)
{
    CSkinMsgBoxDlg box;
    box.ShowModeless("a", "c", MB_YESNO, 0, 0, false);
    box.Button(IDNO)->click();
    // Showing the box again clears the last answer, so a later reject gives 0.
    EXPECT_EQ(box.Result(), IDNO);
    EXPECT_EQ(box.ShowModeless("b", "c", MB_OKCANCEL | MB_ICONQUESTION, 0, 0, false), 0);
    EXPECT_EQ(ShownButtons(box), (std::vector<int> { IDOK, IDCANCEL }));
    // The icon for MB_ICONQUESTION is the same as the one for type 0x23 above.
    EXPECT_EQ(box.Box().m_imgIcon.ResourceId(), 50008u);
    box.reject();
    EXPECT_EQ(box.Result(), 0);
}

TEST_F(SkinMsgBoxTest, QueuedTextsAreCutToTheRecordFields)
{
    CSkinMsgBoxDlg box;
    // The first box is visible, so the next two requests are queued.
    box.ShowModeless("shown", "c", MB_OK, 0, 0, false);
    box.ShowModeless(QString(600, 'x'), QString(200, 'y'), MB_OK, 0, 0, true);
    box.ShowModeless(QString(300, QChar(0x4E2D)), "c", MB_OK, 0, 0, true); // two bytes each
    ASSERT_EQ(box.QueueSize(), 2u);
    // The text field holds 511 bytes and the caption 127. A two-byte character that would cross
    // the limit is dropped: 255 of them take 510 bytes, while 256 would take 512.
    EXPECT_EQ(box.Box().m_arQueue[0].text.size(), 511);
    EXPECT_EQ(box.Box().m_arQueue[0].caption.size(), 127);
    EXPECT_EQ(box.Box().m_arQueue[1].text.size(), 255); // never half a character
}

TEST_F(SkinMsgBoxTest, ProgramWideBoxAndShapedBox)
{
    EXPECT_EQ(ShowMessageBoxModeless("notice", "c", MB_OK, nullptr, 0, true), 0);
    EXPECT_TRUE(theMsgBox().isVisible());
    EXPECT_EQ(ShowMessageBoxModeless("next", "c", MB_OK, nullptr, 0, true), 1);
    theMsgBox().reject();
    // After reject, the queue timer is fired by hand to bring up the waiting request.
    theMsgBox().Box().m_timers.Fire(MsgBoxCore::kQueueTimer);
    EXPECT_EQ(theMsgBox().Text(), "next");
    theMsgBox().reject();

    CShapeMsgBoxDlg shaped;
    // The small button is a control of its own, not a second Cancel.
    EXPECT_EQ(FindDlgItem(&shaped, MsgBoxCore::kSmallCloseControl), &shaped.SmallCloseButton());
    EXPECT_EQ(FindDlgItem(&shaped, MsgBoxCore::ControlOfCode(IDCANCEL)), shaped.Box().Button(IDCANCEL));
    EXPECT_EQ(shaped.ShowModeless("s", "c", MB_YESNO, nullptr, 3, false), 0);
    EXPECT_TRUE(shaped.isVisible());
    shaped.SmallCloseButton().show();
    shaped.SmallCloseButton().click();
    EXPECT_EQ(shaped.Box().m_nResult, IDCANCEL);
    EXPECT_FALSE(shaped.isVisible());
}

TEST_F(SkinMsgBoxTest, LongCaptionRunsOnWhereTheHiddenCaptionButtonsWouldSit)
{
    CSkinMsgBoxDlg box;
    // A caption of 14 wide characters. With OK only, the minimise button is hidden.
    box.ShowModeless("t", QString(14, QChar(0x4E2D)), MB_OK, 0, 0, false);
    ASSERT_FALSE(box.MinButton().isVisible());
    const QImage shot = box.grab().toImage();
    const int from = box.MinRect().left + 4;
    // The scan runs from 4 pixels into the minimise rect up to the close button or x 198 (30 +
    // 14*12), whichever is smaller.
    const int to = std::min(box.CloseRect().left, 30 + 14 * 12);
    ASSERT_LT(from, to);
    int caption = 0;
    for (int y = 0; y < box.GetTopBorderHeight(); ++y)
        for (int x = from; x < to; ++x) {
            const QColor c = shot.pixelColor(x, y);
            // A pixel brighter than 220 in all three channels counts as caption text.
            caption += c.red() > 220 && c.green() > 220 && c.blue() > 220;
        }
    EXPECT_GT(caption, 0) << "the caption was cut at the minimise button's place";
    box.reject();
}

TEST_F(SkinMsgBoxTest, ModelessShowsWithoutAPlaceAreCentred)
{
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    auto centred = [&](const QWidget& w) {
        return QPoint(
            work.left() + (work.width() - w.width()) / 2, work.top() + (work.height() - w.height()) / 2);
    };
    CShapeMsgBoxDlg shaped;
    CSkinMsgBoxDlg framed;
    // A moved and closed box must still come back centred on the available screen area. It must
    // not reappear at (3,3).
    for (int round = 0; round < 2; ++round) { // the first show creates the window, the second reuses it
        shaped.ShowModeless("s", "c", MB_OK, nullptr, 0, false);
        framed.ShowModeless("f", "c", MB_OK, 0, 0, false);
        EXPECT_EQ(shaped.pos(), centred(shaped)) << "round " << round;
        EXPECT_EQ(framed.pos(), centred(framed)) << "round " << round;
        shaped.move(work.topLeft() + QPoint(3, 3));
        framed.move(work.topLeft() + QPoint(3, 3));
        shaped.reject();
        framed.reject();
    }
    const Rect place { 20, 30, 300, 180 };
    // When a place rect is given, the box takes exactly that geometry.
    shaped.ShowModeless("s", "c", MB_OK, nullptr, 0, false, &place);
    EXPECT_EQ(shaped.geometry(), place.ToQRect());
    shaped.reject();
}

TEST_F(SkinMsgBoxTest, TextsFromOutsideAreDrawnAsPlainText)
{
    CSkinMsgBoxDlg box;
    // The texts hold HTML that must be drawn literally. Every pixel is scanned, and any strongly
    // red one would mean the font tag was applied.
    box.ShowModeless("<font color=red>红</font><img src=x>", "<b>c</b>", MB_OK, 0, 0, false);
    const QImage shot = box.grab().toImage();
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            ASSERT_FALSE(c.red() > 200 && c.green() < 60 && c.blue() < 60)
                << "mark-up was interpreted at " << x << "," << y;
        }
    box.reject();
}

} // namespace
