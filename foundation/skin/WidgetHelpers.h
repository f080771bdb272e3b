#pragma once
// Picture and visibility helpers that need a widget.
#include "foundation/pictures/DrawHelpers.h"

#include <QImage>

class QWidget;

// A copy of a rectangle of what a widget shows (mirror as CopyDCRect).
QImage CopyWidgetRect(QWidget* widget, const Rect& rect, int mirror);

// Shows (5) a hidden window or hides (0) a visible one; other commands and
// no window do nothing. After a change the parent is repainted at once when
// asked.
void SetWindowVisible(QWidget* window, int command, bool updateParent);

// A window whose object outlives its window (its owner destroys the window
// and keeps the object until its own work ends) is marked when the window
// goes; IsWindowAlive is then false for it and for every widget inside it.
// A null widget is no window either.
void MarkWindowDestroyed(QWidget* window);
bool IsWindowAlive(const QWidget* widget);
