/*
 * Decodes picture files and bitmaps from registered Qt resource bundles, both through
 * PictureLimits so oversized pictures come back null, and provides the hex-colour and colour-key
 * helpers. Bundles are found by a case-insensitive match against the top-level directories of the
 * ":/" tree, so a module registered in one case is found in any case.
 */
#include "foundation/pictures/PictureLoader.h"

#include "foundation/pictures/PictureLimits.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QResource>

namespace PictureLoader {

int KindOfPath(const QByteArray& lowerPath)
{
    // These are substring tests in a fixed order, not suffix checks: "a.bmp.png" gives 1, and so
    // does "x.bmpx".
    if (lowerPath.contains(".bmp"))
        return 1;
    if (lowerPath.contains(".jpg"))
        return 2;
    if (lowerPath.contains(".gif"))
        return 3;
    if (lowerPath.contains(".png"))
        return 4;
    return 0;
}

QImage LoadImageFile(const QString& diskPath)
{
    QImageReader reader(diskPath);
    // The format is taken from the file's bytes, so a PNG saved under a ".bmp" name still decodes.
    reader.setDecideFormatFromContent(true);
    return PictureLimits::Read(reader, diskPath);
}

qint64 ParseHexColor(const QByteArray& text)
{
    // Colours are 32-bit values: a longer text wraps rather than overflows.
    quint32 value = 0;
    quint32 factor = 1;
    // Digits are read from the last one, each weighted by the running power of 16: "FF" gives 15 +
    // 15 × 16 = 255. From the ninth digit on the factor has wrapped to 0, so only the last eight
    // digits count.
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const char c = text[i];
        quint32 digit;
        if (c >= '0' && c <= '9')
            digit = quint32(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = quint32(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = quint32(c - 'A' + 10);
        else
            return -1;
        value += digit * factor;
        factor *= 16;
    }
    return value;
}

bool ApplyColorKey(QImage& image, COLORREF key)
{
    if (image.isNull())
        return false;
    if (image.format() != QImage::Format_ARGB32)
        image.convertTo(QImage::Format_ARGB32);
    // The key is a COLORREF (0x00BBGGRR); the pixels are 0xAARRGGBB. A keyed
    // pixel takes the COLORREF value itself: its alpha byte is 0.
    const QRgb opaqueKey = qRgba(GetRValue(key), GetGValue(key), GetBValue(key), 255);
    const QRgb transparent = QRgb(key & 0x00FFFFFF);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Only fully opaque pixels match; a key-coloured pixel with any transparency is left
            // as it is.
            if (line[x] == opaqueKey)
                line[x] = transparent;
        }
    }
    return true;
}

namespace {

QString FindModuleRoot(const QString& module)
{
    // Names containing a slash are refused, so the match stays one directory below ":/".
    if (module.isEmpty() || module.contains(QLatin1Char('/')))
        return QString();
    const QDir root(QStringLiteral(":/"));
    const QStringList entries = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& e : entries) {
        if (e.compare(module, Qt::CaseInsensitive) == 0)
            return QStringLiteral(":/") + e;
    }
    return QString();
}

} // namespace

bool RegisterResourceBundle(const QString& rccPath, const QString& module)
{
    if (module.isEmpty() || module.contains(QLatin1Char('/')))
        return false;
    return QResource::registerResource(rccPath, QLatin1Char('/') + module);
}

bool IsResourceModuleLoaded(const QString& module)
{
    return !FindModuleRoot(module).isEmpty();
}

QImage LoadResourceBitmap(const QString& module, int resourceId)
{
    const QString root = FindModuleRoot(module);
    if (root.isEmpty())
        return QImage();
    // Only the low 16 bits name the file: 0x10064 looks for "100.bmp", then "100.png". The first
    // file that exists is decoded, and if it fails the other is not tried.
    const QString id = QString::number(resourceId & 0xFFFF);
    for (const char* ext : { ".bmp", ".png" }) {
        const QString path = root + QLatin1Char('/') + id + QLatin1String(ext);
        if (QFile::exists(path))
            return LoadImageFile(path);
    }
    return QImage();
}

} // namespace PictureLoader
