#pragma once
// The mahjong client's application object: a table of four seats and the
// mahjong main dialog.
#include "frame/GameApp.h"

class CMahjongApp : public CGameApp {
public:
    static constexpr int kSeats = 4;

    CMahjongApp();
    ~CMahjongApp() override;

    bool InitInstance(const QStringList& arguments) override;
    std::unique_ptr<IGameDialog> CreateGameDlg() override;
};
