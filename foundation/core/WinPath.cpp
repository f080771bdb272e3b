/*
 * Turns a Windows-form path text into a disk path. It swaps separators, then walks the parts from
 * the root or a base folder, giving each part its on-disk spelling where one exists in another
 * case. Once a part is not found, the later parts are appended exactly as given. The GBK overload
 * decodes the bytes and runs the same walk.
 */
#include "foundation/core/WinPath.h"

#include "foundation/core/GbkCodec.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace WinPath {

QString ToSlashes(const QString& winPath)
{
    QString p = winPath;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

QString ToDiskPath(const QString& winPath, const QString& baseDir)
{
    QString p = ToSlashes(winPath);
    if (p.isEmpty())
        return p;

    QString current;
    // A leading "/" (from a leading "\") starts at the root. Anything else starts at baseDir, or
    // at the process's current folder when baseDir is empty.
    if (p.startsWith(QLatin1Char('/'))) {
        current = QStringLiteral("/");
    } else {
        current = baseDir.isEmpty() ? QDir::currentPath() : baseDir;
    }

    const QStringList parts = p.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    bool onDisk = true;
    for (const QString& part : parts) {
        if (part == QLatin1String(".")) {
            continue;
        }
        if (part == QLatin1String("..")) {
            current = QDir::cleanPath(current + QStringLiteral("/.."));
            // After "..", matching starts again only if the parent folder exists, so
            // "missing\..\Pic" can still match "pic".
            onDisk = QFileInfo::exists(current);
            continue;
        }
        QString name = part;
        if (onDisk) {
            const QDir dir(current);
            // An exact name is kept. Otherwise the first entry equal to it ignoring case wins,
            // hidden and system entries included. For example, "PIC" in a folder holding "pic"
            // becomes "pic".
            if (!QFileInfo::exists(dir.filePath(part))) {
                const QStringList entries
                    = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
                bool found = false;
                for (const QString& e : entries) {
                    if (e.compare(part, Qt::CaseInsensitive) == 0) {
                        name = e;
                        found = true;
                        break;
                    }
                }
                onDisk = found;
            }
        }
        // This avoids writing "//" when the walk is still at the root "/".
        current = (current.endsWith(QLatin1Char('/')) ? current : current + QLatin1Char('/')) + name;
    }
    // Keep a trailing separator: callers append file names to folders.
    if (p.endsWith(QLatin1Char('/')) && !current.endsWith(QLatin1Char('/')))
        current += QLatin1Char('/');
    return current;
}

QString ToDiskPath(const QByteArray& gbkPath, const QString& baseDir)
{
    return ToDiskPath(Gbk::Decode(gbkPath), baseDir);
}

} // namespace WinPath
