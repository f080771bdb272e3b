// startup-bench PROGRAM --port N: a client's start-up time and memory. Runs
// the client named PROGRAM (an entry of StartupPrograms) offscreen in this
// process, started by a lobby of its own as the lobby program starts it,
// against a game server on 127.0.0.1 (bench/startup.sh starts the server with
// the computer players), and prints
//   first-paint-ms N        from the start of the program to the first
//                           painted table (layout and pictures loaded)
//   rss-at-first-paint-kb N resident memory then
//   rss-after-hand-kb N     resident memory once one whole hand has ended
// "startup-bench PROGRAM --describe" prints what the server must deal:
//   game NAME computers N
#include "bench/StartupPrograms.h"
#include "foundation/core/SkinPaths.h"
#include "frame/GameApp.h"
#include "frame/GameFrameDlg.h"
#include "layout/ElementPictures.h"
#include "layout/GameView.h"
#include "peers/LobbyProgram.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTimer>
#include <cstdio>

namespace {

QElapsedTimer g_clock;

long ResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// The first paint of the table view once the frame has loaded its layout.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(CGameFrameDlg* frame)
        : m_frame(frame)
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && ms < 0 && m_frame->IsInitialised()
            && static_cast<QWidget*>(watched)->width() > 0) {
            ms = g_clock.elapsed();
            rssAtPaint = ResidentKb();
        }
        return false;
    }
    qint64 ms = -1;
    long rssAtPaint = -1;

private:
    CGameFrameDlg* m_frame;
};

int Usage()
{
    std::fprintf(stderr, "usage: startup-bench PROGRAM (--port N | --describe)\nprograms:");
    for (const StartupProgram& p : StartupPrograms())
        std::fprintf(stderr, " %s", p.name);
    std::fprintf(stderr, "\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    g_clock.start();
    QApplication qtApp(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const QStringList args = QApplication::arguments();
    const StartupProgram* program = args.size() > 1 ? FindStartupProgram(args.at(1)) : nullptr;
    if (!program)
        return Usage();
    if (args.contains(QStringLiteral("--describe"))) {
        std::printf("game %s computers %d\n", program->serverGame, program->computers);
        return 0;
    }
    const int portAt = int(args.indexOf(QStringLiteral("--port")));
    if (portAt < 0 || portAt + 1 >= args.size())
        return Usage();
    QApplication::setApplicationName(QLatin1String(program->name));

    // The client's own folder of the staged run tree, as if it ran there.
    const QString folder = QStringLiteral(GAME_STAGE_DIR "/") + QLatin1String(program->name);
    SkinPaths::SetRootDir(QStringLiteral(GAME_STAGE_DIR));
    ElementPictures::SetProgramFolder(folder);

    // A lobby in this process: its block, its endpoint and, for a client
    // without a TCP road, its relay to the server.
    LobbyConfig lc;
    lc.token
        = QStringLiteral("startup-%1").arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
    lc.edition = program->edition;
    lc.serverPort = quint16(args.at(portAt + 1).toUInt());
    lc.switches[QStringLiteral("/UserID:")] = QStringLiteral("11");
    lc.switches[QStringLiteral("/GameType:")] = QString::number(program->gameType);
    lc.switches[QStringLiteral("/UserName:")] = QStringLiteral("bench");
    lc.switches[QStringLiteral("/StationName:")] = QStringLiteral("bench");
    lc.switches[QStringLiteral("/RoomName:")] = QStringLiteral("bench");
    lc.switches[QStringLiteral("/Sex:")] = QStringLiteral("1");
    lc.switches[QStringLiteral("/IP:")] = QStringLiteral("127.0.0.1");
    lc.switches[QStringLiteral("/Port:")] = args.at(portAt + 1);
    lc.switches.insert(program->switches);
    LobbyProgram lobby(lc);
    if (!lobby.Start()) {
        std::fprintf(stderr, "startup-bench: the lobby did not start\n");
        return 1;
    }

    std::unique_ptr<CGameApp> app = program->makeApp();
    app->SetExecutablePath(folder + QLatin1Char('/') + QLatin1String(program->name));
    if (!app->InitInstance(QStringList { QLatin1String(program->name) } + lobby.ClientArguments()))
        return 1;
    auto* frame = dynamic_cast<CGameFrameDlg*>(app->GetGameDlg());
    if (!frame || !frame->GameView())
        return 1;
    FirstPaint paint(frame);
    frame->GameView()->installEventFilter(&paint);
    frame->GameView()->update();

    bool handDone = false;
    long rss = -1;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (handDone || !program->step(*app))
            return;
        handDone = true;
        rss = ResidentKb();
        // exit, not quit: quit first asks the table's window to close, and
        // a table that has just played a hand answers with its own question
        // (the arena's close questions), so the program would keep running.
        qtApp.exit(0);
    });
    watch.start(20);
    QTimer::singleShot(60000, &qtApp, [&] { qtApp.exit(3); });
    const int code = qtApp.exec();
    std::printf("first-paint-ms %lld\n", static_cast<long long>(paint.ms));
    std::printf("rss-at-first-paint-kb %ld\n", paint.rssAtPaint);
    std::printf("rss-after-hand-kb %ld\n", rss);
    app->ExitInstance();
    return code == 0 && handDone ? 0 : 1;
}
