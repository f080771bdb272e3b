/*
 * Shows the sixty pictures of the global emote table as a 10 by 6 popup grid and reports the
 * chosen cell's index through FacePicked. CreatePopup must run first, because it makes the widget
 * a fixed-size frameless popup with mouse tracking. Mouse moves map the pointer to a cell and
 * repaint only the old and new hovered cells. A left press emits the hovered index and hides the
 * popup. Losing focus or a press outside hides it without a signal, and every hide clears the
 * hover.
 */
#include "frame/EmotePicker.h"

#include "foundation/pictures/ColorConvert.h"
#include "foundation/pictures/DrawHelpers.h"
#include "frame/EmoteTable.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr COLORREF kBack = RGB(233, 233, 233);
constexpr COLORREF kFrame = RGB(0, 75, 151);
constexpr COLORREF kHoverFrame = RGB(28, 57, 208);
constexpr COLORREF kEmoteKey = RGB(107, 142, 198);
constexpr int kMargin = 3;
constexpr int kPicture = 20;

// Draws a one-pixel outline just inside r. QRect's right() and bottom() are the last pixels
// inside, so a 26-pixel cell at x 3 gets its right line at x 28.
void FrameRect(QPainter& p, const QRect& r, COLORREF colour)
{
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), ToQColor(colour));
    p.fillRect(QRect(r.left(), r.top(), 1, r.height()), ToQColor(colour));
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), ToQColor(colour));
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), ToQColor(colour));
}

} // namespace

CFacePickerDlg::CFacePickerDlg(QWidget* parent)
    : QWidget(parent)
{
    hide();
}

CFacePickerDlg::~CFacePickerDlg() = default;

bool CFacePickerDlg::CreatePopup(QWidget* owner)
{
    if (!owner)
        return false;
    m_pOwner = owner;
    m_nHover = kNone;
    // Reparenting with window flags makes the widget a popup window of the owner, and it stays
    // hidden until it is shown again.
    setParent(owner, Qt::Popup | Qt::FramelessWindowHint);
    // The size is 10 x 26 + 6 by 6 x 26 + 6, that is 266 by 162 pixels: the grid plus three pixels
    // of margin on each side.
    setFixedSize(GetPopupSize());
    // Every pixel is painted: no background erase under the grid.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    raise();
    return true;
}

int CFacePickerDlg::HitTest(int x, int y)
{
    // Integer division plus clamping maps any point to a cell. For example, x 100, y 30 gives
    // column 3, row 1, index 13, and x 300 clamps to column 9.
    const int column = std::clamp(x / kCell, 0, kColumns - 1);
    const int row = std::clamp(y / kCell, 0, kRows - 1);
    return column + kColumns * row;
}

void CFacePickerDlg::DrawCell(QPainter& painter, int column, int row, bool hover) const
{
    const int index = column + kColumns * row;
    if (index < 0 || index >= kColumns * kRows)
        return;
    const QRect cell(kCell * column + kMargin, kCell * row + kMargin, kCell, kCell);
    painter.fillRect(cell, ToQColor(kBack));
    if (hover)
        FrameRect(painter, cell, kHoverFrame);
    const EmoteEntry* entry = GetEmoteEntry(index);
    // A 20-pixel picture placed 3 pixels in leaves 3 pixels of background on each side of the
    // 26-pixel cell. An entry without a picture shows only the background.
    if (entry && !entry->picture.IsNull())
        DrawBitmapEx(&painter, entry->picture.Image(), cell.left() + 3, cell.top() + 3, kPicture, kPicture, 0,
            0, kPicture, kPicture, true, kEmoteKey, 0);
}

void CFacePickerDlg::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), ToQColor(kBack));
    FrameRect(p, rect(), kFrame);
    for (int i = 0; i < kColumns * kRows; ++i)
        DrawCell(p, i % kColumns, i / kColumns, i == m_nHover);
}

void CFacePickerDlg::SetHover(int index)
{
    // An unchanged index returns early, so moving inside one cell causes no repaint.
    if (index == m_nHover)
        return;
    auto cellRect = [](int i) {
        return QRect(kCell * (i % kColumns) + kMargin, kCell * (i / kColumns) + kMargin, kCell, kCell);
    };
    if (m_nHover != kNone)
        update(cellRect(m_nHover));
    m_nHover = index;
    if (m_nHover != kNone)
        update(cellRect(m_nHover));
}

void CFacePickerDlg::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (rect().contains(pos))
        SetHover(HitTest(pos.x(), pos.y()));
}

void CFacePickerDlg::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    // A press outside the popup closes it without a choice.
    if (!rect().contains(pos)) {
        hide();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // The choice is the cell the pointer last lit up: what the player saw
    // highlighted is what he gets.
    const int index = m_nHover;
    // m_pOwner is a QPointer, so a destroyed owner reads as null, and the press then neither
    // reports nor hides.
    if (index != kNone && m_pOwner) {
        Q_EMIT FacePicked(index);
        hide();
    }
}

void CFacePickerDlg::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    hide();
}

void CFacePickerDlg::hideEvent(QHideEvent* event)
{
    // Clearing the hover here makes the next showing start with no highlight, so a stale cell
    // cannot be picked.
    m_nHover = kNone;
    QWidget::hideEvent(event);
}
