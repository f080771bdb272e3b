#pragma once
// Painting a rectangle of the view: every element that meets it, in draw
// order, drawn into one back buffer (pictures plain, stretched or tiled
// through the copy cache, mirrored, or with colour effects; then texts and
// frames), and the buffer copied out in one blit.
#include "foundation/core/Geometry.h"
#include "layout/StretchCache.h"

#include <QByteArray>
#include <QImage>
#include <functional>
#include <unordered_map>
#include <vector>

struct LayoutElement;
class CLayoutMap;
class CPictureStore;
class CFaceDraw;
class QPainter;

class CElementPainter {
public:
    CElementPainter(CLayoutMap& map, CPictureStore& store);

    // Paints R of the view into the painter at R's position. Nothing while
    // drawing is switched off or R is empty.
    void Paint(QPainter& target, const Rect& R, bool cull);
    // Paints R of the view into the same rectangle of a 32-bit premultiplied
    // image that stands for the screen; R must lie inside it.
    void PaintInto(QImage& target, const Rect& R, bool cull);
    // Paints R into the back buffer only and returns it (R's size).
    const QImage& PaintToBuffer(const Rect& R, bool cull);

    // Draws the element's picture into a buffer whose origin is R's top-left.
    void DrawElement(QPainter& buffer, LayoutElement* e, const Rect& R);
    void DrawElementText(QPainter& buffer, const LayoutElement* e, const Rect& R);
    void DrawElementFrame(QPainter& buffer, const LayoutElement* e, const Rect& R);

    CStretchCache& Cache() { return m_cache; }
    // Drops every copy and its picture-store entry, and the drawn texts.
    void ClearCache();

    // The owner's draw switch (a layout can be loaded with drawing off);
    // without one, drawing is on.
    void SetDrawSwitch(std::function<bool()> isOn) { m_drawSwitch = std::move(isOn); }
    bool IsDrawEnabled() const { return !m_drawSwitch || m_drawSwitch(); }
    bool m_bWin98Se = false; // never true on this platform; kept for the plain-only path
    bool m_bShowFocus = true;
    // landlord-arena-client logs a back buffer that cannot be made (its
    // view sets this).
    bool m_bLogBufferFailure = false;
    // The editor's selection frames, drawn before an element in editing
    // mode, on a copy of the element moved into the buffer's coordinates
    // (the frame may set the copy's frame colour freely).
    std::function<void(QPainter&, LayoutElement& copy)> m_drawSelectionFrame;
    // The editor's marks over everything (its rubber band), in editing mode,
    // on a painter whose origin is R's top-left.
    std::function<void(QPainter&, const Rect& R)> m_drawOverlay;

private:
    // Paints R of the view into the area of the image (both the same size).
    void RenderArea(QImage& image, const Rect& area, const Rect& R, bool cull);
    void LogBufferFailure(const Rect& R) const;
    void SetupClipped(CFaceDraw* s, const LayoutElement* e, const Rect& R) const;
    void SetupWhole(CFaceDraw* s, const LayoutElement* e, const Rect& R) const;
    static void CopyEffects(CFaceDraw* s, const LayoutElement* e);
    // Rebuilds or reuses the element-sized copy; false when the caller
    // should stop (already drawn, or nothing to draw).
    bool DrawCopied(QPainter& buffer, LayoutElement* e, const Rect& R, CFaceDraw* s, bool tile);

    std::function<bool()> m_drawSwitch;
    CLayoutMap& m_map;
    CPictureStore& m_store;
    CStretchCache m_cache;
    QImage m_bufferStore; // grows to the largest painted size and is reused
    QImage m_buffer; // R's size, over the memory of m_bufferStore
    std::vector<LayoutElement*> m_drawList;

    // An element's text as last drawn into a clear image of its box.
    struct TextCacheEntry {
        QByteArray text;
        QByteArray font;
        int align = 0;
        QImage image;
    };
    static constexpr qint64 kTextCacheMaxPixels = 512 * 1024;
    std::unordered_map<int, TextCacheEntry> m_textCache; // by element id
};
