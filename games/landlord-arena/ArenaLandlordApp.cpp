/*
 * Builds the arena landlord client: a three-seat application on the arena edition. Its factories
 * make the arena table window and, for a given table window, the arena landlord result window.
 */
#include "games/landlord-arena/ArenaLandlordApp.h"

#include "games/landlord-arena/ArenaLandlordDlg.h"
#include "games/landlord-arena/ArenaLandlordResultDlg.h"

#include <new>

CArenaLandlordApp::CArenaLandlordApp()
    : CGameApp(kSeats, Edition::Arena())
{
}

CArenaLandlordApp::~CArenaLandlordApp() = default;

bool CArenaLandlordApp::InitInstance(const QStringList& arguments)
{
    CGameApp::InitInstance(arguments);
    return true;
}

std::unique_ptr<IGameDialog> CArenaLandlordApp::CreateGameDlg()
{
    // With nothrow new, a failed allocation yields an empty pointer instead of an exception.
    return std::unique_ptr<IGameDialog>(new (std::nothrow) CArenaLandlordDlg());
}

std::unique_ptr<CMatchResultDlg> CArenaLandlordApp::CreateResultDlg(CArenaLandlordDlg* dlg)
{
    return std::make_unique<CArenaLandlordResultDlg>(dlg);
}
