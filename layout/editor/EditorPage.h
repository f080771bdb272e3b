#pragma once
// What the four pages of the property window share: the editor they work
// for, and controls made and found by their numbers (each control's number
// is its object name).
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QWidget>

class CFacePropertyDlg;
class CLayoutEditor;

class CEditorPage : public QWidget {
    Q_OBJECT
public:
    CEditorPage(CLayoutEditor& editor, CFacePropertyDlg& dialog, QWidget* parent);

    CLayoutEditor& Editor() const { return m_editor; }
    CFacePropertyDlg& Dialog() const { return m_dialog; }

    template <typename T> T* Control(int id) const { return findChild<T*>(QString::number(id)); }
    QLineEdit* Edit(int id) const { return Control<QLineEdit>(id); }
    QCheckBox* Check(int id) const { return Control<QCheckBox>(id); }
    QComboBox* Combo(int id) const { return Control<QComboBox>(id); }
    QPushButton* Button(int id) const { return Control<QPushButton>(id); }

    QString Text(int id) const;
    void SetText(int id, const QString& text);
    void SetNumber(int id, int value) { SetText(id, QString::number(value)); }
    bool IsChecked(int id) const;
    void SetChecked(int id, bool on);

protected:
    QLineEdit* MakeEdit(int id, int width = 48);
    QCheckBox* MakeCheck(int id, const QString& text);
    QComboBox* MakeCombo(int id, const QStringList& items);
    QPushButton* MakeButton(int id, const QString& text);
    QLabel* MakeLabel(const QString& text);

private:
    CLayoutEditor& m_editor;
    CFacePropertyDlg& m_dialog;
};

namespace EditorText {
// The C library's decimal reading: blanks, an optional sign and the leading
// digits; anything else (and nothing) is 0; held at the int range.
int ToInt(const QString& text);
// The same for a floating-point number.
float ToFloat(const QString& text);
} // namespace EditorText
