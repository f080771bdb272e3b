/*
 * Reads one named file whole into memory. It reads from disk below the base folder when no archive
 * is set, and otherwise from an archive entry through ZipArchive.
 */
#include "foundation/pictures/ResourceLoader.h"

#include "foundation/core/GbkCodec.h"
#include "foundation/core/WinPath.h"
#include "foundation/pictures/ZipArchive.h"

#include <QFile>

QByteArray CResourceLoader::AnyEntryName()
{
    return Gbk::Encode(QStringLiteral("载入任意"));
}

std::unique_ptr<CResourceFile> CResourceLoader::Load(const QByteArray& name) const
{
    auto result = std::make_unique<CResourceFile>();
    // Only the stored name is cut to 259 bytes; the full name is used to find the file.
    result->name = name.left(259);
    if (m_archive.isEmpty()) {
        QFile f(WinPath::ToDiskPath(name, m_baseFolder));
        // Disk files larger than the archive entry cap are refused too, so both sources share one
        // limit.
        if (!f.open(QIODevice::ReadOnly) || f.size() > ZipArchive::kMaxEntrySize)
            return nullptr;
        result->data = f.readAll();
        return result;
    }
    const QByteArray entry = name == AnyEntryName() ? QByteArray() : name;
    auto data = ZipArchive::ReadEntry(m_archive, entry, m_password);
    if (!data)
        return nullptr;
    result->data = std::move(*data);
    return result;
}
