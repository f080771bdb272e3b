// mahjong-client: the mahjong game table, started by the lobby with its
// command line; the lobby channel is its only road to the server.
#include "games/mahjong/MahjongApp.h"
#include "games/mahjong/MahjongDlg.h"

#include "frame/net/SignalQuit.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication qtApp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("mahjong-client"));
    // The program ends when its window is gone, not when the last window
    // closes (message boxes come and go before the table shows).
    QApplication::setQuitOnLastWindowClosed(false);

    CMahjongApp app;
    // The application starts whatever the frame's start-up says; without a
    // main window there is nothing to run.
    app.InitInstance(QApplication::arguments());
    auto* dlg = dynamic_cast<CMahjongDlg*>(app.GetGameDlg());
    if (!dlg || dlg->IsWindowDestroyed()) {
        std::fprintf(stderr, "table ended: the start-up failed\n");
        return 1;
    }
    QObject::connect(
        dlg, &CGameFrameDlg::windowDestroyed, &qtApp, [] { CSignalQuit::EndEveryLoop(); },
        Qt::QueuedConnection);
    int code = qtApp.exec();
    // A table that ended without the player (the ready countdown ran out,
    // the server or the lobby closed it) says why, as one line, for
    // whoever started the program.
    if (const QString why = dlg->EndReason(); !why.isEmpty()) {
        std::fprintf(stderr, "table ended: %s\n", why.toUtf8().constData());
        code = CGameFrameDlg::kExitTableEnded;
    }
    app.ExitInstance();
    return code;
}
