#pragma once
// Ends the program's event loop on SIGTERM and SIGINT, so that it leaves as
// after a normal quit: every destructor runs and removes what the program
// made (the lobby's shared block and endpoint, a client's two endpoints).
#include <QObject>
#include <QTimer>
#include <memory>

class QSocketNotifier;

class CSignalQuit : public QObject {
    Q_OBJECT
public:
    explicit CSignalQuit(QObject* parent = nullptr);
    ~CSignalQuit() override;

    // The signal that arrived, 0 while none did.
    int Received() const { return m_received; }

    // Ends the program's event loops, nested ones included, without asking
    // any window whether it may close: what a program does once it must end.
    static void EndEveryLoop();

Q_SIGNALS:
    void Quitting(int signal);

private:
    void OnSignal();

    std::unique_ptr<QSocketNotifier> m_notifier;
    QTimer m_quitAgain;
    int m_received = 0;
};
