#include "games/mahjong/MahjongApp.h"

#include "games/mahjong/MahjongDlg.h"

#include <new>

CMahjongApp::CMahjongApp()
    : CGameApp(kSeats, Edition::Edition2014())
{
}

CMahjongApp::~CMahjongApp() = default;

bool CMahjongApp::InitInstance(const QStringList& arguments)
{
    // The start-up's own failures were shown to the player already; the
    // main program ends when no main window came of them.
    CGameApp::InitInstance(arguments);
    return true;
}

std::unique_ptr<IGameDialog> CMahjongApp::CreateGameDlg()
{
    return std::unique_ptr<IGameDialog>(new (std::nothrow) CMahjongDlg());
}
