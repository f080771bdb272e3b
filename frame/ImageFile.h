#pragma once
// Writing a picture to a file through the image encoders the program has:
// the screenshot and the award certificate both go through SaveImageFile,
// which picks the encoder by the file's extension or by a format id.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>
#include <vector>

// Results of SaveImageFile, with the values the system's error codes have.
using ImageResult = std::int32_t;
constexpr ImageResult kImageOk = 0;
constexpr ImageResult kImageFail = ImageResult(0x80004005u); // E_FAIL
constexpr ImageResult kImageOutOfMemory = ImageResult(0x8007000Eu); // E_OUTOFMEMORY

// One encoder of the table.
struct ImageEncoder {
    QByteArray classId; // what selects the writer ("jpeg")
    QByteArray formatId; // the image format it writes ("image/jpeg")
    QString extensions; // ";"-separated patterns ("*.JPG;*.JPEG;*.JPE;*.JFIF")
};

// The encoders that can write here, in a fixed order (BMP, JPEG, GIF, TIFF,
// PNG, as far as each is available).
const std::vector<ImageEncoder>& ImageEncoders();

// The class id of the first encoder that lists the extension (with its
// leading ".", compared ignoring case), or an empty id.
QByteArray FindEncoderByExtension(const QString& extension, const std::vector<ImageEncoder>& encoders);
// The class id of the first encoder of that format id, or an empty id.
QByteArray FindEncoderByFormat(const QByteArray& formatId, const std::vector<ImageEncoder>& encoders);

// Writes the picture to the path. An empty format id chooses the encoder by
// the path's extension (from its last "."). kImageFail when the picture is
// null, no encoder fits or the write fails (a partly written file stays);
// kImageOutOfMemory for a null path.
ImageResult SaveImageFile(
    const QImage& bitmap, const QString& path, const QByteArray& formatId = QByteArray());

// A text from outside (a station name, a nickname, a match name) made fit to
// be one part of a file name: every character that a file name cannot hold
// or that would lead into another folder ("\", "/", ":", "*", "?", """,
// "<", ">", "|" and control characters) becomes "_", so the file can only be
// written into the folder meant for it.
QString SafeFileNamePart(const QString& text);
