#pragma once
// Where skin pictures and built-in resources are found. Skin files named in
// Windows form (".\Pic\SkinDialog\x.bmp", "\Pic\...") are taken from the run
// tree's root, the folder above the program; the program's built-in pictures
// and sounds are Qt resources named by their numeric ids.
#include <QString>

namespace SkinPaths {

// The run tree's root. By default the folder above the program's own folder;
// the frame (and tests) may point it elsewhere. An empty text restores it.
QString RootDir();
void SetRootDir(const QString& dir);

// Disk path of a Windows-form path text below the root (parts matched
// ignoring case). A leading backslash is allowed.
QString SkinFile(const QString& winRelative);

// The resource module of the program itself ("instance" of its resources).
QString ProgramModule();

// Resource path of bitmap `id` in a module, and of a named sound resource.
QString BitmapResource(const QString& module, unsigned id);
QString WaveResource(const QString& module, const QString& name);

} // namespace SkinPaths
