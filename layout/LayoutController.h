#pragma once
// The interface between game code and the layout files: elements are found
// by formatted name, cloned from templates, shown, hidden, moved and removed,
// and every change is redrawn at once through the host view. Game code keeps
// no element pointers across messages.
#include "layout/AnimationMap.h"
#include "layout/LayoutEditorHook.h"
#include "layout/LayoutHost.h"
#include "layout/LayoutMap.h"

#include <QString>
#include <bitset>
#include <cstdarg>
#include <memory>
#include <vector>

class QImage;
class QKeyEvent;
class QWidget;

class CLayoutController {
public:
    explicit CLayoutController(ILayoutHost* host = nullptr);
    virtual ~CLayoutController();
    CLayoutController(const CLayoutController&) = delete;
    CLayoutController& operator=(const CLayoutController&) = delete;

    void SetHost(ILayoutHost* host) { m_pHost = host ? host : &m_nullHost; }
    ILayoutHost* Host() const { return m_pHost; }
    CLayoutMap& Map() { return m_Map; }
    const CLayoutMap& Map() const { return m_Map; }
    CAnimationMap& Animations() { return m_AniMap; }
    bool IsDrawEnabled() const { return m_bDrawEnabled; }
    bool IsEditing() const { return m_Map.m_bEditing; }

    // Layout files.
    bool LoadMap(const QString& path, bool drawEnabled);
    // Loads "<program folder>.\<program>-GameMap.xml" and the AniMap beside
    // it; the folder and name default to the running program's.
    bool LoadLayoutFiles();
    bool LoadLayoutFiles(const QString& programDir, const QString& programName);
    // The layout carried inside the program: the resources "MAP" 150 (the
    // map) and 151 (the animations) go through temporary files in the
    // program folder, deleted after loading unless keepFiles is set (then
    // the files already there are read). False when a resource cannot be
    // written or the map cannot be read; the animations never fail it.
    bool LoadLayoutFromResources(bool keepFiles = false);
    bool LoadLayoutFromResources(const QString& programDir, bool keepFiles);
    // climb-client and mahjong-client write no start-up log line.
    void SetLogLoadStep(bool on) { m_bLogLoadStep = on; }

    // Lookup and creation. Formats are UTF-8 printf formats; the result is
    // looked up as GBK, cut to 47 bytes on a character boundary.
    LayoutElement* FindElement(const char* format, ...) __attribute__((format(printf, 2, 3)));
    LayoutElement* FindElementByName(const QString& name) const;
    LayoutElement* CloneElement(const LayoutElement* templ, const char* format, ...)
        __attribute__((format(printf, 3, 4)));
    LayoutElement* AddElement(const LayoutElement* templ, const QByteArray& gbkName);
    // The picture-store entry of the named element's picture; nullptr when
    // the element or its picture is missing.
    PictureItem* FindElementPicture(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The bitmap of the element's picture; nullptr when the element has no
    // picture or its picture is not a bitmap.
    const QImage* GetElementBitmap(const LayoutElement* element) const;
    // Gives the target the look of the source: picture text, resource,
    // picture rectangles, font, key colour, background flag, opacity,
    // saturation, contrast and zoom. The target takes the source's size and
    // keeps its top-left, and its picture is loaded.
    void CopyElementLook(LayoutElement* target, const LayoutElement* source);

    // Removal and visibility. Names match by substring (UTF-8 in, GBK
    // compared); an element without a name never matches.
    Rect RemoveElements(const QString& namePart, bool redraw);
    Rect ShowElements(const QString& namePart, bool show, bool redraw);
    void ShowElement(LayoutElement* element, bool show, bool redraw = true, bool cull = false);
    void SetElementVisible(LayoutElement* element, bool show, bool redraw = true, bool cull = false);
    void ShowElementByName(const QString& name, bool show, bool redraw = true, bool cull = false);

    // Redraw at once.
    void RedrawRect(const Rect& rect, bool cull);
    void RedrawElement(const LayoutElement* element, bool cull);
    void RedrawElementsByName(const QString& namePart, bool visibleOnly);

    // Queries.
    Rect GetElementsRect(const QString& namePart, bool visibleOnly) const;
    // visibility: -1 any, 1 visible only, 0 hidden only.
    void CollectElementsByName(
        const QString& namePart, std::vector<LayoutElement*>& out, int visibility) const;
    void ElementsInRect(std::vector<LayoutElement*>& out, const Rect& rect, const QString* namePart,
        bool includeHidden, bool includeAll) const;
    Rect GetElementOffsetRect(const QString& name, const QString& originName) const;
    void PlaceWindowAtElement(QWidget* window, const QString& name, bool stretch);

    // Draw order.
    int GetGroupTopOrder(const QString& namePart) const;
    int GetGroupBottomOrder(const QString& namePart) const;
    int PutAboveGroup(LayoutElement* element, const QString& namePart);
    int PutBelowGroup(LayoutElement* element, const QString& namePart);
    void BringToTop(LayoutElement* element);

    // Drops the element's picture from the picture store.
    void ReleaseElementPicture(LayoutElement* element)
    {
        if (element)
            m_pHost->ReleaseElementPicture(element);
    }

    // Animations: the view's start of an item on an element.
    void StartElementAnimation(LayoutElement* element, int itemId)
    {
        if (element)
            m_pHost->StartElementAnimation(element, itemId);
    }

    // The layout editor's resize cursor for a handle (0-7): opposite
    // handles share one; 3 to 6 name the four double arrows.
    static int GetHandleCursor(int handle);

    // The layout editor's input, as the view receives it (points in the
    // view's client coordinates, flags MK_*). Each does nothing unless the
    // editing flag is on and an editor is attached.
    virtual void OnMouseMove(unsigned flags, Point point);
    virtual void OnLButtonDown(unsigned flags, Point point);
    virtual void OnLButtonUp(unsigned flags, Point point);
    virtual void OnLButtonDblClk(unsigned flags, Point point);
    virtual void OnRButtonDown(unsigned flags, Point point);
    // True when the editor set a resize cursor.
    bool SetEditorCursor();
    // The controller owns the editor; attaching another one (or none)
    // destroys the previous one.
    void SetEditor(std::unique_ptr<ILayoutEditor> editor);
    ILayoutEditor* Editor() const { return m_pEditor.get(); }

    // The editor's keys (EditorKeys.cpp), given every key press and release
    // the frame sees: F9 switches the editing mode (reloading the map from
    // where it came when it turns on), F5 repaints, and in editing mode the
    // arrows move, size or extend the selection, space swaps the selection
    // states, Delete deletes, A and B take the animation points and S saves.
    // True when the key did something.
    bool OnEditorKey(const QKeyEvent& event);
    // The selection changed through the keys since the flag was last taken.
    bool TakeSelectionChanged()
    {
        const bool changed = m_bSelectionChanged;
        m_bSelectionChanged = false;
        return changed;
    }
    bool IsKeyHeld(int virtualKey) const
    {
        return virtualKey >= 0 && virtualKey < 256 && m_keysHeld[std::size_t(virtualKey)];
    }

    // Anchors.
    void Relayout();
    void UpdateAnchors(LayoutElement* element, const LayoutElement* source);

    // The GBK name a printf format gives, cut to fit the name field.
    static QByteArray FormatName(const char* format, va_list args);
    static QByteArray CutName(const QByteArray& gbk);

private:
    template <typename Fn> void ForEachNamed(const QString& namePart, Fn fn) const;
    bool OnEditorKeyDown(int virtualKey);
    void ExtendSelection(int virtualKey);
    void NudgeSelection(int virtualKey);

    ILayoutHost m_nullHost;
    ILayoutHost* m_pHost;
    CLayoutMap m_Map;
    CAnimationMap m_AniMap;
    bool m_bDrawEnabled = true;
    bool m_bLogLoadStep = true;
    std::unique_ptr<ILayoutEditor> m_pEditor;
    std::bitset<256> m_keysHeld;
    bool m_bSelectionChanged = false;
};
