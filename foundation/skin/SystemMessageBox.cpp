/*
 * Shows a QMessageBox built from a type code, unless a handler installed through
 * SystemMessageBoxHook takes the call and returns its own result code. The handler is a
 * function-local static, so it exists on first use whatever the order of static initialisation.
 */
#include "foundation/skin/SystemMessageBox.h"

#include <QMessageBox>

namespace {
SystemMessageBoxHook::Handler& TheHandler()
{
    static SystemMessageBoxHook::Handler handler;
    return handler;
}

int ShowReal(QWidget* parent, const QString& text, const QString& caption, int type)
{
    QMessageBox box(parent);
    box.setText(text);
    box.setWindowTitle(caption);
    // The upper four bits of the type pick the icon and the lower four pick the buttons. An
    // unknown icon value leaves the box without an icon, and an unknown button value gives OK
    // alone.
    switch (type & 0xF0) {
    case MB_ICONERROR:
        box.setIcon(QMessageBox::Critical);
        break;
    case MB_ICONQUESTION:
        box.setIcon(QMessageBox::Question);
        break;
    case MB_ICONWARNING:
        box.setIcon(QMessageBox::Warning);
        break;
    case MB_ICONINFORMATION:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    switch (type & 0x0F) {
    case MB_OKCANCEL:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case MB_YESNO:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    default:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    // Any other result of exec is returned as 0.
    switch (box.exec()) {
    case QMessageBox::Ok:
        return IDOK;
    case QMessageBox::Cancel:
        return IDCANCEL;
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    default:
        return 0;
    }
}
} // namespace

int SystemMessageBox(QWidget* parent, const QString& text, const QString& caption, int type)
{
    // The handler gets every argument, and its value is returned unchanged.
    if (TheHandler())
        return TheHandler()(parent, text, caption, type);
    return ShowReal(parent, text, caption, type);
}

void SystemMessageBoxHook::SetHandler(Handler handler)
{
    TheHandler() = std::move(handler);
}

bool SystemMessageBoxHook::IsSet()
{
    return bool(TheHandler());
}
