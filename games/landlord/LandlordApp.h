#pragma once
// The landlord client's application object: a table of three seats and the
// landlord main dialog.
#include "frame/GameApp.h"

class CLandlordApp : public CGameApp {
public:
    static constexpr int kSeats = 3;

    CLandlordApp();
    ~CLandlordApp() override;

    // The frame's start-up; its outcome is the program's: a start-up that
    // made no window ends the program.
    bool InitInstance(const QStringList& arguments) override;
    std::unique_ptr<IGameDialog> CreateGameDlg() override;
};
