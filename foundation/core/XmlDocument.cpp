#include "foundation/core/XmlDocument.h"

#include "foundation/core/GbkCodec.h"
#include "foundation/core/NumberText.h"

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Texts beyond this size are refused: every offset is an int.
constexpr qint64 kMaxText = 1 << 30;

// Length of the GBK character at p: a lead byte counts as a pair only with
// a real trail byte after it, so a stray lead byte can never swallow a quote
// or a "<" that follows it.
int CharLen(const char* p, qsizetype left)
{
    const auto lead = static_cast<unsigned char>(p[0]);
    if (lead < 0x81 || lead > 0xFE || left < 2)
        return 1;
    const auto trail = static_cast<unsigned char>(p[1]);
    return (trail >= 0x40 && trail <= 0xFE && trail != 0x7F) ? 2 : 1;
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsNameStartByte(unsigned char c)
{
    return c == ':' || c == '_' || (c >= 'A' && c <= 'Z') || c >= 'a';
}

// Fills a format holding "%s" and then "%d" (the name may itself hold a "%").
QByteArray Format(const char* format, const QByteArray& a, int n)
{
    const QByteArray f(format);
    const qsizetype s = f.indexOf("%s");
    const qsizetype d = f.indexOf("%d", s + 2);
    return f.left(s) + a + f.mid(s + 2, d - s - 2) + QByteArray::number(n) + f.mid(d + 2);
}

// The C library's text for the last error, cut at its first line break.
QByteArray ErrorText(int err)
{
    QByteArray text(std::strerror(err));
    const qsizetype cut = text.indexOf('\r') >= 0 ? text.indexOf('\r') : text.indexOf('\n');
    return cut >= 0 ? text.left(cut) : text;
}

} // namespace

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
    m_strText = text.size() < kMaxText ? text : QByteArray();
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

// ---------------------------------------------------------------- scanning

int CXmlDocument::Next(int offset) const
{
    return offset + CharLen(m_strText.constData() + offset, m_strText.size() - offset);
}

void CXmlDocument::Unterminated(Node& node, int kindWord) const
{
    const char* word = "tag";
    switch (kindWord) {
    case NodeEndTag:
        word = "Element end tag";
        break;
    case NodeElement:
        word = "Element tag";
        break;
    case NodeCData:
        word = "CDATA Section";
        break;
    case NodeProcessingInstruction:
        word = "Processing instruction";
        break;
    case NodeComment:
        word = "Comment";
        break;
    case NodeDocType:
        word = "Doctype";
        break;
    default:
        break;
    }
    node.error = Format("%s at offset %d unterminated", word, node.start);
    node.kind = -1;
    node.length = int(m_strText.size()) - node.start;
}

// A malformed node runs to the next ">" (or the end of the text).
void CXmlDocument::RunToTagEnd(Node& node, int from) const
{
    const int len = int(m_strText.size());
    int i = from;
    while (i < len && m_strText[i] != '>')
        i = Next(i);
    node.kind = -1;
    node.length = (i < len ? i + 1 : len) - node.start;
}

CXmlDocument::Node CXmlDocument::ParseNode(int offset) const
{
    Node n;
    n.start = offset;
    const char* p = m_strText.constData();
    const int len = int(m_strText.size());
    if (offset >= len)
        return n;

    auto findSeq = [&](int from, const char* seq) {
        const int sl = int(std::strlen(seq));
        for (int i = from; i < len; i = Next(i))
            if (i + sl <= len && std::memcmp(p + i, seq, size_t(sl)) == 0)
                return i;
        return -1;
    };
    auto nameEnd = [&](int from, const char* stops) {
        int i = from;
        while (i < len && !IsSpace(p[i]) && (p[i] == 0 || !std::strchr(stops, p[i])))
            i = Next(i);
        return i;
    };

    if (p[offset] != '<') {
        bool blank = true;
        int i = offset;
        while (i < len && p[i] != '<') {
            if (!IsSpace(p[i]))
                blank = false;
            i = Next(i);
        }
        n.kind = blank ? NodeWhitespace : NodeText;
        n.length = i - offset;
        return n;
    }

    const int i = offset + 1;
    if (i >= len) {
        Unterminated(n, -1);
        return n;
    }
    const auto c = static_cast<unsigned char>(p[i]);

    if (c == '/') {
        n.nameStart = i + 1;
        const int e = nameEnd(n.nameStart, "/>");
        n.nameLength = e - n.nameStart;
        const int close = findSeq(e, ">");
        if (close < 0) {
            Unterminated(n, NodeEndTag);
            return n;
        }
        n.kind = NodeEndTag;
        n.length = close + 1 - offset;
        return n;
    }

    if (c == '?') {
        n.nameStart = i + 1;
        n.nameLength = nameEnd(n.nameStart, "?>") - n.nameStart;
        const int close = findSeq(i + 1, "?>");
        if (close < 0) {
            Unterminated(n, NodeProcessingInstruction);
            return n;
        }
        n.kind = NodeProcessingInstruction;
        n.length = close + 2 - offset;
        return n;
    }

    if (c == '!') {
        const char d = i + 1 < len ? p[i + 1] : '\0';
        if (i + 1 >= len) {
            Unterminated(n, -1);
        } else if (d == '-') {
            if (i + 2 < len && p[i + 2] == '-') {
                const int close = findSeq(i + 3, "-->");
                if (close < 0) {
                    Unterminated(n, NodeComment);
                } else {
                    n.kind = NodeComment;
                    n.length = close + 3 - offset;
                }
            } else {
                n.error = Format("Incorrect %s at offset %d", "comment tag", offset);
                RunToTagEnd(n, i);
            }
        } else if (d == '[') {
            if (i + 2 < len && p[i + 2] == 'C') {
                const int close = findSeq(i + 3, "]]>");
                if (close < 0) {
                    Unterminated(n, NodeCData);
                } else {
                    n.kind = NodeCData;
                    n.length = close + 3 - offset;
                }
            } else {
                n.error = Format("Incorrect %s at offset %d", "tag", offset);
                RunToTagEnd(n, i);
            }
        } else if (d == 'D') {
            // The document type ends at the first ">" outside the
            // declarations of its internal subset.
            bool subset = false;
            int j = i + 2;
            while (j < len) {
                const char ch = p[j];
                if (!subset && ch == '>') {
                    n.kind = NodeDocType;
                    n.length = j + 1 - offset;
                    return n;
                }
                if (ch == '[' && !subset) {
                    subset = true;
                } else if (ch == ']' && subset) {
                    subset = false;
                } else if (subset && ch == '<') {
                    int close;
                    if (j + 3 < len && std::memcmp(p + j, "<!--", 4) == 0) {
                        close = findSeq(j + 4, "-->");
                        close = close < 0 ? -1 : close + 3;
                    } else {
                        close = -1;
                        char quote = 0;
                        for (int k = j + 1; k < len; k = Next(k)) {
                            if (quote) {
                                if (p[k] == quote)
                                    quote = 0;
                            } else if (p[k] == '"' || p[k] == '\'') {
                                quote = p[k];
                            } else if (p[k] == '>') {
                                close = k + 1;
                                break;
                            }
                        }
                    }
                    if (close < 0)
                        break;
                    j = close;
                    continue;
                }
                j = Next(j);
            }
            Unterminated(n, NodeDocType);
        } else if (d == 'E' || d == 'A' || d == 'N') {
            const int close = findSeq(i + 1, ">");
            if (close < 0) {
                Unterminated(n, NodeDocType);
            } else {
                n.kind = NodeDocType;
                n.length = close + 1 - offset;
            }
        } else {
            n.error = Format("Incorrect %s at offset %d", "! tag", offset);
            RunToTagEnd(n, i);
        }
        return n;
    }

    if (!IsNameStartByte(c)) {
        n.error = Format("Incorrect %s at offset %d", "tag name character", offset);
        RunToTagEnd(n, i);
        return n;
    }

    // A start tag. Quotes count only around a value that follows "=".
    n.nameStart = i;
    int j = nameEnd(i, "/>");
    n.nameLength = j - i;
    enum { AfterName, AfterSpace, AfterQuote, Other } prev = AfterName;
    int slashAt = -1;
    bool slashCounts = false;
    while (j < len) {
        const char ch = p[j];
        if (ch == '>') {
            n.kind = NodeElement;
            n.length = j + 1 - offset;
            n.empty = slashAt == j - 1 && slashCounts;
            return n;
        }
        if (ch == '=') {
            ++j;
            while (j < len && IsSpace(p[j]))
                ++j;
            if (j < len && (p[j] == '"' || p[j] == '\'')) {
                const char quote = p[j];
                ++j;
                while (j < len && p[j] != quote)
                    j = Next(j);
                if (j >= len)
                    break;
                ++j;
                prev = AfterQuote;
            } else {
                prev = Other;
            }
            continue;
        }
        if (ch == '/') {
            slashAt = j;
            slashCounts = prev != Other;
            prev = Other;
        } else {
            prev = IsSpace(ch) ? AfterSpace : Other;
        }
        j = Next(j);
    }
    Unterminated(n, NodeElement);
    return n;
}

// ---------------------------------------------------------------- the tree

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
    while (i < len && !IsSpace(p[i]) && p[i] != '/' && p[i] != '>')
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

void CXmlDocument::ClearNavigation()
{
    m_nParent = m_nCurrent = m_nChild = 0;
    m_nNodeType = m_nNodeOffset = m_nNodeLength = 0;
}

bool CXmlDocument::Parse()
{
    const QByteArray saved = m_strResult;
    m_strResult.clear();
    ClearNavigation();
    m_nUsed = 1;
    Grow(int(m_strText.size() / 64) + 8);
    Pos(0) = XmlPosition {};

    QByteArray error;
    auto setError = [&error](const QByteArray& text) {
        if (error.isEmpty())
            error = text;
    };
    auto markError = [&](int parent) {
        Pos(0).state |= XmlPosition::NotWellFormed;
        Pos(parent).state |= XmlPosition::ErrorInside;
    };

    const int len = int(m_strText.size());
    if (len == 0) {
        setError("Empty document");
    } else {
        std::vector<int> open;
        std::vector<int> openNameLength; // start tags' name lengths, to match end tags without copies
        open.reserve(6);
        openNameLength.reserve(6);
        int parent = 0;
        int offset = 0;
        for (;;) {
            const Node n = ParseNode(offset);
            if (n.kind == -2 || n.length <= 0)
                break;
            offset = n.start + n.length;
            if (n.kind == NodeElement) {
                const int index = NewPosition();
                XmlPosition& e = Pos(index);
                e.offset = n.start;
                e.startTagLength = n.length;
                e.length = n.length;
                e.level = int(open.size());
                LinkLast(parent, index);
                if (!n.empty) {
                    open.push_back(index);
                    openNameLength.push_back(n.nameLength);
                    parent = index;
                }
            } else if (n.kind == NodeEndTag) {
                int k = int(open.size()) - 1;
                const char* text = m_strText.constData();
                while (k >= 0) {
                    if (openNameLength[size_t(k)] == n.nameLength
                        && std::memcmp(text + Pos(open[size_t(k)]).offset + 1, text + n.nameStart,
                               size_t(n.nameLength))
                            == 0)
                        break;
                    --k;
                }
                const QByteArray endName = m_strText.mid(n.nameStart, n.nameLength);
                if (k < 0) {
                    markError(parent);
                    setError(Format("No start tag for end tag '%s' at offset %d", endName, n.start));
                    continue;
                }
                const int matched = open[size_t(k)];
                if (k + 1 < int(open.size())) {
                    const int inner = open.back();
                    setError(QByteArray("End tag '") + endName + "' at offset "
                        + QByteArray::number(n.start + 1) + " does not match start tag '" + NameAt(inner)
                        + "' at offset " + QByteArray::number(Pos(inner).offset));
                }
                XmlPosition& m = Pos(matched);
                m.length = n.start + n.length - m.offset;
                m.endTagLength = n.length;
                // Outermost first: each lift then moves only direct children.
                for (size_t u = size_t(k) + 1; u < open.size(); ++u)
                    LeaveUnclosed(open[u]);
                open.resize(size_t(k));
                openNameLength.resize(size_t(k));
                parent = open.empty() ? 0 : open.back();
            } else if (n.kind == -1) {
                markError(parent);
                setError(n.error);
            }
        }
        if (!open.empty()) {
            const int inner = open.back();
            setError(Format("Element '%s' at offset %d not ended", NameAt(inner), Pos(inner).offset));
            for (const int u : open)
                LeaveUnclosed(u);
        }
        const int root = Pos(0).firstChild;
        if (!root)
            setError("No root element");
        else if (Pos(root).nextSibling)
            setError("Root element has sibling");
    }
    Pos(0).length = len;
    ClearNavigation();

    if (!saved.isEmpty())
        m_strResult = error.isEmpty() ? saved : saved + ", " + error;
    else
        m_strResult = error;
    return IsWellFormed();
}

// ---------------------------------------------------------------- navigation

bool CXmlDocument::FindElement(const char* name)
{
    int i = m_nCurrent ? Pos(m_nCurrent).nextSibling : Pos(m_nParent).firstChild;
    for (; i; i = Pos(i).nextSibling) {
        if (ElementMatches(i, name)) {
            m_nCurrent = i;
            m_nChild = 0;
            m_nNodeType = NodeElement;
            m_nNodeOffset = m_nNodeLength = 0;
            return true;
        }
    }
    return false;
}

bool CXmlDocument::FindChildElement(const char* name)
{
    if (!m_nCurrent && !FindElement())
        return false;
    int i = m_nChild ? Pos(m_nChild).nextSibling : Pos(m_nCurrent).firstChild;
    for (; i; i = Pos(i).nextSibling) {
        if (ElementMatches(i, name)) {
            m_nChild = i;
            return true;
        }
    }
    return false;
}

bool CXmlDocument::EnterElement()
{
    if (!m_nCurrent)
        return false;
    m_nParent = m_nCurrent;
    m_nCurrent = m_nChild;
    m_nChild = 0;
    m_nNodeType = m_nCurrent ? NodeElement : 0;
    m_nNodeOffset = m_nNodeLength = 0;
    return true;
}

bool CXmlDocument::LeaveElement()
{
    if (!m_nParent)
        return false;
    m_nChild = m_nCurrent;
    m_nCurrent = m_nParent;
    m_nParent = Pos(m_nParent).parent;
    m_nNodeType = NodeElement;
    m_nNodeOffset = m_nNodeLength = 0;
    return true;
}

void CXmlDocument::ResetPosition()
{
    ClearNavigation();
}

QByteArray CXmlDocument::GetTagName() const
{
    return m_nCurrent ? NameAt(m_nCurrent) : QByteArray();
}

// ---------------------------------------------------------------- attributes

CXmlDocument::AttributeSpan CXmlDocument::FindAttribute(int position, const char* name) const
{
    AttributeSpan a;
    if (position <= 0 || position >= m_nUsed || !name || !*name)
        return a;
    const XmlPosition& e = Pos(position);
    const char* p = m_strText.constData();
    const int tagEnd = e.offset + e.startTagLength; // one past the closing ">"
    int i = e.offset + 1 + int(NameAt(position).size());
    while (i < tagEnd) {
        while (i < tagEnd && IsSpace(p[i]))
            ++i;
        if (i >= tagEnd || p[i] == '/' || p[i] == '>' || p[i] == '?')
            return a;
        const int nameStart = i;
        while (i < tagEnd && p[i] != '=' && !IsSpace(p[i]) && p[i] != '>' && p[i] != '/' && p[i] != '?')
            i = Next(i);
        const int nameEndAt = i;
        int valueStart = -1;
        int valueLength = 0;
        bool quoted = false;
        int j = i;
        while (j < tagEnd && IsSpace(p[j]))
            ++j;
        if (j < tagEnd && p[j] == '=') {
            ++j;
            while (j < tagEnd && IsSpace(p[j]))
                ++j;
            if (j < tagEnd && (p[j] == '"' || p[j] == '\'')) {
                const char quote = p[j];
                valueStart = j + 1;
                int k = valueStart;
                while (k < tagEnd && p[k] != quote)
                    k = Next(k);
                valueLength = std::min(k, tagEnd) - valueStart;
                quoted = true;
                i = std::min(k + 1, tagEnd);
            } else {
                valueStart = j;
                int k = j;
                while (k < tagEnd && !IsSpace(p[k]) && p[k] != '>')
                    k = Next(k);
                valueLength = k - j;
                i = k;
            }
        } else if (nameEndAt == nameStart) {
            i = Next(i); // a stray character: step over it
            continue;
        }
        if (NameMatches(nameStart, nameEndAt - nameStart, name)) {
            a.found = true;
            a.nameStart = nameStart;
            a.nameEnd = nameEndAt;
            a.valueStart = valueStart;
            a.valueLength = valueLength;
            a.quoted = quoted;
            return a;
        }
    }
    return a;
}

QByteArray CXmlDocument::GetAttribute(const char* name) const
{
    return GetAttributeAt(m_nCurrent, name);
}

QByteArray CXmlDocument::GetAttributeAt(int position, const char* name) const
{
    const AttributeSpan a = FindAttribute(position, name);
    if (!a.found || a.valueStart < 0)
        return {};
    return Unescape(m_strText.mid(a.valueStart, a.valueLength));
}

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

bool CXmlDocument::SetAttribute(int position, const char* name, const QByteArray& value)
{
    if (position <= 0 || position >= m_nUsed || !m_nCurrent || !name || !*name)
        return false;
    const AttributeSpan a = FindAttribute(position, name);
    const QByteArray quoted = '"' + Escape(value, EscapeQuotes) + '"';
    int offset;
    int removed;
    QByteArray inserted;
    if (a.found && a.valueStart >= 0) {
        offset = a.quoted ? a.valueStart - 1 : a.valueStart;
        removed = a.quoted ? a.valueLength + 2 : a.valueLength;
        inserted = quoted;
    } else if (a.found) {
        offset = a.nameEnd;
        removed = 0;
        inserted = '=' + quoted;
    } else {
        // Before the tag's own end: "/>" of an empty element, else ">".
        const XmlPosition& e = Pos(position);
        const bool empty = e.endTagLength == 0 && !(e.state & XmlPosition::StartTagOnly);
        offset = e.offset + e.startTagLength - (empty ? 2 : 1);
        removed = 0;
        inserted = ' ' + QByteArray(name) + '=' + quoted;
    }
    ReplaceText(offset, removed, inserted, position, 0);
    XmlPosition& e = Pos(position);
    const int delta = int(inserted.size()) - removed;
    e.startTagLength += delta;
    e.length += delta;
    return true;
}

bool CXmlDocument::SetAttributeInt(int position, const char* name, int value)
{
    return SetAttribute(position, name, QByteArray::number(value));
}

bool CXmlDocument::SetAttributeULong(int position, const char* name, std::uint32_t value)
{
    return SetAttribute(position, name, QByteArray::number(value));
}

bool CXmlDocument::SetAttributeFloat(int position, const char* name, float value)
{
    return SetAttribute(position, name, NumberText::Fixed(double(value), 2));
}

// ---------------------------------------------------------------- adding

bool CXmlDocument::AddElement(const char* name, const char* text, int flags)
{
    if (!name || !*name)
        return false;
    const bool hasText = text && *text;
    if ((flags & AddStartTagOnly) && hasText)
        return false;
    int parent = m_nParent;
    int before = m_nCurrent;
    if (flags & AddAsChild) {
        if (!m_nCurrent)
            return false;
        parent = m_nCurrent;
        before = m_nChild;
    }
    if (!before && Pos(parent).firstChild)
        before = Pos(Pos(parent).firstChild).prevSibling;

    const QByteArray tag(name);
    QByteArray element;
    int startTag;
    int endTag;
    if (hasText) {
        // A text cut in the middle of a double-byte character would take the
        // "]" or "<" after it as its second byte; the broken half becomes "?".
        QByteArray raw(text);
        for (qsizetype i = 0; i < raw.size();) {
            const int cl = CharLen(raw.constData() + i, raw.size() - i);
            if (cl == 1 && i + 1 == raw.size() && static_cast<unsigned char>(raw[i]) >= 0x81)
                raw[i] = '?';
            i += cl;
        }
        const QByteArray body = (flags & AddCData)
            ? "<![CDATA[" + raw.replace("]]>", "]]]]><![CDATA[>") + "]]>"
            : Escape(raw, flags);
        element = '<' + tag + '>' + body + "</" + tag + '>';
        startTag = int(tag.size()) + 2;
        endTag = int(tag.size()) + 3;
    } else if (flags & AddStartTagOnly) {
        element = '<' + tag + '>';
        startTag = int(tag.size()) + 2;
        endTag = 0;
    } else if (flags & AddSpaceBeforeSlash) {
        element = '<' + tag + " />";
        startTag = int(tag.size()) + 4;
        endTag = 0;
    } else {
        element = '<' + tag + "/>";
        startTag = int(tag.size()) + 3;
        endTag = 0;
    }
    const bool lineBreaks = !(flags & AddNoLineBreak);
    const QByteArray br = lineBreaks ? QByteArray("\r\n") : QByteArray();
    const int len = int(m_strText.size());

    const int index = NewPosition();
    int elementOffset;
    if (before || parent == 0) {
        int offset = before ? Pos(before).offset + Pos(before).length : len;
        if (!before && parent == 0)
            offset = len;
        if (lineBreaks) {
            int i = offset;
            while (i < len && IsSpace(m_strText[i]))
                ++i;
            if (i >= len || m_strText[i] == '<')
                offset = i;
        }
        elementOffset = offset;
        ReplaceText(offset, 0, element + br, index, 0);
    } else {
        XmlPosition& p = Pos(parent);
        const QByteArray parentName = NameAt(parent);
        const int tagClose = p.offset + p.startTagLength - 1; // the ">"
        const bool emptyElement = p.endTagLength == 0 && !(p.state & XmlPosition::StartTagOnly);
        if (emptyElement && tagClose > p.offset && m_strText[tagClose - 1] == '/') {
            // Open the empty parent: "/>" becomes ">", the child, the end tag.
            const int slash = tagClose - 1;
            const QByteArray inserted = '>' + br + element + br + "</" + parentName;
            elementOffset = slash + 1 + int(br.size());
            ReplaceText(slash, 1, inserted, index, parent);
            p.startTagLength = slash + 1 - p.offset;
            p.endTagLength = int(parentName.size()) + 3;
            p.length = p.startTagLength + int(inserted.size()) - 1 + 1;
        } else if (p.state & XmlPosition::StartTagOnly) {
            const QByteArray inserted = '>' + br + element + br + "</" + parentName;
            elementOffset = tagClose + 1 + int(br.size());
            ReplaceText(tagClose, 0, inserted, index, parent);
            p.state &= ~XmlPosition::StartTagOnly;
            p.endTagLength = int(parentName.size()) + 3;
            p.length = p.startTagLength + int(inserted.size());
        } else {
            const int endTagAt = p.offset + p.length - p.endTagLength;
            const bool emptyBody = endTagAt == p.offset + p.startTagLength;
            const QByteArray lead = emptyBody ? br : QByteArray();
            elementOffset = endTagAt + int(lead.size());
            ReplaceText(endTagAt, 0, lead + element + br, index, 0);
        }
    }

    XmlPosition& e = Pos(index);
    e.offset = elementOffset;
    e.startTagLength = startTag;
    e.endTagLength = endTag;
    e.length = int(element.size());
    if (flags & AddStartTagOnly)
        e.state |= XmlPosition::StartTagOnly;
    e.parent = parent;
    e.level = parent ? Pos(parent).level + 1 : 0;
    if (before) {
        XmlPosition& b = Pos(before);
        e.nextSibling = b.nextSibling;
        e.prevSibling = before;
        if (b.nextSibling)
            Pos(b.nextSibling).prevSibling = index;
        else
            Pos(Pos(parent).firstChild).prevSibling = index;
        b.nextSibling = index;
    } else {
        LinkLast(parent, index);
    }

    if (flags & AddAsChild) {
        m_nChild = index;
    } else {
        m_nCurrent = index;
        m_nChild = 0;
    }
    m_nNodeType = NodeElement;
    m_nNodeOffset = m_nNodeLength = 0;
    return true;
}

QByteArray CXmlDocument::GetElementText() const
{
    if (!m_nChild)
        return {};
    const XmlPosition& e = Pos(m_nChild);
    const int len = int(m_strText.size());
    int end = e.offset + e.length;
    int i = end;
    while (i < len && IsSpace(m_strText[i]))
        ++i;
    if (i >= len || m_strText[i] == '<')
        end = i;
    return m_strText.mid(e.offset, end - e.offset);
}

// ---------------------------------------------------------------- escaping

QByteArray CXmlDocument::Escape(const QByteArray& text, int flags)
{
    QByteArray out;
    out.reserve(text.size() + text.size() / 8);
    const char* p = text.constData();
    const qsizetype len = text.size();
    auto isEntityStart = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '#' || c == ':' || c == '_';
    };
    auto isEntityChar = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'
            || c == '.' || c == ':' || c == '_';
    };
    for (qsizetype i = 0; i < len;) {
        const char c = p[i];
        const int cl = CharLen(p + i, len - i);
        if (cl > 1) {
            out.append(p + i, cl);
            i += cl;
            continue;
        }
        switch (c) {
        case '<':
            out.append("&lt;");
            break;
        case '>':
            out.append("&gt;");
            break;
        case '&': {
            bool keep = false;
            if ((flags & EscapeKeepEntities) && i + 1 < len && isEntityStart(p[i + 1])) {
                qsizetype j = i + 2;
                while (j < len && isEntityChar(p[j]))
                    ++j;
                keep = j < len && p[j] == ';';
            }
            out.append(keep ? "&" : "&amp;");
            break;
        }
        case '\'':
            out.append((flags & EscapeQuotes) ? "&apos;" : "'");
            break;
        case '"':
            out.append((flags & EscapeQuotes) ? "&quot;" : "\"");
            break;
        default:
            out.append(c);
            break;
        }
        ++i;
    }
    return out;
}

QByteArray CXmlDocument::Unescape(const QByteArray& text)
{
    if (!text.contains('&'))
        return text;
    static const struct {
        const char* entity;
        char ch;
    } kNamed[]
        = { { "&lt;", '<' }, { "&amp;", '&' }, { "&gt;", '>' }, { "&apos;", '\'' }, { "&quot;", '"' } };
    QByteArray out;
    out.reserve(text.size());
    const char* p = text.constData();
    const qsizetype len = text.size();
    for (qsizetype i = 0; i < len;) {
        const int cl = CharLen(p + i, len - i);
        if (cl > 1 || p[i] != '&') {
            out.append(p + i, cl);
            i += cl;
            continue;
        }
        bool done = false;
        for (const auto& n : kNamed) {
            const qsizetype el = qsizetype(std::strlen(n.entity));
            if (i + el <= len && std::memcmp(p + i, n.entity, size_t(el)) == 0) {
                out.append(n.ch);
                i += el;
                done = true;
                break;
            }
        }
        if (done)
            continue;
        if (i + 1 < len && p[i + 1] == '#') {
            const bool hex = i + 2 < len && p[i + 2] == 'x';
            qsizetype j = i + (hex ? 3 : 2);
            const qsizetype digitsStart = j;
            std::uint32_t code = 0;
            while (j < len && j - digitsStart < 7) {
                const char d = p[j];
                int v;
                if (d >= '0' && d <= '9')
                    v = d - '0';
                else if (hex && d >= 'a' && d <= 'f')
                    v = d - 'a' + 10;
                else if (hex && d >= 'A' && d <= 'F')
                    v = d - 'A' + 10;
                else
                    break;
                code = code * (hex ? 16 : 10) + std::uint32_t(v);
                ++j;
            }
            if (j > digitsStart && j < len && p[j] == ';' && code != 0) {
                QString ch;
                if (code < 0x10000 && !(code >= 0xD800 && code <= 0xDFFF))
                    ch = QChar(char16_t(code));
                else if (code >= 0x10000 && code <= 0x10FFFF)
                    ch = QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
                const QByteArray ansi = ch.isEmpty() ? QByteArray() : Gbk::Encode(ch);
                // "?" is what an unconvertible character becomes, except for
                // a reference to "?" itself.
                if (!ansi.isEmpty() && (ansi != "?" || code == '?')) {
                    out.append(ansi);
                    i = j + 1;
                    continue;
                }
            }
        }
        out.append('&');
        ++i;
    }
    return out;
}

// ---------------------------------------------------------------- files

QByteArray CXmlDocument::Utf8ToAnsi(const QByteArray& utf8)
{
    QString wide;
    wide.reserve(utf8.size());
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.constData());
    const qsizetype n = utf8.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char b = s[i];
        if (b < 0x80) {
            wide.append(QChar(char16_t(b)));
            ++i;
            continue;
        }
        int more;
        std::uint32_t cp;
        if (!(b & 0x20)) {
            more = 1;
            cp = b & 0x1F;
        } else if (!(b & 0x10)) {
            more = 2;
            cp = b & 0x0F;
        } else if (!(b & 0x08)) {
            more = 3;
            cp = b & 0x07;
        } else {
            wide.append(QLatin1Char('?'));
            ++i;
            continue;
        }
        ++i;
        bool ok = true;
        for (int k = 0; k < more; ++k) {
            if (i >= n || s[i] < 0x80) {
                ok = false; // the short byte is not consumed
                break;
            }
            cp = (cp << 6) | (s[i] & 0x3F);
            ++i;
        }
        if (!ok || cp > 0xFFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            wide.append(QLatin1Char('?'));
        else
            wide.append(QChar(char16_t(cp)));
    }
    return Gbk::Encode(wide);
}

QByteArray CXmlDocument::AnsiToUtf8(const QByteArray& ansi)
{
    QString wide = Gbk::Decode(ansi, false);
    wide.replace(QChar(0xFFFD), QLatin1Char('?'));
    return wide.toUtf8();
}

QByteArray CXmlDocument::DeclaredEncoding(const QByteArray& text)
{
    const qsizetype lt = text.indexOf('<');
    if (lt < 0 || lt + 1 >= text.size() || text[lt + 1] != '?')
        return {};
    const qsizetype close = text.indexOf("?>", lt + 2);
    if (close < 0)
        return {};
    // The declaration alone, read as a small document with the declaration
    // turned into an element so the attribute scan applies.
    QByteArray decl = text.mid(lt, close + 2 - lt);
    decl[1] = 'x';
    decl[decl.size() - 2] = '/';
    CXmlDocument small(decl);
    if (!small.FindElement())
        return {};
    return small.GetAttribute("encoding");
}

namespace {
bool ConvertsUtf8(const QByteArray& text)
{
    const QByteArray enc = CXmlDocument::DeclaredEncoding(text);
    return enc.isEmpty() || enc.left(5).toUpper() == "UTF-8";
}
} // namespace

bool CXmlDocument::Load(const QString& path)
{
    FILE* f = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!f) {
        m_strResult = ErrorText(errno);
        return false;
    }
    QByteArray bytes;
    char buffer[65536];
    bool failed = false;
    int err = 0;
    for (;;) {
        const size_t got = std::fread(buffer, 1, sizeof buffer, f);
        bytes.append(buffer, qsizetype(got));
        if (bytes.size() >= kMaxText) {
            failed = true;
            err = EFBIG;
            break;
        }
        if (got < sizeof buffer) {
            if (std::ferror(f)) {
                failed = true;
                err = errno;
            }
            break;
        }
    }
    std::fclose(f);
    if (failed) {
        m_strResult = ErrorText(err ? err : EIO);
        return false;
    }
    const int count = int(bytes.size());
    m_strText = ConvertsUtf8(bytes) ? Utf8ToAnsi(bytes) : bytes;
    m_strResult = QByteArray::number(count) + " bytes";
    return Parse();
}

namespace {

// Writes a file whole through a temporary file beside it that replaces the
// old one only once every byte is on disk; on any failure the old file stays
// as it was. (Each write is checked: a short write is a failure.)
bool ReplaceFile(const QString& path, const QByteArray& bytes, int* err)
{
    const QByteArray target = QFile::encodeName(path);
    QByteArray temp = target + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        *err = errno;
        return false;
    }
    struct stat old { };
    mode_t mode;
    if (::stat(target.constData(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    auto fail = [&](int e) {
        *err = e;
        ::close(fd);
        ::unlink(temp.constData());
        return false;
    };
    if (::fchmod(fd, mode) != 0)
        return fail(errno);
    const char* p = bytes.constData();
    size_t left = size_t(bytes.size());
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail(n < 0 ? errno : EIO);
        p += n;
        left -= size_t(n);
    }
    if (::fsync(fd) != 0 && errno != EINVAL)
        return fail(errno);
    if (::close(fd) != 0) {
        *err = errno;
        ::unlink(temp.constData());
        return false;
    }
    if (::rename(temp.constData(), target.constData()) != 0) {
        *err = errno;
        ::unlink(temp.constData());
        return false;
    }
    return true;
}

} // namespace

bool CXmlDocument::Save(const QString& path)
{
    const QByteArray bytes = ConvertsUtf8(m_strText) ? AnsiToUtf8(m_strText) : m_strText;
    int err = 0;
    if (!ReplaceFile(path, bytes, &err)) {
        m_strResult = ErrorText(err ? err : EIO);
        return false;
    }
    m_strResult = QByteArray::number(bytes.size()) + " bytes";
    return true;
}
