#pragma once
// A dialog cut to the shape of its background picture: every pixel of the key
// colour is left out of the window, and the window can be dragged from any
// point.
#include "foundation/skin/SkinBaseDlg.h"
#include "foundation/pictures/SkinImage.h"

#include <QRegion>

class CSkinShapeDlg : public CSkinBaseDlg {
    Q_OBJECT
public:
    explicit CSkinShapeDlg(QWidget* parent = nullptr);
    ~CSkinShapeDlg() override;

    virtual void OnDrawContent(QPainter& painter);
    // The background and shape from a picture file; without a usable picture
    // the window becomes a rectangle of the fallback size and false is given.
    virtual bool SetShapeFile(
        const QString& path, COLORREF key, COLORREF tolerance, int fallbackWidth, int fallbackHeight);
    // The older toolkit's form: no fallback size, a window without a usable
    // picture keeps its size.
    bool SetShapeFile(const QString& path, COLORREF key, COLORREF tolerance);
    // The same from a built-in bitmap; without a usable picture, false and
    // the size is left.
    virtual bool SetShapeResource(const QString& module, unsigned id, COLORREF key, COLORREF tolerance);

    void SetDrag(bool on) { m_bDrag = on; }
    bool CanDrag() const { return m_bDrag; }
    const QRegion& ShapeRegion() const { return m_rgnShape; }
    CSkinImage& BackImage() { return m_imgBack; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool ApplyShape(COLORREF key, COLORREF tolerance);

    QRegion m_rgnShape;
    CSkinImage m_imgBack;
    bool m_bDrag = true;

private:
    bool m_bDragging = false;
    QPoint m_dragOffset;
};
