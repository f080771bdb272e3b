#pragma once
// The screenshot command: the frame window as a JPEG picture on the desktop,
// and one chat line that tells where it went (or that it failed).
#include <QDateTime>
#include <QString>

class CChatWriter;
class QWidget;

// "<desktop>/截图_<station>_<y>-<m>-<d>-<h>-<min>-<s>.jpg", the numbers
// without leading zeros; the station name is made safe for a file name.
QString ScreenshotFilePath(const QString& desktopDir, const QString& stationName, const QDateTime& when);

// Saves what the window shows to the desktop folder (the user's, unless
// desktopDir is given) and writes the result line through the chat writer.
// True when the picture was written.
bool TakeScreenshot(
    QWidget* window, const QString& stationName, CChatWriter& chat, const QString& desktopDir = QString());
