#pragma once
// The arena table's settings: sound effects and background music only (the
// arena table does not grow its cards), keys "backsound" and "sound".
#include "games/common/GameSetDlg.h"

class CArenaSetDlg : public CGameSetDlg {
    Q_OBJECT
public:
    explicit CArenaSetDlg(QWidget* parent = nullptr);
    ~CArenaSetDlg() override;

    bool HasLargeSwitch() const override { return false; }

protected:
    void CreateControls() override;
};
