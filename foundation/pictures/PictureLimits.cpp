/*
 * Holds the largest allowed picture side and applies it to image readers. The side is read once
 * from a settings file and cached until SetConfigFile clears it. Read first caps the decoder's
 * allocation, then refuses a picture whose header size or decoded size has a side above the limit,
 * logging the source name.
 */
#include "foundation/pictures/PictureLimits.h"

#include "foundation/core/IniFile.h"
#include "foundation/core/ProgramPaths.h"
#include "foundation/core/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <optional>

namespace PictureLimits {

namespace {

QString g_configFile;
std::optional<int> g_maxSide;

QString ConfigFile()
{
    if (!g_configFile.isEmpty())
        return g_configFile;
    return PictureSettingsFile();
}

int ReadMaxSide()
{
    const QString text
        = CIniFile(ConfigFile()).GetString(QStringLiteral("Pictures"), QStringLiteral("MaxSide")).trimmed();
    if (text.isEmpty())
        return kDefaultMaxSide;
    bool ok = false;
    // The text is read as a 64-bit number so that values past the int range reach the range check
    // instead of overflowing. "0", "-5" or "abc" give the default with a log line; an empty or
    // missing key gives it silently.
    const qlonglong side = text.toLongLong(&ok);
    if (!ok || side < 1 || side > kMaxMaxSide) {
        WriteLog(
            "pictures: largest side \"%s\" ignored, using %d", text.toUtf8().constData(), kDefaultMaxSide);
        return kDefaultMaxSide;
    }
    return int(side);
}

} // namespace

int MaxSide()
{
    if (!g_maxSide)
        g_maxSide = ReadMaxSide();
    return *g_maxSide;
}

void SetConfigFile(const QString& path)
{
    g_configFile = path;
    g_maxSide.reset();
}

bool Fits(int width, int height)
{
    const int side = MaxSide();
    return width > 0 && height > 0 && width <= side && height <= side;
}

bool Fits(const QSize& size)
{
    return Fits(size.width(), size.height());
}

QImage Read(QImageReader& reader, const QString& what)
{
    const int side = MaxSide();
    // The decoder's own allocation guard, from the same limit: 8 bytes for
    // each pixel of the largest picture covers every format it produces.
    reader.setAllocationLimit(int(qMax<qint64>(1, (qint64(side) * side * 8) >> 20)));
    const QSize claimed = reader.size();
    // Some formats cannot report a size without decoding; an invalid claimed size skips this
    // check, and only the decoded size is tested.
    if (claimed.isValid() && !Fits(claimed)) {
        WriteLog("picture %s refused: %d x %d exceeds %d pixels a side", what.toUtf8().constData(),
            claimed.width(), claimed.height(), side);
        return QImage();
    }
    QImage image = reader.read();
    if (!image.isNull() && !Fits(image.size())) {
        WriteLog("picture %s refused: %d x %d exceeds %d pixels a side", what.toUtf8().constData(),
            image.width(), image.height(), side);
        return QImage();
    }
    return image;
}

} // namespace PictureLimits
