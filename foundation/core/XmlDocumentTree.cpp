// The tree of CXmlDocument: one pass of the node scanner over the text
// builds the index of elements, recovering from errors so that the elements
// before and after one stay reachable; and the name tests the tree is
// searched with.
#include "foundation/core/XmlDocument.h"

#include "foundation/core/XmlDocumentChars.h"

#include <cstring>

using XmlChars::Format;

// The state of one parse: the open elements (innermost last) and the first
// error met.
struct CXmlDocument::TreeBuilder {
    explicit TreeBuilder(CXmlDocument& document)
        : doc(document)
    {
        open.reserve(6);
        openNameLength.reserve(6);
    }

    // Only the first error of a parse is kept.
    void SetError(const QByteArray& text)
    {
        if (error.isEmpty())
            error = text;
    }
    void MarkError()
    {
        doc.Pos(0).state |= XmlPosition::NotWellFormed;
        doc.Pos(parent).state |= XmlPosition::ErrorInside;
    }

    void StartTag(const Node& n);
    void EndTag(const Node& n);
    void Malformed(const Node& n)
    {
        MarkError();
        SetError(n.error);
    }
    // The text ended: what is still open was never closed.
    void EndOfText();

    CXmlDocument& doc;
    std::vector<int> open;
    std::vector<int> openNameLength; // start tags' name lengths, to match end tags without copies
    int parent = 0;
    QByteArray error;
};

// A start tag becomes the last child of the current parent; unless it is an
// empty element it is opened and becomes the parent.
void CXmlDocument::TreeBuilder::StartTag(const Node& n)
{
    const int index = doc.NewPosition();
    XmlPosition& e = doc.Pos(index);
    e.offset = n.start;
    e.startTagLength = n.length;
    e.length = n.length;
    e.level = int(open.size());
    doc.LinkLast(parent, index);
    if (!n.empty) {
        open.push_back(index);
        openNameLength.push_back(n.nameLength);
        parent = index;
    }
}

// An end tag closes the innermost open element of its name; the elements
// open inside that one are left unclosed. An end tag that matches nothing
// open is an error and is passed over.
void CXmlDocument::TreeBuilder::EndTag(const Node& n)
{
    int k = int(open.size()) - 1;
    const char* text = doc.m_strText.constData();
    while (k >= 0) {
        if (openNameLength[size_t(k)] == n.nameLength
            && std::memcmp(
                   text + doc.Pos(open[size_t(k)]).offset + 1, text + n.nameStart, size_t(n.nameLength))
                == 0)
            break;
        --k;
    }
    const QByteArray endName = doc.m_strText.mid(n.nameStart, n.nameLength);
    if (k < 0) {
        MarkError();
        SetError(Format("No start tag for end tag '%s' at offset %d", endName, n.start));
        return;
    }
    const int matched = open[size_t(k)];
    if (k + 1 < int(open.size())) {
        const int inner = open.back();
        SetError(QByteArray("End tag '") + endName + "' at offset " + QByteArray::number(n.start + 1)
            + " does not match start tag '" + doc.NameAt(inner) + "' at offset "
            + QByteArray::number(doc.Pos(inner).offset));
    }
    XmlPosition& m = doc.Pos(matched);
    m.length = n.start + n.length - m.offset;
    m.endTagLength = n.length;
    // Outermost first: each lift then moves only direct children.
    for (size_t u = size_t(k) + 1; u < open.size(); ++u)
        doc.LeaveUnclosed(open[u]);
    open.resize(size_t(k));
    openNameLength.resize(size_t(k));
    parent = open.empty() ? 0 : open.back();
}

void CXmlDocument::TreeBuilder::EndOfText()
{
    if (!open.empty()) {
        const int inner = open.back();
        SetError(Format("Element '%s' at offset %d not ended", doc.NameAt(inner), doc.Pos(inner).offset));
        for (const int u : open)
            doc.LeaveUnclosed(u);
    }
    const int root = doc.Pos(0).firstChild;
    if (!root)
        SetError("No root element");
    else if (doc.Pos(root).nextSibling)
        SetError("Root element has sibling");
}

bool CXmlDocument::Parse()
{
    const QByteArray saved = m_strResult;
    m_strResult.clear();
    ClearNavigation();
    m_nUsed = 1;
    Grow(int(m_strText.size() / 64) + 8);
    Pos(0) = XmlPosition {};

    TreeBuilder tree(*this);
    const int len = int(m_strText.size());
    if (len == 0) {
        tree.SetError("Empty document");
    } else {
        // Text, white space, CDATA, comments, processing instructions and
        // declarations are passed over: the index holds elements only.
        int offset = 0;
        for (;;) {
            const Node n = ParseNode(offset);
            if (n.kind == -2 || n.length <= 0)
                break;
            offset = n.start + n.length;
            if (n.kind == NodeElement)
                tree.StartTag(n);
            else if (n.kind == NodeEndTag)
                tree.EndTag(n);
            else if (n.kind == -1)
                tree.Malformed(n);
        }
        tree.EndOfText();
    }
    Pos(0).length = len;
    ClearNavigation();

    if (!saved.isEmpty())
        m_strResult = tree.error.isEmpty() ? saved : saved + ", " + tree.error;
    else
        m_strResult = tree.error;
    return IsWellFormed();
}

// An element whose end never came: it keeps its start tag only and its
// children become its following siblings, so everything stays reachable.
void CXmlDocument::LeaveUnclosed(int index)
{
    Pos(0).state |= XmlPosition::NotWellFormed;
    XmlPosition& e = Pos(index);
    e.state |= XmlPosition::StartTagOnly;
    e.length = e.startTagLength;
    e.endTagLength = 0;
    if (e.state & XmlPosition::ErrorInside) {
        e.state &= ~XmlPosition::ErrorInside;
        Pos(e.parent).state |= XmlPosition::ErrorInside;
    }
    const int first = e.firstChild;
    if (!first)
        return;
    e.firstChild = 0;
    const int last = Pos(first).prevSibling;
    for (int c = first; c; c = Pos(c).nextSibling) {
        Pos(c).parent = e.parent;
        Pos(c).level = e.level;
    }
    Pos(first).state &= ~XmlPosition::FirstSibling;
    const int next = e.nextSibling;
    e.nextSibling = first;
    Pos(first).prevSibling = index;
    Pos(last).nextSibling = next;
    if (next)
        Pos(next).prevSibling = last;
    else
        Pos(Pos(e.parent).firstChild).prevSibling = last;
}

// ---------------------------------------------------------------- names

bool CXmlDocument::NameMatches(int nameStart, int nameLength, const char* wanted) const
{
    if (!wanted || !*wanted)
        return true;
    const size_t wl = std::strlen(wanted);
    if (size_t(nameLength) > wl
        || std::memcmp(m_strText.constData() + nameStart, wanted, size_t(nameLength)) != 0)
        return false;
    const char after = wanted[nameLength];
    return after == '\0' || after == ' ' || after == '=' || after == '/' || after == '[' || after == ']';
}

QByteArray CXmlDocument::NameAt(int position) const
{
    if (position <= 0 || position >= m_nUsed)
        return {};
    const XmlPosition& e = Pos(position);
    const char* p = m_strText.constData();
    const int len = int(m_strText.size());
    int i = e.offset + 1;
    while (i < len && !XmlChars::IsSpace(p[i]) && p[i] != '/' && p[i] != '>')
        i = Next(i);
    return m_strText.mid(e.offset + 1, i - e.offset - 1);
}

bool CXmlDocument::ElementMatches(int position, const char* wanted) const
{
    if (!wanted || !*wanted)
        return true;
    const QByteArray name = NameAt(position);
    return NameMatches(Pos(position).offset + 1, int(name.size()), wanted);
}
