#pragma once
// The system's plain message box (a QMessageBox), behind a handler that
// tests replace to capture what would be shown and to answer it.
#include <QString>
#include <functional>

class QWidget;

// Types and result codes of the system's message box.
constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_OKCANCEL = 0x1;
constexpr unsigned MB_YESNO = 0x4;
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONWARNING = 0x30;
constexpr unsigned MB_ICONINFORMATION = 0x40;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Shows text with caption and waits for the answer; returns the result code.
int SystemMessageBox(QWidget* parent, const QString& text, const QString& caption, unsigned type);

namespace SystemMessageBoxHook {
using Handler
    = std::function<int(QWidget* parent, const QString& text, const QString& caption, unsigned type)>;
// An empty handler restores the real message box.
void SetHandler(Handler handler);
} // namespace SystemMessageBoxHook
