/*
 * Resolves skin files against a run-tree root that a stored override can replace, and names the
 * program's built-in resources under ":/res".
 */
#include "foundation/core/SkinPaths.h"

#include "foundation/core/WinPath.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString& OverrideRoot()
{
    static QString root;
    return root;
}
} // namespace

namespace SkinPaths {

QString RootDir()
{
    if (!OverrideRoot().isEmpty())
        return OverrideRoot();
    QDir dir(QCoreApplication::applicationDirPath());
    dir.cdUp();
    return dir.absolutePath();
}

void SetRootDir(const QString& dir)
{
    OverrideRoot() = dir;
}

QString SkinFile(const QString& winRelative)
{
    QString rel = winRelative;
    // Every leading separator is removed, so "\Pic\a.bmp" and "Pic\a.bmp" resolve alike below the
    // root.
    while (rel.startsWith(u'\\') || rel.startsWith(u'/'))
        rel.remove(0, 1);
    return WinPath::ToDiskPath(rel, RootDir());
}

QString ProgramModule()
{
    return QStringLiteral(":/res");
}

QString BitmapResource(const QString& module, unsigned id)
{
    // Id 150 in ":/res" gives ":/res/150.bmp".
    return module + u'/' + QString::number(id) + QStringLiteral(".bmp");
}

QString WaveResource(const QString& module, const QString& name)
{
    return module + QStringLiteral("/wav/") + name + QStringLiteral(".wav");
}

} // namespace SkinPaths
