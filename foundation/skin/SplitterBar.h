#pragma once
// A thin bar between controls of a dialog that the user drags up and down:
// the controls above follow with their bottom, those below with their top,
// and the parent is told how far the bar moved.
#include "foundation/pictures/SkinImage.h"

#include <QWidget>
#include <vector>

class QRubberBand;

class CSplitterBar : public QWidget {
    Q_OBJECT
public:
    explicit CSplitterBar(QWidget* parent = nullptr);
    ~CSplitterBar() override;

    // Takes the place and the control id of a dialog item (which is hidden);
    // both minimum distances become 10.
    bool BindDlgItem(QWidget* dialog, int controlId);
    bool AddControlBefore(int controlId);
    bool AddControlAfter(int controlId);
    void SetRange(int minBefore, int minAfter);
    void SetMargins(int gapBefore, int gapAfter);
    void SetSkinFile(const QString& path);

    // The highest allowed top and lowest allowed bottom of the bar; false
    // when they leave no room.
    bool Limits(int& minTop, int& maxBottom) const;
    // The move by dy clamped to the limits.
    int ClampMove(int dy) const;
    // Moves the bar and the controls by dy (already clamped); nothing for 0.
    void ApplyMove(int dy);

Q_SIGNALS:
    // The bar was dragged by `distance` pixels (down positive).
    void splitterMoved(int distance, int controlId);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Ends a drag; the move so far is applied when asked. A drag whose mouse
    // grab went to another window (or whose window lost the activation)
    // stops without moving.
    void EndDrag(bool apply);
    bool GrabLost() const;

    QWidget* m_pParent = nullptr;
    std::vector<int> m_IdsBefore;
    std::vector<int> m_IdsAfter;
    int m_nMinBefore = 0;
    int m_nMinAfter = 0;
    int m_nGapBefore = 0;
    int m_nGapAfter = 0;
    COLORREF m_crPlain = RGB(255, 255, 255);
    CSkinImage m_imgSkin;
    bool m_bDragging = false;
    int m_nStartY = 0;
    int m_nMove = 0;
    QRubberBand* m_pBand = nullptr;
};
