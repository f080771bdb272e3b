#pragma once
// A program resource of a named type (the arena client's layout files are
// resources of type "MAP") written out to a file.
#include <QString>

// The resource path of a typed resource: module/type/name (":/res/MAP/150").
QString TypedResource(const QString& module, const QString& type, const QString& name);

// Writes the resource's bytes to a new file. True only when every byte was
// written; false when the resource is missing or cannot be read or the file
// cannot be opened. A write that falls short leaves the partial file.
bool WriteResourceToFile(
    const QString& path, const QString& name, const QString& type, const QString& module);
