// Archive pictures from untrusted bytes: the zip reader and the BMP decoder
// must give a picture or nothing, never a crash.
#include "foundation/pictures/Dib16.h"
#include "foundation/pictures/ZipArchive.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <cstddef>
#include <cstdint>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The static runs SilenceLog once, on the first input only.
    static const bool quiet = (FuzzSupport::SilenceLog(), true);
    (void)quiet;
    if (size == 0)
        return 0;
    // The first byte only picks the road; the remaining size - 1 bytes are the picture or archive.
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    CDib16 dib;
    // Even first byte: the bytes go straight to the BMP decoder.
    if ((data[0] & 1) == 0) {
        dib.LoadBmp(bytes);
        return 0;
    }
    // One scratch file per process, named by its id; each input truncates and rewrites it.
    static const QString path = QDir::temp().filePath(QStringLiteral("picture-fuzz-%1.zip").arg(getpid()));
    {
        // The block closes the file before the zip reader opens it.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(bytes);
    }
    // Tries an empty entry name and A.BMP; any content found goes to the same decoder.
    for (const QByteArray& entry : { QByteArray(), QByteArray("A.BMP") }) {
        if (auto content = ZipArchive::ReadEntry(path, entry, "qmvrtpezhyunbcw407"))
            dib.LoadBmp(*content);
    }
    return 0;
}
