#pragma once
// The two passwords of the picture archives (the general archive password and
// the one of the show archives). They are settings in "ClientConfig.ini",
// section "Archive", keys "Password" and "ShowPassword", with the values the
// archives were made with as defaults. They are never logged or shown.
#include <QByteArray>
#include <QString>

namespace ArchivePasswords {

// Password of the picture archives.
QByteArray Default();
// Password of the show archives ("Pic\Show\Show_*.zip").
QByteArray Show();

// The settings file the passwords come from. By default "ClientConfig.ini"
// in the run-tree root (the folder above the program), else beside the
// program. Setting it rereads the values; an empty path restores the default.
void SetConfigFile(const QString& path);

} // namespace ArchivePasswords
