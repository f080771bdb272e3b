/*
 * Sits between game code and the loaded layout map. Names built from printf formats become GBK,
 * are cut to the name field and are looked up in the map. Picture loads and repaints go through
 * the host, and the constructor puts a built-in null host in place of a missing one. Group
 * operations walk a copied element list and pick elements by name substring. Visibility changes
 * and removals end in RedrawRect, which paints only while a window exists and is not minimised.
 */
#include "layout/LayoutController.h"

#include "foundation/core/GbkCodec.h"
#include "foundation/core/Log.h"
#include "foundation/core/WinPath.h"
#include "foundation/pictures/PictureStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QWidget>
#include <algorithm>
#include <climits>
#include <cstdio>

namespace {

// Redraws larger than this are not drawn (a broken rectangle, not a view).
constexpr int kMaxRedrawWidth = 10240;
// Both limits are exclusive: a rectangle is painted only with a width of 1 to 10239 and a height
// of 1 to 7679.
constexpr int kMaxRedrawHeight = 7680;

} // namespace

// A null host becomes the member null host, so m_pHost is never null and no method tests it.
CLayoutController::CLayoutController(ILayoutHost* host)
    : m_pHost(host ? host : &m_nullHost)
{
}

// The editor goes first: it may still look at the maps while it closes.
CLayoutController::~CLayoutController()
{
    m_pEditor.reset();
}

// ---------------------------------------------------------------- names

QByteArray CLayoutController::CutName(const QByteArray& gbk)
{
    // 47 bytes leaves room for the terminator of the 48-byte name field.
    return Gbk::CutBytes(gbk, LAYOUT_NAME_MAX - 1);
}

QByteArray CLayoutController::FormatName(const char* format, va_list args)
{
    if (!format)
        return {};
    // Measuring consumes the va_list, so the first vsnprintf gets a copy and args stay usable for
    // the real write.
    va_list measure;
    va_copy(measure, args);
    const int needed = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    // A format error (negative result) or an empty result yields an empty name.
    if (needed <= 0)
        return {};
    // One extra byte for vsnprintf's terminator: "seat%d" with 3 needs 5, gets 6 bytes, and
    // truncate leaves "seat3".
    QByteArray utf8(needed + 1, '\0');
    std::vsnprintf(utf8.data(), size_t(utf8.size()), format, args);
    utf8.truncate(needed);
    // The text is read as UTF-8 and re-encoded to GBK, so lookups compare the same bytes as the
    // element fields.
    return CutName(Gbk::Encode(QString::fromUtf8(utf8)));
}

template <typename Fn> void CLayoutController::ForEachNamed(const QString& namePart, Fn fn) const
{
    const QByteArray part = Gbk::Encode(namePart);
    std::vector<LayoutElement*> list;
    // The loop walks a local copy of the pointers, so a callback may free elements from the map,
    // as RemoveElements does.
    m_Map.CopyElementList(list);
    for (LayoutElement* e : list)
        if (e->NameContains(part))
            fn(e);
}

LayoutElement* CLayoutController::FindElement(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const QByteArray name = FormatName(format, args);
    va_end(args);
    return m_Map.FindByName(name);
}

PictureItem* CLayoutController::FindElementPicture(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const QByteArray name = FormatName(format, args);
    va_end(args);
    const LayoutElement* e = m_Map.FindByName(name);
    return e ? m_pHost->ElementPicture(e) : nullptr;
}

const QImage* CLayoutController::GetElementBitmap(const LayoutElement* element) const
{
    const PictureItem* picture = element ? m_pHost->ElementPicture(element) : nullptr;
    // The result is the address of the entry's bitmap member, not a copy.
    return picture && picture->HasBitmap() ? &picture->bitmap : nullptr;
}

void CLayoutController::CopyElementLook(LayoutElement* target, const LayoutElement* source)
{
    // An element copied onto itself is left alone.
    if (!target || !source || target == source)
        return;
    target->m_rcPic = source->m_rcPic;
    target->m_rcPicOrig = source->m_rcPicOrig;
    target->SetDll(source->Dll());
    // The resource's bitmap id goes with its library, or the copy would
    // show another picture of the same library.
    target->m_nResId = source->m_nResId;
    target->SetPicture(source->Picture());
    target->SetFont(source->Font());
    target->m_crKey = source->m_crKey;
    target->m_bBackground = source->m_bBackground;
    target->m_fAlpha = source->m_fAlpha;
    target->m_fSaturation = source->m_fSaturation;
    target->m_fContrast = source->m_fContrast;
    target->m_fZoom = source->m_fZoom;
    // Only the size comes from the source: a target at 40,20 given a 64x32 source ends at 40,20 to
    // 104,52.
    target->m_rcPos = Rect::FromXYWH(
        target->m_rcPos.left, target->m_rcPos.top, source->m_rcPos.Width(), source->m_rcPos.Height());
    target->m_bHasPicture = true;
    m_pHost->LoadElementPicture(target, QByteArray());
}

LayoutElement* CLayoutController::FindElementByName(const QString& name) const
{
    return m_Map.FindByName(CutName(Gbk::Encode(name)));
}

LayoutElement* CLayoutController::CloneElement(const LayoutElement* templ, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const QByteArray name = FormatName(format, args);
    va_end(args);
    // An element already carrying the name is reused, so repeated calls make one element; either
    // way it ends visible.
    LayoutElement* e = m_Map.FindByName(name);
    if (!e)
        e = AddElement(templ, name);
    if (e)
        e->m_bHidden = false;
    return e;
}

LayoutElement* CLayoutController::AddElement(const LayoutElement* templ, const QByteArray& gbkName)
{
    LayoutElement* e;
    if (templ) {
        // Only a template copy has its picture loaded here.
        e = m_Map.AddElementCopy(templ, gbkName);
        if (e)
            m_pHost->LoadElementPicture(e, QByteArray());
    } else {
        e = m_Map.NewElement(nullptr);
    }
    // Setting and indexing the name lets FindByName reach the element; an empty name skips both.
    if (e && !gbkName.isEmpty()) {
        e->SetName(gbkName);
        m_Map.IndexName(e);
    }
    return e;
}

// ---------------------------------------------------------------- visibility

Rect CLayoutController::RemoveElements(const QString& namePart, bool redraw)
{
    Rect area;
    // The rectangle is merged before FreeElement, so the returned area covers every removed
    // element even when nothing is redrawn.
    ForEachNamed(namePart, [&](LayoutElement* e) {
        area = area.United(e->m_rcPos);
        m_Map.FreeElement(e);
    });
    if (redraw)
        RedrawRect(area, false);
    return area;
}

Rect CLayoutController::ShowElements(const QString& namePart, bool show, bool redraw)
{
    Rect area;
    ForEachNamed(namePart, [&](LayoutElement* e) {
        // Every match is set and counted, whether or not it already had that state.
        e->m_bHidden = !show;
        area = area.United(e->m_rcPos);
    });
    if (redraw)
        RedrawRect(area, false);
    return area;
}

void CLayoutController::ShowElement(LayoutElement* element, bool show, bool redraw, bool cull)
{
    if (!element)
        return;
    // Showing a visible element redraws it only when it has a text that may
    // have changed.
    if (show && !element->m_bHidden && !element->m_szText[0])
        return;
    // Hiding an element that is already hidden also returns with no repaint.
    if (!show && element->m_bHidden)
        return;
    element->m_bHidden = !show;
    if (redraw)
        RedrawElement(element, cull);
}

void CLayoutController::SetElementVisible(LayoutElement* element, bool show, bool redraw, bool cull)
{
    // Unlike ShowElement, showing an already visible element always reaches the redraw; only a
    // repeated hide returns early.
    if (!element || (!show && element->m_bHidden))
        return;
    element->m_bHidden = !show;
    if (redraw)
        RedrawElement(element, cull);
}

void CLayoutController::ShowElementByName(const QString& name, bool show, bool redraw, bool cull)
{
    ShowElement(FindElementByName(name), show, redraw, cull);
}

// ---------------------------------------------------------------- redraw

void CLayoutController::RedrawRect(const Rect& rect, bool cull)
{
    if (!m_pHost->HasWindow() || m_pHost->IsMinimised())
        return;
    // Subtracting in 64 bits keeps a rectangle spanning nearly the whole int range from
    // overflowing; it then fails the range test like an empty or inverted one.
    const long long w = (long long)rect.right - rect.left;
    const long long h = (long long)rect.bottom - rect.top;
    if (w > 0 && w < kMaxRedrawWidth && h > 0 && h < kMaxRedrawHeight)
        m_pHost->PaintRect(rect, cull);
}

void CLayoutController::RedrawElement(const LayoutElement* element, bool cull)
{
    if (element)
        RedrawRect(element->m_rcPos, cull);
}

void CLayoutController::RedrawElementsByName(const QString& namePart, bool visibleOnly)
{
    RedrawRect(GetElementsRect(namePart, visibleOnly), false);
}

// ---------------------------------------------------------------- queries

Rect CLayoutController::GetElementsRect(const QString& namePart, bool visibleOnly) const
{
    Rect area;
    ForEachNamed(namePart, [&](LayoutElement* e) {
        if (!visibleOnly || !e->m_bHidden)
            area = area.United(e->m_rcPos);
    });
    return area;
}

void CLayoutController::CollectElementsByName(
    const QString& namePart, std::vector<LayoutElement*>& out, int visibility) const
{
    ForEachNamed(namePart, [&](LayoutElement* e) {
        // -1 takes every match and 1 only visible ones; 0 or any other value keeps hidden ones.
        // Matches are appended, and out is not cleared.
        if (visibility == -1 || (visibility == 1) == !e->m_bHidden)
            out.push_back(e);
    });
}

void CLayoutController::ElementsInRect(std::vector<LayoutElement*>& out, const Rect& rect,
    const QString* namePart, bool includeHidden, bool includeAll) const
{
    std::vector<LayoutElement*> list;
    m_Map.CollectDrawList(list, rect, false, includeHidden, includeAll);
    // Without a filter, out is replaced by the draw list; with one, matches are appended to out.
    if (!namePart) {
        out = std::move(list);
        return;
    }
    const QByteArray part = Gbk::Encode(*namePart);
    for (LayoutElement* e : list)
        if (e->NameContains(part))
            out.push_back(e);
}

Rect CLayoutController::GetElementOffsetRect(const QString& name, const QString& originName) const
{
    const LayoutElement* e = FindElementByName(name);
    const LayoutElement* o = FindElementByName(originName);
    if (!e || !o)
        return {};
    const Rect& r = e->m_rcPos;
    const Rect& origin = o->m_rcPos;
    // Both corners shift by the origin's top-left: 110,60 to 150,90 against an origin at 100,50
    // gives 10,10 to 50,40.
    return { r.left - origin.left, r.top - origin.top, r.right - origin.left, r.bottom - origin.top };
}

void CLayoutController::PlaceWindowAtElement(QWidget* window, const QString& name, bool stretch)
{
    const LayoutElement* e = FindElementByName(name);
    if (!e || !window)
        return;
    const Rect& r = e->m_rcPos;
    if (stretch) {
        window->setGeometry(r.ToQRect());
    } else {
        const int w = window->width();
        const int h = window->height();
        // A 50-wide window over an element from x 100 to 300 lands at x 100 + (200 - 50) / 2 =
        // 175.
        window->move(r.left + (r.Width() - w) / 2, r.top + (r.Height() - h) / 2);
    }
    window->update();
}

// ---------------------------------------------------------------- draw order

int CLayoutController::GetGroupTopOrder(const QString& namePart) const
{
    bool any = false;
    // The any flag makes an empty group return -1 rather than INT_MIN.
    int top = INT_MIN;
    ForEachNamed(namePart, [&](LayoutElement* e) {
        any = true;
        top = std::max(top, e->m_nOrder);
    });
    return any ? top : -1;
}

int CLayoutController::GetGroupBottomOrder(const QString& namePart) const
{
    bool any = false;
    int bottom = INT_MAX;
    ForEachNamed(namePart, [&](LayoutElement* e) {
        any = true;
        bottom = std::min(bottom, e->m_nOrder);
    });
    return any ? bottom : -1;
}

int CLayoutController::PutAboveGroup(LayoutElement* element, const QString& namePart)
{
    std::vector<LayoutElement*> group;
    CollectElementsByName(namePart, group, -1);
    // The group is collected only to test for emptiness; with orders 3, 7 and 5 the element gets
    // 8.
    if (!element || group.empty())
        return -1;
    element->m_nOrder = GetGroupTopOrder(namePart) + 1;
    return element->m_nOrder;
}

int CLayoutController::PutBelowGroup(LayoutElement* element, const QString& namePart)
{
    std::vector<LayoutElement*> group;
    CollectElementsByName(namePart, group, -1);
    if (!element || group.empty())
        return -1;
    // With the same orders the element gets 2.
    element->m_nOrder = GetGroupBottomOrder(namePart) - 1;
    return element->m_nOrder;
}

void CLayoutController::BringToTop(LayoutElement* element)
{
    // Ten above the map's highest order, even when the element already holds that order.
    if (element)
        element->m_nOrder = m_Map.GetMaxOrder() + 10;
}

// ---------------------------------------------------------------- editor

int CLayoutController::GetHandleCursor(int handle)
{
    // Handles 0 and 4 share 5, 1 and 5 share 4, 2 and 6 share 6; 3, 7 and any value outside 0 to 7
    // give 3.
    switch (handle) {
    case 0:
    case 4:
        return 5;
    case 1:
    case 5:
        return 4;
    case 2:
    case 6:
        return 6;
    default:
        return 3;
    }
}

void CLayoutController::SetEditor(std::unique_ptr<ILayoutEditor> editor)
{
    // The previous editor is destroyed; a null editor drops all forwarded input.
    m_pEditor = std::move(editor);
}

void CLayoutController::OnMouseMove(unsigned flags, Point point)
{
    // The same test guards all five mouse handlers.
    if (IsEditing() && m_pEditor)
        m_pEditor->OnMouseMove(flags, point);
}

void CLayoutController::OnLButtonDown(unsigned flags, Point point)
{
    if (IsEditing() && m_pEditor)
        m_pEditor->OnLButtonDown(flags, point);
}

void CLayoutController::OnLButtonUp(unsigned flags, Point point)
{
    if (IsEditing() && m_pEditor)
        m_pEditor->OnLButtonUp(flags, point);
}

void CLayoutController::OnLButtonDblClk(unsigned flags, Point point)
{
    if (IsEditing() && m_pEditor)
        m_pEditor->OnLButtonDblClk(flags, point);
}

void CLayoutController::OnRButtonDown(unsigned flags, Point point)
{
    if (IsEditing() && m_pEditor)
        m_pEditor->OnRButtonDown(flags, point);
}

bool CLayoutController::SetEditorCursor()
{
    return IsEditing() && m_pEditor && m_pEditor->SetEditorCursor();
}

// ---------------------------------------------------------------- anchors

void CLayoutController::Relayout()
{
    // Without a window, or while minimised, elements keep their current positions.
    if (!m_pHost->HasWindow() || m_pHost->IsMinimised())
        return;
    m_Map.ApplyAnchors(m_pHost->ClientRect());
}

void CLayoutController::UpdateAnchors(LayoutElement* element, const LayoutElement* source)
{
    // The source's anchors are copied first, so the map recomputes the element from them.
    if (element && source)
        element->CopyAnchors(*source);
    m_Map.UpdateAnchors(m_pHost->ClientRect(), element);
}

// ---------------------------------------------------------------- files

bool CLayoutController::LoadMap(const QString& path, bool drawEnabled)
{
    // A file that stands there but cannot be read fails like a missing one.
    QFile file(path);
    // An empty path, a non-file and an unreadable file all fail before the pictures or the map are
    // touched.
    if (path.isEmpty() || !QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        if (IsEditing())
            m_pHost->ShowEditorTitle(QStringLiteral("未找到任何文件"), RGB(255, 255, 255));
        return false;
    }
    // The open was only a readability check; the map reads the file again from its path.
    file.close();
    m_pHost->ClearPictures();
    m_Map.Load(path);
    m_bDrawEnabled = drawEnabled;
    m_pHost->ClearPictures();
    // Pictures load into the cleared store before Relayout fits anchored elements to the client
    // area.
    for (int i = 0; i < m_Map.Count(); ++i)
        m_pHost->LoadElementPicture(m_Map.GetElement(i), QByteArray());
    Relayout();
    if (IsEditing())
        m_pHost->ShowEditorTitle(path, RGB(255, 255, 255));
    m_pHost->InvalidateView();
    return true;
}

bool CLayoutController::LoadLayoutFiles()
{
    return LoadLayoutFiles(QCoreApplication::applicationDirPath(),
        QFileInfo(QCoreApplication::applicationFilePath()).fileName());
}

bool CLayoutController::LoadLayoutFiles(const QString& programDir, const QString& programName)
{
    // The ticker starts even when loading then fails.
    m_pHost->StartTicker();
    QString folder = programDir;
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('\\');
    QString program = programName;
    // QString::remove drops every ".exe", so "C:/game" and "poker.exe" give
    // "C:/game\.\poker-GameMap.xml".
    program.remove(QStringLiteral(".exe"));
    const QString gameMap = QStringLiteral("%1.\\%2-GameMap.xml").arg(folder, program);
    if (m_bLogLoadStep)
        WriteLog("%s", "初始化2");
    // Only the game map can fail this call; the animation map's load result is not checked.
    if (!LoadMap(WinPath::ToDiskPath(gameMap), true)) {
        m_pHost->ShowSystemMessage(QStringLiteral("读取地图失败1，请重新下载\r\n地图路径：%1").arg(gameMap));
        return false;
    }
    const QString aniMap = QStringLiteral("%1.\\%2-AniMap.xml").arg(folder, program);
    m_AniMap.Load(WinPath::ToDiskPath(aniMap));
    return true;
}
