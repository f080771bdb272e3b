/*
 * Holds where and how one element's picture or text is drawn, and moves it along a straight track.
 * InitTrackBySteps or InitTrackBySpeed sets up the track, and each StepTrack call then places the
 * sprite for the current m_nStep and returns the area that covers its old and new rectangles. Draw
 * picks a path by mode. Frame and text work from the position and size fields alone; the other
 * modes fetch the store entry and draw it plain, through a mask, with colour effects and rotation,
 * or zoomed. The effect paths share one cached effect part.
 */
#include "foundation/pictures/FaceDraw.h"
#include "foundation/pictures/ColorConvert.h"

#include "foundation/core/Clock.h"
#include "foundation/core/Log.h"
#include "foundation/pictures/ColorEffects.h"
#include "foundation/pictures/DrawHelpers.h"
#include "foundation/pictures/FontText.h"
#include "foundation/pictures/PictureLoader.h"
#include "foundation/pictures/PictureStore.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>
#include <exception>
#include <stdexcept>

CFaceDraw::CFaceDraw()
{
    Reset();
}

// Restores the defaults and stops any track. The colour-key flag, source and draw sizes, text
// angle and alignment, store and cached effect part keep their values.
void CFaceDraw::Reset()
{
    m_byMirror = 0;
    m_crKey = RGB(255, 0, 255);
    m_nRotate = 0;
    m_fScale = 1.0f;
    m_fAlpha = 1.0f;
    m_fSaturation = 1.0f;
    m_fZoom = 1.0f;
    m_fHue = 0.0f;
    m_byKind = 0;
    m_nPicW = m_nPicH = 0;
    m_nPrevW = m_nPrevH = 0;
    m_nCurW = m_nCurH = 0;
    m_byTrack = 0;
    m_nPrevX = m_nPrevY = -1;
    m_nDestX = m_nDestY = 0;
    m_nSrcX = m_nSrcY = 0;
    m_strFont.clear();
    m_strText.clear();
    m_nPicture = 0;
    m_dwLastStep = 0;
    ResetTrack(-1);
}

void CFaceDraw::ResetEffects()
{
    m_nRotate = 0;
    m_fScale = 1.0f;
    m_fAlpha = 1.0f;
    m_fSaturation = 1.0f;
    m_fZoom = 1.0f;
    m_fHue = 0.0f;
}

bool CFaceDraw::HasNeutralEffects() const
{
    // Zoom is left out of this test: DrawScaled applies zoom on its own, and the other paths
    // ignore it.
    return m_nRotate == 0 && m_fScale == 1.0f && m_fAlpha == 1.0f && m_fSaturation == 1.0f && m_fHue == 0.0f;
}

PictureItem* CFaceDraw::GetPictureItem() const
{
    // Without a store this throws the same exception type as an index outside the table, so Draw
    // passes both cases on to the caller.
    if (!m_pStore)
        throw std::out_of_range("sprite without store");
    return m_pStore->GetPicture(m_nPicture);
}

const QImage* CFaceDraw::GetPictureObject() const
{
    const PictureItem* item = GetPictureItem();
    return item->HasBitmap() ? &item->bitmap : nullptr;
}

void CFaceDraw::ReadPictureSize()
{
    const PictureItem* item = GetPictureItem();
    QSize size;
    // A non-bitmap entry is measured by its decoded image, and a bitmap entry, or one with an
    // empty image, by its bitmap. With neither, every size field stays as it was.
    if (item->kind != PictureItem::Bitmap && !item->image.isNull())
        size = item->image.size();
    else if (item->HasBitmap())
        size = item->bitmap.size();
    else
        return;
    m_nPicW = m_nDrawW = m_nCurW = size.width();
    m_nPicH = m_nDrawH = m_nCurH = size.height();
}

// ---- motion track -------------------------------------------------------

void CFaceDraw::ResetTrack(int index)
{
    // There is one track: any index names it.
    (void)index;
    m_Track = MotionTrack {};
    m_Track.m_nStep = -1;
}

bool CFaceDraw::FindActiveTrack()
{
    // A running track (m_nStep >= 0) is reported as index 0; after ResetTrack, step -1 gives 255.
    if (m_Track.m_nStep >= 0) {
        m_byTrack = 0;
        return true;
    }
    m_byTrack = 255;
    return false;
}

void CFaceDraw::InitTrackBySteps(int track, Point from, Point to, int steps)
{
    (void)track;
    const int dx = std::abs(to.x - from.x);
    const int dy = std::abs(to.y - from.y);
    MotionTrack& t = m_Track;
    t.m_nStepX = t.m_nStepY = 0;
    t.m_byRemX = t.m_byRemY = 0;
    t.m_nSteps = steps;
    // The step count includes both ends, so the distance is split over steps - 1 moves. Each move
    // gets whole pixels, and the remainder is given out one pixel at a time. For x from 0 to 10 in
    // 4 steps, each move is 10 / 3 = 3 with 1 left over, so StepTrack gives 0, 4, 7, 10. With no
    // distance or fewer than two steps, the moves are 0 and StepTrack goes straight to the end.
    if ((dx != 0 || dy != 0) && steps >= 2) {
        const int stepX = dx / (steps - 1);
        const int stepY = dy / (steps - 1);
        t.m_nStepX = to.x > from.x ? stepX : -stepX;
        t.m_nStepY = to.y > from.y ? stepY : -stepY;
        t.m_byRemX = std::uint8_t(dx - (steps - 1) * stepX);
        t.m_byRemY = std::uint8_t(dy - (steps - 1) * stepY);
    }
    t.m_nStep = 0;
    t.m_ptStart = from;
    t.m_ptEnd = to;
}

void CFaceDraw::InitTrackBySpeed(int track, Point from, Point to, int speed)
{
    (void)track;
    const int dx = std::abs(to.x - from.x);
    const int dy = std::abs(to.y - from.y);
    MotionTrack& t = m_Track;
    t.m_nStepX = t.m_nStepY = 0;
    t.m_byRemX = t.m_byRemY = 0;
    if (dx == 0 && dy == 0) {
        t.m_nSteps = 1;
    } else {
        // A speed below one pixel per step has no meaning; take one.
        const double distance = std::sqrt(double(dx) * dx + double(dy) * dy);
        // For (0, 0) to (30, 40) at speed 10, the distance is 50, so there are 5 steps of 6 and 8
        // pixels with nothing left over.
        const int steps = std::max(1, int(std::ceil(distance / std::max(1, speed))));
        t.m_nSteps = steps;
        const int stepX = dx / steps;
        const int stepY = dy / steps;
        t.m_nStepX = to.x > from.x ? stepX : -stepX;
        t.m_nStepY = to.y > from.y ? stepY : -stepY;
        t.m_byRemX = std::uint8_t(dx - steps * stepX);
        t.m_byRemY = std::uint8_t(dy - steps * stepY);
    }
    t.m_nStep = 0;
    t.m_ptStart = from;
    t.m_ptEnd = to;
}

Rect CFaceDraw::StepTrack()
{
    MotionTrack& t = m_Track;
    // Step 0 starts a fresh run. Forgetting the previous position keeps a rectangle from an
    // earlier track out of the returned area.
    if (t.m_nStep == 0)
        m_nPrevX = m_nPrevY = -1;
    // StepTrack reads m_nStep but does not advance it. The last step snaps to the end point, so
    // rounding never leaves the sprite short. Step 0 of a multi-step track sits on the start.
    if (t.m_nStep >= t.m_nSteps - 1) {
        t.m_ptCur = t.m_ptEnd;
    } else if (t.m_nStep == 0 && t.m_nSteps != 1) {
        t.m_ptCur = t.m_ptStart;
    } else {
        int extraX = 0;
        if (t.m_byRemX > 0) {
            extraX = t.m_ptStart.x <= t.m_ptEnd.x ? 1 : -1;
            --t.m_byRemX;
        }
        int extraY = 0;
        if (t.m_byRemY > 0) {
            extraY = t.m_ptStart.y <= t.m_ptEnd.y ? 1 : -1;
            --t.m_byRemY;
        }
        t.m_ptCur.x += t.m_nStepX + extraX;
        t.m_ptCur.y += t.m_nStepY + extraY;
    }
    // The previous rectangle, at the size it had then, is joined with the new one at the current
    // size, so both the vacated and the newly covered pixels are included.
    Rect old;
    if (!(m_nPrevX == -1 && m_nPrevY == -1))
        old = { m_nPrevX, m_nPrevY, m_nPrevX + m_nPrevW, m_nPrevY + m_nPrevH };
    const Rect now { t.m_ptCur.x, t.m_ptCur.y, t.m_ptCur.x + m_nCurW, t.m_ptCur.y + m_nCurH };
    m_nPrevW = m_nCurW;
    m_nPrevH = m_nCurH;
    m_nPrevX = t.m_ptCur.x;
    m_nPrevY = t.m_ptCur.y;
    return old.United(now);
}

// ---- drawing --------------------------------------------------------------

namespace {

// Mirror mode as a painter transform about the rectangle's own centre.
void ApplyMirror(QPainter& painter, const QRect& r, int mirror)
{
    if (mirror == 0)
        return;
    const bool flipX = mirror == 1 || mirror == 3;
    const bool flipY = mirror == 2 || mirror == 3;
    // Mapping x to 2 * left + width - x swaps the edges in place. For left 10 and width 20, x 10
    // lands on 30 and x 30 lands on 10.
    painter.translate(flipX ? 2 * r.left() + r.width() : 0, flipY ? 2 * r.top() + r.height() : 0);
    painter.scale(flipX ? -1 : 1, flipY ? -1 : 1);
}

// Rotation about (cx, cy) by whole degrees, clockwise on screen.
void ApplyRotation(QPainter& painter, int cx, int cy, int degrees)
{
    if (degrees == 0)
        return;
    painter.translate(cx, cy);
    painter.rotate(degrees);
    painter.translate(-cx, -cy);
}

} // namespace

void CFaceDraw::Draw(QPainter& painter, int mode)
{
    try {
        // Frame and text return before the store is asked. Unknown modes also return, drawing
        // nothing.
        switch (mode) {
        case ModeFrame:
            FrameRectColor(
                &painter, Rect::FromXYWH(m_nDestX, m_nDestY, m_nDrawW, m_nDrawH), RGB(255, 0, 255));
            return;
        case ModeText:
            DrawText(painter);
            return;
        case ModePlain:
        case ModeMasked:
        case ModeEffects:
        case ModeScaled:
            break;
        default:
            return;
        }
        const PictureItem& item = *GetPictureItem();
        const bool isImage = item.kind == PictureItem::Image;
        // A plain draw of a decoded image goes through DrawEffects unkeyed, so its effects still
        // apply. On the effects path, only non-image entries take the colour key.
        switch (mode) {
        case ModePlain:
            if (isImage)
                DrawEffects(painter, item, false);
            else
                DrawPlain(painter, item);
            break;
        case ModeMasked:
            DrawMasked(painter, item);
            break;
        case ModeEffects:
            DrawEffects(painter, item, !isImage && m_bColorKey);
            break;
        case ModeScaled:
            DrawScaled(painter, item, m_bColorKey);
            break;
        }
    } catch (const std::out_of_range&) {
        throw;
    } catch (const std::exception&) {
        // An effect path that fails skips the drawing.
    }
}

void CFaceDraw::DrawPlain(QPainter& painter, const PictureItem& item)
{
    if (!item.HasBitmap())
        return;
    // Nothing is stretched here: the smaller of the source and draw sizes is copied pixel for
    // pixel.
    const int w = std::min(m_nSrcW, m_nDrawW);
    const int h = std::min(m_nSrcH, m_nDrawH);
    if (w <= 0 || h <= 0)
        return;
    const QImage& source = m_bColorKey ? item.Keyed(m_crKey) : item.Opaque();
    const QRect dest(m_nDestX, m_nDestY, w, h);
    const QRect src(m_nSrcX, m_nSrcY, w, h);
    if (m_byMirror == 0) {
        painter.drawImage(dest, source, src);
        return;
    }
    painter.save();
    ApplyMirror(painter, dest, m_byMirror);
    painter.drawImage(dest, source, src);
    painter.restore();
}

void CFaceDraw::DrawMasked(QPainter& painter, const PictureItem& item)
{
    if (!item.HasBitmap() || item.mask.isNull())
        return;
    DrawMaskedBitmap(
        &painter, item.bitmap, item.mask, m_nDestX, m_nDestY, m_nDrawW, m_nDrawH, m_nSrcX, m_nSrcY);
}

void CFaceDraw::DrawEffects(QPainter& painter, const PictureItem& item, bool keyed)
{
    const QImage& picture = item.Picture();
    if (picture.isNull())
        return;
    const int w = std::min(m_nSrcW, m_nDrawW);
    const int h = std::min(m_nSrcH, m_nDrawH);
    if (w <= 0 || h <= 0)
        return;
    const QRect dest(m_nDestX, m_nDestY, w, h);
    const QRect src(m_nSrcX, m_nSrcY, w, h);
    const bool bitmapPath = item.kind != PictureItem::Image;
    // Neutral effects need no effect part, and the rotation is 0 by definition, so the prepared
    // copy is drawn directly.
    if (HasNeutralEffects()) {
        const QImage& ready = keyed ? item.Keyed(m_crKey) : item.Opaque();
        painter.save();
        if (bitmapPath)
            painter.setClipRect(dest, Qt::IntersectClip);
        painter.drawImage(dest, ready, src);
        painter.restore();
        return;
    }
    const QImage& part = EffectPart(item, src, keyed, false);
    if (part.isNull())
        return;
    painter.save();
    // A bitmap is composed inside its own area; the rotation cannot leave it.
    if (bitmapPath)
        painter.setClipRect(dest, Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, m_nRotate != 0);
    ApplyRotation(painter, m_nDestX + w / 2, m_nDestY + h / 2, m_nRotate);
    // The part is drawn at its own size. m_effectOffset moves it to where its piece lies when the
    // source area starts off the picture.
    painter.drawImage(dest.topLeft() + m_effectOffset, part);
    painter.restore();
}

const QImage& CFaceDraw::EffectPart(
    const PictureItem& item, const QRect& src, bool keyed, bool skipNeutralSteps)
{
    const QImage& picture = item.Picture();
    // The key ties the cached part to the picture's contents (cacheKey changes when the image
    // does), the source area and every effect input. The key colour counts only when keyed, so
    // changing m_crKey does not rebuild an unkeyed part.
    const EffectKey key { picture.cacheKey(), src, keyed, keyed ? m_crKey : 0, m_fAlpha, m_fScale,
        m_fSaturation, m_fHue, skipNeutralSteps };
    // A null part is never served from the cache. The returned reference is valid only until the
    // next call replaces m_effectPart.
    if (!m_effectPart.isNull() && key == m_effectKey)
        return m_effectPart;
    // Only the part of the source area that lies on the picture is made; the
    // rest stays transparent, as in a fresh ARGB bitmap. This also keeps a
    // source area claimed far beyond the picture from allocating its size.
    const QRect onPicture = src.intersected(picture.rect());
    // Example: a 20 x 20 source area at (-5, -5) on a 10 x 10 picture keeps (0, 0, 10, 10) with an
    // offset of (5, 5). The offset is stored alongside the key, so a cache hit reuses the offset
    // that matches its part.
    m_effectOffset = onPicture.topLeft() - src.topLeft();
    m_effectKey = key;
    if (onPicture.isEmpty()) {
        m_effectPart = QImage();
        return m_effectPart;
    }
    // ARGB32 gives the colour key and the effect matrix a 32-bit pixel with alpha to work on. The
    // result is kept premultiplied.
    QImage part = picture.copy(onPicture).convertToFormat(QImage::Format_ARGB32);
    if (part.isNull()) {
        if (item.kind != PictureItem::Image)
            WriteLog("CFaceDraw::DrawPlusBitmap CreateCompatibleBitmap error");
        m_effectPart = QImage();
        return m_effectPart;
    }
    if (keyed)
        PictureLoader::ApplyColorKey(part, m_crKey);
    ColorEffects::Apply(
        part, ColorEffects::ElementMatrix(m_fAlpha, m_fScale, m_fSaturation, m_fHue, skipNeutralSteps));
    m_effectPart = part.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return m_effectPart;
}

void CFaceDraw::DrawScaled(QPainter& painter, const PictureItem& item, bool keyed)
{
    const QImage& picture = item.Picture();
    if (picture.isNull() || m_nDrawW <= 0 || m_nDrawH <= 0 || m_nSrcW <= 0 || m_nSrcH <= 0)
        return;
    // The zoomed size, truncated; a zoom that makes it absurd draws nothing
    // (the product may not even fit an int).
    const double zoomedW = double(m_nSrcW) * double(m_fZoom);
    const double zoomedH = double(m_nSrcH) * double(m_fZoom);
    constexpr double kMaxZoomed = double(1 << 30);
    // The negated less-than also rejects a NaN zoom, since NaN fails every comparison.
    if (!(zoomedW < kMaxZoomed && zoomedH < kMaxZoomed))
        return;
    const int sw = int(zoomedW);
    const int sh = int(zoomedH);
    if (sw <= 0 || sh <= 0)
        return;
    // The zoomed part is centred in the draw area and clipped to it. Draw width 100, source width
    // 40 and zoom 1.5 give 60 pixels starting 20 in. A larger zoom gives a negative start and is
    // cut at the edges.
    const int x = (m_nDrawW - sw) / 2;
    const int y = (m_nDrawH - sh) / 2;
    const QRect area(m_nDestX, m_nDestY, m_nDrawW, m_nDrawH);
    const QRect target(m_nDestX + x, m_nDestY + y, sw, sh);
    const QRect src(m_nSrcX, m_nSrcY, m_nSrcW, m_nSrcH);

    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    const bool neutral = HasNeutralEffects();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, m_nRotate != 0 || m_fZoom != 1.0f);
    ApplyRotation(painter, target.left() + sw / 2, target.top() + sh / 2, m_nRotate);
    if (neutral) {
        painter.drawImage(target, keyed ? item.Keyed(m_crKey) : item.Opaque(), src);
    } else if (const QImage& part = EffectPart(item, src, keyed, true); !part.isNull()) {
        // The part covers only what lies on the picture: place it where that
        // piece of the source area lands in the target.
        const double fx = double(sw) / m_nSrcW;
        const double fy = double(sh) / m_nSrcH;
        // fx and fy are target pixels per source pixel. Source width 40 drawn 60 wide gives 1.5,
        // so a part offset of 5 starts 7.5 pixels in.
        painter.drawImage(QRectF(target.left() + m_effectOffset.x() * fx,
                              target.top() + m_effectOffset.y() * fy, part.width() * fx, part.height() * fy),
            part);
    }
    painter.restore();
}

void CFaceDraw::DrawText(QPainter& painter)
{
    if (m_strText.isEmpty() || m_nDrawW <= 0 || m_nDrawH <= 0)
        return;
    const FontText::Font font = FontText::Parse(m_strFont.isEmpty() ? FontText::DefaultText() : m_strFont);
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
    // Alignment codes 0..8 split into code / 3 for horizontal and code % 3 for vertical. For
    // example, 4 centres both ways and 2 is left-bottom. Any other code keeps left-top.
    if (m_nTextAlign >= 0 && m_nTextAlign <= 8) {
        static const Qt::Alignment horizontal[] = { Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight };
        static const Qt::Alignment vertical[] = { Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom };
        align = horizontal[m_nTextAlign / 3] | vertical[m_nTextAlign % 3];
    }
    const QRect box(m_nDestX, m_nDestY, m_nDrawW, m_nDrawH);
    painter.save();
    // The text box turns about its centre by m_nTextAngle, independently of m_nRotate.
    ApplyRotation(painter, box.left() + box.width() / 2, box.top() + box.height() / 2, m_nTextAngle);
    painter.setFont(font.font);
    painter.setPen(ToQColor(font.color));
    // A box one line high shows one line: wrapped, the second line would
    // push both out of the box and clip each at its top and bottom. A text
    // wider than such a box ends with an ellipsis at a whole character.
    const QFontMetrics metrics(font.font);
    if (box.height() < 2 * metrics.lineSpacing() && !m_strText.contains(u'\n')) {
        painter.drawText(box, int(align) | Qt::TextSingleLine,
            metrics.elidedText(m_strText, Qt::ElideRight, box.width(), Qt::TextSingleLine));
    } else {
        painter.drawText(box, int(align) | Qt::TextWordWrap, m_strText);
    }
    painter.restore();
}

QString MakeTimeStampName()
{
    return QString::number(qint64(Clock::TimeGetTime()));
}
