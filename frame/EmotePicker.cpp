#include "frame/EmotePicker.h"

#include <algorithm>

CFacePickerDlg::CFacePickerDlg(QWidget* parent)
    : QWidget(parent)
{
}
CFacePickerDlg::~CFacePickerDlg() = default;
bool CFacePickerDlg::CreatePopup(QWidget* owner)
{
    m_pOwner = owner;
    return owner != nullptr;
}
int CFacePickerDlg::HitTest(int x, int y)
{
    const int column = std::min(x / kCell, kColumns - 1);
    const int row = std::min(y / kCell, kRows - 1);
    return column + kColumns * row;
}
void CFacePickerDlg::DrawCell(QPainter&, int, int, bool) const { }
void CFacePickerDlg::paintEvent(QPaintEvent*) { }
void CFacePickerDlg::mouseMoveEvent(QMouseEvent*) { }
void CFacePickerDlg::mousePressEvent(QMouseEvent*) { }
void CFacePickerDlg::focusOutEvent(QFocusEvent* event) { QWidget::focusOutEvent(event); }
void CFacePickerDlg::hideEvent(QHideEvent* event) { QWidget::hideEvent(event); }
void CFacePickerDlg::SetHover(int index) { m_nHover = index; }
