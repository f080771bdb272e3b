// mahjong-client: the mahjong game table, started by the lobby with its
// command line; the lobby channel is its only road to the server.
#include "games/mahjong/MahjongApp.h"
#include "games/mahjong/MahjongDlg.h"

#include "frame/net/SignalQuit.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication qtApp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("mahjong-client"));
    // The program ends when its window is gone, not when the last window
    // closes (message boxes come and go before the table shows).
    QApplication::setQuitOnLastWindowClosed(false);

    CMahjongApp app;
    if (!app.InitInstance(QApplication::arguments()))
        return 1;
    auto* dlg = dynamic_cast<CMahjongDlg*>(app.GetGameDlg());
    if (!dlg || dlg->IsWindowDestroyed())
        return 1;
    QObject::connect(
        dlg, &CGameFrameDlg::windowDestroyed, &qtApp, [] { CSignalQuit::EndEveryLoop(); }, Qt::QueuedConnection);
    const int code = qtApp.exec();
    app.ExitInstance();
    return code;
}
