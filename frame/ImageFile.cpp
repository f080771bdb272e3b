/*
 * Saves a QImage to disk through a Qt image writer chosen from a fixed list of known encoders,
 * keeping only those the running Qt can write. That list is built once and shared by every lookup.
 * A save picks its encoder by format id when one is given, otherwise by the path's extension. A
 * separate helper makes text usable inside a file name.
 */
#include "frame/ImageFile.h"

#include "foundation/core/Log.h"

#include <QImageWriter>

namespace {

struct KnownEncoder {
    const char* classId;
    const char* formatId;
    const char* extensions;
};

// The order and the extension lists of the system's built-in encoders.
constexpr KnownEncoder kKnown[] = {
    { "bmp", "image/bmp", "*.BMP;*.DIB;*.RLE" },
    { "jpeg", "image/jpeg", "*.JPG;*.JPEG;*.JPE;*.JFIF" },
    { "gif", "image/gif", "*.GIF" },
    { "tiff", "image/tiff", "*.TIF;*.TIFF" },
    { "png", "image/png", "*.PNG" },
};

// The part of a pattern from its last ".", or of a path.
QString ExtensionOf(const QString& text)
{
    // For "photo.jpg" this gives ".jpg"; text with no dot gives an empty string, which the
    // extension lookup treats as no match.
    const qsizetype dot = text.lastIndexOf(u'.');
    return dot < 0 ? QString() : text.mid(dot);
}

} // namespace

const std::vector<ImageEncoder>& ImageEncoders()
{
    // Built once on first call; entries keep the order of kKnown, so when patterns overlap the
    // earlier encoder wins.
    static const std::vector<ImageEncoder> table = [] {
        const QList<QByteArray> writable = QImageWriter::supportedImageFormats();
        std::vector<ImageEncoder> out;
        for (const KnownEncoder& k : kKnown) {
            if (writable.contains(QByteArray(k.classId)))
                out.push_back({ k.classId, k.formatId, QString::fromLatin1(k.extensions) });
        }
        return out;
    }();
    return table;
}

QByteArray FindEncoderByExtension(const QString& extension, const std::vector<ImageEncoder>& encoders)
{
    if (extension.isEmpty())
        return {};
    for (const ImageEncoder& e : encoders) {
        for (const QString& pattern : e.extensions.split(u';', Qt::SkipEmptyParts)) {
            // Case is ignored, so ".png" matches the "*.PNG" pattern.
            if (ExtensionOf(pattern).compare(extension, Qt::CaseInsensitive) == 0)
                return e.classId;
        }
    }
    return {};
}

QByteArray FindEncoderByFormat(const QByteArray& formatId, const std::vector<ImageEncoder>& encoders)
{
    for (const ImageEncoder& e : encoders) {
        if (e.formatId == formatId)
            return e.classId;
    }
    return {};
}

ImageResult SaveImageFile(const QImage& bitmap, const QString& path, const QByteArray& formatId)
{
    if (path.isNull())
        return kImageOutOfMemory;
    if (bitmap.isNull())
        return kImageFail;
    const std::vector<ImageEncoder>& encoders = ImageEncoders();
    // A non-empty format id wins over the extension: "out.bmp" with "image/png" writes PNG data
    // under that name.
    const QByteArray classId = formatId.isEmpty() ? FindEncoderByExtension(ExtensionOf(path), encoders)
                                                  : FindEncoderByFormat(formatId, encoders);
    if (classId.isEmpty())
        return kImageFail;
    QImageWriter writer(path, classId);
    if (!writer.write(bitmap)) {
        WriteLog("image file not written: %s", qUtf8Printable(writer.errorString()));
        return kImageFail;
    }
    return kImageOk;
}

QString SafeFileNamePart(const QString& text)
{
    static const QString kForbidden = QStringLiteral("\\/:*?\"<>|");
    QString out = text;
    for (QChar& c : out) {
        // Control characters, DEL and the listed reserved characters become underscores, so
        // "a/b:c" becomes "a_b_c".
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || kForbidden.contains(c))
            c = u'_';
    }
    return out;
}
