/*
 * Keeps one QTimer per id, created on the first SetTimer and owned by the host, and routes every
 * expiry to the single handler.
 */
#include "foundation/core/TimerHost.h"

#include <QTimer>

CTimerHost::CTimerHost(Handler onTimer, QObject* parent)
    : QObject(parent)
    , m_onTimer(std::move(onTimer))
{
}

CTimerHost::~CTimerHost() = default;

void CTimerHost::SetTimer(unsigned id, int periodMs)
{
    // operator[] adds a null entry for a new id, so the timer is built once and reused on later
    // calls.
    QTimer*& timer = m_timers[id];
    if (!timer) {
        timer = new QTimer(this);
        timer->setTimerType(Qt::PreciseTimer);
        connect(timer, &QTimer::timeout, this, [this, id] {
            if (m_onTimer)
                m_onTimer(id);
        });
    }
    // A negative period is clamped to 0.
    timer->start(std::max(periodMs, 0));
}

void CTimerHost::KillTimer(unsigned id)
{
    auto it = m_timers.find(id);
    // The QTimer is kept, stopped, for a later SetTimer.
    if (it != m_timers.end())
        it->second->stop();
}

void CTimerHost::KillAll()
{
    for (auto& [id, timer] : m_timers)
        timer->stop();
}

bool CTimerHost::IsTimerActive(unsigned id) const
{
    auto it = m_timers.find(id);
    return it != m_timers.end() && it->second->isActive();
}

int CTimerHost::Period(unsigned id) const
{
    auto it = m_timers.find(id);
    return (it != m_timers.end() && it->second->isActive()) ? it->second->interval() : -1;
}

bool CTimerHost::Fire(unsigned id)
{
    if (!IsTimerActive(id))
        return false;
    if (m_onTimer)
        m_onTimer(id);
    return true;
}
