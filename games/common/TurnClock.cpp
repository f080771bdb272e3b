#include "games/common/TurnClock.h"

#include "layout/GameView.h"

#include <algorithm>
#include <climits>

CTurnClock::CTurnClock(CGameView* view)
    : m_pView(view)
{
}

CTurnClock::~CTurnClock() = default;

QString CTurnClock::DigitsOf(int seconds)
{
    return QString::asprintf("%02d", std::max(seconds, 0));
}

Rect CTurnClock::HideParts(bool redraw, bool kill)
{
    if (!m_pView)
        return {};
    if (kill)
        m_pView->KillTimer(unsigned(m_nTimerId));
    CLayoutController& layout = m_pView->Layout();
    // What changes: the digits, and the arrows, frame and decorations that
    // were shown.
    Rect area = layout.RemoveElements(QStringLiteral("new_时间"), false);
    for (const QString& group :
        { QStringLiteral("时间方向"), QStringLiteral("时间外框"), QStringLiteral("时间等") }) {
        area = area.United(layout.GetElementsRect(group, true));
        layout.ShowElements(group, false, false);
    }
    area = area.United(m_rcUnpainted);
    m_rcUnpainted = {};
    if (redraw)
        layout.RedrawRect(area, false);
    return area;
}

void CTurnClock::Hide(bool redraw, bool kill)
{
    const Rect area = HideParts(redraw, kill);
    // What went from the clock without a repaint is repainted with its next
    // picture, so no arrow or digit of the last run stays on the screen.
    if (!redraw)
        m_rcUnpainted = area;
}

void CTurnClock::Draw(int viewPos, int seconds)
{
    if (viewPos == -1 || !m_pView)
        return;
    CLayoutController& layout = m_pView->Layout();
    // What was shown before is repainted together with what is shown now,
    // so no old digit or arrow is left standing on the screen.
    Rect area = HideParts(false, false);

    if (LayoutElement* place = layout.FindElement("时间位置-00")) {
        const QString digits = DigitsOf(seconds);
        for (int i = 0; i < digits.size(); ++i) {
            const int digit = digits.at(i).digitValue();
            const LayoutElement* picture = layout.FindElement("时间-%02d", digit);
            if (!picture)
                continue;
            LayoutElement* copy = layout.CloneElement(
                picture, "new_时间_%d_%s", i, QString(digits.at(i)).toUtf8().constData());
            if (!copy)
                continue;
            layout.PutAboveGroup(copy, QStringLiteral("new_出"));
            copy->SetPosition(place->m_rcPos.left + i * picture->m_rcPicOrig.Width(), place->m_rcPos.top);
            copy->m_bHidden = false;
            layout.UpdateAnchors(copy, place);
            area = area.United(copy->m_rcPos);
        }
    }
    layout.ShowElements(QStringLiteral("new_时间"), true, false);

    // The arrows of the three places; the arrow of a fourth place is
    // repainted when it is the one shown.
    for (int pos = 0; pos < 3; ++pos) {
        if (const LayoutElement* arrow = layout.FindElement("时间方向-%02d", pos))
            area = area.United(arrow->m_rcPos);
    }
    if (LayoutElement* arrow = layout.FindElement("时间方向-%02d", viewPos)) {
        area = area.United(arrow->m_rcPos);
        layout.ShowElement(arrow, true, false);
    }

    if (LayoutElement* frame = layout.FindElement("时间外框-00")) {
        area = area.United(frame->m_rcPos);
        layout.PutBelowGroup(frame, QStringLiteral("new_时间"));
        layout.ShowElement(frame, true, false);
    }
    layout.RedrawRect(area, false);
}

void CTurnClock::Start(int viewPos, int seconds, unsigned timerId)
{
    Hide(false, true);
    m_nViewPos = viewPos;
    m_nSeconds = seconds;
    m_nTimerId = int(timerId);
    Draw(viewPos, seconds);
    m_nSeconds = std::max(seconds, INT_MIN + 1) - 1;
    if (m_nSeconds >= 0 && m_pView)
        m_pView->SetTimer(timerId, kTickMs);
}

int CTurnClock::Tick()
{
    if (m_nSeconds < 0)
        return -1;
    const int shown = m_nSeconds;
    Draw(m_nViewPos, shown);
    --m_nSeconds;
    return shown;
}

void CTurnClock::ShowWaiting()
{
    if (!m_pView)
        return;
    CLayoutController& layout = m_pView->Layout();
    // What the hide took away is repainted with the waiting face, so no
    // digit of the last count stays on the screen.
    Rect area = HideParts(false, true);
    LayoutElement* frame = layout.FindElement("时间外框-00");
    layout.ShowElement(frame, true, false);
    if (LayoutElement* waiting = layout.FindElement("时间等-00")) {
        layout.PutAboveGroup(waiting, QStringLiteral("时间外框"));
        layout.ShowElement(waiting, true, false);
        area = area.United(waiting->m_rcPos);
    }
    for (int pos = 0; pos < 4; ++pos) {
        if (const LayoutElement* arrow = layout.FindElement("时间方向-%02d", pos))
            area = area.United(arrow->m_rcPos);
    }
    if (frame)
        area = area.United(frame->m_rcPos);
    layout.RedrawRect(area, false);
}

bool CTurnClock::IsRunning() const
{
    return m_pView && m_pView->Timers().IsTimerActive(unsigned(m_nTimerId));
}
