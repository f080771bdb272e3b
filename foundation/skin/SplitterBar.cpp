/*
 * Drags a dialog's splitter bar up and down and resizes the controls on either side of it.
 * BindDlgItem puts the bar in a placeholder's place, AddControlBefore and AddControlAfter name the
 * controls above and below, and SetRange and SetMargins set the distances kept from them. A left
 * press starts a drag that grabs the mouse and keyboard and shows a rubber-band line at the
 * clamped place, while the bar itself stays still. The left release, the right button or Esc
 * applies the move through ApplyMove; a lost grab, a lost activation or hiding drops it. Limits
 * are recomputed from the controls' current geometry on every mouse move.
 */
#include "foundation/skin/SplitterBar.h"
#include "foundation/pictures/ColorConvert.h"

#include "foundation/pictures/DrawHelpers.h"
#include "foundation/skin/DlgItem.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>

CSplitterBar::CSplitterBar(QWidget* parent)
    : QWidget(parent)
{
    // The bar only moves vertically, so it shows the vertical split cursor over its whole area.
    setCursor(Qt::SplitVCursor);
    setFocusPolicy(Qt::ClickFocus);
}

CSplitterBar::~CSplitterBar() = default;

bool CSplitterBar::BindDlgItem(QWidget* dialog, int controlId)
{
    // Both minimums are reset here, so SetRange must be called after BindDlgItem for its values to
    // stick.
    m_nMinBefore = m_nMinAfter = 10;
    m_pParent = dialog;
    if (parentWidget() != dialog)
        setParent(dialog);
    QWidget* item = FindDlgItem(dialog, controlId);
    if (item && item != this) {
        setGeometry(item->geometry());
        item->hide();
        // The placeholder gives up its id so that afterwards the id belongs to the bar alone.
        SetDlgItemId(item, 0);
    }
    SetDlgItemId(this, controlId);
    show();
    return true;
}

bool CSplitterBar::AddControlBefore(int controlId)
{
    m_IdsBefore.push_back(controlId);
    return true;
}

bool CSplitterBar::AddControlAfter(int controlId)
{
    m_IdsAfter.push_back(controlId);
    return true;
}

void CSplitterBar::SetRange(int minBefore, int minAfter)
{
    m_nMinBefore = minBefore;
    m_nMinAfter = minAfter;
}

void CSplitterBar::SetMargins(int gapBefore, int gapAfter)
{
    m_nGapBefore = gapBefore;
    m_nGapAfter = gapAfter;
}

void CSplitterBar::SetSkinFile(const QString& path)
{
    m_imgSkin.SetFile(path, true);
    update();
}

bool CSplitterBar::Limits(int& minTop, int& maxBottom) const
{
    QWidget* parent = m_pParent ? m_pParent : parentWidget();
    if (!parent)
        return false;
    // The bounds start at the parent's own edges, and each control that is found narrows them; ids
    // that are not found are skipped. Example: parent height 400, both minimums 10, a control
    // above with top 20 and one below whose inclusive bottom is 379 give minTop max(10, 30) = 30
    // and maxBottom min(390, 380 - 10) = 370.
    minTop = m_nMinBefore;
    maxBottom = parent->height() - m_nMinAfter;
    for (int id : m_IdsBefore)
        if (QWidget* w = FindDlgItem(parent, id))
            minTop = std::max(minTop, w->geometry().top() + m_nMinBefore);
    for (int id : m_IdsAfter)
        if (QWidget* w = FindDlgItem(parent, id))
            maxBottom = std::min(maxBottom, w->geometry().bottom() + 1 - m_nMinAfter);
    return minTop < maxBottom;
}

int CSplitterBar::ClampMove(int dy) const
{
    int minTop = 0;
    int maxBottom = 0;
    if (!Limits(minTop, maxBottom))
        return 0;
    // Example with those limits: a bar at top 100 with height 4. A dy of -90 would put the top at
    // 10, so dy becomes 30 - 100 = -70. A dy of 300 would put the bottom at 404, so it becomes 370
    // - 104 = 266.
    const int top = y();
    const int bottom = y() + height();
    if (top + dy < minTop)
        dy = minTop - top;
    if (bottom + dy > maxBottom)
        dy = maxBottom - bottom;
    return dy;
}

void CSplitterBar::ApplyMove(int dy)
{
    if (dy == 0)
        return;
    QWidget* parent = m_pParent ? m_pParent : parentWidget();
    move(x(), y() + dy);
    for (int id : m_IdsBefore) {
        if (QWidget* w = FindDlgItem(parent, id)) {
            QRect r = w->geometry();
            // QRect bottoms are inclusive, so the control above ends gapBefore empty pixels above
            // the bar. Only the edge facing the bar changes, so these controls grow or shrink
            // rather than shift.
            r.setBottom(y() - m_nGapBefore - 1);
            w->setGeometry(r);
        }
    }
    for (int id : m_IdsAfter) {
        if (QWidget* w = FindDlgItem(parent, id)) {
            QRect r = w->geometry();
            r.setTop(y() + height() + m_nGapAfter);
            w->setGeometry(r);
        }
    }
    if (parent)
        parent->update();
    update();
    // The signal carries the bar's id, so one receiver can tell several bars apart.
    Q_EMIT splitterMoved(dy, GetDlgItemId(this));
}

void CSplitterBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (m_imgSkin.IsLoaded())
        TileBitmap(m_imgSkin.Dib().Image(), &p, 0, 0, width(), height());
    else
        p.fillRect(rect(), ToQColor(m_crPlain));
}

void CSplitterBar::mousePressEvent(QMouseEvent* event)
{
    if (m_bDragging) {
        // The right button ends the drag as the release of the left does.
        if (event->button() == Qt::RightButton)
            EndDrag(!GrabLost());
        return;
    }
    int minTop = 0;
    int maxBottom = 0;
    if (event->button() != Qt::LeftButton || !Limits(minTop, maxBottom))
        return;
    m_bDragging = true;
    // Global coordinates are used because the bar stays in place during the drag; the offset from
    // this start is the whole move.
    m_nStartY = int(event->globalPosition().y());
    m_nMove = 0;
    if (QWidget* parent = parentWidget()) {
        // The band is a child of the parent so it can stand outside the bar's own rectangle;
        // EndDrag deletes it.
        m_pBand = new QRubberBand(QRubberBand::Line, parent);
        m_pBand->setGeometry(geometry());
        m_pBand->show();
    }
    // Both grabs make sure moves outside the bar and the Esc key reach it until EndDrag gives the
    // grabs back.
    grabMouse();
    grabKeyboard();
}

void CSplitterBar::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_bDragging)
        return;
    if (GrabLost()) {
        EndDrag(false);
        return;
    }
    // The move is clamped relative to the bar's unmoved position, and the band is moved only when
    // the clamped result changes.
    const int dy = ClampMove(int(event->globalPosition().y()) - m_nStartY);
    if (dy != m_nMove) {
        m_nMove = dy;
        if (m_pBand)
            m_pBand->setGeometry(geometry().translated(0, dy));
    }
}

void CSplitterBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_bDragging && event->button() == Qt::LeftButton)
        EndDrag(!GrabLost());
}

void CSplitterBar::keyPressEvent(QKeyEvent* event)
{
    // Esc keeps the move so far, as a release does; other keys are swallowed.
    if (m_bDragging) {
        if (GrabLost())
            EndDrag(false);
        else if (event->key() == Qt::Key_Escape)
            EndDrag(true);
        return;
    }
    QWidget::keyPressEvent(event);
}

bool CSplitterBar::GrabLost() const
{
    // True when another widget holds the mouse grab, and also when no widget holds one.
    return QWidget::mouseGrabber() != this;
}

void CSplitterBar::changeEvent(QEvent* event)
{
    // Leaving the window takes the mouse away: the drag stops unmoved.
    if (m_bDragging && event->type() == QEvent::ActivationChange && !isActiveWindow())
        EndDrag(false);
    QWidget::changeEvent(event);
}

void CSplitterBar::hideEvent(QHideEvent* event)
{
    // Hiding the bar in the middle of a drag drops the move, so the band and the grabs do not
    // outlive the bar's visibility.
    if (m_bDragging)
        EndDrag(false);
    QWidget::hideEvent(event);
}

void CSplitterBar::EndDrag(bool apply)
{
    m_bDragging = false;
    // Only a grab still held is given back: another window's is left alone.
    if (QWidget::mouseGrabber() == this)
        releaseMouse();
    if (QWidget::keyboardGrabber() == this)
        releaseKeyboard();
    delete m_pBand;
    m_pBand = nullptr;
    // The move is applied only after the grabs and the band are gone.
    if (apply)
        ApplyMove(m_nMove);
    m_nMove = 0;
}
