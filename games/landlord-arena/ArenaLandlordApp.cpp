#include "games/landlord-arena/ArenaLandlordApp.h"

#include "games/landlord-arena/ArenaLandlordDlg.h"

#include <new>

CArenaLandlordApp::CArenaLandlordApp()
    : CGameApp(kSeats, Edition::Arena())
{
}

CArenaLandlordApp::~CArenaLandlordApp() = default;

std::unique_ptr<IGameDialog> CArenaLandlordApp::CreateGameDlg()
{
    return std::unique_ptr<IGameDialog>(new (std::nothrow) CArenaLandlordDlg());
}
