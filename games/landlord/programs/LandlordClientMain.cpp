// landlord-client: the landlord game table, started by the lobby with its
// command line.
#include "games/landlord/LandlordApp.h"
#include "games/landlord/LandlordDlg.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication qtApp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("landlord-client"));
    // The program ends when its window is gone, not when the last window
    // closes (message boxes come and go before the table shows).
    QApplication::setQuitOnLastWindowClosed(false);

    CLandlordApp app;
    if (!app.InitInstance(QApplication::arguments()))
        return 1;
    auto* dlg = dynamic_cast<CLandlordDlg*>(app.GetGameDlg());
    if (!dlg || dlg->IsWindowDestroyed())
        return 1;
    QObject::connect(
        dlg, &CGameFrameDlg::windowDestroyed, &qtApp, &QCoreApplication::quit, Qt::QueuedConnection);
    const int code = qtApp.exec();
    app.ExitInstance();
    return code;
}
