#pragma once
// Window timers by id: SetTimer restarts a timer, KillTimer stops it, and each
// expiry calls the owner's OnTimer(id). Built on QTimer, owned by the host.
#include <QObject>
#include <functional>
#include <map>

class QTimer;

class CTimerHost : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(unsigned id)>;

    explicit CTimerHost(Handler onTimer, QObject* parent = nullptr);
    ~CTimerHost() override;

    // Starts the timer, or restarts it with the new period when it runs.
    void SetTimer(unsigned id, int periodMs);
    void KillTimer(unsigned id);
    void KillAll();
    bool IsTimerActive(unsigned id) const;
    // Period of a running timer, or -1.
    int Period(unsigned id) const;

    // Runs the handler as an expiry of a running timer would; tests use it
    // to step time-driven code without waiting. Returns false when the timer
    // is not running.
    bool Fire(unsigned id);

private:
    Handler m_onTimer;
    std::map<unsigned, QTimer*> m_timers;
};
