#pragma once
// Clicks as a pointer on the screen gives them, and a modal question left
// standing the way a person leaves it: for the tests of what a box of the
// program holds while it is open.
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

namespace TestSupport {

// A left click through the window system: where a modal box of the program
// holds every other window, it is refused.
inline void ClickThroughTheWindow(QWidget& target)
{
    QWindow* window = target.window()->windowHandle();
    ASSERT_NE(window, nullptr);
    const QPoint at = target.mapTo(target.window(), target.rect().center());
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
}

// Clicks `opener`, whose click opens a modal box and returns once the box is
// closed, and runs `whileOpen` as soon as the box stands. A box still
// standing then is closed so that the test goes on.
inline void WhileTheBoxOfTheClickStands(QWidget& opener, const std::function<void()>& whileOpen)
{
    // The waits are timed by an object of this call, so none of them runs
    // after it (a click that opened no box leaves one waiting).
    QObject scope;
    std::function<void()> step = [&] {
        if (!QApplication::activeModalWidget()) {
            QTimer::singleShot(0, &scope, step);
            return;
        }
        whileOpen();
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    };
    QTimer::singleShot(0, &scope, step);
    ClickThroughTheWindow(opener);
}

} // namespace TestSupport
