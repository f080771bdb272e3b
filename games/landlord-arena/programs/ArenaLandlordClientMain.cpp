// landlord-arena-client: the arena landlord table, started with the arena's
// command line (the kind, the match and the user).
#include "games/landlord-arena/ArenaLandlordApp.h"
#include "games/landlord-arena/ArenaLandlordDlg.h"

#include "frame/net/SignalQuit.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication qtApp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("landlord-arena-client"));
    // The program ends when its window is gone, not when the last window
    // closes (message boxes come and go before the table shows).
    QApplication::setQuitOnLastWindowClosed(false);

    CArenaLandlordApp app;
    if (!app.InitInstance(QApplication::arguments()))
        return 1;
    auto* dlg = dynamic_cast<CArenaLandlordDlg*>(app.GetGameDlg());
    if (!dlg || dlg->IsWindowDestroyed())
        return 1;
    QObject::connect(
        dlg, &CGameFrameDlg::windowDestroyed, &qtApp, [] { CSignalQuit::EndEveryLoop(); }, Qt::QueuedConnection);
    const int code = qtApp.exec();
    app.ExitInstance();
    return code;
}
