#pragma once
// The arena client's application object: a landlord table of three seats on
// the frame's arena edition.
#include "frame/GameApp.h"

class CArenaLandlordApp : public CGameApp {
public:
    static constexpr int kSeats = 3;

    CArenaLandlordApp();
    ~CArenaLandlordApp() override;

    std::unique_ptr<IGameDialog> CreateGameDlg() override;
};
