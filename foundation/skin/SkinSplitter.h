#pragma once
// A splitter bar tiled from a picture, dragged within a range, reporting its
// new place to a callback object; its button (command 100) sits in the middle.
#include "foundation/pictures/SkinImage.h"
#include "foundation/skin/SkinButton.h"

#include <QWidget>

class QRubberBand;

class CSkinSplitter;

class ISkinSplitterCallback {
public:
    virtual ~ISkinSplitterCallback() = default;
    virtual void OnSplitterButton(CSkinSplitter* splitter, CSkinButton* button) = 0;
    // After a drag that moved the splitter; x, y in the parent's coordinates.
    virtual void OnSplitterMoved(CSkinSplitter* splitter, int controlId, int x, int y) = 0;
};

class CSkinSplitter : public QWidget {
    Q_OBJECT
public:
    // 0: a horizontal bar moving up and down; 1: a vertical bar moving left
    // and right.
    CSkinSplitter(int orientation, ISkinSplitterCallback* callback, QWidget* parent = nullptr);
    ~CSkinSplitter() override;

    // Without tracking the splitter neither drags nor shows the sizing cursor.
    void EnableTracking(bool on);
    bool IsTracking() const { return m_bTracking; }
    void SetRange(int min, int max)
    {
        m_nMin = min;
        m_nMax = max;
    }
    // The splitter's centre for a pointer coordinate, clamped to the range.
    int ClampCentre(int coordinate) const;
    // Ends a drag at a pointer position in the parent's coordinates.
    void DropAt(QPoint parentPos);
    // Where the copy shown while dragging stands (in the parent's
    // coordinates); empty while none is shown.
    QRect DragRect() const { return m_rcDrag; }

    CSkinImage m_imgHorz;
    CSkinImage m_imgVert;
    CSkinButton m_Button;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void RestoreCursor();

private:
    // The splitter's rectangle centred on a pointer position (clamped).
    QRect DragRectAt(QPoint parentPos) const;
    void ShowDragCopy(const QRect& place);
    void EraseDragCopy();

    int m_nMax = 0;
    int m_nMin = 0;
    bool m_bTracking = true;
    bool m_bDragging = false;
    QRect m_rcDrag;
    QRubberBand* m_pBand = nullptr;
    int m_nOrientation;
    ISkinSplitterCallback* m_pCallback;
};
