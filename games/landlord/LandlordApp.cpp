/*
 * Builds the three-seat landlord client on the frame's own start-up, with CLandlordDlg as its game
 * dialog.
 */
#include "games/landlord/LandlordApp.h"

#include "games/landlord/LandlordDlg.h"

#include <new>

CLandlordApp::CLandlordApp()
    : CGameApp(kSeats)
{
}

CLandlordApp::~CLandlordApp() = default;

bool CLandlordApp::InitInstance(const QStringList& arguments)
{
    return CGameApp::InitInstance(arguments);
}

std::unique_ptr<IGameDialog> CLandlordApp::CreateGameDlg()
{
    // With nothrow new, a failed allocation yields a null dialog rather than an exception.
    return std::unique_ptr<IGameDialog>(new (std::nothrow) CLandlordDlg());
}
