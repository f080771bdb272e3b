#pragma once
// The arena landlord table: the landlord view with the arena's differences.
// Cards keep their pictures' size (no scaling), the hands and played cards
// stand on the layout's anchors "居中-0N" and "出牌位-0N", there is no start
// button or ready countdown (readiness belongs to the arena frame), and a
// table reset lays the face-down deck out in the middle.
#include "games/landlord/LandlordView.h"

class CArenaLandlordView : public CLandlordView {
    Q_OBJECT
public:
    explicit CArenaLandlordView(CLandlordDlg* dlg);
    ~CArenaLandlordView() override;

    void ResetTable() override;
    void ApplyScale() override { }
    QSize GetCardSize(int pos) override;
    int GetHandCardSpacing(int pos, const CardId* cards, int count) const override;
    bool GetHandArea(int pos, Rect& out) override;
    void RedrawHandArea(int seat) override;
    // The size of a position's hand anchor "居中-0N"; (0, 0) without it.
    QSize GetAnchorSize(int pos);

protected:
    QPoint HandCardPoint(const CardPlace& place, int& order) const override;
    QPoint PlayedCardPoint(const CardPlace& place) override;
    void FitOwnHandAnchor(LayoutElement*, int) override { }
    CGameSetDlg* MakeSetDlg() override;
    double ScaleForSize() const override { return 1.0; }
};
