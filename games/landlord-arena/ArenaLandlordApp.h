#pragma once
// The arena client's application object: a landlord table of three seats on
// the frame's arena edition, and the arena's result window for it.
#include "frame/GameApp.h"

#include <memory>

class CArenaLandlordDlg;
class CMatchResultDlg;

class CArenaLandlordApp : public CGameApp {
public:
    static constexpr int kSeats = 3;

    CArenaLandlordApp();
    ~CArenaLandlordApp() override;

    bool InitInstance(const QStringList& arguments) override;
    std::unique_ptr<IGameDialog> CreateGameDlg() override;
    // The result window of each hand: the arena result window with the
    // landlord sheet.
    virtual std::unique_ptr<CMatchResultDlg> CreateResultDlg(CArenaLandlordDlg* dlg);
};
