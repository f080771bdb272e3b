/*
 * Registers the card picture library of the application's root folder as a resource bundle and
 * unregisters it again. The stored path doubles as the loaded flag, and the destructor frees it.
 */
#include "games/common/CardLibrary.h"

#include "foundation/pictures/PictureLoader.h"
#include "frame/GameApp.h"

#include <QFileInfo>
#include <QResource>

CCardLibrary::~CCardLibrary()
{
    Free();
}

bool CCardLibrary::Load()
{
    // A second Load keeps the first registration.
    if (IsLoaded())
        return true;
    CGameApp* app = CGameApp::Instance();
    const QString path = (app ? app->GetRootDir() : QString()) + QLatin1Char('/') + QLatin1String(kFile);
    if (!QFileInfo(path).isFile() || !PictureLoader::RegisterResourceBundle(path, QLatin1String(kFile)))
        return false;
    m_strPath = path;
    return true;
}

void CCardLibrary::Free()
{
    if (IsLoaded())
        QResource::unregisterResource(m_strPath, QLatin1Char('/') + QLatin1String(kFile));
    m_strPath.clear();
}
