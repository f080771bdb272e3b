// landlord-startup: the landlord client's start-up time and memory. Runs the
// real client offscreen against a game server on 127.0.0.1 (started by
// bench/landlord-startup.sh with two computer players), and prints
//   first-paint-ms N   from the start of the program to the first painted
//                      table (layout and pictures loaded)
//   rss-at-first-paint-kb N   resident memory then
//   rss-after-hand-kb N resident memory once one whole hand has been played
// The player is on auto-play and says ready when the table asks.
#include "foundation/core/SkinPaths.h"
#include "games/landlord/LandlordApp.h"
#include "games/landlord/LandlordDlg.h"
#include "layout/ElementPictures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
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

class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && ms < 0) {
            auto* view = static_cast<CLandlordView*>(watched);
            if (view->IsCreatedView() && view->width() > 0) {
                ms = g_clock.elapsed();
                rssAtPaint = ResidentKb();
            }
        }
        return false;
    }
    qint64 ms = -1;
    long rssAtPaint = -1;
};

} // namespace

int main(int argc, char** argv)
{
    g_clock.start();
    QApplication qtApp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("landlord-client"));
    QApplication::setQuitOnLastWindowClosed(false);
    const QStringList args = QApplication::arguments();
    const int portAt = int(args.indexOf(QStringLiteral("--port")));
    if (portAt < 0 || portAt + 1 >= args.size()) {
        std::fprintf(stderr, "usage: landlord-startup --port N\n");
        return 2;
    }
    const QString port = args.at(portAt + 1);

    // The client's own folder of the staged run tree, as if it ran there.
    const QString program = QStringLiteral(GAME_STAGE_DIR "/landlord-client");
    SkinPaths::SetRootDir(QStringLiteral(GAME_STAGE_DIR));
    ElementPictures::SetProgramFolder(program);
    CLandlordApp app;
    app.SetExecutablePath(program + QStringLiteral("/landlord-client"));
    FirstPaint paint;
    // The view exists before its window: watch it from the start.
    const QStringList switches { QStringLiteral("landlord-startup"), QStringLiteral("/GameType:7"),
        QStringLiteral("/UserID:11"), QStringLiteral("/IP:127.0.0.1"), QStringLiteral("/Port:") + port,
        QStringLiteral("/StationName:bench"), QStringLiteral("/RoomName:bench") };
    QTimer watch;
    bool hooked = false;
    if (!app.InitInstance(switches))
        return 1;
    auto* dlg = dynamic_cast<CLandlordDlg*>(app.GetGameDlg());
    if (!dlg)
        return 1;
    dlg->View().installEventFilter(&paint);
    hooked = true;
    dlg->View().update();

    bool handDone = false;
    long rss = -1;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (handDone)
            return;
        if (dlg->Timers().IsTimerActive(CGameFrameDlg::TIMER_LOGIN))
            dlg->Timers().Fire(CGameFrameDlg::TIMER_LOGIN);
        CLandlordView& view = dlg->View();
        const int mine = dlg->GetMySeat();
        if (mine == 255)
            return;
        if (dlg->State().m_byPhase != Landlord::kPhaseNone && !view.IsAutoPlay(mine))
            view.SetAutoPlayOn(mine, false);
        if (CSkinRgnButton* start = view.Button(CLandlordView::IDC_START); start && start->isVisible())
            start->click();
        if (dlg->ResultDlg() && dlg->ResultDlg()->isVisible()) {
            handDone = true;
            rss = ResidentKb();
            qtApp.quit();
        }
    });
    watch.start(20);
    QTimer::singleShot(60000, &qtApp, [&] { qtApp.exit(3); });
    const int code = qtApp.exec();
    std::printf("first-paint-ms %lld\n", hooked ? static_cast<long long>(paint.ms) : -1LL);
    std::printf("rss-at-first-paint-kb %ld\n", paint.rssAtPaint);
    std::printf("rss-after-hand-kb %ld\n", rss);
    app.ExitInstance();
    return code == 0 && handDone ? 0 : 1;
}
