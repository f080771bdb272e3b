/*
 * Reads the two archive passwords from the settings file on the first call to Default or Show and
 * keeps them in g_values from then on. SetConfigFile changes which file is read and drops the kept
 * values, so the next call rereads them. A key that is missing from the file falls back to its
 * built-in value.
 */
#include "foundation/pictures/ArchivePasswords.h"

#include "foundation/core/GbkCodec.h"
#include "foundation/core/IniFile.h"
#include "foundation/core/ProgramPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <optional>

namespace ArchivePasswords {

namespace {

const char kDefaultPassword[] = "qmvrtpezhyunbcw407";
const char kDefaultShowPassword[] = "vex357&*^?64708952674833k";

struct Values {
    QByteArray password;
    QByteArray showPassword;
};

QString g_configFile;
std::optional<Values> g_values;

// An empty override, which is also the starting state, means the picture settings file.
QString ConfigFile()
{
    if (!g_configFile.isEmpty())
        return g_configFile;
    return PictureSettingsFile();
}

const Values& Current()
{
    // Both values are read together, so one load serves Default and Show alike.
    if (!g_values) {
        const QString file = ConfigFile();
        Values v;
        const CIniFile ini(file);
        // The archives take the password's bytes as the settings file holds
        // them (GBK), not a Latin-1 rendering of them.
        v.password = Gbk::Encode(ini.GetString(
            QStringLiteral("Archive"), QStringLiteral("Password"), QString::fromLatin1(kDefaultPassword)));
        v.showPassword = Gbk::Encode(ini.GetString(QStringLiteral("Archive"), QStringLiteral("ShowPassword"),
            QString::fromLatin1(kDefaultShowPassword)));
        g_values = v;
    }
    return *g_values;
}

} // namespace

QByteArray Default()
{
    return Current().password;
}
QByteArray Show()
{
    return Current().showPassword;
}

void SetConfigFile(const QString& path)
{
    g_configFile = path;
    // Only the cache is cleared. Values that callers already hold stay as they were, and the new
    // file is read on the next call.
    g_values.reset();
}

} // namespace ArchivePasswords
