#include "layout/AnimationEngine.h"

#include "foundation/core/Clock.h"
#include "foundation/pictures/FaceDraw.h"
#include "foundation/pictures/PictureStore.h"
#include "layout/AnimationMap.h"
#include "layout/LayoutController.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <limits>

// ---- ticker -----------------------------------------------------------------

CAnimationTicker::CAnimationTicker(std::function<void()> onTick, QObject* parent)
    : QObject(parent)
    , m_onTick(std::move(onTick))
    , m_timer(new QTimer(this))
{
    m_timer->setTimerType(Qt::PreciseTimer);
    m_timer->setInterval(3);
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (m_onTick)
            m_onTick();
    });
}

CAnimationTicker::~CAnimationTicker()
{
    Stop();
}

bool CAnimationTicker::Start()
{
    m_bStarted = true;
    return true;
}

void CAnimationTicker::Stop()
{
    m_bStarted = false;
    m_timer->stop();
}

void CAnimationTicker::Wake()
{
    if (m_bStarted && !m_timer->isActive())
        m_timer->start();
}

void CAnimationTicker::Sleep()
{
    m_timer->stop();
}

bool CAnimationTicker::IsTicking() const
{
    return m_timer->isActive();
}

void CAnimationTicker::SetInterval(int ms)
{
    m_timer->setInterval(std::max(1, ms));
}

int CAnimationTicker::Interval() const
{
    return m_timer->interval();
}

// ---- engine -----------------------------------------------------------------

namespace {

enum AnimationType {
    MoveBySpeed = 0,
    MoveBySteps = 1,
    Rotate = 2,
    FramesAcross = 3,
    FramesDown = 4,
    Shrink = 5,
    Enlarge = 6,
    Blink = 7,
    FloatAndVanish = 8,
    TimeStop = 9,
};

constexpr int kEndlessSteps = 100000;
// Picture offsets of frame strips stay where sums with a width cannot
// overflow.
constexpr long long kOffsetLimit = 1 << 28;
// A sinking edge (a negative rise) stops where heights still fit an int.
constexpr int kEdgeLimit = 1 << 29;

// A parameter (or a sum with one) truncated to an integer, held at the int
// range: the editor takes any number; NaN counts as 0.
int ParamInt(double v)
{
    if (std::isnan(v))
        return 0;
    return int(
        std::clamp(v, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

// step frames of size each past the base, held in range.
int FrameOffset(int step, int size, int base)
{
    const long long offset = (step == 0 ? 0 : (long long)step * size) + base;
    return int(std::clamp(offset, -kOffsetLimit, kOffsetLimit));
}

// Where one step of the track left an element.
struct TrackStep {
    Point pos; // the track's point after the step
    int w = 0; // the element's size before the step
    int h = 0;
    int step = 0; // the number of the step
};

void PlaceAt(LayoutElement* e, const TrackStep& at)
{
    e->m_rcPos = Rect::FromXYWH(at.pos.x, at.pos.y, at.w, at.h);
}

void StepMove(LayoutElement* e, const TrackStep& at)
{
    PlaceAt(e, at);
}

void StepRotate(LayoutElement* e, const AnimationItem& item, const TrackStep& at)
{
    PlaceAt(e, at);
    e->m_nRotate = std::int16_t(ParamInt((e->m_nRotate % 360) + item.fparm[1]));
}

// The frames of a strip stand side by side in the picture, one element
// width apart.
void StepFramesAcross(LayoutElement* e, const TrackStep& at)
{
    const int x = FrameOffset(at.step, at.w, e->m_rcPicOrig.left);
    e->m_rcPic = Rect::FromXYWH(x, e->m_rcPicOrig.top, e->m_rcPic.Width(), e->m_rcPic.Height());
    PlaceAt(e, at);
}

// Frames one above the other; the element moves only when its start and
// end points differ.
void StepFramesDown(LayoutElement* e, const TrackStep& at)
{
    const int y = FrameOffset(at.step, at.h, e->m_rcPicOrig.top);
    e->m_rcPic = Rect::FromXYWH(e->m_rcPicOrig.left, y, e->m_rcPic.Width(), e->m_rcPic.Height());
    if (!(e->m_ptAnimFrom == e->m_ptAnimTo))
        PlaceAt(e, at);
}

// From the start zoom down by a step each time, never below the final zoom
// or 0.
void StepShrink(LayoutElement* e, const AnimationItem& item, const TrackStep& at)
{
    PlaceAt(e, at);
    e->m_fZoom = at.step == 0 ? item.fparm[0] : e->m_fZoom - item.fparm[1];
    if (e->m_fZoom < item.fparm[2])
        e->m_fZoom = item.fparm[2];
    if (e->m_fZoom < 0)
        e->m_fZoom = 0;
}

void StepEnlarge(LayoutElement* e, const AnimationItem& item, const TrackStep& at)
{
    PlaceAt(e, at);
    e->m_fZoom = at.step == 0 ? item.fparm[0] : e->m_fZoom + item.fparm[1];
    if (e->m_fZoom > item.fparm[2])
        e->m_fZoom = item.fparm[2];
}

// Hidden on odd steps, shown on even ones.
void StepBlink(LayoutElement* e, const TrackStep& at)
{
    PlaceAt(e, at);
    e->m_bHidden = (at.step % 2) != 0;
}

} // namespace

CAnimationEngine::CAnimationEngine(CLayoutController& controller, CPictureStore& store, IAnimationHost& host)
    : m_controller(controller)
    , m_store(store)
    , m_host(host)
    , m_ticker([this] { m_host.Tick(); })
{
}

bool CAnimationEngine::AnyAnimating() const
{
    const CLayoutMap& map = m_controller.Map();
    for (int i = 0; i < map.Count(); ++i) {
        const LayoutElement* e = map.GetElement(i);
        if (e && e->m_bAnimating)
            return true;
    }
    return false;
}

void CAnimationEngine::PlayAnimation(LayoutElement* element, const QByteArray& itemName, int fromX, int fromY,
    int toX, int toY, LayoutAnimEndFn callback)
{
    if (!element)
        return;
    element->m_ptAnimFrom = { fromX, fromY };
    element->m_ptAnimTo = { toX, toY };
    element->m_pfnAnimEnd = std::move(callback);
    const AnimationItem* item = m_controller.Animations().FindItemByName(itemName);
    if (item) {
        m_host.StartAnimation(element, item->id);
        WakeFor(element);
    }
}

void CAnimationEngine::WakeFor(const LayoutElement* element)
{
    if (element && element->m_bAnimating)
        m_ticker.Wake();
}

void CAnimationEngine::Hide(LayoutElement* e, bool redraw)
{
    e->m_bHidden = true;
    if (redraw)
        m_controller.RedrawRect(e->m_rcPos, false);
}

void CAnimationEngine::StartAnimation(LayoutElement* e, int itemId)
{
    if (!e)
        return;
    e->m_nAnimItem = std::int16_t(itemId);
    const AnimationItem* item = m_controller.Animations().FindItemById(itemId);
    CFaceDraw* s = m_store.GetSprite(e->m_nId);
    if (!item || !s)
        return;
    e->m_bAnimating = true;
    if (!(e->m_rcPos.TopLeft() == e->m_ptAnimFrom))
        Hide(e, true);

    const int f1 = ParamInt(item->fparm[0]);
    const int f2 = ParamInt(item->fparm[1]);
    const int f4 = ParamInt(item->fparm[3]);
    switch (item->anitype) {
    case MoveBySpeed:
    case FloatAndVanish:
    case TimeStop:
        s->InitTrackBySpeed(0, e->m_ptAnimFrom, e->m_ptAnimTo, f1);
        break;
    case MoveBySteps:
        s->InitTrackBySteps(0, e->m_ptAnimFrom, e->m_ptAnimTo, f1);
        break;
    case Rotate: {
        // Grow to a square that holds the picture at every angle.
        const double w = e->m_rcPicOrig.Width();
        const double h = e->m_rcPicOrig.Height();
        const double d = std::sqrt(w * w + h * h);
        const int dx = int((d - e->m_rcPos.Width()) * 0.5);
        const int dy = int((d - e->m_rcPos.Height()) * 0.5);
        e->m_rcPos
            = { e->m_rcPos.left - dx, e->m_rcPos.top - dy, e->m_rcPos.right + dx, e->m_rcPos.bottom + dy };
        e->m_ptAnimFrom = { e->m_ptAnimFrom.x - dx, e->m_ptAnimFrom.y - dy };
        e->m_ptAnimTo = { e->m_ptAnimTo.x - dx, e->m_ptAnimTo.y - dy };
        // Without degrees per step there is nothing to turn.
        const int steps = f2 == 0 ? 0 : ParamInt(double(f1) / f2 * 360);
        s->InitTrackBySteps(0, e->m_ptAnimFrom, e->m_ptAnimTo, steps);
        break;
    }
    case FramesAcross:
    case FramesDown:
        if (f1 != 0)
            s->InitTrackBySteps(0, e->m_ptAnimFrom, e->m_ptAnimTo, f1);
        break;
    case Shrink:
    case Enlarge:
        if (f4 != 0) {
            s->InitTrackBySpeed(0, e->m_ptAnimFrom, e->m_ptAnimTo, f4);
            s->m_Track.m_nSteps = 100;
        }
        break;
    case Blink:
        s->InitTrackBySteps(0, e->m_ptAnimFrom, e->m_ptAnimTo, 1000000);
        break;
    default:
        break;
    }
    s->m_dwLastStep = 0;
    m_ticker.Wake();
}

void CAnimationEngine::EndByZoom(LayoutElement* e, const AnimationItem& item, CFaceDraw* s)
{
    m_controller.UpdateAnchors(e, nullptr);
    if (!item.aniendframeshow)
        Hide(e, true);
    if (item.aniseries) {
        m_host.StartAnimation(e, item.id);
    } else {
        e->m_bAnimating = false;
        s->ResetTrack(-1);
    }
    m_host.AnimationDone(e->m_nId);
}

void CAnimationEngine::OnTick()
{
    if (!m_host.HasWindow())
        return;
    m_dirty.clear();
    const std::uint32_t now = Clock::TimeGetTime();
    CLayoutMap& map = m_controller.Map();
    for (int i = map.Count() - 1; i >= 0; --i) {
        LayoutElement* e = map.GetElement(i);
        if (!e || !(e->m_bHasPicture || e->m_bHasSprite) || !e->m_bAnimating || e->m_nAnimItem == -1)
            continue;
        const AnimationItem* found = m_controller.Animations().FindItemById(e->m_nAnimItem);
        CFaceDraw* s = m_store.GetSprite(e->m_nId);
        if (!found || !s)
            continue;
        if (!(now >= s->m_dwLastStep + std::uint32_t(found->anispeed)))
            continue;
        s->m_dwLastStep = now;
        if (!s->FindActiveTrack())
            continue;
        // A copy: a completion handler may free or reuse the item.
        StepElement(e, AnimationItem(*found), s);
    }

    for (const Rect& r : MergeDirty(std::move(m_dirty)))
        m_controller.RedrawRect(r, false);
    m_dirty.clear();
    if (!AnyAnimating())
        m_ticker.Sleep();
}

// One element whose time has come: it ends by its zoom or by its track, or
// takes the step of its type.
void CAnimationEngine::StepElement(LayoutElement* e, const AnimationItem& item, CFaceDraw* s)
{
    MotionTrack& t = s->m_Track;
    const Rect old = e->m_rcPos;
    e->m_bHidden = false;

    if (ReachedZoomEnd(e, item, t)) {
        EndByZoom(e, item, s);
        return;
    }
    if (t.m_nStep >= t.m_nSteps) {
        EndOfTrack(e, item, s);
        return;
    }

    const int w = old.Width();
    const int h = old.Height();
    const int step = t.m_nStep;
    if (item.anitype == FloatAndVanish) {
        if (!StepFloatAndVanish(e, item, s, old))
            return;
    } else {
        s->m_nCurW = w;
        s->m_nCurH = h;
    }
    s->StepTrack();
    const TrackStep at { t.m_ptCur, w, h, step };
    switch (item.anitype) {
    case MoveBySpeed:
    case MoveBySteps:
        StepMove(e, at);
        break;
    case Rotate:
        StepRotate(e, item, at);
        break;
    case FramesAcross:
        StepFramesAcross(e, at);
        break;
    case FramesDown:
        StepFramesDown(e, at);
        break;
    case Shrink:
        StepShrink(e, item, at);
        break;
    case Enlarge:
        StepEnlarge(e, item, at);
        break;
    case Blink:
        StepBlink(e, at);
        break;
    case TimeStop:
        if (!StepTimeStop(e, item, t, old))
            return;
        break;
    default:
        break;
    }
    m_dirty.push_back(old.United(e->m_rcPos));
    ++t.m_nStep;
}

// A shrink or an enlargement that has reached its final zoom. A shrink's
// anchors follow it on every tick while its zoom is at or above the end.
bool CAnimationEngine::ReachedZoomEnd(LayoutElement* e, const AnimationItem& item, const MotionTrack& t)
{
    if ((item.anitype != Shrink && item.anitype != Enlarge) || t.m_nStep == 0
        || !(e->m_fZoom >= item.fparm[2]))
        return false;
    if (item.anitype == Enlarge)
        return true;
    m_controller.UpdateAnchors(e, nullptr);
    return e->m_fZoom <= item.fparm[2];
}

// The track ran out: a loop restarts, anything else stops, visible or
// hidden as the item says; a rotation gets its own size back. Float and
// wait items never get here by their count: they end by their own rules.
void CAnimationEngine::EndOfTrack(LayoutElement* e, const AnimationItem& item, CFaceDraw* s)
{
    m_controller.UpdateAnchors(e, nullptr);
    if (item.anitype != FloatAndVanish && item.anitype != TimeStop) {
        if (item.aniseries) {
            if (!item.aniendframeshow)
                Hide(e, true);
            m_host.StartAnimation(e, item.id);
        } else {
            if (!item.aniendframeshow)
                e->m_bHidden = true;
            e->m_bAnimating = false;
            s->ResetTrack(-1);
            m_controller.RedrawRect(e->m_rcPos, false);
        }
        if (item.anitype == Rotate) {
            const Rect covered = e->m_rcPos;
            const int cx = (covered.left + covered.right) / 2;
            const int cy = (covered.top + covered.bottom) / 2;
            const int w = e->m_rcPicOrig.Width();
            const int h = e->m_rcPicOrig.Height();
            e->m_rcPos = Rect::FromXYWH(cx - w / 2, cy - h / 2, w, h);
            m_controller.RedrawRect(covered, false);
        }
    }
    m_host.AnimationDone(e->m_nId);
}

// An animation that ends by its own rule rather than by its track: hidden,
// stopped and reported. The last area it covered is redrawn, so nothing of
// it stays on screen.
void CAnimationEngine::EndInPlace(LayoutElement* e, MotionTrack& t, const Rect& old)
{
    e->m_bHidden = true;
    e->m_bAnimating = false;
    t.m_nSteps = 0;
    m_dirty.push_back(old);
    m_host.AnimationDone(e->m_nId);
}

// Rises along the track to its end point, then its bottom edge climbs until
// nothing is left. Works before the track steps; false once it vanished.
bool CAnimationEngine::StepFloatAndVanish(
    LayoutElement* e, const AnimationItem& item, CFaceDraw* s, const Rect& old)
{
    MotionTrack& t = s->m_Track;
    t.m_nSteps = kEndlessSteps;
    if (t.m_ptCur.y > e->m_ptAnimTo.y) {
        Place(e, t.m_ptCur.x, t.m_ptCur.y, old.Width(), old.Height());
        return true;
    }
    // The edge moves in float and the result is truncated, so a fractional
    // speed loses its fraction once per step, not once.
    e->m_rcPos.bottom
        = std::clamp(ParamInt(float(e->m_rcPos.bottom) - item.fparm[0]), -kEdgeLimit, kEdgeLimit);
    s->m_nCurW = e->m_rcHome.Width();
    s->m_nCurH = e->m_rcHome.Height();
    if (e->m_rcPos.Height() > 0)
        return true;
    e->m_rcPos = e->m_rcHome;
    m_controller.UpdateAnchors(e, nullptr);
    EndInPlace(e, t, old);
    return false;
}

// Waits, visible, until its time; false once it has ended.
bool CAnimationEngine::StepTimeStop(
    LayoutElement* e, const AnimationItem& item, MotionTrack& t, const Rect& old)
{
    t.m_nSteps = kEndlessSteps;
    // The mark code set is exact; a file's own first parameter is a float.
    const double from = item.clockMark ? double(*item.clockMark) : double(item.fparm[0]);
    if (double(Clock::NowMs()) - from >= double(item.fparm[1])) {
        EndInPlace(e, t, old);
        return false;
    }
    // A wait ends by its time alone: its step count must never run out, or
    // every later tick would report an end that never comes.
    if (t.m_nStep >= kEndlessSteps - 2)
        t.m_nStep = kEndlessSteps - 2;
    return true;
}

std::vector<Rect> CAnimationEngine::MergeDirty(std::vector<Rect> rects)
{
    std::vector<bool> merged(rects.size(), false);
    for (size_t i = 0; i < rects.size(); ++i) {
        if (merged[i])
            continue;
        bool absorbed = true;
        while (absorbed) {
            absorbed = false;
            for (size_t j = 0; j < rects.size(); ++j) {
                if (j == i || merged[j] || !rects[i].Intersects(rects[j]))
                    continue;
                rects[i] = rects[i].United(rects[j]);
                merged[j] = true;
                absorbed = true;
            }
        }
    }
    std::vector<Rect> out;
    for (size_t i = 0; i < rects.size(); ++i)
        if (!merged[i])
            out.push_back(rects[i]);
    return out;
}

void CAnimationEngine::WaitForAnimation(LayoutElement* element, bool dropTimers)
{
    if (!element || !element->m_bAnimating)
        return;
    if (dropTimers)
        ++m_nDropTimerWaits;
    WakeFor(element);
    // The ticker keeps running inside the loop, so the animation advances
    // and ends; the element's record stays valid (records are only reused).
    while (element->m_bAnimating && m_host.HasWindow() && m_ticker.IsStarted())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (dropTimers)
        --m_nDropTimerWaits;
}
