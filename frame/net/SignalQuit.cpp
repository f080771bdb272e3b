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
    connect(&m_quitAgain, &QTimer::timeout, this, [] { QCoreApplication::quit(); });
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
    QCoreApplication::quit();
    // A quit that lands in an event loop of the start-up (before the
    // program's main loop runs) ends only that loop; asking again until the
    // program is gone ends the main loop too.
    m_quitAgain.start(100);
}
