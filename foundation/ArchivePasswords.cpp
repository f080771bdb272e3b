/*
 * Supplies the two archive passwords from the Archive section of an INI file and keeps them after
 * the first read. The file is the one given to SetConfigFile. Without one it is
 * ../ClientConfig.ini from the application directory when that exists, and otherwise
 * ClientConfig.ini in that directory. A missing file or key falls back to a built-in default.
 * SetConfigFile drops the kept values, so the next Default or Show reads again.
 */
#include "ArchivePasswords.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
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

QString ConfigFile()
{
    if (!g_configFile.isEmpty())
        return g_configFile;
    const QString appDir = QCoreApplication::applicationDirPath();
    const QString root = QDir(appDir).absoluteFilePath(QStringLiteral("../ClientConfig.ini"));
    if (QFileInfo::exists(root))
        return root;
    return QDir(appDir).absoluteFilePath(QStringLiteral("ClientConfig.ini"));
}

// Reads one key of one section of a GBK INI file as raw bytes; the
// passwords are ASCII, so no decoding is needed.
std::optional<QByteArray> ReadIniValue(const QString& file, const QByteArray& section, const QByteArray& key)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    bool inSection = false;
    while (!f.atEnd()) {
        const QByteArray line = f.readLine(4096).trimmed();
        if (line.startsWith('[')) {
            const qsizetype end = line.indexOf(']');
            // Every header decides afresh whether the following lines belong to the wanted
            // section; the name is matched without regard to case.
            inSection = end > 0 && line.mid(1, end - 1).trimmed().compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection || line.startsWith(';'))
            continue;
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0)
            continue;
        // The first matching key wins, and a key with an empty value gives empty text, not the
        // default.
        if (line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1).trimmed();
    }
    return std::nullopt;
}

const Values& Current()
{
    if (!g_values) {
        const QString file = ConfigFile();
        Values v;
        v.password = ReadIniValue(file, "Archive", "Password").value_or(kDefaultPassword);
        v.showPassword = ReadIniValue(file, "Archive", "ShowPassword").value_or(kDefaultShowPassword);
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
    g_values.reset();
}

} // namespace ArchivePasswords
