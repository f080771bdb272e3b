/*
 * Holds a skin picture in a QImage and records its width, height, a reported depth, whether it
 * carries alpha, and a colour key. Loading decodes through a QImageReader bounded by
 * PictureLimits, takes the depth from a BMP header or from the decoded format, and hands the
 * result to SetImage. SetImage picks palette, ARGB32 or RGB32 storage. Create and SetImage each
 * reset the key to COLORREF(-1). Pixel and palette accessors range-check their input, and the blit
 * methods draw the stored image through a QPainter.
 */
#include "foundation/pictures/Dib.h"
#include "foundation/pictures/ColorConvert.h"
#include "foundation/pictures/PictureLimits.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <cstring>

// The bit count of a BMP sits little-endian at bytes 28 and 29 (the 14-byte file header plus
// offset 14 of the info header). For example, bytes 0x18 0x00 give 24.
int BmpFileDepth(const QByteArray& head)
{
    if (head.size() < 30 || head[0] != 'B' || head[1] != 'M')
        return 0;
    return int(quint8(head[28])) | (int(quint8(head[29])) << 8);
}

// Formats not listed, including those with alpha or a palette, give 0, which makes SetImage store
// 32 bits.
int DecodedDepth(QImage::Format format)
{
    switch (format) {
    case QImage::Format_RGB16:
    case QImage::Format_RGB555:
    case QImage::Format_RGB444:
        return 16;
    case QImage::Format_RGB32:
    case QImage::Format_RGB888:
    case QImage::Format_BGR888:
    case QImage::Format_RGBX8888:
        return 24;
    default:
        return 0;
    }
}

// Any bpp up to 8 makes a palette picture. Only bpp 24 without alpha reports 24; for example, bpp
// 16 is stored and reported as 32.
bool CDib::Create(int width, int height, int bpp, unsigned flags)
{
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767)
        return false;
    const bool alpha = flags & 1u;
    QImage image;
    if (bpp <= 8) {
        image = QImage(width, height, QImage::Format_Indexed8);
        image.setColorTable(QList<QRgb>(256, qRgb(0, 0, 0)));
        image.fill(0);
    } else {
        image = QImage(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        image.fill(alpha ? qRgba(0, 0, 0, 0) : qRgb(0, 0, 0));
    }
    if (image.isNull())
        return false;
    m_image = image;
    m_nWidth = width;
    m_nHeight = height;
    m_nBpp = bpp <= 8 ? 8 : (bpp == 24 && !alpha ? 24 : 32);
    m_bAlpha = alpha;
    m_crKey = COLORREF(-1);
    return true;
}

bool CDib::SetImage(const QImage& source, int sourceBpp)
{
    if (source.isNull())
        return false;
    QImage image;
    int bpp = 32;
    bool alpha = false;
    // Both images hold one byte per pixel, but their row strides may differ, so the copy goes row
    // by row, width bytes at a time.
    if (source.format() == QImage::Format_Grayscale8 && sourceBpp == 8) {
        // An 8-bit greyscale source stays 8 bits, its palette the 256 greys.
        image = QImage(source.width(), source.height(), QImage::Format_Indexed8);
        if (image.isNull())
            return false;
        QList<QRgb> greys(256);
        for (int i = 0; i < 256; ++i)
            greys[i] = qRgb(i, i, i);
        image.setColorTable(greys);
        for (int y = 0; y < source.height(); ++y)
            std::memcpy(image.scanLine(y), source.constScanLine(y), size_t(source.width()));
        bpp = 8;
    } else if (source.format() == QImage::Format_Indexed8 || source.format() == QImage::Format_Mono
        || source.format() == QImage::Format_MonoLSB) {
        // Mono formats are widened to one index byte per pixel here, so palette access only ever
        // deals with Indexed8.
        image = source.convertToFormat(QImage::Format_Indexed8);
        QList<QRgb> table = image.colorTable();
        // Palette entries carry no alpha here.
        for (QRgb& c : table)
            c = qRgb(qRed(c), qGreen(c), qBlue(c));
        image.setColorTable(table);
        bpp = 8;
    } else if (source.hasAlphaChannel()) {
        image = source.convertToFormat(QImage::Format_ARGB32);
        alpha = true;
    } else {
        image = source.convertToFormat(QImage::Format_RGB32);
        // The pixels are RGB32 in every case; only the reported depth follows the source, and any
        // depth other than 16 or 24 is reported as 32.
        bpp = sourceBpp == 24 || sourceBpp == 16 ? sourceBpp : 32;
    }
    if (image.isNull())
        return false;
    m_image = image;
    m_nWidth = image.width();
    m_nHeight = image.height();
    m_nBpp = bpp;
    m_bAlpha = alpha;
    m_crKey = COLORREF(-1);
    return true;
}

bool CDib::LoadData(const QByteArray& data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(false);
    // Asked before the read: afterwards the reader no longer tells.
    const bool jpeg = reader.format() == "jpeg";
    const QImage image = PictureLimits::Read(reader, QStringLiteral("in memory"));
    if (image.isNull())
        return false;
    // The BMP header depth wins over the decoded format, because the decoder may widen a BMP's
    // pixels.
    const int bmpDepth = BmpFileDepth(data.left(30));
    int depth = bmpDepth != 0 ? bmpDepth : DecodedDepth(image.format());
    // A greyscale JPEG decodes to 8 bits with a grey palette.
    if (image.format() == QImage::Format_Grayscale8 && jpeg)
        depth = 8;
    return SetImage(image, depth);
}

bool CDib::LoadFile(const QString& path)
{
    QFile file(path);
    // The file handle closes when file leaves scope, after readAll has copied its contents.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    // Skin pictures are small; a file beyond this is not a picture of ours.
    if (file.size() > 256 * 1024 * 1024)
        return false;
    return LoadData(file.readAll());
}

void CDib::Reset()
{
    m_image = QImage();
    m_nWidth = m_nHeight = m_nBpp = 0;
    m_bAlpha = false;
    m_crKey = COLORREF(-1);
}

// The colour is read through QImage::pixelColor, which resolves palette pictures through their
// colour table.
COLORREF CDib::GetPixel(int x, int y) const
{
    if (m_image.isNull() || x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight)
        return 0xFFFFFFFFu;
    return FromQColor(m_image.pixelColor(x, y));
}

bool CDib::SetPixel(int x, int y, COLORREF colour)
{
    if (m_image.isNull() || x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight)
        return false;
    // A palette picture cannot take a free colour without a palette index, so it is refused.
    if (m_image.format() == QImage::Format_Indexed8)
        return false;
    const QRgb old = m_image.pixel(x, y);
    m_image.setPixel(
        x, y, qRgba(GetRValue(colour), GetGValue(colour), GetBValue(colour), m_bAlpha ? qAlpha(old) : 255));
    return true;
}

int CDib::GetColorTable(int first, int count, QRgb* out) const
{
    if (m_image.format() != QImage::Format_Indexed8 || first < 0 || count <= 0 || !out)
        return 0;
    const QList<QRgb> table = m_image.colorTable();
    int n = 0;
    // Copying stops at the end of the table. For example, first 250 and count 10 on a 256-entry
    // table copy 6 entries and return 6.
    for (int i = first; i < table.size() && n < count; ++i, ++n)
        out[n] = table[i];
    return n;
}

int CDib::SetColorTable(int first, int count, const QRgb* in)
{
    if (m_image.format() != QImage::Format_Indexed8 || first < 0 || count <= 0 || !in)
        return 0;
    QList<QRgb> table = m_image.colorTable();
    int n = 0;
    for (int i = first; i < table.size() && n < count; ++i, ++n)
        table[i] = in[n];
    m_image.setColorTable(table);
    return n;
}

bool CDib::BitBlt(QPainter* target, int x, int y, int width, int height, int srcX, int srcY) const
{
    if (!target || m_image.isNull() || width <= 0 || height <= 0)
        return false;
    // (srcX, srcY, width, height) selects the part of the picture; it is drawn at (x, y) unscaled.
    target->drawImage(QPoint(x, y), m_image, QRect(srcX, srcY, width, height));
    return true;
}

bool CDib::StretchBlt(QPainter* target, int x, int y, int width, int height, int srcX, int srcY, int srcWidth,
    int srcHeight, bool smooth) const
{
    if (!target || m_image.isNull() || width == 0 || height == 0 || srcWidth == 0 || srcHeight == 0)
        return false;
    // A negative source width or height copies the positive extent and then mirrors it. For
    // example, srcWidth -20 takes 20 columns from srcX and flips them left to right.
    QImage part = m_image.copy(QRect(srcX, srcY, std::abs(srcWidth), std::abs(srcHeight)));
    part = part.mirrored(srcWidth < 0, srcHeight < 0);
    // The painter's smoothing hint is set for this draw only and restored afterwards, so the
    // caller's painter state is unchanged.
    const bool hints = target->testRenderHint(QPainter::SmoothPixmapTransform);
    target->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    target->drawImage(QRect(x, y, width, height), part);
    target->setRenderHint(QPainter::SmoothPixmapTransform, hints);
    return true;
}
