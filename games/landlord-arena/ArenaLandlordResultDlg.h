#pragma once
// The arena landlord's result window: the arena result window's buttons
// with the landlord sheet inside (outcome, multiplier, nicknames) and one
// score column, headed by the match's score unit, with each seat's change
// of the hand as the arena's hand result gives it.
#include "games/landlord-arena/MatchResultDlg.h"
#include "games/landlord/LandlordResultDlg.h"

class CArenaLandlordDlg;

class CArenaLandlordResultDlg : public CMatchResultDlg {
    Q_OBJECT
public:
    explicit CArenaLandlordResultDlg(CArenaLandlordDlg* dlg);
    ~CArenaLandlordResultDlg() override;

    // The texts the sheet shows now, in drawing order.
    std::vector<CLandlordResultDlg::SheetText> SheetTexts() const;

protected:
    bool OnInitDialog() override;
    void OnDrawContent(QPainter& painter) override;

private:
    CArenaLandlordDlg* m_pDlg;
};
