/*
 * Runs a table view as a widget that shows one screen image. Layout changes arrive through the
 * ILayoutHost operations. PaintRect paints a rectangle into the screen image at once through the
 * element painter, records it as fresh and asks for an update. paintEvent then repaints only what
 * is not fresh before copying the event's region to the window. Animation ticks and ends arrive as
 * messages that look elements up by id, and mouse events become the layout controller's editor
 * calls with button and key flags.
 */
#include "layout/GameView.h"

#include "foundation/core/Clock.h"
#include "foundation/core/GbkCodec.h"
#include "foundation/core/Log.h"
#include "layout/ElementPictures.h"

#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {

CGameView::MessageSink& MessageSinkRef()
{
    // One sink serves every view and is made on first use; by default it is a warning box with no
    // parent and no title.
    static CGameView::MessageSink sink
        = [](const QString& text) { QMessageBox::warning(nullptr, QString(), text); };
    return sink;
}

} // namespace

// Members are built in declaration order, so the layout and the picture store exist before the
// painter takes the layout's map and the store.
CGameView::CGameView(QWidget* parent)
    : QWidget(parent)
    , m_Layout(this)
    , m_Painter(m_Layout.Map(), m_Pictures)
    , m_Animation(m_Layout, m_Pictures, *this)
    , m_Timers([this](unsigned id) {
        // Expiries that fall inside a wait that drops timers end here without calling OnTimer.
        if (!AreTimersSuspended())
            OnTimer(id);
    })
{
    // Every pixel comes from the screen image, so Qt need not clear or fill the background before
    // paintEvent.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    m_Painter.SetDrawSwitch([this] { return m_Layout.IsDrawEnabled(); });
}

CGameView::~CGameView()
{
    // The editor may still reach the view's painter and pictures.
    m_Layout.SetEditor(nullptr);
    // With m_bAlive false, HasWindow answers false, so PaintRect and OnAnimationTickMsg do nothing
    // for the rest of the teardown.
    m_bAlive = false;
    m_Timers.KillAll();
    m_Animation.Ticker().Stop();
    // The painter's copies name picture-store entries, so the cache is cleared before the store.
    m_Painter.ClearCache();
    m_Pictures.Clear();
    m_Layout.SetHost(nullptr);
    m_Layout.Map().Clear();
}

// ---- the view's own operations -------------------------------------------------

void CGameView::OnElementAnimationEnd(LayoutElement* element)
{
    if (element && element->m_pfnAnimEnd) {
        // A copy: the callback may start the next animation and replace it.
        const LayoutAnimEndFn callback = element->m_pfnAnimEnd;
        callback(element, 0);
    }
}

void CGameView::OnElementEvent(LayoutElement*, long) { }
void CGameView::OnLayoutMoved() { }
void CGameView::OnLayoutDeleting() { }
void CGameView::OnTimer(unsigned) { }
void CGameView::OnAnimationQueueStep(LayoutElement*, long, long, long) { }
void CGameView::OnReserved() { }
void CGameView::OnMatchInfoHidden() { }
void CGameView::OnMatchInfoShown() { }

void CGameView::ClearOtherSeats()
{
    if (!m_pFrame || m_pFrame->IsPlaying())
        return;
    const int mine = m_pFrame->GetMySeat();
    // Seats 0 to 7 are cleared except the player's own, and only while the frame reports no game
    // in play.
    for (int seat = 0; seat < 8; ++seat) {
        if (seat != mine)
            ClearSeatPanel(std::uint8_t(seat));
    }
    // The arena edition resets the table directly, since its RefreshTable does nothing.
    if (m_bArena)
        ResetTable();
    else
        RefreshTable();
}

void CGameView::RefreshTable()
{
    // The arena edition's refresh is empty: its frame resets the table.
    if (!m_bArena)
        ResetTable();
}
void CGameView::ResetTable() { }
void CGameView::OnSeatPanelCleared(std::uint8_t) { }
void CGameView::OnSeatPanelUpdated(std::uint8_t) { }

void CGameView::OnAnimationTick()
{
    m_Animation.OnTick();
}

void CGameView::StartAnimation(LayoutElement* element, int itemId)
{
    m_Animation.StartAnimation(element, itemId);
}

// ---- messages ----------------------------------------------------------------------

LayoutElement* CGameView::ElementById(int id, const char* what)
{
    // A negative id is not looked up; it and any id the map does not know give null and one log
    // line naming the message.
    LayoutElement* e = id >= 0 ? m_Layout.Map().GetElement(id) : nullptr;
    if (!e)
        WriteLog("%s: no element %d", what, id);
    return e;
}

void CGameView::OnAnimationTickMsg()
{
    if (HasWindow())
        OnAnimationTick();
}

void CGameView::OnAnimationDoneMsg(int elementId, long queueStep)
{
    LayoutElement* e = ElementById(elementId, "animation end");
    if (!e)
        return;
    // A non-zero queue step is reported before the end callback runs, with its two further values
    // as 0.
    if (queueStep != 0)
        OnAnimationQueueStep(e, queueStep, 0, 0);
    OnElementAnimationEnd(e);
}

void CGameView::OnElementEventMsg(int elementId, long value)
{
    LayoutElement* e = ElementById(elementId, "element event");
    if (e)
        OnElementEvent(e, value);
}

// ---- animations and pictures ----------------------------------------------------------

void CGameView::PlayAnimation(LayoutElement* element, const QByteArray& itemName, int fromX, int fromY,
    int toX, int toY, LayoutAnimEndFn callback)
{
    m_Animation.PlayAnimation(element, itemName, fromX, fromY, toX, toY, std::move(callback));
}

bool CGameView::StartStopClockAnimation(int delayMs, LayoutAnimEndFn callback)
{
    LayoutElement* clock = m_Layout.CloneElement(nullptr, "new_$#@!时间停止-00");
    if (!clock)
        return false;
    ElementPictures::EnsureSprite(m_Pictures, clock);
    AnimationItem* item = m_Layout.Animations().FindItemByName(Gbk::Encode(QStringLiteral("停止")));
    if (!item)
        return false;
    // The item ends once the clock has reached its mark.
    item->clockMark = Clock::NowMs() + std::max(delayMs, 0);
    // The start and end points are the same, so the element stays in place while the item runs.
    const Point at = clock->m_rcPos.TopLeft();
    m_Animation.PlayAnimation(
        clock, Gbk::Encode(QStringLiteral("停止")), at.x, at.y, at.x, at.y, std::move(callback));
    return true;
}

void CGameView::WaitForAnimation(LayoutElement* element, bool dropTimers)
{
    m_Animation.WaitForAnimation(element, dropTimers);
}

CFaceDraw* CGameView::SetElementBitmap(LayoutElement* element, const QImage& bitmap)
{
    return ElementPictures::SetElementBitmap(m_Pictures, element, bitmap);
}

// ---- layout host ---------------------------------------------------------------------

bool CGameView::IsMinimised() const
{
    if (m_pFrame && m_pFrame->IsMinimised())
        return true;
    return window()->isMinimized();
}

void CGameView::PaintRect(const Rect& rect, bool cull)
{
    // A rectangle skipped here is not marked fresh, so a later paint event repaints it as stale.
    if (!HasWindow() || IsMinimised())
        return;
    EnsureScreen();
    const Rect r = rect.Intersected(ClientRect());
    if (r.IsEmpty())
        return;
    m_Painter.PaintInto(m_screen, r, cull);
    // Recorded as fresh so that paintEvent only copies this area instead of painting it again.
    m_fresh += r.ToQRect();
    update(r.ToQRect());
}

void CGameView::PaintAll()
{
    PaintRect(ClientRect(), false);
}

void CGameView::FocusParentWindow()
{
    if (QWidget* parent = parentWidget())
        parent->setFocus();
}

void CGameView::RefreshEditorCursor()
{
    if (!m_Layout.SetEditorCursor())
        unsetCursor();
}

void CGameView::ClearPictures()
{
    // Cached copies name entries of the store: they go with it.
    m_Painter.ClearCache();
    m_Pictures.Clear();
}

void CGameView::LoadElementPicture(LayoutElement* element, const QByteArray& password)
{
    // An empty password stands for none, so the settings' archive password is used. The painter's
    // cache is passed so that a stretched or tiled copy is flagged for a rebuild.
    ElementPictures::LoadElementPicture(
        m_Pictures, element, password.isEmpty() ? nullptr : &password, &m_Painter.Cache());
}

void CGameView::ReleaseElementPicture(LayoutElement* element)
{
    ElementPictures::ReleaseElementPicture(m_Pictures, m_Layout.Map(), element);
}

PictureItem* CGameView::ElementPicture(const LayoutElement* element)
{
    // The index is checked against the store's count before GetPicture, so an index out of range
    // gives null; a free entry gives null too.
    if (!element || !element->m_bHasPicture || element->m_nPicture < 0
        || element->m_nPicture >= m_Pictures.Count())
        return nullptr;
    PictureItem* item = m_Pictures.GetPicture(element->m_nPicture);
    return item->kind == PictureItem::Free ? nullptr : item;
}

void CGameView::StartElementAnimation(LayoutElement* element, int itemId)
{
    StartAnimation(element, itemId);
    m_Animation.WakeFor(element);
}

void CGameView::StartTicker()
{
    m_Animation.Ticker().Start();
}

void CGameView::ShowEditorTitle(const QString& text, COLORREF)
{
    window()->setWindowTitle(text);
}

void CGameView::ShowSystemMessage(const QString& text)
{
    MessageSinkRef()(text);
}

void CGameView::SetSystemMessageSink(MessageSink sink)
{
    // A null sink is replaced by one that does nothing, so ShowSystemMessage can always call the
    // sink.
    MessageSinkRef() = sink ? std::move(sink) : MessageSink([](const QString&) {});
}

// ---- widget events --------------------------------------------------------------------

void CGameView::EnsureScreen()
{
    if (m_screen.size() == size())
        return;
    // Nothing painted into the old image waits for the blit any more.
    m_screen = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    m_screen.fill(Qt::black);
    m_fresh = QRegion();
}

void CGameView::paintEvent(QPaintEvent* event)
{
    EnsureScreen();
    // What was painted at once only needs the blit; the rest is painted now.
    const QRegion stale = event->region() - m_fresh;
    if (!stale.isEmpty()) {
        m_Painter.PaintInto(m_screen, Rect::FromQRect(stale.boundingRect()).Intersected(ClientRect()), false);
    }
    // Fresh parts that this event covers have now been copied; fresh parts outside it wait for
    // their own event.
    m_fresh -= event->region();
    QPainter out(this);
    for (const QRect& r : event->region())
        out.drawImage(r.topLeft(), m_screen, r);
}

void CGameView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Elements are laid out for the new size before the voice button and the arena buttons are
    // placed on their elements.
    m_Layout.Relayout();
    if (m_pVoiceButton)
        m_Layout.PlaceWindowAtElement(m_pVoiceButton, m_strVoiceElement, false);
    if (m_bArena)
        PlaceArenaButtons();
}

Point CGameView::EditorPoint(const QMouseEvent* event) const
{
    const QPoint p = event->position().toPoint();
    // The point is clamped only while the left button is held: in an 800 px wide view, x = 900
    // becomes 799 and x = -5 becomes 0. A view of zero width or height is skipped, since the clamp
    // range would be empty.
    if (!(event->buttons() & Qt::LeftButton) || width() <= 0 || height() <= 0)
        return { p.x(), p.y() };
    return { std::clamp(p.x(), 0, width() - 1), std::clamp(p.y(), 0, height() - 1) };
}

unsigned CGameView::EditorFlags(const QMouseEvent* event)
{
    unsigned flags = 0;
    // Flags come from the buttons held during the event, so a left release carries no MK_LBUTTON;
    // Alt is not passed.
    const Qt::MouseButtons buttons = event->buttons();
    if (buttons & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        flags |= MK_MBUTTON;
    if (event->modifiers() & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (event->modifiers() & Qt::ControlModifier)
        flags |= MK_CONTROL;
    return flags;
}

void CGameView::mousePressEvent(QMouseEvent* event)
{
    // Only left and right presses reach the editor, but the base handler runs for every press.
    if (event->button() == Qt::LeftButton)
        m_Layout.OnLButtonDown(EditorFlags(event), EditorPoint(event));
    else if (event->button() == Qt::RightButton)
        m_Layout.OnRButtonDown(EditorFlags(event), EditorPoint(event));
    QWidget::mousePressEvent(event);
}

void CGameView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_Layout.IsEditing()) {
        m_Layout.OnMouseMove(EditorFlags(event), EditorPoint(event));
        // The editor's cursor is asked for after every move; when the editor sets none, the view
        // falls back to the default cursor.
        if (!m_Layout.SetEditorCursor())
            unsetCursor();
    }
    QWidget::mouseMoveEvent(event);
}

void CGameView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_Layout.OnLButtonUp(EditorFlags(event), EditorPoint(event));
        // Focus comes back to the view only after the editor has handled the left release.
        setFocus();
    }
    QWidget::mouseReleaseEvent(event);
}

void CGameView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // In editing mode the second press of a double click is the double
    // click alone; otherwise the base hands it on as another press.
    if (m_Layout.IsEditing() && event->button() == Qt::LeftButton) {
        m_Layout.OnLButtonDblClk(EditorFlags(event), EditorPoint(event));
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}
