#pragma once
// Waiting while the user interface stays alive, and the cursor rectangle.
#include "foundation/core/Geometry.h"

class QWidget;

// Returns after ms milliseconds of the program clock while handling every
// event meanwhile; left-button presses, releases and double clicks aimed at
// the window (or at any widget when window is null) are dropped. The start
// time is shared by the whole program, so a wait begun by a handler inside
// another wait moves the outer wait's end to the inner start plus the outer
// duration. Under a test clock that is never advanced the wait also ends
// after the same real time, so it cannot hang. User-interface thread only.
void WaitWithMessages(int ms, QWidget* window);

// A widget that sets this property (true) keeps its left clicks during a
// wait, as do its own children: a control whose press must never be lost
// (a switch that ends automatic play) while its window waits.
inline constexpr const char* kKeepsClicksInWaits = "keepsClicksInWaits";

// A 100 x 100 rectangle whose top-left corner is the mouse position in the
// window's coordinates (screen coordinates without a window).
Rect GetCursorRect(QWidget* window);
