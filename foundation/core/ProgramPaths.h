#pragma once
// Paths of the program and its modules, and the relative path texts the
// layout files and the configuration store.
#include <QString>

// The folder of the named loaded module (a shared library matched by file
// name ignoring case), or of the program itself when the name is empty or no
// such module is loaded; always with a trailing "/".
QString GetModuleDir(const QString& moduleName = QString());

// The part of the path after its last separator ("\" or "/"); a path without
// one comes back whole. With no path, the program's own file name.
QString GetExeFileName(const QString& path = QString());

// True when the file or folder exists. A Windows-form text is accepted; its
// parts are matched ignoring case. False for an empty path.
bool FileExists(const QString& path);

// The file's path relative to the module's folder, in the stored Windows
// form: ".\" for the module's own folder, one "..\" per folder climbed, "\"
// between parts, then the file name (".\pic\a.bmp", "..\Skin\a.bmp"). Both
// "\" and "/" separate parts of filePath; a relative filePath is taken from
// the current folder. A text without any separator gives an empty result.
QString MakeRelativePath(const QString& filePath, const QString& moduleName = QString());

// The "ClientConfig.ini" the picture settings (archive passwords, size limit)
// are read from: the one in the folder above the program when it exists,
// else the program's own.
QString PictureSettingsFile();
