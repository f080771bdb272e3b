#pragma once
// Element-sized stretched or tiled copies of pictures, keyed by the element's
// unique number, so a stretched or tiled element is rendered once per size.
#include "foundation/core/Geometry.h"

#include <QImage>
#include <unordered_map>

struct StretchCacheEntry {
    QImage m_bmpCache;
    bool m_bStale = false;
    Rect m_rcSource;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nCopyIndex = -1; // picture-store entry that holds the copy
};

class CStretchCache {
public:
    StretchCacheEntry* Find(int od)
    {
        auto it = m_entries.find(od);
        return it == m_entries.end() ? nullptr : &it->second;
    }
    bool Get(int od, StretchCacheEntry* out) const
    {
        auto it = m_entries.find(od);
        if (it == m_entries.end())
            return false;
        if (out)
            *out = it->second;
        return true;
    }
    StretchCacheEntry& Create(int od, const Rect& source)
    {
        StretchCacheEntry& e = m_entries[od];
        e = StretchCacheEntry {};
        e.m_rcSource = source;
        return e;
    }
    // The element's picture was reloaded: rebuild from the whole new picture.
    void MarkStale(int od, int width, int height)
    {
        if (StretchCacheEntry* e = Find(od)) {
            e->m_bStale = true;
            e->m_rcSource = { 0, 0, width, height };
        }
    }
    void Clear() { m_entries.clear(); }
    int Size() const { return int(m_entries.size()); }

private:
    std::unordered_map<int, StretchCacheEntry> m_entries;
};
