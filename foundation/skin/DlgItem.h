#pragma once
// Controls of a dialog are found by their numeric control id, kept as a
// property of the widget.
#include <QWidget>

inline void SetDlgItemId(QWidget* control, int id)
{
    if (control)
        control->setProperty("dlgItemId", id);
}

inline int GetDlgItemId(const QWidget* control)
{
    return control ? control->property("dlgItemId").toInt() : 0;
}

// The first descendant of `parent` with the control id, or nullptr.
inline QWidget* FindDlgItem(const QWidget* parent, int id)
{
    if (!parent || id == 0)
        return nullptr;
    for (QWidget* w : parent->findChildren<QWidget*>())
        if (GetDlgItemId(w) == id)
            return w;
    return nullptr;
}
