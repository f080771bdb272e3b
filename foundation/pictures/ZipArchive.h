#pragma once
// Reads single entries out of the picture archives: zip files that may be
// protected with the format's classic password encryption. Every entry read is
// checked against its CRC, so a damaged archive or a wrong password yields
// nothing rather than garbage.
#include <QByteArray>
#include <QString>
#include <optional>

namespace ZipArchive {

// Largest entry we are willing to hold in memory; pictures are far smaller.
constexpr qint64 kMaxEntrySize = 64 * 1024 * 1024;

// Reads the entry whose name matches `entryName` ignoring case ("/" and "\"
// are the same); an empty name reads the archive's last entry. Nothing when
// the archive does not open, the entry is missing, too large, or does not
// decrypt and check out.
std::optional<QByteArray> ReadEntry(
    const QString& archivePath, const QByteArray& entryName, const QByteArray& password);

} // namespace ZipArchive
