// CXmlDocument: construction, the position index and the one primitive
// that edits the text and keeps the index in step with it. The other parts
// of the class stand beside this file: the node scanner (XmlDocumentScan),
// the tree building (XmlDocumentTree), navigation, attributes, adding
// elements, escaping and the files.
#include "foundation/core/XmlDocument.h"

#include "foundation/core/XmlDocumentChars.h"

#include <algorithm>

CXmlDocument::CXmlDocument()
{
    Parse();
}

CXmlDocument::CXmlDocument(const QByteArray& text)
    : m_strText(text)
{
    Parse();
}

void CXmlDocument::SetDocument(const char* text)
{
    SetDocument(text ? QByteArray(text) : QByteArray());
}

void CXmlDocument::SetDocument(const QByteArray& text)
{
    m_strText = text.size() < XmlChars::kMaxText ? text : QByteArray();
    m_strResult.clear();
    Parse();
}

bool CXmlDocument::IsWellFormed() const
{
    const XmlPosition& doc = Pos(0);
    return !(doc.state & XmlPosition::NotWellFormed) && doc.firstChild && !Pos(doc.firstChild).nextSibling;
}

// ---------------------------------------------------------------- the index

void CXmlDocument::Grow(int target)
{
    if (target <= 0)
        target = m_nUsed + m_nUsed / 2;
    if (target <= m_nUsed)
        target = m_nUsed + 1;
    if (target <= m_nCapacity)
        return;
    // At most one page boundary per growth, so growth never moves more than
    // one page of positions and earlier pages never move at all.
    if (!m_pages.empty() && m_nLastPageSize < kPageSize) {
        const int pageStart = int(m_pages.size() - 1) * kPageSize;
        const int newSize = std::min(target - pageStart, kPageSize);
        std::unique_ptr<XmlPosition[]> page(new XmlPosition[size_t(newSize)]());
        std::copy(m_pages.back().get(), m_pages.back().get() + m_nLastPageSize, page.get());
        m_pages.back() = std::move(page);
        m_nLastPageSize = newSize;
        m_nCapacity = pageStart + newSize;
        return;
    }
    const int newSize = std::min(target - m_nCapacity, kPageSize);
    m_pages.emplace_back(new XmlPosition[size_t(newSize)]());
    m_nLastPageSize = newSize;
    m_nCapacity += newSize;
}

int CXmlDocument::NewPosition()
{
    while (m_nUsed >= m_nCapacity)
        Grow();
    const int index = m_nUsed++;
    Pos(index) = XmlPosition {};
    return index;
}

void CXmlDocument::LinkLast(int parent, int index)
{
    XmlPosition& p = Pos(parent);
    XmlPosition& e = Pos(index);
    e.parent = parent;
    if (!p.firstChild) {
        p.firstChild = index;
        e.prevSibling = index;
        e.state |= XmlPosition::FirstSibling;
        return;
    }
    XmlPosition& first = Pos(p.firstChild);
    const int last = first.prevSibling;
    Pos(last).nextSibling = index;
    e.prevSibling = last;
    first.prevSibling = index;
}

// Links a position as the next sibling of `before`.
void CXmlDocument::LinkAfter(int parent, int before, int index)
{
    XmlPosition& b = Pos(before);
    XmlPosition& e = Pos(index);
    e.nextSibling = b.nextSibling;
    e.prevSibling = before;
    if (b.nextSibling)
        Pos(b.nextSibling).prevSibling = index;
    else
        Pos(Pos(parent).firstChild).prevSibling = index;
    b.nextSibling = index;
}

// ---------------------------------------------------------------- editing

void CXmlDocument::ReplaceText(
    int offset, int removed, const QByteArray& inserted, int exclude1, int exclude2)
{
    m_strText.replace(offset, removed, inserted);
    const int delta = int(inserted.size()) - removed;
    for (int i = 1; i < m_nUsed; ++i) {
        if (i == exclude1 || i == exclude2)
            continue;
        XmlPosition& e = Pos(i);
        if (e.offset >= offset)
            e.offset += delta;
        else if (e.offset + e.length > offset)
            e.length += delta;
    }
    Pos(0).length = int(m_strText.size());
}
