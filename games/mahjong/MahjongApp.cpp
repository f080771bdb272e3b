#include "games/mahjong/MahjongApp.h"

#include "games/mahjong/MahjongDlg.h"

#include <new>

CMahjongApp::CMahjongApp()
    : CGameApp(kSeats)
{
}

CMahjongApp::~CMahjongApp() = default;

bool CMahjongApp::InitInstance(const QStringList& arguments)
{
    return CGameApp::InitInstance(arguments);
}

std::unique_ptr<IGameDialog> CMahjongApp::CreateGameDlg()
{
    return std::unique_ptr<IGameDialog>(new (std::nothrow) CMahjongDlg());
}
