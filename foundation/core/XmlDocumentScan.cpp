// The node scanner of CXmlDocument: reads one node at an offset and tells
// its kind, its span, the span of its name and, for a malformed node, the
// error. The text is stepped one GBK character at a time, so the second
// byte of a double-byte character is never taken for markup.
#include "foundation/core/XmlDocument.h"

#include "foundation/core/XmlDocumentChars.h"

#include <cstring>

using XmlChars::Format;
using XmlChars::IsSpace;

int CXmlDocument::Next(int offset) const
{
    return offset + XmlChars::CharLen(m_strText.constData() + offset, m_strText.size() - offset);
}

int CXmlDocument::FindSequence(int from, const char* sequence) const
{
    const char* p = m_strText.constData();
    const int len = int(m_strText.size());
    const int sl = int(std::strlen(sequence));
    for (int i = from; i < len; i = Next(i))
        if (i + sl <= len && std::memcmp(p + i, sequence, size_t(sl)) == 0)
            return i;
    return -1;
}

int CXmlDocument::NameEnd(int from, const char* stops) const
{
    const char* p = m_strText.constData();
    const int len = int(m_strText.size());
    int i = from;
    while (i < len && !IsSpace(p[i]) && (p[i] == 0 || !std::strchr(stops, p[i])))
        i = Next(i);
    return i;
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

// A node of the kind that ends with the first `close` from `from` on.
CXmlDocument::Node CXmlDocument::EndedBy(int offset, int from, const char* close, int kind) const
{
    Node n;
    n.start = offset;
    const int at = FindSequence(from, close);
    if (at < 0) {
        Unterminated(n, kind);
        return n;
    }
    n.kind = kind;
    n.length = at + int(std::strlen(close)) - offset;
    return n;
}

CXmlDocument::Node CXmlDocument::Incorrect(int offset, const char* what) const
{
    Node n;
    n.start = offset;
    n.error = Format("Incorrect %s at offset %d", what, offset);
    RunToTagEnd(n, offset + 1);
    return n;
}

CXmlDocument::Node CXmlDocument::ParseNode(int offset) const
{
    const int len = int(m_strText.size());
    if (offset >= len) {
        Node end;
        end.start = offset;
        return end;
    }
    if (m_strText[offset] != '<')
        return ParseText(offset);
    if (offset + 1 >= len) {
        Node n;
        n.start = offset;
        Unterminated(n, -1);
        return n;
    }
    const auto c = static_cast<unsigned char>(m_strText[offset + 1]);
    if (c == '/')
        return ParseEndTag(offset);
    if (c == '?')
        return ParseProcessingInstruction(offset);
    if (c == '!')
        return ParseMarkupDeclaration(offset);
    if (!XmlChars::IsNameStartByte(c))
        return Incorrect(offset, "tag name character");
    return ParseStartTag(offset);
}

// Character data up to the next "<": white space alone is a kind of its own.
CXmlDocument::Node CXmlDocument::ParseText(int offset) const
{
    const char* p = m_strText.constData();
    const int len = int(m_strText.size());
    Node n;
    n.start = offset;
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

CXmlDocument::Node CXmlDocument::ParseEndTag(int offset) const
{
    const int nameStart = offset + 2;
    const int nameEnd = NameEnd(nameStart, "/>");
    Node n = EndedBy(offset, nameEnd, ">", NodeEndTag);
    n.nameStart = nameStart;
    n.nameLength = nameEnd - nameStart;
    return n;
}

CXmlDocument::Node CXmlDocument::ParseProcessingInstruction(int offset) const
{
    Node n = EndedBy(offset, offset + 2, "?>", NodeProcessingInstruction);
    n.nameStart = offset + 2;
    n.nameLength = NameEnd(n.nameStart, "?>") - n.nameStart;
    return n;
}

// "<!": a comment, a CDATA section, the document type or one of the
// declarations of its internal subset, told apart by the next character.
CXmlDocument::Node CXmlDocument::ParseMarkupDeclaration(int offset) const
{
    const char* p = m_strText.constData();
    const int len = int(m_strText.size());
    if (offset + 2 >= len) {
        Node n;
        n.start = offset;
        Unterminated(n, -1);
        return n;
    }
    switch (p[offset + 2]) {
    case '-':
        if (offset + 3 < len && p[offset + 3] == '-')
            return ParseComment(offset);
        return Incorrect(offset, "comment tag");
    case '[':
        // Only the "C" of "CDATA[" is looked at.
        if (offset + 3 < len && p[offset + 3] == 'C')
            return ParseCData(offset);
        return Incorrect(offset, "tag");
    case 'D':
        return ParseDocType(offset);
    case 'E':
    case 'A':
    case 'N':
        return ParseSubsetDeclaration(offset);
    default:
        return Incorrect(offset, "! tag");
    }
}

CXmlDocument::Node CXmlDocument::ParseComment(int offset) const
{
    return EndedBy(offset, offset + 4, "-->", NodeComment);
}

CXmlDocument::Node CXmlDocument::ParseCData(int offset) const
{
    return EndedBy(offset, offset + 4, "]]>", NodeCData);
}

// The document type ends at the first ">" outside the declarations of its
// internal subset.
CXmlDocument::Node CXmlDocument::ParseDocType(int offset) const
{
    const char* p = m_strText.constData();
    const int len = int(m_strText.size());
    Node n;
    n.start = offset;
    bool subset = false;
    int j = offset + 3;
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
            const int close = SubsetDeclarationEnd(j);
            if (close < 0)
                break;
            j = close;
            continue;
        }
        j = Next(j);
    }
    Unterminated(n, NodeDocType);
    return n;
}

// One past the end of the comment or declaration that starts at `from`
// inside the internal subset (a ">" in a quoted literal does not end it);
// -1 when the text ends first.
int CXmlDocument::SubsetDeclarationEnd(int from) const
{
    const char* p = m_strText.constData();
    const int len = int(m_strText.size());
    if (from + 3 < len && std::memcmp(p + from, "<!--", 4) == 0) {
        const int close = FindSequence(from + 4, "-->");
        return close < 0 ? -1 : close + 3;
    }
    char quote = 0;
    for (int k = from + 1; k < len; k = Next(k)) {
        if (quote) {
            if (p[k] == quote)
                quote = 0;
        } else if (p[k] == '"' || p[k] == '\'') {
            quote = p[k];
        } else if (p[k] == '>') {
            return k + 1;
        }
    }
    return -1;
}

// An element, attribute list or notation declaration, inside a document
// type or standing alone: it ends at the next ">".
CXmlDocument::Node CXmlDocument::ParseSubsetDeclaration(int offset) const
{
    return EndedBy(offset, offset + 2, ">", NodeDocType);
}

// A start tag. Quotes count only around a value that follows "=", and the
// tag is an empty element only when its "/" follows the name, white space
// or a closing quote (the slash of an unquoted value is the value's).
CXmlDocument::Node CXmlDocument::ParseStartTag(int offset) const
{
    const char* p = m_strText.constData();
    const int len = int(m_strText.size());
    Node n;
    n.start = offset;
    n.nameStart = offset + 1;
    int j = NameEnd(n.nameStart, "/>");
    n.nameLength = j - n.nameStart;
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
