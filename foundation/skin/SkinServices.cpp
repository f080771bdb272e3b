/*
 * Connects the lower layers' hooks to widgets: picture-store failures go to a plain message box.
 * The sound manager's notices are logged and, unless running offscreen without a box hook, shown.
 * The font descriptor's choice runs the font dialog.
 */
#include "foundation/skin/SkinServices.h"

#include "foundation/core/Log.h"
#include "foundation/pictures/FontDesc.h"
#include "foundation/pictures/PictureStore.h"
#include "foundation/skin/MyFontDialog.h"
#include "foundation/skin/SystemMessageBox.h"
#include "foundation/sound/SoundManager.h"

#include <QGuiApplication>

void InstallSkinServices()
{
    CPictureStore::SetFailureReporter(
        [](const QString& text) { SystemMessageBox(nullptr, text, QString(), MB_OK); });
    CSoundManager::SetNoticeHandler([](const QString& text, const QString& caption) {
        // Logged before any box so the text is kept even when no box is shown.
        WriteLog("%s: %s", caption.toUtf8().constData(), text.toUtf8().constData());
        // Nobody could answer a real box on the offscreen platform.
        if (QGuiApplication::platformName() != QLatin1String("offscreen") || SystemMessageBoxHook::IsSet())
            SystemMessageBox(nullptr, text, caption, MB_OK);
    });
    // The record and colour are written only on acceptance; on cancel both stay as they were and
    // false is returned.
    CFontDesc::SetChooser([](LogFont& record, COLORREF& color, QWidget* parent) {
        CMyFontDialog dialog(record, color, parent);
        if (CMyFontDialog::Run(dialog) != QDialog::Accepted)
            return false;
        record = dialog.CurrentLogFont();
        // The angle typed in the dialog wins over what the font dialog reports.
        record.lfEscapement = dialog.Angle();
        color = dialog.Color();
        return true;
    });
}
