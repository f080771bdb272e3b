/*
 * Builds one horizontal slider and value label for each row of EditorSliderTable and keeps every
 * label showing the slider position times the row's scale. When the user moves a slider, its label
 * updates, then the whole dialog is applied to the selection through Dialog().ApplyToSelection()
 * and the editor repaints. SetSliderValue and ResetSliders raise m_bSetting, so their changes only
 * refresh labels; 还原 resets every slider to its default and applies once.
 */
#include "layout/editor/FaceMapPage4.h"

#include "foundation/core/NumberText.h"
#include "layout/editor/FacePropertyDlg.h"
#include "layout/editor/LayoutEditor.h"

#include <QGridLayout>
#include <QSlider>
#include <algorithm>
#include <cmath>

CFaceMapPage4::CFaceMapPage4(CLayoutEditor& editor, CFacePropertyDlg& dialog, QWidget* parent)
    : CEditorPage(editor, dialog, parent)
{
    auto* grid = new QGridLayout(this);
    int line = 0;
    for (const EditorSliderRow& row : EditorSliderTable) {
        auto* slider = new QSlider(Qt::Horizontal, this);
        slider->setObjectName(QString::number(row.id));
        slider->setRange(row.minimum, row.maximum);
        slider->setMinimumWidth(220);
        auto* value = new QLabel(this);
        value->setObjectName(QString::number(row.labelId));
        value->setMinimumWidth(40);
        grid->addWidget(MakeLabel(QString::fromUtf8(row.caption)), line, 0, Qt::AlignRight);
        grid->addWidget(slider, line, 1);
        grid->addWidget(value, line, 2);
        const int id = row.id;
        connect(slider, &QSlider::valueChanged, this, [this, id] { OnHScroll(id); });
        ++line;
    }
    grid->addWidget(MakeButton(2064, QStringLiteral("还原")), line, 2);
    connect(Button(2064), &QPushButton::clicked, this, [this] { OnRestore(); });
    ResetSliders();
}

// Linear search of the table; an id it does not hold gives null, which makes GetSliderValue return
// 0 and the setters do nothing.
const EditorSliderRow* CFaceMapPage4::Row(int id)
{
    for (const EditorSliderRow& row : EditorSliderTable)
        if (row.id == id)
            return &row;
    return nullptr;
}

QSlider* CFaceMapPage4::Slider(int id) const
{
    return Row(id) ? Control<QSlider>(id) : nullptr;
}

float CFaceMapPage4::GetSliderValue(int id) const
{
    const EditorSliderRow* row = Row(id);
    const QSlider* slider = Slider(id);
    return row && slider ? float(slider->value()) * row->scale : 0.0f;
}

void CFaceMapPage4::SetSliderValue(int id, float value)
{
    const EditorSliderRow* row = Row(id);
    QSlider* slider = Slider(id);
    if (!row || !slider)
        return;
    // The value is rounded to the nearest position: with scale 0.01, 0.456 gives 45.6 + 0.5,
    // floored to 46, then clamped to the row's range. NaN falls back to the default position.
    const double position = std::floor(double(value) / double(row->scale) + 0.5);
    // The previous flag is saved and restored, so a call made while ResetSliders holds it does not
    // clear it early.
    const bool setting = m_bSetting;
    m_bSetting = true;
    slider->setValue(std::isnan(position)
            ? row->defaultPosition
            : int(std::clamp(position, double(row->minimum), double(row->maximum))));
    m_bSetting = setting;
    UpdateSliderLabel(id);
}

void CFaceMapPage4::UpdateSliderLabel(int id)
{
    const EditorSliderRow* row = Row(id);
    if (!row)
        return;
    if (QLabel* label = Control<QLabel>(row->labelId))
        label->setText(QString::fromLatin1(NumberText::Fixed(double(GetSliderValue(id)), row->decimals)));
}

void CFaceMapPage4::ResetSliders()
{
    const bool setting = m_bSetting;
    m_bSetting = true;
    for (const EditorSliderRow& row : EditorSliderTable) {
        if (QSlider* slider = Slider(row.id))
            slider->setValue(row.defaultPosition);
        UpdateSliderLabel(row.id);
    }
    m_bSetting = setting;
}

void CFaceMapPage4::OnHScroll(int id)
{
    UpdateSliderLabel(id);
    // Changes made in code stop here, so a reset does not push values to the selection one slider
    // at a time.
    if (m_bSetting)
        return;
    Dialog().ApplyToSelection();
    Editor().Repaint();
}

void CFaceMapPage4::OnRestore()
{
    if (!Editor().IsEditing())
        return;
    ResetSliders();
    Dialog().ApplyToSelection();
    Editor().Repaint();
}
