#pragma once
// A picture of the skin held as a QImage: 8-bit pictures (and greyscale
// JPEGs, which decode to 8 bits with a grey palette) keep their palette
// (so greying or recolouring works on the colour table), pictures with alpha
// keep it, everything else is held as 32-bit RGB and reports the depth of
// its source when that was 16 or 24 bits. Drawing goes through QPainter.
#include "foundation/core/Geometry.h"

#include <QImage>
#include <QString>

class QPainter;

class CDib {
public:
    CDib() = default;
    virtual ~CDib() = default;
    CDib(const CDib&) = default;
    CDib& operator=(const CDib&) = default;

    // A new picture of the given size; bpp 8 makes a palette picture with 256
    // black entries, anything else 32-bit. flags bit 0: the pixels carry alpha.
    bool Create(int width, int height, int bpp, unsigned flags = 0);
    // Decodes a picture file (BMP, JPEG, GIF, PNG). False leaves it empty;
    // so does a picture larger than PictureLimits allow.
    bool LoadFile(const QString& path);
    // The same for a picture held in memory (an archive entry).
    bool LoadData(const QByteArray& data);
    // Takes a decoded picture, converted as LoadFile does; a greyscale
    // picture with a source depth of 8 (a greyscale JPEG) stays 8 bits with
    // a grey palette.
    bool SetImage(const QImage& image, int sourceBpp = 0);
    // Drops the picture: empty again, no key.
    void Reset();

    bool IsNull() const { return m_image.isNull(); }
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    int Bpp() const { return m_nBpp; }
    bool HasAlpha() const { return m_bAlpha; }
    COLORREF Key() const { return m_crKey; }
    void SetKey(COLORREF key) { m_crKey = key; }
    const QImage& Image() const { return m_image; }
    QImage& Image() { return m_image; }

    // Colour at (x, y); 0xFFFFFFFF (CLR_INVALID) outside or when empty.
    COLORREF GetPixel(int x, int y) const;
    bool SetPixel(int x, int y, COLORREF colour);
    // Palette access of 8-bit pictures; the number of entries read or written.
    int GetColorTable(int first, int count, QRgb* out) const;
    int SetColorTable(int first, int count, const QRgb* in);

    // Copies a part unscaled; false when empty.
    bool BitBlt(QPainter* target, int x, int y, int width, int height, int srcX, int srcY) const;
    // Copies a part scaled to the target rectangle; false when empty.
    bool StretchBlt(QPainter* target, int x, int y, int width, int height, int srcX, int srcY, int srcWidth,
        int srcHeight, bool smooth = false) const;

private:
    QImage m_image;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nBpp = 0;
    bool m_bAlpha = false;
    COLORREF m_crKey = COLORREF(-1);
};

// Depth stored in a BMP file's header, 0 when the data is not a BMP.
int BmpFileDepth(const QByteArray& head);
// Depth of the source that a decoder's picture format stands for: 16 and 24
// for opaque colour without a palette at 5 or 8 bits a channel (a JPEG, a
// colour PNG without alpha), 0 for any other format.
int DecodedDepth(QImage::Format format);
