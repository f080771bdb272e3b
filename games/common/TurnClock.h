#pragma once
// The count-down clock of a table: digit pictures, an arrow pointing at the
// seat whose turn it is and a frame, all drawn through the table view's
// layout elements ("时间-%02d", "时间位置-00", "时间方向-%02d", "时间外框-00";
// decorations "时间等..."). Start draws the time and runs a one-second timer
// of the view; the view's timer handler calls Tick and decides what happens
// once the time has run out.
#include "foundation/core/Geometry.h"

#include <QString>

class CGameView;

class CTurnClock {
public:
    static constexpr int kTickMs = 1000;

    explicit CTurnClock(CGameView* view = nullptr);
    virtual ~CTurnClock();
    CTurnClock(const CTurnClock&) = delete;
    CTurnClock& operator=(const CTurnClock&) = delete;

    void SetView(CGameView* view) { m_pView = view; }
    CGameView* View() const { return m_pView; }

    // Removes the digits and hides the arrows, the frame and the
    // decorations; with kill also stops the view's timer.
    void Hide(bool redraw, bool kill);
    // Shows the seconds at the view position (-1: nothing is drawn).
    virtual void Draw(int viewPos, int seconds);
    // Replaces any run: draws the seconds, then keeps seconds - 1 for the
    // next tick and runs the timer while that is 0 or more.
    void Start(int viewPos, int seconds, unsigned timerId);
    // One tick of the view's timer: while the seconds left are 0 or more,
    // draws them and counts one down. Returns the value drawn, or -1 on
    // every tick after the one that drew 0. A turn clock runs out on the
    // tick that returns 0 (a start with 25 seconds: the 25th tick); a ready
    // countdown leaves on the first -1, a second after 00 was shown.
    int Tick();

    // The clock's waiting face while every seat is asked something at once:
    // no digits and no arrow, the frame with "时间等-00" just above it.
    // Stops the clock's timer.
    void ShowWaiting();

    // True while the view's timer of this clock runs.
    bool IsRunning() const;

    // The digits the clock shows for a time: "%02d", so at least two and
    // three from 100 on. A negative time (from the server, or a count run
    // below zero) shows as "00": there is no digit picture for a minus sign.
    static QString DigitsOf(int seconds);

    int m_nViewPos = -1;
    int m_nSeconds = 0;
    int m_nTimerId = 0;

protected:
    // Hides as Hide does and returns the area it changed, with what an
    // earlier Hide without repaint changed: the caller repaints it.
    Rect HideParts(bool redraw, bool kill);

private:
    CGameView* m_pView;
    Rect m_rcUnpainted;
};
