// The view itself: a resize re-applies the anchors and re-centres the
// voice button, the paint shows what the painter drew, waits keep events
// flowing and a left click takes the focus.
#include "foundation/core/Clock.h"
#include "tests/layout/ViewFixtures.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ViewFixtures;

// The element is 20 wide with its x anchor at 0.5, so on the 400-wide view it is centred on x 200,
// from 190 to 210. The voice rect, with centre-y 0, sits at 140 to 160 on the 300-high view, and
// the 30x10 button is centred in it: 380 - 15 = 365 and 150 - 5 = 145.
TEST(GameView, ResizeReappliesAnchorsAndCentresTheVoiceButton)
{
    CGameView view;
    view.resize(200, 100);
    LayoutElement* e = AddPictureElement(view, "牌-00", { 0, 0, 20, 10 }, Solid(20, 10, qRgb(1, 1, 1)));
    e->m_fAnchorX = 0.5f;
    e->m_nBottomOff = 5;
    LayoutElement* voice = view.Layout().AddElement(nullptr, Gbk::Encode(QStringLiteral("按钮语音-00")));
    voice->m_rcPos = { 0, 0, 40, 20 };
    voice->m_nRightOff = 20;
    voice->m_nCenterY = 0;
    QPushButton button(&view);
    button.resize(30, 10);
    view.SetVoiceButton(&button);

    // The view is never shown, so Qt holds back its resize event; sending one by hand makes the
    // view's resize handling run.
    view.resize(400, 300);
    QResizeEvent event(QSize(400, 300), QSize(200, 100));
    QCoreApplication::sendEvent(&view, &event);
    EXPECT_EQ(e->m_rcPos, (Rect { 190, 290, 210, 300 }));
    EXPECT_EQ(voice->m_rcPos, (Rect { 360, 140, 400, 160 }));
    EXPECT_EQ(button.geometry(), QRect(365, 145, 30, 10));
}

TEST(GameView, FindsAnElementsPictureByName)
{
    CGameView view;
    const QImage picture = Solid(6, 4, qRgb(3, 3, 3));
    AddPictureElement(view, "牌-03", { 0, 0, 6, 4 }, picture);
    view.Layout().AddElement(nullptr, "empty");
    PictureItem* item = view.Layout().FindElementPicture("牌-%02d", 3);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->bitmap.cacheKey(), picture.cacheKey());
    EXPECT_EQ(view.Layout().FindElementPicture("empty"), nullptr);
    EXPECT_EQ(view.Layout().FindElementPicture("none"), nullptr);
}

TEST(GameView, WaitHandlesEventsUntilItsTimeHasPassed)
{
    // The fake clock starts at 1000 and moves only when told. The first event advances it 499 and
    // posts a second event, which adds the last 1, so Wait(500) can only return after handling
    // both, including the one posted while it was waiting.
    Clock::ScopedFake clock(1000);
    CGameView view;
    std::vector<std::int64_t> seen;
    QTimer::singleShot(0, &view, [&] {
        seen.push_back(clock.Now());
        clock.Advance(499);
        QTimer::singleShot(0, &view, [&] {
            seen.push_back(clock.Now());
            clock.Advance(1);
        });
    });
    view.Wait(500);
    EXPECT_EQ(seen, (std::vector<std::int64_t> { 1000, 1499 }));
    EXPECT_EQ(clock.Now(), 1500);
}

TEST(GameView, ReleasingTheLeftButtonTakesTheFocus)
{
    QWidget frame;
    QLineEdit chat(&frame);
    CGameView* view = new CGameView(&frame);
    view->resize(100, 100);
    struct {
        Qt::MouseButton button;
        bool takesFocus;
    } cases[] = { { Qt::RightButton, false }, { Qt::MiddleButton, false }, { Qt::LeftButton, true } };
    for (const auto& c : cases) {
        // Focus goes back to the line edit before each release, so only the release itself can
        // move it to the view.
        chat.setFocus();
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), QPointF(5, 5), c.button,
            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &release);
        EXPECT_EQ(frame.focusWidget() == view, c.takesFocus) << c.button;
    }
}

TEST(GameView, ARedrawThatMakesANewScreenAfterAResizeLeavesNoBlackPatch)
{
    CGameView view;
    view.resize(100, 100);
    const QRgb felt = qRgb(10, 200, 30);
    AddPictureElement(view, "桌面-00", { 0, 0, 400, 400 }, Solid(400, 400, felt));
    // Painted at once, waiting only for the blit ...
    view.PaintRect({ 10, 10, 50, 50 }, false);
    // ... when the view grows and the next immediate redraw makes the
    // screen image anew.
    view.resize(200, 150);
    view.PaintRect({ 120, 10, 160, 50 }, false);
    // (20,20) lies in the first painted rect and (130,20) in the second, while (80,120) is in the
    // strip added by the resize that neither call painted; all three must show the felt colour.
    const QImage shot = view.grab().toImage();
    for (const QPoint p : { QPoint(20, 20), QPoint(130, 20), QPoint(80, 120) })
        EXPECT_EQ(shot.pixel(p), felt) << p.x() << "," << p.y();
}
