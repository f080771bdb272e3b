/*
 * Turns the ini setting into the link's guard time. Blank text gives the default without a log
 * line. Text that does not parse, or a value outside 1..kMaxGuardTimeMs, gives the default with a
 * log line.
 */
#include "frame/net/LobbyLinkSettings.h"

#include "foundation/core/IniFile.h"
#include "frame/net/LobbyLink.h"
#include "foundation/core/Log.h"

namespace LobbyLink {

int ReadGuardTimeMs(const QString& configIniPath)
{
    const QString text
        = CIniFile(configIniPath).GetString(QStringLiteral("LobbyLink"), QStringLiteral("GuardTimeMs"));
    if (text.trimmed().isEmpty())
        return kDefaultGuardTimeMs;
    bool ok = false;
    // The text is parsed as 64-bit, so a huge value such as 9999999999 fails the range check below
    // instead of wrapping in the final int cast.
    const qlonglong ms = text.trimmed().toLongLong(&ok);
    if (!ok || ms < 1 || ms > kMaxGuardTimeMs) {
        WriteLog("lobby link: guard time \"%s\" ignored, using %d ms", text.toUtf8().constData(),
            kDefaultGuardTimeMs);
        return kDefaultGuardTimeMs;
    }
    return int(ms);
}

int ApplyGuardTimeSetting(const QString& configIniPath)
{
    const int ms = ReadGuardTimeMs(configIniPath);
    SetGuardTimeMs(ms);
    return ms;
}

} // namespace LobbyLink
