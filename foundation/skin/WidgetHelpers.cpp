/*
 * Copies part of a widget's rendering, changes a window's visibility with an optional repaint of
 * its parent, and marks windows as destroyed. The mark is a dynamic property that IsWindowAlive
 * looks for on the widget and on each of its ancestors.
 */
#include "foundation/skin/WidgetHelpers.h"

#include <QVariant>
#include <QWidget>

QImage CopyWidgetRect(QWidget* widget, const Rect& rect, int mirror)
{
    if (!widget || rect.IsEmpty())
        return QImage();
    // The whole widget is rendered, and then CopyDCRect cuts out the rectangle.
    return CopyDCRect(widget->grab().toImage(), rect, mirror);
}

void SetWindowVisible(QWidget* window, int command, bool updateParent)
{
    if (!window)
        return;
    bool changed = false;
    if (command == SW_SHOW && !window->isVisible()) {
        window->show();
        changed = true;
    } else if (command == SW_HIDE && window->isVisible()) {
        window->hide();
        changed = true;
    }
    // repaint is used rather than update, so the parent is redrawn before the function returns.
    if (changed && updateParent && window->parentWidget())
        window->parentWidget()->repaint();
}

namespace {
constexpr char kWindowDestroyed[] = "windowDestroyed";
} // namespace

void MarkWindowDestroyed(QWidget* window)
{
    if (window)
        window->setProperty(kWindowDestroyed, true);
}

bool IsWindowAlive(const QWidget* widget)
{
    // A mark on any ancestor counts, so every widget inside a marked window reports false.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w->property(kWindowDestroyed).toBool())
            return false;
    }
    return widget != nullptr;
}
