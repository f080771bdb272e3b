#pragma once
// Animations of layout elements: the ten animation types stepped on every
// tick of the ticker, the repaint of what moved (overlapping areas merged
// into one), and the completion notice of each element whose animation ends
// or restarts. Everything runs on the user-interface thread.
#include "foundation/core/Geometry.h"
#include "layout/LayoutElement.h"

#include <QByteArray>
#include <QObject>
#include <functional>
#include <vector>

class CFaceDraw;
class CLayoutController;
class CPictureStore;
class QTimer;
struct AnimationItem;
struct MotionTrack;

// What the engine asks of the view it animates.
class IAnimationHost {
public:
    virtual ~IAnimationHost() = default;
    virtual bool HasWindow() const = 0;
    // The ticker's wake-up: the view's tick, which runs OnTick by default.
    virtual void Tick() = 0;
    // Sets up an element's motion for an item (the view's overridable start).
    virtual void StartAnimation(LayoutElement* element, int itemId) = 0;
    // An element's animation ended or restarted.
    virtual void AnimationDone(int elementId) = 0;
};

// Wakes the engine every few milliseconds, on the user-interface thread,
// and only while an animation runs.
class CAnimationTicker : public QObject {
    Q_OBJECT
public:
    explicit CAnimationTicker(std::function<void()> onTick, QObject* parent = nullptr);
    ~CAnimationTicker() override;

    // Allows ticking (the layout was loaded); false when it cannot run.
    bool Start();
    // Stops ticking for good, until the next Start.
    void Stop();
    // An animation runs / none runs any more.
    void Wake();
    void Sleep();
    bool IsStarted() const { return m_bStarted; }
    bool IsTicking() const;
    void SetInterval(int ms);
    int Interval() const;

private:
    std::function<void()> m_onTick;
    QTimer* m_timer;
    bool m_bStarted = false;
};

class CAnimationEngine {
public:
    CAnimationEngine(CLayoutController& controller, CPictureStore& store, IAnimationHost& host);

    // Stores start, end and callback in the element and starts the item of
    // that name; nothing (and no callback) when there is none.
    void PlayAnimation(LayoutElement* element, const QByteArray& itemName, int fromX, int fromY, int toX,
        int toY, LayoutAnimEndFn callback = nullptr);
    // The base view's set-up of an element's motion for an item.
    void StartAnimation(LayoutElement* element, int itemId);
    // Makes sure the ticker runs for an element that a start (the base's or
    // a game view's own) left animating.
    void WakeFor(const LayoutElement* element);
    // One tick: steps every element whose time has come, then repaints.
    void OnTick();
    // Keeps handling events until the element's animation ends; with
    // dropTimers the view's timers are not run meanwhile.
    void WaitForAnimation(LayoutElement* element, bool dropTimers);
    bool IsWaitingWithoutTimers() const { return m_nDropTimerWaits > 0; }

    bool AnyAnimating() const;
    CAnimationTicker& Ticker() { return m_ticker; }

    // Merges overlapping rectangles until none of the survivors meet.
    static std::vector<Rect> MergeDirty(std::vector<Rect> rects);

private:
    void Place(LayoutElement* e, int x, int y, int w, int h) { e->m_rcPos = Rect::FromXYWH(x, y, w, h); }
    void Hide(LayoutElement* e, bool redraw);

    // One element's share of a tick (the item is a copy).
    void StepElement(LayoutElement* e, const AnimationItem& item, CFaceDraw* s);
    bool ReachedZoomEnd(LayoutElement* e, const AnimationItem& item, const MotionTrack& t);
    void EndByZoom(LayoutElement* e, const AnimationItem& item, CFaceDraw* s);
    void EndOfTrack(LayoutElement* e, const AnimationItem& item, CFaceDraw* s);
    void EndInPlace(LayoutElement* e, MotionTrack& t, const Rect& old);
    // The two types that end by their own rules; false once they ended.
    bool StepFloatAndVanish(LayoutElement* e, const AnimationItem& item, CFaceDraw* s, const Rect& old);
    bool StepTimeStop(LayoutElement* e, const AnimationItem& item, MotionTrack& t, const Rect& old);

    CLayoutController& m_controller;
    CPictureStore& m_store;
    IAnimationHost& m_host;
    CAnimationTicker m_ticker;
    std::vector<Rect> m_dirty;
    int m_nDropTimerWaits = 0;
};
