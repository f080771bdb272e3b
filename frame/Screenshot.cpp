/*
 * Names and writes the screenshot file. ScreenshotFilePath builds the file name from the sanitised
 * station name and the time. TakeScreenshot grabs the window and saves it through SaveImageFile,
 * which picks JPEG from the ".jpg" extension, then reports the result as one chat line.
 */
#include "frame/Screenshot.h"

#include "frame/ChatWriter.h"
#include "frame/ImageFile.h"

#include <QDir>
#include <QStandardPaths>
#include <QWidget>

QString ScreenshotFilePath(const QString& desktopDir, const QString& stationName, const QDateTime& when)
{
    const QDate d = when.date();
    const QTime t = when.time();
    // The numbers are not zero-padded: 9:05:03 gives "9-5-3". Two shots taken within the same
    // second get the same name.
    const QString name = QStringLiteral("截图_%1_%2-%3-%4-%5-%6-%7.jpg")
                             .arg(SafeFileNamePart(stationName))
                             .arg(d.year())
                             .arg(d.month())
                             .arg(d.day())
                             .arg(t.hour())
                             .arg(t.minute())
                             .arg(t.second());
    return QDir(desktopDir).filePath(name);
}

bool TakeScreenshot(QWidget* window, const QString& stationName, CChatWriter& chat, const QString& desktopDir)
{
    const QString desktop = desktopDir.isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)
        : desktopDir;
    // What the window shows, drawn by the window itself: a copy from the
    // screen would take whatever covers it, or nothing without a screen.
    const QImage shot = window ? window->grab().toImage() : QImage();
    const QString path = ScreenshotFilePath(desktop, stationName, QDateTime::currentDateTime());
    // A null grab (no window, or nothing drawn) and a failed write produce the same failure line.
    if (shot.isNull() || SaveImageFile(shot, path) != kImageOk) {
        chat.AddText(QStringLiteral("<c=255>【系统消息】截屏图片保存失败!"));
        return false;
    }
    // The path is shown with the platform's separators; the "<c=…>" tags are chat colour markup.
    chat.AddText(QStringLiteral("<c=255>【系统消息】截屏图片保存在：<c=16711680>%1")
                     .arg(QDir::toNativeSeparators(path)));
    return true;
}
