#pragma once
// Paths in files and on the wire keep their Windows form (".\pic\a.bmp"). This
// turns such a text into a path on disk: "\" becomes "/", a relative text is
// taken from a base folder, and each part is matched ignoring case, since the
// stored names were written for a case-blind file system.
#include <QByteArray>
#include <QString>

namespace WinPath {

// The disk path for a Windows-form path text. Parts that exist on disk in
// another case are replaced by their on-disk spelling; parts that do not exist
// are kept as given (a file about to be written). A relative text is resolved
// against baseDir (the current folder when empty).
QString ToDiskPath(const QString& winPath, const QString& baseDir = QString());

// The same for GBK bytes.
QString ToDiskPath(const QByteArray& gbkPath, const QString& baseDir = QString());

// "\" to "/" only, nothing resolved.
QString ToSlashes(const QString& winPath);

} // namespace WinPath
