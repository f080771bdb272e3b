#pragma once
// Small BMP files and zip archives made at run time for the picture tests.
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <vector>

namespace PictureFixtures {

inline void PutU32(QByteArray& b, int at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}
inline void PutU16(QByteArray& b, int at, quint16 v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
}

// A BMP of width x |height| pixels (pixels given top row first, as QRgb with
// alpha), 24 or 32 bits; a negative height stores the rows top-down.
inline QByteArray MakeBmp(int width, int height, int bits, const std::vector<QRgb>& topDown)
{
    const int rows = height < 0 ? -height : height;
    const int bpp = bits / 8;
    const int stride = (width * bpp + 3) & ~3;
    QByteArray b(54 + stride * rows, '\0');
    b[0] = 'B';
    b[1] = 'M';
    PutU32(b, 2, quint32(b.size()));
    PutU32(b, 10, 54);
    PutU32(b, 14, 40);
    PutU32(b, 18, quint32(width));
    PutU32(b, 22, quint32(height));
    PutU16(b, 26, 1);
    PutU16(b, 28, quint16(bits));
    for (int row = 0; row < rows; ++row) {
        const int y = height > 0 ? rows - 1 - row : row; // display row stored at this position
        for (int x = 0; x < width; ++x) {
            const QRgb p = topDown[size_t(y * width + x)];
            char* d = b.data() + 54 + row * stride + x * bpp;
            d[0] = char(qBlue(p));
            d[1] = char(qGreen(p));
            d[2] = char(qRed(p));
            if (bpp == 4)
                d[3] = char(qAlpha(p));
        }
    }
    return b;
}

// Solid-colour 24-bit BMP.
inline QByteArray SolidBmp(int w, int h, QRgb colour)
{
    return MakeBmp(w, h, 24, std::vector<QRgb>(size_t(w * h), colour));
}

inline bool WriteFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// Zips the named files of `dir` into `archive` (in that order), with a
// password when one is given. True when zip succeeded.
inline bool MakeZip(
    const QString& dir, const QString& archive, const QStringList& files, const QByteArray& password)
{
    QStringList args { QStringLiteral("-q"), QStringLiteral("-X"), QStringLiteral("-D") };
    if (!password.isEmpty())
        args << QStringLiteral("-P") << QString::fromLatin1(password);
    args << archive << files;
    QProcess zip;
    zip.setWorkingDirectory(dir);
    zip.start(QStringLiteral("zip"), args);
    return zip.waitForFinished(20000) && zip.exitStatus() == QProcess::NormalExit && zip.exitCode() == 0;
}

} // namespace PictureFixtures
