/*
 * Finds the folders of the program and of its loaded modules, and builds the Windows-form relative
 * paths the stored texts use. GetModuleDir walks the loaded shared objects with dl_iterate_phdr
 * and falls back to the program's own folder. MakeRelativePath compares that folder with the
 * file's, part by part, to count the climbs. Windows-form inputs pass through WinPath before they
 * reach the file system.
 */
#include "foundation/core/ProgramPaths.h"

#include "foundation/core/WinPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <link.h>
#include <sys/stat.h>

namespace {

QString ProgramFile()
{
    // Before an application object exists, the kernel's link to the running executable gives the
    // path.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

QString WithSlash(QString dir)
{
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

struct ModuleSearch {
    QString name;
    QString found;
};

int VisitModule(dl_phdr_info* info, size_t, void* data)
{
    auto* search = static_cast<ModuleSearch*>(data);
    // Nameless entries cannot match and are skipped.
    if (!info->dlpi_name || !*info->dlpi_name)
        return 0;
    const QString path = QString::fromLocal8Bit(info->dlpi_name);
    if (QFileInfo(path).fileName().compare(search->name, Qt::CaseInsensitive) == 0) {
        search->found = path;
        // A non-zero return stops dl_iterate_phdr at the first match.
        return 1;
    }
    return 0;
}

qsizetype LastSeparator(const QString& path)
{
    // The result is -1 when the path has neither separator.
    return std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
}

} // namespace

QString GetModuleDir(const QString& moduleName)
{
    if (!moduleName.isEmpty()) {
        ModuleSearch search { moduleName, {} };
        dl_iterate_phdr(VisitModule, &search);
        if (!search.found.isEmpty())
            return WithSlash(QFileInfo(search.found).absolutePath());
    }
    return WithSlash(QFileInfo(ProgramFile()).absolutePath());
}

QString GetExeFileName(const QString& path)
{
    // Only a null text means the program; an empty one comes back empty.
    if (path.isNull())
        return QFileInfo(ProgramFile()).fileName();
    const qsizetype sep = LastSeparator(path);
    return sep < 0 ? path : path.mid(sep + 1);
}

bool FileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    struct stat st;
    return ::stat(QFile::encodeName(WinPath::ToDiskPath(path)).constData(), &st) == 0;
}

QString MakeRelativePath(const QString& filePath, const QString& moduleName)
{
    const qsizetype sep = LastSeparator(filePath);
    if (sep < 0)
        return QString();
    const QString fileName = filePath.mid(sep + 1);
    QString folder = WinPath::ToSlashes(filePath.left(sep + 1));
    folder = QDir::cleanPath(QDir::current().absoluteFilePath(folder));
    const QString base = QDir::cleanPath(GetModuleDir(moduleName));

    const QStringList from = base.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QStringList to = folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    qsizetype common = 0;
    // Folder names compare ignoring case, as the stored texts were made on
    // a case-blind file system (and callers may lower-case the path first).
    while (common < from.size() && common < to.size()
        && from[common].compare(to[common], Qt::CaseInsensitive) == 0)
        ++common;

    QString relative;
    // With module folder /opt/app, the file /opt/app/pic/a.bmp shares both parts and gives
    // ".\pic\a.bmp"; the file /opt/Skin/a.bmp shares one part and gives "..\Skin\a.bmp".
    if (common == from.size())
        relative = QStringLiteral(".\\");
    else
        for (qsizetype i = common; i < from.size(); ++i)
            relative += QStringLiteral("..\\");
    for (qsizetype i = common; i < to.size(); ++i)
        relative += to[i] + QLatin1Char('\\');
    return relative + fileName;
}

QString PictureSettingsFile()
{
    const QString appDir = QCoreApplication::applicationDirPath();
    const QString root = QDir(appDir).absoluteFilePath(QStringLiteral("../ClientConfig.ini"));
    if (QFileInfo::exists(root))
        return root;
    // This path is returned even when the file does not exist.
    return QDir(appDir).absoluteFilePath(QStringLiteral("ClientConfig.ini"));
}
