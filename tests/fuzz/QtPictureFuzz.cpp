// Pictures decoded through Qt's readers, as skin files and element pictures
// are: CDib::LoadData (BMP, JPEG, GIF, PNG in memory), PictureLoader's file
// path and the colour key applied to what decodes. Pictures larger than the
// limit must be refused from their header.
#include "foundation/pictures/Dib.h"
#include "foundation/pictures/PictureLimits.h"
#include "foundation/pictures/PictureLoader.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = { name, nullptr };
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
    static const bool quiet = (FuzzSupport::SilenceLog(), true);
    (void)quiet;
    static const QString folder = QDir::temp().filePath(QStringLiteral("qt-picture-fuzz-%1").arg(getpid()));
    static const bool limited = [] {
        // A smaller limit than a skin's keeps every input quick to decode.
        QDir().mkpath(folder);
        QFile ini(folder + QStringLiteral("/ClientConfig.ini"));
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[Pictures]\r\nMaxSide=512\r\n");
        ini.close();
        PictureLimits::SetConfigFile(ini.fileName());
        return PictureLimits::MaxSide() == 512;
    }();
    if (!limited)
        std::abort();

    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    CDib dib;
    if (dib.LoadData(bytes) && (dib.Width() > 512 || dib.Height() > 512))
        std::abort();

    const QString path = folder + QStringLiteral("/picture");
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(bytes);
    }
    QImage image = PictureLoader::LoadImageFile(path);
    if (!image.isNull()) {
        if (!PictureLimits::Fits(image.size()))
            std::abort();
        PictureLoader::ApplyColorKey(image, 0xFF00FF);
    }
    return 0;
}
