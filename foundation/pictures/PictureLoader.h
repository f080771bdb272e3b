#pragma once
// Loading pictures from files and resource bundles, and the colour-key
// helpers shared by the picture store and the sprites.
#include "foundation/core/Geometry.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace PictureLoader {

// Kind of a picture file by extension, looked for anywhere in the lower-cased
// path in this order: 1 ".bmp", 2 ".jpg", 3 ".gif", 4 ".png"; 0 none.
int KindOfPath(const QByteArray& lowerPath);

// Decodes a picture file (BMP, JPEG, GIF, PNG); a null image on failure and
// for a picture larger than PictureLimits allow.
QImage LoadImageFile(const QString& diskPath);

// Value of a hexadecimal text; -1 at the first character that is no hex digit.
qint64 ParseHexColor(const QByteArray& text);

// Makes every opaque pixel of the key colour fully transparent. The image is
// converted to 32-bit ARGB first. Returns false for a null image.
bool ApplyColorKey(QImage& image, COLORREF key);

// Resource bundles stand in for resource libraries: a Qt binary resource
// file registered under ":/<module>/", holding bitmaps named by their ids
// ("<id>.bmp" or "<id>.png").
bool RegisterResourceBundle(const QString& rccPath, const QString& module);
// True when a bundle of that module name (any case) is registered or built in.
bool IsResourceModuleLoaded(const QString& module);
// The bitmap of a loaded module; a null image when it is missing.
QImage LoadResourceBitmap(const QString& module, int resourceId);

} // namespace PictureLoader
