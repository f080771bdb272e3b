/*
 * Plays short wave sounds by reading the whole file into memory and handing the bytes to the sound
 * manager backend's reserved channel, which replaces whatever it was playing. Plain files are
 * mapped to their disk path first, and resource sounds are found in a skin folder by module and
 * name or number.
 */
#include "foundation/sound/WaveSound.h"

#include "foundation/core/ProgramPaths.h"
#include "foundation/core/SkinPaths.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/core/WinPath.h"

#include <QFile>

namespace {

bool PlayBytes(const QString& path, unsigned flags)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Interface sounds are short; anything larger is no wave of ours.
    if (file.size() > 16 * 1024 * 1024)
        return false;
    const QByteArray wave = file.readAll();
    // When no backend is open, the bytes are read, dropped, and the call still counts as played.
    if (ISoundBackend* backend = GetSoundManager()->Backend())
        backend->PlayReserved(wave, flags & SND_LOOP);
    return true;
}

} // namespace

bool PlayWaveFile(const QString& path, unsigned flags)
{
    if (!FileExists(path))
        return false;
    // PlayBytes' result is ignored, so a file that exists but cannot be opened still reports true.
    PlayBytes(WinPath::ToDiskPath(path), flags);
    return true;
}

bool PlayWaveResource(const QString& module, const QString& name, unsigned flags)
{
    if (module.isEmpty() || name.isEmpty())
        return false;
    return PlayBytes(SkinPaths::WaveResource(module, name), flags);
}

bool PlayWaveResource(const QString& module, unsigned id, unsigned flags)
{
    // Id 0 is refused; any other id is looked up by its decimal text as the name.
    return id != 0 && PlayWaveResource(module, QString::number(id), flags);
}
