/*
 * Carries what the property pages share. Each control is made with the page as its parent and its
 * number as its object name, and the text and check helpers find it again through that name. A
 * missing control makes a setter do nothing and a getter give an empty string or false. The
 * EditorText readers turn the text of an edit into a number held within the target type's range.
 */
#include "layout/editor/EditorPage.h"

#include "foundation/core/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

CEditorPage::CEditorPage(CLayoutEditor& editor, CFacePropertyDlg& dialog, QWidget* parent)
    : QWidget(parent)
    , m_editor(editor)
    , m_dialog(dialog)
{
}

QString CEditorPage::Text(int id) const
{
    // A line edit wins over a label with the same number; when neither exists the text is empty.
    if (const QLineEdit* edit = Edit(id))
        return edit->text();
    if (const QLabel* label = Control<QLabel>(id))
        return label->text();
    return QString();
}

void CEditorPage::SetText(int id, const QString& text)
{
    if (QLineEdit* edit = Edit(id))
        edit->setText(text);
    else if (QLabel* label = Control<QLabel>(id))
        label->setText(text);
}

bool CEditorPage::IsChecked(int id) const
{
    const QCheckBox* check = Check(id);
    return check && check->isChecked();
}

void CEditorPage::SetChecked(int id, bool on)
{
    if (QCheckBox* check = Check(id))
        check->setChecked(on);
}

QLineEdit* CEditorPage::MakeEdit(int id, int width)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::number(id));
    // A width of 0 or less sets no fixed width, so the edit can stretch across the columns it
    // spans.
    if (width > 0)
        edit->setFixedWidth(width);
    return edit;
}

QCheckBox* CEditorPage::MakeCheck(int id, const QString& text)
{
    auto* check = new QCheckBox(text, this);
    check->setObjectName(QString::number(id));
    return check;
}

QComboBox* CEditorPage::MakeCombo(int id, const QStringList& items)
{
    auto* combo = new QComboBox(this);
    combo->setObjectName(QString::number(id));
    combo->addItems(items);
    return combo;
}

QPushButton* CEditorPage::MakeButton(int id, const QString& text)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(QString::number(id));
    // With autoDefault off, a focused button does not become the dialog's default one, so Enter in
    // an edit does not press it.
    button->setAutoDefault(false);
    return button;
}

QLabel* CEditorPage::MakeLabel(const QString& text)
{
    return new QLabel(text, this);
}

namespace EditorText {

int ToInt(const QString& text)
{
    // Characters that Latin-1 cannot hold turn into '?', and strtoll stops reading there.
    const QByteArray latin = text.toLatin1();
    const long long v = std::strtoll(latin.constData(), nullptr, 10);
    // Values beyond the int range stick at its limits; for example "3000000000" gives 2147483647.
    if (v > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(v);
}

float ToFloat(const QString& text)
{
    const QByteArray latin = text.toLatin1();
    const double v = NumberText::ToDouble(latin.constData());
    const double limit = double(std::numeric_limits<float>::max());
    // NaN reads as 0; infinities and values too large for a float clamp to plus or minus the
    // largest float.
    if (std::isnan(v))
        return 0.0f;
    return float(std::clamp(v, -limit, limit));
}

} // namespace EditorText
