#include "frame/net/SignalQuit.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {
// The handler may only do what is safe in a signal handler: it writes the
// signal's number into a pipe that the event loop watches.
int g_pipe[2] = { -1, -1 };

void OnSignalArrived(int signal)
{
    const int saved = errno;
    const char number = char(signal);
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &number, 1);
    errno = saved;
}
} // namespace

CSignalQuit::CSignalQuit(QObject* parent)
    : QObject(parent)
{
    connect(&m_quitAgain, &QTimer::timeout, this, [] { EndEveryLoop(); });
    if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(g_pipe[0], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] { OnSignal(); });
    struct sigaction action { };
    action.sa_handler = OnSignalArrived;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

CSignalQuit::~CSignalQuit()
{
    struct sigaction action { };
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

void CSignalQuit::OnSignal()
{
    char number = 0;
    while (::read(g_pipe[0], &number, 1) == 1)
        m_received = number;
    if (!m_received || m_quitAgain.isActive())
        return;
    Q_EMIT Quitting(m_received);
    EndEveryLoop();
    // A signal that lands before the program's main loop runs (in an event
    // loop of the start-up, or before any) finds no loop to end; asking
    // again until the program is gone ends the main loop too.
    m_quitAgain.start(100);
}

void CSignalQuit::EndEveryLoop()
{
    // Not QCoreApplication::quit: in a widget program that first asks every
    // window to close, and a table's window answers with its own question
    // ("leave during a hand?"), a modal box that nobody answers, so the
    // request to stop would be dropped. exit ends every running loop, the
    // modal ones and the main one, and a loop begun after it returns at once.
    QCoreApplication::exit(0);
}
