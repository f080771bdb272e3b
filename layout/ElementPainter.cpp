#include "layout/ElementPainter.h"

#include "foundation/pictures/DrawHelpers.h"
#include "layout/ElementPictures.h"
#include "foundation/pictures/FaceDraw.h"
#include "foundation/pictures/FontText.h"
#include "foundation/core/GbkCodec.h"
#include "layout/LayoutElement.h"
#include "layout/LayoutMap.h"
#include "foundation/core/Log.h"
#include "foundation/pictures/PictureStore.h"

#include <QPainter>

namespace {

// The stretched or tiled copy of a source part over a size; a source
// rectangle that was never set stands for the whole picture.
QImage RenderCopy(const QImage& source, const Rect& part, int width, int height, bool tile, bool halftone)
{
    const Rect src = part.IsEmpty() ? Rect { 0, 0, source.width(), source.height() } : part;
    const Rect dest { 0, 0, width, height };
    return tile ? RenderBitmapTiled(dest, source, src) : RenderBitmapStretched(dest, source, src, halftone);
}

} // namespace

CElementPainter::CElementPainter(CLayoutMap& map, CPictureStore& store)
    : m_map(map)
    , m_store(store)
{
}

void CElementPainter::ClearCache()
{
    m_cache.Clear();
    m_textCache.clear();
}

void CElementPainter::Paint(QPainter& target, const Rect& R, bool cull)
{
    if (!IsDrawEnabled() || R.IsEmpty())
        return;
    const QImage& buffer = PaintToBuffer(R, cull);
    target.drawImage(R.left, R.top, buffer);
}

const QImage& CElementPainter::PaintToBuffer(const Rect& R, bool cull)
{
    if (!IsDrawEnabled() || R.IsEmpty())
        return m_buffer;
    if (m_bufferStore.width() < R.Width() || m_bufferStore.height() < R.Height()) {
        m_bufferStore = QImage(std::max(m_bufferStore.width(), R.Width()),
            std::max(m_bufferStore.height(), R.Height()), QImage::Format_ARGB32_Premultiplied);
        m_buffer = QImage();
        if (m_bufferStore.isNull()) {
            LogBufferFailure(R);
            return m_buffer;
        }
    }
    // The store keeps its paint engine between paints; m_buffer is a view
    // of its top-left part, so no paint allocates.
    RenderArea(m_bufferStore, Rect { 0, 0, R.Width(), R.Height() }, R, cull);
    if (m_buffer.width() != R.Width() || m_buffer.height() != R.Height()) {
        m_buffer = QImage(m_bufferStore.constBits(), R.Width(), R.Height(), m_bufferStore.bytesPerLine(),
            QImage::Format_ARGB32_Premultiplied);
    }
    return m_buffer;
}

void CElementPainter::PaintInto(QImage& target, const Rect& R, bool cull)
{
    if (!IsDrawEnabled() || R.IsEmpty())
        return;
    if (target.isNull()) {
        // The image that stands for the screen could not be made.
        LogBufferFailure(R);
        return;
    }
    if (target.format() != QImage::Format_ARGB32_Premultiplied
        || !(Rect { 0, 0, target.width(), target.height() }.Intersected(R) == R))
        return;
    // The target's own memory under R is the back buffer: no copy at all.
    RenderArea(target, R, R, cull);
}

void CElementPainter::LogBufferFailure(const Rect& R) const
{
    if (m_bLogBufferFailure)
        WriteLog("1 DrawItemMemAll CreateCompatibleBitmap error width=%ld,height=%ld", long(R.Width()),
            long(R.Height()));
}

void CElementPainter::RenderArea(QImage& image, const Rect& area, const Rect& R, bool cull)
{
    // Painting the image itself, clipped to the area, keeps one paint
    // engine per image instead of building one per redrawn rectangle.
    QPainter p(&image);
    p.setClipRect(area.ToQRect());
    // The background is an element like any other; black shows only where
    // the layout leaves a hole.
    p.fillRect(area.ToQRect(), Qt::black);
    p.translate(area.left, area.top);
    m_map.CollectDrawList(m_drawList, R, cull, false, false);
    for (LayoutElement* e : m_drawList) {
        if (m_map.m_bEditing && m_drawSelectionFrame
            && ((e->m_bySelected != 0 && m_bShowFocus) || m_map.m_bShowHidden || !e->m_bHasPicture)) {
            LayoutElement copy = *e;
            copy.m_rcPos.Offset(-R.left, -R.top);
            m_drawSelectionFrame(p, copy);
        }
        DrawElement(p, e, R);
        DrawElementText(p, e, R);
        DrawElementFrame(p, e, R);
    }
    if (m_map.m_bEditing && m_drawOverlay)
        m_drawOverlay(p, R);
}

void CElementPainter::SetupClipped(CFaceDraw* s, const LayoutElement* e, const Rect& R) const
{
    const Rect V = e->m_rcPos.Intersected(R);
    s->m_nSrcX = e->m_rcPic.left + std::max(0, R.left - e->m_rcPos.left);
    s->m_nSrcY = e->m_rcPic.top + std::max(0, R.top - e->m_rcPos.top);
    s->m_nDestX = V.left - R.left;
    s->m_nDestY = V.top - R.top;
    s->m_nDrawW = s->m_nCurW = V.Width();
    s->m_nDrawH = s->m_nCurH = V.Height();
    s->m_nSrcW = e->m_rcPic.Width();
    s->m_nSrcH = e->m_rcPic.Height();
    s->m_bColorKey = e->m_bColorKey;
    s->m_crKey = e->m_crKey;
    s->m_byMirror = e->m_byMirror;
}

void CElementPainter::SetupWhole(CFaceDraw* s, const LayoutElement* e, const Rect& R) const
{
    s->m_nDestX = e->m_rcPos.left - R.left;
    s->m_nDestY = e->m_rcPos.top - R.top;
    s->m_nSrcX = e->m_rcPic.left;
    s->m_nSrcY = e->m_rcPic.top;
    s->m_nDrawW = s->m_nCurW = e->m_rcPos.Width();
    s->m_nDrawH = s->m_nCurH = e->m_rcPos.Height();
}

void CElementPainter::CopyEffects(CFaceDraw* s, const LayoutElement* e)
{
    s->m_nRotate = e->m_nRotate;
    s->m_fScale = e->m_fContrast;
    s->m_fAlpha = e->m_fAlpha;
    s->m_fSaturation = e->m_fSaturation;
    s->m_fZoom = e->m_fZoom;
    s->m_fHue = float(e->m_nHue);
}

bool CElementPainter::DrawCopied(QPainter& buffer, LayoutElement* e, const Rect& R, CFaceDraw* s, bool tile)
{
    StretchCacheEntry* entry = m_cache.Find(e->m_nOd);
    if (!entry) {
        entry = &m_cache.Create(e->m_nOd, tile ? e->m_rcPic : e->m_rcPicOrig);
        e->m_nDrawnPicture = e->m_nPicture;
    } else if (entry->m_bStale) {
        e->m_nDrawnPicture = e->m_nPicture;
    }
    const QImage* source = m_store.GetBitmap(e->m_nDrawnPicture);
    if (!source) {
        if (!tile) {
            s->ResetEffects();
            s->Draw(buffer, CFaceDraw::ModePlain);
        }
        return false;
    }
    // A fresh tiled copy is drawn as it is; a stretched one goes on to its
    // mirror or effects.
    auto drawFresh = [&] {
        if (tile || e->m_bTile) {
            s->ResetEffects();
            s->Draw(buffer, CFaceDraw::ModePlain);
            return false;
        }
        return true;
    };
    const int w = e->m_rcPos.Width();
    const int h = e->m_rcPos.Height();
    if (!entry->m_bStale && entry->m_nWidth == w && entry->m_nHeight == h)
        return drawFresh();
    entry->m_bStale = false;
    entry->m_nWidth = w;
    entry->m_nHeight = h;
    const QImage copy = RenderCopy(*source, entry->m_rcSource, w, h, tile, e->m_bHalftone);
    entry->m_bmpCache = copy;
    if (copy.isNull())
        return false;
    // The copy replaces the element's previous copy in the store, so that
    // resizing does not leave one dead entry behind per size.
    PictureItem* previous = nullptr;
    if (entry->m_nCopyIndex >= 0 && entry->m_nCopyIndex < m_store.Count()
        && entry->m_nCopyIndex != e->m_nDrawnPicture)
        previous = m_store.GetPicture(entry->m_nCopyIndex);
    if (previous && previous->kind == PictureItem::Bitmap && previous->handle != 0) {
        previous->bitmap = copy;
        previous->handle = copy.cacheKey();
        CFaceDraw* sprite = m_store.GetOrCreateSprite(e->m_nId, CFaceDraw::KindBmp);
        ElementPictures::AttachPicture(m_store, sprite, e, entry->m_nCopyIndex);
    } else {
        ElementPictures::SetElementBitmap(m_store, e, copy);
        entry->m_nCopyIndex = e->m_nPicture;
    }
    e->m_rcPic = { 0, 0, copy.width(), copy.height() };
    SetupClipped(s, e, R);
    // A new copy is drawn as any fresh one: drawn plainly at once, a
    // mirrored copy would take the painted rectangle's axis and a copy with
    // effects would show without them until its area is painted again.
    return drawFresh();
}

void CElementPainter::DrawElement(QPainter& buffer, LayoutElement* e, const Rect& R)
{
    if (!e || !e->m_bHasPicture || !m_map.IsDisplayed(e, false) || !e->m_rcPos.Intersects(R))
        return;
    CFaceDraw* s = m_store.GetSprite(e->m_nId);
    if (!s)
        return;
    try {
        SetupClipped(s, e, R);
        if (e->m_bPlainDraw) {
            s->ResetEffects();
            s->Draw(buffer, CFaceDraw::ModePlain);
            return;
        }
        if (e->m_bStretch || e->m_bTile) {
            if (!DrawCopied(buffer, e, R, s, !e->m_bStretch))
                return;
        }
        if (e->m_byMirror != 0) {
            SetupWhole(s, e, R);
            s->ResetEffects();
            s->Draw(buffer, CFaceDraw::ModePlain);
            return;
        }
        if (m_bWin98Se) {
            CopyEffects(s, e);
            s->Draw(buffer, CFaceDraw::ModePlain);
            return;
        }
        const bool neutral = e->m_nRotate == 0 && e->m_nHue == 0 && e->m_fContrast == 1.0f
            && e->m_fAlpha == 1.0f && e->m_fSaturation == 1.0f && e->m_fZoom == 1.0f;
        const bool sameSize
            = e->m_rcPos.Width() == e->m_rcPic.Width() && e->m_rcPos.Height() == e->m_rcPic.Height();
        if (neutral) {
            // Effects that were set for an earlier drawing must not linger.
            s->ResetEffects();
            if (e->m_rcPos.Width() > e->m_rcPic.Width() || e->m_rcPos.Height() > e->m_rcPic.Height()) {
                SetupWhole(s, e, R);
                s->Draw(buffer, CFaceDraw::ModeScaled);
            } else {
                s->Draw(buffer, CFaceDraw::ModePlain);
            }
            return;
        }
        CopyEffects(s, e);
        if (e->m_fZoom == 1.0f && e->m_nRotate == 0 && sameSize) {
            s->Draw(buffer, CFaceDraw::ModeEffects);
        } else {
            SetupWhole(s, e, R);
            s->Draw(buffer, CFaceDraw::ModeScaled);
        }
    } catch (const std::exception&) {
        // A sprite whose picture index went stale draws nothing.
    }
}

void CElementPainter::DrawElementText(QPainter& buffer, const LayoutElement* e, const Rect& R)
{
    if (!e || e->m_szText[0] == 0 || !e->m_rcPos.Intersects(R) || !m_map.IsDisplayed(e, false))
        return;
    const int w = e->m_rcPos.Width();
    const int h = e->m_rcPos.Height();
    const QPoint at(e->m_rcPos.left - R.left, e->m_rcPos.top - R.top);
    auto setup = [&](CFaceDraw& s, QPoint origin) {
        s.m_nDestX = origin.x();
        s.m_nDestY = origin.y();
        s.m_nDrawW = w;
        s.m_nDrawH = h;
        s.m_strFont = e->m_szFont[0] ? Gbk::Decode(e->Font()) : FontText::DefaultText();
        s.SetText(Gbk::Decode(e->Text()));
        s.m_nTextAngle = e->m_nTextAngle;
        s.m_nTextAlign = e->m_byTextAlign;
    };
    // Laying out a text costs far more than copying it, and texts under a
    // moving element are repainted on every animation step: an upright
    // text is drawn once into a clear image of its box (drawing clips it
    // to the box) and copied from there until it changes.
    const bool cacheable = e->m_nTextAngle == 0 && w > 0 && h > 0 && qint64(w) * h <= kTextCacheMaxPixels;
    if (!cacheable) {
        CFaceDraw s;
        setup(s, at);
        s.Draw(buffer, CFaceDraw::ModeText);
        return;
    }
    TextCacheEntry& entry = m_textCache[e->m_nId];
    if (entry.image.isNull() || entry.image.width() != w || entry.image.height() != h
        || entry.align != e->m_byTextAlign || entry.text != e->m_szText || entry.font != e->m_szFont) {
        entry.text = e->Text();
        entry.font = e->Font();
        entry.align = e->m_byTextAlign;
        entry.image = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
        entry.image.fill(Qt::transparent);
        QPainter p(&entry.image);
        CFaceDraw s;
        setup(s, QPoint(0, 0));
        s.Draw(p, CFaceDraw::ModeText);
    }
    buffer.drawImage(at, entry.image);
}

void CElementPainter::DrawElementFrame(QPainter& buffer, const LayoutElement* e, const Rect& R)
{
    if (!e || e->m_crFrame == 0xFFFFFFFFu || !e->m_rcPos.Intersects(R) || !m_map.IsDisplayed(e, false))
        return;
    CFaceDraw s;
    s.m_nDestX = e->m_rcPos.left - R.left;
    s.m_nDestY = e->m_rcPos.top - R.top;
    s.m_nDrawW = e->m_rcPos.Width();
    s.m_nDrawH = e->m_rcPos.Height();
    s.Draw(buffer, CFaceDraw::ModeFrame);
}
