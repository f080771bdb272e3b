#pragma once
// The small 16-bit picture that archive BMP entries are decoded into: RGB565,
// top-down, half the memory of a 32-bit picture. A 32-bit source keeps its
// fourth byte in a separate alpha plane only.
#include <QByteArray>
#include <QImage>

class CDib16 {
public:
    // Decodes a BMP file held in memory (8, 24 or 32 bits per pixel). Every
    // size the header claims is checked against the bytes really there and
    // against PictureLimits; a file that fails any check leaves the picture
    // empty and gives false.
    bool LoadBmp(const QByteArray& file);

    bool IsNull() const { return m_image.isNull(); }
    int Width() const { return m_image.width(); }
    int Height() const { return m_image.height(); }
    // Bytes per row: 2 x width rounded up to a multiple of 4.
    int Pitch() const { return ((Width() * 2) + 3) & ~3; }
    // Format_RGB16 (red bits 11-15, green 5-10, blue 0-4).
    const QImage& Image() const { return m_image; }
    // One byte per pixel, top-down, for 32-bit sources; empty otherwise.
    const QByteArray& Alpha() const { return m_alpha; }

    static quint16 ToRgb565(quint8 r, quint8 g, quint8 b)
    {
        return quint16(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
    }

private:
    QImage m_image;
    QByteArray m_alpha;
};
