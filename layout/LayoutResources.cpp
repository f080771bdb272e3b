// The layout carried inside the program as resources of type "MAP".
#include "layout/LayoutController.h"

#include "foundation/core/ResourceFile.h"
#include "foundation/core/WinPath.h"

#include <QCoreApplication>
#include <QFile>

namespace {
const QString kResourceModule = QStringLiteral(":/res");
const QString kMapType = QStringLiteral("MAP");

QString TempPath(const QString& programDir, const char* file)
{
    QString folder = programDir;
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('\\');
    return WinPath::ToDiskPath(folder + QStringLiteral(".\\") + QString::fromLatin1(file));
}
} // namespace

bool CLayoutController::LoadLayoutFromResources(bool keepFiles)
{
    return LoadLayoutFromResources(QCoreApplication::applicationDirPath(), keepFiles);
}

bool CLayoutController::LoadLayoutFromResources(const QString& programDir, bool keepFiles)
{
    m_pHost->StartTicker();
    // The pictures of the built-in layout are not relative to any folder
    // a previous layout named.
    m_Map.SetBaseFolder(QString());
    m_AniMap.SetBaseFolder(QString());
    const QString gameMap = TempPath(programDir, "GameMap.xml");
    if (!keepFiles && !WriteResourceToFile(gameMap, QStringLiteral("150"), kMapType, kResourceModule))
        return false;
    const bool loaded = LoadMap(gameMap, true);
    if (!keepFiles)
        QFile::remove(gameMap); // one that stays is harmless
    if (!loaded)
        return false;
    const QString aniMap = TempPath(programDir, "AniMap.xml");
    if (!keepFiles && !WriteResourceToFile(aniMap, QStringLiteral("151"), kMapType, kResourceModule))
        return false;
    m_AniMap.Load(aniMap);
    if (!keepFiles)
        QFile::remove(aniMap);
    return true;
}
