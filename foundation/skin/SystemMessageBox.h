#pragma once
// The system's plain message box (a QMessageBox), behind a handler that
// tests replace to capture what would be shown and to answer it.
#include "foundation/skin/MsgBoxCore.h"

#include <QString>
#include <functional>

class QWidget;

// Types and result codes are those of the skinned boxes; the system's
// other names for the icons are added here.
constexpr int MB_ICONERROR = MB_ICONHAND;
constexpr int MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr int MB_ICONINFORMATION = MB_ICONASTERISK;

// Shows text with caption and waits for the answer; returns the result code.
int SystemMessageBox(QWidget* parent, const QString& text, const QString& caption, int type);

namespace SystemMessageBoxHook {
using Handler = std::function<int(QWidget* parent, const QString& text, const QString& caption, int type)>;
// An empty handler restores the real message box.
void SetHandler(Handler handler);
// Whether a handler stands in for the real box.
bool IsSet();
} // namespace SystemMessageBoxHook
