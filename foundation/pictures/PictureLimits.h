#pragma once
// The largest picture the program decodes. A skin picture is at most a few
// thousand pixels a side; a file that claims more is damaged or hostile (a
// 118-byte BMP can claim 8192 x 8192) and is refused from its header, before
// any pixel memory is taken. The limit is a setting: "ClientConfig.ini",
// section "Pictures", key "MaxSide" (pixels a side).
#include <QImage>
#include <QSize>
#include <QString>

class QImageReader;

namespace PictureLimits {

constexpr int kDefaultMaxSide = 4096;
// Beyond this no picture can be held (QImage's own bound).
constexpr int kMaxMaxSide = 32767;

// The configured limit; the default when the file or the key is missing or
// the value lies outside 1..kMaxMaxSide (logged).
int MaxSide();
// The settings file the limit comes from (by default "ClientConfig.ini" in
// the run-tree root, else beside the program); setting it rereads the value,
// an empty path restores the default file.
void SetConfigFile(const QString& path);

// Whether a picture of that size may be decoded.
bool Fits(const QSize& size);
bool Fits(int width, int height);

// Decodes what the reader holds, or gives a null image (and a log line that
// names `what`) when the size its header claims, or the decoded picture's,
// exceeds the limit.
QImage Read(QImageReader& reader, const QString& what);

} // namespace PictureLimits
