/*
 * A draggable bar between panes. With tracking on, a press shows a rubber-band copy that follows
 * the pointer, its centre clamped to [m_nMin, m_nMax]. Release moves the bar there and reports the
 * new centre to the callback. Orientation 1 moves along x; any other value moves along y. A child
 * button with id 100, hidden until the first resize, is centred on the bar and reports clicks to
 * the callback. Losing focus cancels a drag.
 */
#include "foundation/skin/SkinSplitter.h"

#include "foundation/skin/DlgItem.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>

// The callback may be null; each use checks it.
CSkinSplitter::CSkinSplitter(int orientation, ISkinSplitterCallback* callback, QWidget* parent)
    : QWidget(parent)
    , m_Button(this)
    , m_nOrientation(orientation)
    , m_pCallback(callback)
{
    SetDlgItemId(&m_Button, 100);
    m_Button.hide();
    connect(&m_Button, &QPushButton::clicked, this, [this] {
        if (m_pCallback)
            m_pCallback->OnSplitterButton(this, &m_Button);
    });
    RestoreCursor();
}

CSkinSplitter::~CSkinSplitter() = default;

void CSkinSplitter::EnableTracking(bool on)
{
    m_bTracking = on;
    RestoreCursor();
}

void CSkinSplitter::RestoreCursor()
{
    if (m_bTracking)
        setCursor(m_nOrientation == 1 ? Qt::SizeHorCursor : Qt::SizeVerCursor);
    else
        unsetCursor();
}

// A maximum below the minimum pins every coordinate to the minimum, e.g. min 100 and max 50 give
// 100 for any input.
int CSkinSplitter::ClampCentre(int coordinate) const
{
    return std::clamp(coordinate, m_nMin, std::max(m_nMin, m_nMax));
}

// Puts the bar's centre at the clamped pointer coordinate; e.g. a bar 6 wide with the pointer at x
// 300 inside the limits gets left 297.
QRect CSkinSplitter::DragRectAt(QPoint parentPos) const
{
    QRect r = geometry();
    if (m_nOrientation == 1)
        r.moveLeft(ClampCentre(parentPos.x()) - r.width() / 2);
    else
        r.moveTop(ClampCentre(parentPos.y()) - r.height() / 2);
    return r;
}

void CSkinSplitter::ShowDragCopy(const QRect& place)
{
    if (!parentWidget())
        return;
    // The band is made on the first move after it was erased, as a child of the parent so it can
    // cover sibling panes.
    if (!m_pBand)
        m_pBand = new QRubberBand(QRubberBand::Line, parentWidget());
    // Moved and raised only when the place changed or it is hidden, to avoid needless repaints.
    if (m_pBand->geometry() != place || !m_pBand->isVisible()) {
        m_pBand->setGeometry(place);
        m_pBand->show();
        m_pBand->raise();
    }
    m_rcDrag = place;
}

void CSkinSplitter::EraseDragCopy()
{
    delete m_pBand;
    m_pBand = nullptr;
    m_rcDrag = QRect();
}

// Same centre computation as DragRectAt. A drop that leaves the geometry unchanged does not call
// the callback.
void CSkinSplitter::DropAt(QPoint parentPos)
{
    m_bDragging = false;
    EraseDragCopy();
    const int centre = ClampCentre(m_nOrientation == 1 ? parentPos.x() : parentPos.y());
    QRect r = geometry();
    if (m_nOrientation == 1)
        r.moveLeft(centre - r.width() / 2);
    else
        r.moveTop(centre - r.height() / 2);
    if (r == geometry())
        return;
    setGeometry(r);
    update();
    if (m_pCallback) {
        // The coordinate along the drag axis is the clamped centre; the other is the pointer's
        // own.
        const int x = m_nOrientation == 1 ? centre : parentPos.x();
        const int y = m_nOrientation == 1 ? parentPos.y() : centre;
        m_pCallback->OnSplitterMoved(this, GetDlgItemId(this), x, y);
    }
}

void CSkinSplitter::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    CSkinImage& tile = m_nOrientation == 1 ? m_imgVert : m_imgHorz;
    if (tile.IsLoaded()) {
        if (m_nOrientation == 1) {
            // Picture tiles repeat along the bar, each stretched across its width; the last one
            // may run past the end and is clipped. A zero-sized tile stops the loop.
            for (int y = 0; y < height() && tile.Height() > 0; y += tile.Height())
                tile.StretchDrawWhole(&p, 0, y, width(), tile.Height());
        } else {
            for (int x = 0; x < width() && tile.Width() > 0; x += tile.Width())
                tile.StretchDrawWhole(&p, x, 0, tile.Width(), height());
        }
        return;
    }
    p.fillRect(rect(), QColor(192, 192, 192));
    p.setPen(QColor(125, 125, 125));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CSkinSplitter::resizeEvent(QResizeEvent*)
{
    // The button's size comes from its state width and height. It is shown here, so it stays
    // hidden until the first resize.
    const QSize b(m_Button.GetStateWidth(), m_Button.GetButtonHeight());
    m_Button.setGeometry((width() - b.width()) / 2, (height() - b.height()) / 2, b.width(), b.height());
    m_Button.show();
}

void CSkinSplitter::mousePressEvent(QMouseEvent* event)
{
    if (!m_bTracking || event->button() != Qt::LeftButton)
        return;
    // Taking focus lets a focus loss cancel the drag through focusOutEvent.
    setFocus();
    m_bDragging = true;
    // A copy of the splitter follows the pointer while it is dragged.
    ShowDragCopy(DragRectAt(mapToParent(event->position().toPoint())));
}

void CSkinSplitter::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_bDragging || !parentWidget())
        return;
    const QPoint p = mapToParent(event->position().toPoint());
    const int c = m_nOrientation == 1 ? p.x() : p.y();
    // The forbidden cursor marks a pointer beyond the limits, where the copy stays at the limit.
    const bool clamped = ClampCentre(c) != c;
    setCursor(clamped ? Qt::ForbiddenCursor : (m_nOrientation == 1 ? Qt::SizeHorCursor : Qt::SizeVerCursor));
    ShowDragCopy(DragRectAt(p));
}

void CSkinSplitter::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_bDragging && parentWidget())
        DropAt(mapToParent(event->position().toPoint()));
    // Runs on every release, so cursor and band are reset even when no drag was under way.
    m_bDragging = false;
    EraseDragCopy();
    RestoreCursor();
}

void CSkinSplitter::focusOutEvent(QFocusEvent* event)
{
    m_bDragging = false;
    EraseDragCopy();
    RestoreCursor();
    QWidget::focusOutEvent(event);
}
