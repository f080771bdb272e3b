#include "games/landlord-arena/ArenaLandlordDlg.h"

#include "frame/GameApp.h"
#include "layout/LayoutController.h"

CArenaLandlordDlg::CArenaLandlordDlg()
    : CLandlordDlg(Edition::Arena())
{
    View().SetLayoutLoader([](CLayoutController& layout) {
        CGameApp* app = CGameApp::Instance();
        return app ? layout.LoadLayoutFromResources(app->GetModuleDir(), false)
                   : layout.LoadLayoutFromResources(false);
    });
}

CArenaLandlordDlg::~CArenaLandlordDlg() = default;
