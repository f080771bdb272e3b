#pragma once
// The in-memory form of a GameMap: it owns the element records, hands out new
// ones (reusing freed ones, so run-time clones that come and go keep the list
// at a constant length), keeps the name index, and answers what drawing, hit
// testing and the editor ask of the elements.
#include "layout/LayoutElement.h"

#include <QString>
#include <memory>
#include <unordered_map>
#include <vector>

// Property codes of GetProperty / SetProperty.
enum LayoutProperty {
    PropId = 0,
    PropLeft = 1,
    PropTop = 2,
    PropSelected = 5,
    PropSelectOrder = 6,
    PropOrder = 7,
    PropBackground = 8,
};

class CLayoutMap {
public:
    CLayoutMap() = default;
    CLayoutMap(const CLayoutMap&) = delete;
    CLayoutMap& operator=(const CLayoutMap&) = delete;

    static void InitElement(LayoutElement* element, int id);

    LayoutElement* NewElement(const Rect* rect = nullptr);
    LayoutElement* AddElementCopy(const LayoutElement* templ, const QByteArray& name);
    void FreeElement(LayoutElement* element);
    void FreeWhere(int code, int value);
    void IndexName(LayoutElement* element);
    int FindIndexByName(const QByteArray& name) const;
    LayoutElement* FindByName(const QByteArray& name) const { return GetElement(FindIndexByName(name)); }

    LayoutElement* GetElement(int index) const;
    int Count() const { return int(m_Elements.size()); }
    int FreeCount() const { return int(m_FreeList.size()); }
    int GetMaxOrder() const;
    void CopyElementList(std::vector<LayoutElement*>& out) const;

    static int GetProperty(const LayoutElement* element, int code);
    static void SetProperty(LayoutElement* element, int code, int value);
    void SetElementProperty(int index, int code, int value) { SetProperty(GetElement(index), code, value); }
    void SetPropertyWhere(int code, int low, int high, int value);
    void FindByProperty(int code, int value, std::vector<LayoutElement*>& out) const;
    void FindByPropertyRange(int code, int low, int high, std::vector<LayoutElement*>& out) const;
    void GetPropertyAll(int code, std::vector<std::int16_t>& out) const;
    void GetSelection(std::vector<LayoutElement*>& out) const;
    bool HasPrimarySelection() const;

    bool IsDisplayed(const LayoutElement* element, bool includeHidden) const;
    void HitTest(std::vector<LayoutElement*>& out, int x, int y) const;
    LayoutElement* FindOverlappingPicture(const LayoutElement* element) const;
    // The elements to draw in an area, in ascending draw order; with culling,
    // those wholly hidden behind later elements are left out.
    void CollectDrawList(std::vector<LayoutElement*>& out, const Rect& area, bool cull, bool includeHidden,
        bool includeAll) const;

    void ApplyAnchors(const Rect& client);
    void UpdateAnchors(const Rect& client, LayoutElement* element);

    void Clear();
    // Makes the list exactly these live records, in this order: each takes
    // its position as its id, every other record is deleted, the free list
    // is emptied and the name index is rebuilt from the names as they are.
    // Records not of this map are passed over.
    void Renumber(const std::vector<LayoutElement*>& order);

    // GameMap file (LayoutFiles.cpp).
    void Load(const QString& path);
    bool Save();
    QString Path() const { return m_strPath; }
    void SetPath(const QString& path) { m_strPath = path; }
    // The folder picture texts are taken relative to; empty: none.
    void SetBaseFolder(const QString& folder) { m_strBase = folder; }
    QString BaseFolder() const { return m_strBase; }

    // Editor display switches and editing mode.
    bool m_bShowRects = true; // "显示矩形": elements without a picture
    bool m_bShowPictures = true; // "显示图形": elements with a picture
    bool m_bShowBackground = true; // "显示背景"
    bool m_bShowHidden = false; // "显示图矩": hidden elements
    bool m_bEditing = false;

private:
    LayoutElement* TakeFreeRecord();
    // A new record at the end of the list; null when it cannot be allocated.
    LayoutElement* AppendRecord();
    int NextOd() const;

    std::vector<std::unique_ptr<LayoutElement>> m_Elements;
    std::vector<LayoutElement*> m_FreeList;
    std::unordered_map<std::string, int> m_NameIndex;
    QString m_strPath;
    QString m_strBase;
    mutable std::vector<LayoutElement*> m_drawScratch;
};

// The part of the name before the first "-"; false when there is none.
bool GetElementGroupName(const LayoutElement* element, QByteArray* group);
// The element drawn on top (highest draw order); nullptr for an empty list.
LayoutElement* GetTopmostElement(const std::vector<LayoutElement*>& list);
// Drop null entries and sort by an edge; the sorted ones fill the front.
void SortElementsByLeft(LayoutElement** list, int count);
void SortElementsByLeftDesc(LayoutElement** list, int count);
void SortElementsByTop(LayoutElement** list, int count);
void SortElementsByTopDesc(LayoutElement** list, int count);
