/*
 * Copies a Qt resource, found by module, type and name, into a file on disk, and writes nothing
 * when the resource cannot be fully read.
 */
#include "foundation/core/ResourceFile.h"

#include <QFile>

QString TypedResource(const QString& module, const QString& type, const QString& name)
{
    return module + u'/' + type + u'/' + name;
}

bool WriteResourceToFile(const QString& path, const QString& name, const QString& type, const QString& module)
{
    QFile resource(TypedResource(module, type, name));
    if (!resource.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = resource.readAll();
    if (resource.error() != QFileDevice::NoError)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Flushing makes a failed buffered write show in the result.
    return file.write(bytes) == bytes.size() && file.flush();
}
