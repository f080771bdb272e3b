#pragma once
// The arena client's main window: the landlord table of the landlord module
// with the arena's differences as options (its layout from the program's
// resources).
#include "games/landlord/LandlordDlg.h"

class CArenaLandlordDlg : public CLandlordDlg {
    Q_OBJECT
public:
    CArenaLandlordDlg();
    ~CArenaLandlordDlg() override;
};
