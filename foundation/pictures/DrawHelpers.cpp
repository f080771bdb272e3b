/*
 * Free drawing helpers on QPainter and QImage for skin pictures. They cover colour-keyed, masked,
 * mirrored, stretched and tiled blits, filling and framing rectangles, a region from a keyed
 * picture, screen capture, rendering into new RGB32 images, raw bitmap creation and opening web
 * links. Keyed and masked drawing copy the source part into an ARGB32 image, set unwanted pixels
 * to 0 (fully transparent), and draw the copy so that blending leaves the target there. Several
 * entry points turn a zero size into the picture's own size through OrOwn before delegating.
 */
#include "foundation/pictures/DrawHelpers.h"
#include "foundation/pictures/ColorConvert.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QUrl>
#include <cstring>

namespace {

// The part of the source, stretched (nearest pixel, as a plain stretch blit
// does) to the destination size when the sizes differ.
QImage SourcePart(
    const QImage& source, int srcX, int srcY, int srcWidth, int srcHeight, int width, int height)
{
    // The copy is converted to ARGB32 so that KeyOut can clear pixels to transparent by writing 0.
    QImage part = source.copy(srcX, srcY, srcWidth, srcHeight).convertToFormat(QImage::Format_ARGB32);
    if (srcWidth != width || srcHeight != height)
        part = part.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return part;
}

void KeyOut(QImage& part, COLORREF key)
{
    // Only the low 24 bits (the colour) are compared, so a pixel matches the key whatever its
    // alpha.
    const QRgb keyRgb = ToQRgb(key) & 0xFFFFFFu;
    for (int y = 0; y < part.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(part.scanLine(y));
        for (int x = 0; x < part.width(); ++x) {
            if ((row[x] & 0xFFFFFFu) == keyRgb)
                row[x] = 0;
        }
    }
}

// Only exactly 0 is replaced; negative sizes pass through unchanged.
int OrOwn(int value, int own)
{
    return value == 0 ? own : value;
}

} // namespace

void TransparentStretchBlt(QPainter* target, int x, int y, int width, int height, const QImage& source,
    int srcX, int srcY, int srcWidth, int srcHeight, COLORREF key)
{
    if (!target || source.isNull() || width <= 0 || height <= 0 || srcWidth <= 0 || srcHeight <= 0)
        return;
    QImage part = SourcePart(source, srcX, srcY, srcWidth, srcHeight, width, height);
    KeyOut(part, key);
    // The part has already been scaled to width x height, so it is drawn unscaled.
    target->drawImage(QPoint(x, y), part);
}

void MaskedBlt(QPainter* target, int x, int y, int width, int height, const QImage& source,
    const QImage& mask, int srcX, int srcY)
{
    if (!target || source.isNull() || mask.isNull() || width <= 0 || height <= 0)
        return;
    // The copy is width x height from (srcX, srcY) with no scaling; the mask is read from its own
    // (0, 0).
    QImage part = source.copy(srcX, srcY, width, height).convertToFormat(QImage::Format_ARGB32);
    for (int row = 0; row < height; ++row) {
        auto* line = reinterpret_cast<QRgb*>(part.scanLine(row));
        for (int col = 0; col < width; ++col) {
            // A pixel stays visible only where the mask is dark (grey below 128). Light mask
            // pixels and anything beyond the mask's size are cleared.
            const bool white
                = col < mask.width() && row < mask.height() && qGray(mask.pixel(col, row)) >= 128;
            if (white || col >= mask.width() || row >= mask.height())
                line[col] = 0;
        }
    }
    target->drawImage(QPoint(x, y), part);
}

void DrawBitmap(QPainter* target, const QImage& picture, int x, int y, int width, int height, int srcX,
    int srcY, int srcWidth, int srcHeight, bool keyed, COLORREF key, bool halftone)
{
    if (!target || picture.isNull())
        return;
    width = OrOwn(width, picture.width());
    height = OrOwn(height, picture.height());
    srcWidth = OrOwn(srcWidth, picture.width());
    srcHeight = OrOwn(srcHeight, picture.height());
    if (keyed) {
        // The corner key is taken from pixel (0, 0) of the whole picture, not of the source part.
        if (key == kKeyFromCorner)
            key = FromQColor(picture.pixelColor(0, 0));
        TransparentStretchBlt(target, x, y, width, height, picture, srcX, srcY, srcWidth, srcHeight, key);
        return;
    }
    // Equal sizes need no scaling, so the part is drawn directly.
    if (width == srcWidth && height == srcHeight) {
        target->drawImage(QPoint(x, y), picture, QRect(srcX, srcY, width, height));
        return;
    }
    // Halftone selects smooth scaling for this draw only; the previous hint is restored
    // afterwards.
    const bool smooth = target->testRenderHint(QPainter::SmoothPixmapTransform);
    target->setRenderHint(QPainter::SmoothPixmapTransform, halftone);
    target->drawImage(QRect(x, y, width, height), picture, QRect(srcX, srcY, srcWidth, srcHeight));
    target->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

void DrawBitmapAt(QPainter* target, const QImage& picture, int x, int y)
{
    if (!target || picture.isNull())
        return;
    target->save();
    // Source mode replaces the target pixels, including their alpha, instead of blending. save and
    // restore keep the caller's composition mode.
    target->setCompositionMode(QPainter::CompositionMode_Source);
    target->drawImage(x, y, picture);
    target->restore();
}

void DrawBitmapEx(QPainter* target, const QImage& picture, int x, int y, int width, int height, int srcX,
    int srcY, int srcWidth, int srcHeight, bool keyed, COLORREF key, int mirror)
{
    if (!target || picture.isNull())
        return;
    width = OrOwn(width, picture.width());
    height = OrOwn(height, picture.height());
    srcWidth = OrOwn(srcWidth, picture.width());
    srcHeight = OrOwn(srcHeight, picture.height());
    const bool flipX = mirror & 1;
    const bool flipY = mirror & 2;
    // Drawing without a key or mirroring uses the fast path: width x height pixels from (srcX,
    // srcY), drawn unscaled.
    if (!keyed && !flipX && !flipY) {
        target->drawImage(QPoint(x, y), picture, QRect(srcX, srcY, width, height));
        return;
    }
    if (width <= 0 || height <= 0 || srcWidth <= 0 || srcHeight <= 0)
        return;
    // Mirroring happens after scaling; mirror bit 0 flips left to right and bit 1 flips top to
    // bottom.
    QImage part = SourcePart(picture, srcX, srcY, srcWidth, srcHeight, width, height).mirrored(flipX, flipY);
    if (keyed) {
        if (key == kKeyFromCorner)
            key = FromQColor(picture.pixelColor(0, 0));
        KeyOut(part, key);
    }
    target->drawImage(QPoint(x, y), part);
}

void DrawMaskedBitmap(QPainter* target, const QImage& picture, const QImage& mask, int x, int y, int width,
    int height, int srcX, int srcY)
{
    MaskedBlt(target, x, y, OrOwn(width, picture.width()), OrOwn(height, picture.height()), picture, mask,
        srcX, srcY);
}

void TileBitmap(
    const QImage& picture, QPainter* target, int x, int y, int right, int bottom, const Rect* source)
{
    if (!target || picture.isNull())
        return;
    // With no source rectangle, the whole picture is the tile.
    const QRect src = source ? source->ToQRect() : picture.rect();
    if (src.width() <= 0 || src.height() <= 0)
        return;
    // Tiles start at (x, y) and repeat while their origin lies before right and bottom. For
    // example, x 0, right 25 and a tile width of 10 draw at 0, 10 and 20.
    for (int ty = y; ty < bottom; ty += src.height())
        for (int tx = x; tx < right; tx += src.width())
            target->drawImage(QPoint(tx, ty), picture, src);
}

void FillRectColor(QPainter* target, const Rect& rect, COLORREF colour)
{
    if (target && !rect.IsEmpty())
        target->fillRect(rect.ToQRect(), ToQColor(colour));
}

// Right and bottom are exclusive, so the right and bottom lines lie at right - 1 and bottom - 1.
void FrameRectColor(QPainter* target, const Rect& rect, COLORREF colour)
{
    if (!target || rect.IsEmpty())
        return;
    const QColor c = ToQColor(colour);
    target->fillRect(QRect(rect.left, rect.top, rect.Width(), 1), c);
    target->fillRect(QRect(rect.left, rect.bottom - 1, rect.Width(), 1), c);
    target->fillRect(QRect(rect.left, rect.top, 1, rect.Height()), c);
    target->fillRect(QRect(rect.right - 1, rect.top, 1, rect.Height()), c);
}

// The region covers every pixel whose colour falls outside the key range. Each channel's range
// runs from the key's value up to key plus tolerance, clamped at 255. For example, key red 250
// with tolerance 10 matches red values 250 to 255.
QRegion CreateBitmapRegion(const QImage& picture, COLORREF key, COLORREF tolerance)
{
    if (picture.isNull())
        return QRegion();
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    // Each channel is compared with the key's own channel.
    auto low = [](COLORREF c, int shift) { return int((c >> shift) & 0xFF); };
    const int lowR = low(key, 0), lowG = low(key, 8), lowB = low(key, 16);
    const int highR = std::min(255, lowR + low(tolerance, 0));
    const int highG = std::min(255, lowG + low(tolerance, 8));
    const int highB = std::min(255, lowB + low(tolerance, 16));
    auto isKey = [&](QRgb p) {
        const int r = qRed(p), g = qGreen(p), b = qBlue(p);
        return r >= lowR && r <= highR && g >= lowG && g <= highG && b >= lowB && b <= highB;
    };
    QRegion result;
    QList<QRect> rects;
    // Runs are merged into the region in batches (every 2000 rectangles, checked after each row)
    // rather than one at a time.
    auto flush = [&] {
        if (rects.isEmpty())
            return;
        QRegion part;
        part.setRects(rects.constData(), int(rects.size()));
        result += part;
        rects.clear();
    };
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int x = 0;
        while (x < image.width()) {
            // Each row is scanned as alternating runs: key pixels are skipped, and each run of
            // other pixels becomes a rectangle one pixel high.
            while (x < image.width() && isKey(row[x]))
                ++x;
            const int start = x;
            while (x < image.width() && !isKey(row[x]))
                ++x;
            if (x > start)
                rects.append(QRect(start, y, x - start, 1));
        }
        if (rects.size() >= 2000)
            flush();
    }
    flush();
    return result;
}

bool TransparentBlitDC(QPainter* target, int x, int y, int width, int height, const QImage& source, int srcX,
    int srcY, int srcWidth, int srcHeight, COLORREF key)
{
    // These are the same checks TransparentStretchBlt makes; they are repeated here so that a
    // refusal can be reported as false.
    if (!target || source.isNull() || width <= 0 || height <= 0 || srcWidth <= 0 || srcHeight <= 0)
        return false;
    TransparentStretchBlt(target, x, y, width, height, source, srcX, srcY, srcWidth, srcHeight, key);
    return true;
}

bool DrawTransparentBitmap(QPainter* target, int x, int y, int width, int height, const QImage& picture,
    int srcX, int srcY, int srcWidth, int srcHeight, COLORREF key)
{
    // The result of TransparentBlitDC is ignored; true is returned in every case.
    TransparentBlitDC(target, x, y, width, height, picture, srcX, srcY, srcWidth, srcHeight, key);
    return true;
}

bool DrawTransparentBitmapEx(QPainter* target, const QImage& picture, COLORREF key, int x, int y, int width,
    int height, int srcX, int srcY, int srcWidth, int srcHeight)
{
    TransparentBlitDC(target, x, y, OrOwn(width, picture.width()), OrOwn(height, picture.height()), picture,
        srcX, srcY, OrOwn(srcWidth, picture.width()), OrOwn(srcHeight, picture.height()), key);
    return true;
}

QImage CaptureScreenRect(const Rect& rect)
{
    if (rect.IsEmpty())
        return QImage();
    // Only the primary screen is used. The rectangle is clipped to that screen's size, and an
    // empty result gives a null image.
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QImage();
    const QSize size = screen->size();
    const Rect clipped { std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, size.width()),
        std::min(rect.bottom, size.height()) };
    if (clipped.IsEmpty())
        return QImage();
    // Window id 0 grabs from the whole screen.
    return screen->grabWindow(0, clipped.left, clipped.top, clipped.Width(), clipped.Height()).toImage();
}

QImage CopyDCRect(const QImage& source, const Rect& rect, int mirror)
{
    if (rect.IsEmpty() || source.isNull())
        return QImage();
    QImage copy = source.copy(rect.ToQRect());
    // Only 1 (left to right) and 2 (top to bottom) mirror; any other value, 3 included, leaves the
    // copy as is.
    if (mirror == 1)
        copy = copy.mirrored(true, false);
    else if (mirror == 2)
        copy = copy.mirrored(false, true);
    return copy;
}

QImage RenderBitmapStretched(const Rect& dest, const QImage& picture, const Rect& source, bool halftone)
{
    if (picture.isNull() || dest.IsEmpty() || source.IsEmpty())
        return QImage();
    // The image starts black, so parts the source does not cover stay black.
    QImage out(dest.Width(), dest.Height(), QImage::Format_RGB32);
    out.fill(Qt::black);
    QPainter p(&out);
    DrawBitmap(&p, picture, 0, 0, dest.Width(), dest.Height(), source.left, source.top, source.Width(),
        source.Height(), false, 0, halftone);
    return out;
}

bool CreateBitmapObject(QImage& bitmap, int width, int height, int planes, int bitsPerPixel, const void* bits)
{
    // Only single-plane bitmaps of 1, 16, 24 or 32 bits per pixel are accepted.
    if (planes != 1 || width <= 0 || height <= 0 || width > 32767 || height > 32767)
        return false;
    QImage::Format format = QImage::Format_Invalid;
    switch (bitsPerPixel) {
    case 1:
        format = QImage::Format_Mono;
        break;
    case 16:
        format = QImage::Format_RGB555;
        break;
    case 24:
        format = QImage::Format_BGR888;
        break;
    case 32:
        format = QImage::Format_RGB32;
        break;
    default:
        return false;
    }
    QImage image(width, height, format);
    if (image.isNull())
        return false;
    if (format == QImage::Format_Mono)
        image.setColorTable({ qRgb(0, 0, 0), qRgb(255, 255, 255) });
    image.fill(0);
    if (bits) {
        // The source rows are padded to 2 bytes. For example, width 3 at 24 bits copies 9 bytes
        // per row from a stride of (72 + 15) / 16 x 2 = 10.
        const qsizetype rowBytes = (qsizetype(width) * bitsPerPixel + 7) / 8;
        const qsizetype stride = (qsizetype(width) * bitsPerPixel + 15) / 16 * 2;
        const auto* from = static_cast<const uchar*>(bits);
        for (int y = 0; y < height; ++y)
            std::memcpy(image.scanLine(y), from + y * stride, size_t(rowBytes));
        if (format == QImage::Format_RGB32) {
            // The fourth byte of each pixel is unused there.
            for (int y = 0; y < height; ++y) {
                auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < width; ++x)
                    row[x] |= 0xFF000000u;
            }
        }
    }
    bitmap = image;
    return true;
}

QImage RenderBitmapTiled(const Rect& dest, const QImage& picture, const Rect& source)
{
    if (picture.isNull() || dest.IsEmpty() || source.IsEmpty())
        return QImage();
    QImage out(dest.Width(), dest.Height(), QImage::Format_RGB32);
    out.fill(Qt::black);
    QPainter p(&out);
    TileBitmap(picture, &p, 0, 0, dest.Width(), dest.Height(), &source);
    return out;
}

// The second argument is ignored. The result is 2 for a refused target, 42 when the desktop
// service opens the link, and 31 otherwise.
int OpenUrl(const QString& target, int)
{
    // The scheme must open the text: anything before it (blanks included)
    // refuses the target.
    const QString lower = target.toLower();
    if (!lower.startsWith(QStringLiteral("http://")) && !lower.startsWith(QStringLiteral("https://")))
        return 2; // "file not found", as the shell answers a refused target
    // Strict parsing refuses a URL with invalid characters instead of correcting it.
    const QUrl url(target, QUrl::StrictMode);
    if (!url.isValid())
        return 2;
    return QDesktopServices::openUrl(url) ? 42 : 31;
}
