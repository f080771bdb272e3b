/*
 * Decodes a BMP held in memory into an RGB565 QImage plus, for 32-bit files, a one-byte-per-pixel
 * alpha plane. LoadBmp clears both results first. It then reads header fields at fixed offsets and
 * checks the size, depth and palette count, and that the pixel rows fit in the data. Pixels are
 * converted row by row, with bottom-up files flipped. The results are moved in only at the end, so
 * any failure leaves both empty.
 */
#include "foundation/pictures/Dib16.h"

#include "foundation/core/Log.h"
#include "foundation/pictures/PictureLimits.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// The 14-byte file header plus the 40-byte info header.
constexpr qsizetype kHeaderSize = 54;

// Little-endian. The caller must ensure that at + 4 does not exceed the size; the 54-byte minimum
// covers every header read.
std::uint32_t ReadU32(const QByteArray& d, qsizetype at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(d.constData()) + at;
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16)
        | (std::uint32_t(p[3]) << 24);
}
std::uint16_t ReadU16(const QByteArray& d, qsizetype at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(d.constData()) + at;
    return std::uint16_t(p[0] | (p[1] << 8));
}

} // namespace

bool CDib16::LoadBmp(const QByteArray& file)
{
    m_image = QImage();
    m_alpha.clear();
    if (file.size() < kHeaderSize || file[0] != 'B' || file[1] != 'M')
        return false;

    const std::int32_t width = std::int32_t(ReadU32(file, 18));
    const std::int32_t rawHeight = std::int32_t(ReadU32(file, 22));
    const int bits = ReadU16(file, 28);
    std::uint32_t colours = ReadU32(file, 46);

    // The most negative height is refused because negating it would overflow.
    if (width <= 0 || rawHeight == 0 || rawHeight == std::numeric_limits<std::int32_t>::min())
        return false;
    const int height = rawHeight < 0 ? -rawHeight : rawHeight;
    if (!PictureLimits::Fits(width, height)) {
        WriteLog("archive picture refused: %d x %d exceeds %d pixels a side", width, height,
            PictureLimits::MaxSide());
        return false;
    }
    if (bits != 8 && bits != 24 && bits != 32)
        return false;

    // The pixel data is taken to start right after the header and the palette, which holds 4 bytes
    // per entry (blue, green, red, unused). A count of 0 means 256 entries.
    qsizetype pixelsAt = kHeaderSize;
    if (bits == 8) {
        if (colours == 0)
            colours = 256;
        if (colours > 256)
            return false;
        pixelsAt += qsizetype(colours) * 4;
    }
    const qsizetype bytesPerPixel = bits / 8;
    // Rows are padded to 4 bytes. For example, width 3 at 24 bits needs 9 bytes and gets a stride
    // of 12.
    const qsizetype stride = (qsizetype(width) * bytesPerPixel + 3) & ~qsizetype(3);
    // The check divides instead of multiplying stride by height, so a huge claimed height cannot
    // overflow it.
    if (pixelsAt > file.size() || (file.size() - pixelsAt) / stride < height)
        return false;

    QImage image(width, height, QImage::Format_RGB16);
    if (image.isNull())
        return false;
    QByteArray alpha;
    if (bits == 32)
        alpha.resize(qsizetype(width) * height);

    const auto* base = reinterpret_cast<const unsigned char*>(file.constData());
    const unsigned char* palette = base + kHeaderSize;
    // Rows are stored bottom-up; a negative height marks a top-down file.
    for (int row = 0; row < height; ++row) {
        const unsigned char* src = base + pixelsAt + qsizetype(row) * stride;
        // Bottom-up files put stored row 0 at the last image row; top-down files keep the order.
        const int y = rawHeight > 0 ? height - 1 - row : row;
        auto* dst = reinterpret_cast<quint16*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            switch (bits) {
            case 8: {
                const unsigned index = src[x];
                // An index beyond the palette is a damaged file: draw black.
                if (index < colours) {
                    const unsigned char* e = palette + index * 4;
                    dst[x] = ToRgb565(e[2], e[1], e[0]);
                } else {
                    dst[x] = 0;
                }
                break;
            }
            case 24: {
                const unsigned char* p = src + x * 3;
                dst[x] = ToRgb565(p[2], p[1], p[0]);
                break;
            }
            default: {
                const unsigned char* p = src + x * 4;
                dst[x] = ToRgb565(p[2], p[1], p[0]);
                // The alpha plane is indexed by the destination row, so it is top-down like the
                // image.
                alpha[qsizetype(y) * width + x] = char(p[3]);
                break;
            }
            }
        }
    }
    m_image = std::move(image);
    m_alpha = std::move(alpha);
    return true;
}
