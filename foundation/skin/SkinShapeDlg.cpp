/*
 * Shapes a dialog to its background picture. The three loaders set the picture and then call
 * ApplyShape, which builds a region from the picture with the key colour and tolerance, resizes
 * the window to the picture and masks it. Painting draws the picture, or grey without one, and
 * then OnDrawContent, empty here, for subclasses. Dragging asks the window system to move the
 * window and, where that is refused, moves it by hand from the press offset.
 */
#include "foundation/skin/SkinShapeDlg.h"

#include "foundation/pictures/DrawHelpers.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

CSkinShapeDlg::CSkinShapeDlg(QWidget* parent)
    : CSkinBaseDlg(parent)
{
}

CSkinShapeDlg::~CSkinShapeDlg() = default;

void CSkinShapeDlg::OnDrawContent(QPainter&) { }

// Without a loaded picture nothing changes: size, mask and stored region stay as they were.
bool CSkinShapeDlg::ApplyShape(COLORREF key, COLORREF tolerance)
{
    if (!m_imgBack.IsLoaded())
        return false;
    const QRegion region = CreateBitmapRegion(m_imgBack.Dib().Image(), key, tolerance);
    resize(m_imgBack.Width(), m_imgBack.Height());
    // A picture of nothing but the key colour leaves no window to show; an
    // empty mask would mean no mask at all (the whole rectangle), so the
    // window is masked to a point outside itself instead.
    setMask(region.isEmpty() ? QRegion(-1, -1, 1, 1) : region);
    m_rgnShape = region;
    return true;
}

// Negative fallback sizes become 0.
bool CSkinShapeDlg::SetShapeFile(
    const QString& path, COLORREF key, COLORREF tolerance, int fallbackWidth, int fallbackHeight)
{
    if (path.isEmpty())
        return false;
    m_imgBack.SetFile(path, true, 0, 0);
    if (ApplyShape(key, tolerance))
        return true;
    resize(std::max(0, fallbackWidth), std::max(0, fallbackHeight));
    return false;
}

bool CSkinShapeDlg::SetShapeFile(const QString& path, COLORREF key, COLORREF tolerance)
{
    if (path.isEmpty())
        return false;
    m_imgBack.SetFile(path, true, 0, 0);
    return ApplyShape(key, tolerance);
}

bool CSkinShapeDlg::SetShapeResource(const QString& module, unsigned id, COLORREF key, COLORREF tolerance)
{
    // Id 0 is refused before any load is tried.
    if (id == 0)
        return false;
    m_imgBack.SetResource(module, id, true, 0, 0);
    return ApplyShape(key, tolerance);
}

void CSkinShapeDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_imgBack.IsLoaded())
        m_imgBack.Draw(&painter, 0, 0);
    else
        painter.fillRect(rect(), QColor(0x80, 0x80, 0x80));
    OnDrawContent(painter);
}

void CSkinShapeDlg::mousePressEvent(QMouseEvent* event)
{
    // The base class sees the press first; dragging needs dragging switched on and the left
    // button.
    CSkinBaseDlg::mousePressEvent(event);
    if (!m_bDrag || event->button() != Qt::LeftButton)
        return;
    // When the window system takes the move, no manual tracking starts.
    if (windowHandle() && windowHandle()->startSystemMove())
        return;
    m_bDragging = true;
    // The pointer's distance from the window's top-left; moves keep it so the window does not jump
    // under the pointer.
    m_dragOffset = event->globalPosition().toPoint() - pos();
}

void CSkinShapeDlg::mouseMoveEvent(QMouseEvent* event)
{
    if (m_bDragging && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - m_dragOffset);
    CSkinBaseDlg::mouseMoveEvent(event);
}

void CSkinShapeDlg::mouseReleaseEvent(QMouseEvent* event)
{
    m_bDragging = false;
    CSkinBaseDlg::mouseReleaseEvent(event);
}
