#pragma once
// Blits, colour keys and picture renders shared by the skin toolkit, the
// layout engine and the frame. Pictures are QImages, targets are QPainters;
// the colour key leaves the target unchanged wherever the source pixel has
// the key colour.
#include "foundation/core/Geometry.h"

#include <QImage>
#include <QRegion>

class QPainter;

// Source part (stretched to width x height when the sizes differ, nearest
// pixel) drawn onto the target except where a pixel equals the key.
void TransparentStretchBlt(QPainter* target, int x, int y, int width, int height, const QImage& source,
    int srcX, int srcY, int srcWidth, int srcHeight, COLORREF key);

// A width x height block of the source; where the mask (read from (0, 0)) is
// white the target stays, where it is black the source is drawn.
void MaskedBlt(QPainter* target, int x, int y, int width, int height, const QImage& source,
    const QImage& mask, int srcX, int srcY);

// The picture, or a part of it, at (x, y). Sizes of 0 mean the picture's own.
// Keyed drawing leaves out the key colour; key 123 stands for the colour of
// pixel (0, 0). Unkeyed drawing stretches when the sizes differ (smoothly
// when halftone is set).
constexpr COLORREF kKeyFromCorner = 123;
void DrawBitmap(QPainter* target, const QImage& picture, int x, int y, int width, int height, int srcX,
    int srcY, int srcWidth, int srcHeight, bool keyed, COLORREF key, bool halftone);

// Copies the whole picture (its own width and height) to (x, y), replacing
// what was there; a null picture draws nothing.
void DrawBitmapAt(QPainter* target, const QImage& picture, int x, int y);

// As DrawBitmap, plus mirroring (1 left-right, 2 top-bottom, 3 both); an
// unkeyed, unmirrored draw is a plain copy of width x height, never a stretch.
void DrawBitmapEx(QPainter* target, const QImage& picture, int x, int y, int width, int height, int srcX,
    int srcY, int srcWidth, int srcHeight, bool keyed, COLORREF key, int mirror);

// MaskedBlt of the picture through the mask; sizes 0 mean the picture's own.
void DrawMaskedBitmap(QPainter* target, const QImage& picture, const QImage& mask, int x, int y, int width,
    int height, int srcX, int srcY);

// Whole tiles in rows and columns from (x, y) while a tile's left edge is left
// of `right` and its top above `bottom`; the last ones may reach beyond.
void TileBitmap(const QImage& picture, QPainter* target, int x, int y, int right, int bottom,
    const Rect* source = nullptr);

void FillRectColor(QPainter* target, const Rect& rect, COLORREF colour);
void FrameRectColor(QPainter* target, const Rect& rect, COLORREF colour);

// Every pixel outside the key range as a region: a pixel is left out when each
// of its red, green and blue lies from the key's channel up to that channel
// plus the tolerance's (capped at 255). A null picture gives an empty region.
QRegion CreateBitmapRegion(const QImage& picture, COLORREF key, COLORREF tolerance);

// Colour-key blit of a source part; false, drawing nothing, without a target
// or source, or when a size is not positive.
bool TransparentBlitDC(QPainter* target, int x, int y, int width, int height, const QImage& source, int srcX,
    int srcY, int srcWidth, int srcHeight, COLORREF key);
bool DrawTransparentBitmap(QPainter* target, int x, int y, int width, int height, const QImage& picture,
    int srcX, int srcY, int srcWidth, int srcHeight, COLORREF key);
// Sizes of 0 mean the picture's own.
bool DrawTransparentBitmapEx(QPainter* target, const QImage& picture, COLORREF key, int x, int y, int width,
    int height, int srcX, int srcY, int srcWidth, int srcHeight);

// A new picture in `bitmap` (replacing what it held) of one plane and 1, 16
// (5-5-5), 24 or 32 bits per pixel, from rows laid out as the system's
// device-dependent bitmaps are (each padded to a multiple of 2 bytes, blue
// first), or black without bits. False, leaving `bitmap` alone, for another
// plane count or depth or a size outside 1..32767.
bool CreateBitmapObject(
    QImage& bitmap, int width, int height, int planes, int bitsPerPixel, const void* bits);

// The screen rectangle clipped to the primary screen; null when empty.
QImage CaptureScreenRect(const Rect& rect);
// A copy of a rectangle of a picture (mirror 0 none, 1 left-right,
// 2 top-bottom); null when empty.
QImage CopyDCRect(const QImage& source, const Rect& rect, int mirror);

// A new picture of the destination's size holding the source part stretched
// (or tiled from (0, 0)) over it; null when a rectangle or the picture is
// missing or empty.
QImage RenderBitmapStretched(const Rect& dest, const QImage& picture, const Rect& source, bool halftone);
QImage RenderBitmapTiled(const Rect& dest, const QImage& picture, const Rect& source);

// Show commands (SW_HIDE, SW_SHOW) as the shell takes them.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOW = 5;

// Opens an http or https link in the user's browser. Any other text is
// refused. Returns above 32 on success, as the shell does.
int OpenUrl(const QString& target, int showCommand = SW_SHOW);
