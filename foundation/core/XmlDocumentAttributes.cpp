// Attributes of CXmlDocument: the scan of a start tag that finds one by
// name, reading its value, and setting it in place (the rest of the tag and
// of the text stays byte for byte).
#include "foundation/core/XmlDocument.h"

#include "foundation/core/NumberText.h"
#include "foundation/core/XmlDocumentChars.h"

#include <algorithm>

using XmlChars::IsSpace;

// Scans the start tag of a position one attribute at a time, starting just past the tag name and
// ending at "/", ">", "?" or the end of the start tag. It returns the spans of the first attribute
// whose name matches. An attribute written as a bare name is reported with valueStart -1.
CXmlDocument::AttributeSpan CXmlDocument::FindAttribute(int position, const char* name) const
{
    AttributeSpan a;
    // Position 0 stands for the document itself and has no tag, so it finds nothing. Out-of-range
    // positions and empty names also find nothing.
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
                // A quote that is never closed lets the value run to the end of the start tag.
                valueLength = std::min(k, tagEnd) - valueStart;
                quoted = true;
                // Scanning resumes after the closing quote, clamped so it never passes the end of
                // the tag.
                i = std::min(k + 1, tagEnd);
            } else {
                // An unquoted value runs to white space or ">". For example, in <a b=1 c="2"> the
                // value of b starts at "1" and is 1 byte long.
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
    // A missing attribute and a bare name both read as empty. A found value is unescaped, so
    // a="x&amp;y" reads back as "x&y".
    if (!a.found || a.valueStart < 0)
        return {};
    return Unescape(m_strText.mid(a.valueStart, a.valueLength));
}

bool CXmlDocument::SetAttribute(int position, const char* name, const QByteArray& value)
{
    // Refuses whenever no element is current, even though the position to edit is given
    // explicitly.
    if (position <= 0 || position >= m_nUsed || !m_nCurrent || !name || !*name)
        return false;
    const AttributeSpan a = FindAttribute(position, name);
    const QByteArray quoted = '"' + Escape(value, EscapeQuotes) + '"';
    int offset;
    int removed;
    QByteArray inserted;
    // An existing value is replaced together with its quotes, so an unquoted or single-quoted
    // value ends up double-quoted. For example, setting 7 over b='x' removes 3 bytes and inserts 3
    // bytes ("7" in double quotes).
    if (a.found && a.valueStart >= 0) {
        offset = a.quoted ? a.valueStart - 1 : a.valueStart;
        removed = a.quoted ? a.valueLength + 2 : a.valueLength;
        inserted = quoted;
    } else if (a.found) {
        // A bare name gets "=" and the quoted value written right behind it.
        offset = a.nameEnd;
        removed = 0;
        inserted = '=' + quoted;
    } else {
        // Before the tag's own end: "/>" of an empty element, else ">".
        const XmlPosition& e = Pos(position);
        // A new attribute goes before the tag's own close. For <b/> at offset 0 with
        // startTagLength 4, it is inserted at offset 2, giving <b a="1"/>.
        const bool empty = e.endTagLength == 0 && !(e.state & XmlPosition::StartTagOnly);
        offset = e.offset + e.startTagLength - (empty ? 2 : 1);
        removed = 0;
        inserted = ' ' + QByteArray(name) + '=' + quoted;
    }
    // The edited element is excluded from the shift. ReplaceText would grow the length of every
    // element spanning the edit, and the lines below grow this element's start tag and length
    // themselves.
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
    // The float is written as text with two decimals.
    return SetAttribute(position, name, NumberText::Fixed(double(value), 2));
}
