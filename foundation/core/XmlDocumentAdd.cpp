// Adding elements to CXmlDocument: the new element's markup is written into
// the text behind its preceding sibling or into its parent (opening a parent
// written as an empty element or as a start tag only), and the index is
// shifted and linked to match; and the text of the current child.
#include "foundation/core/XmlDocument.h"

#include "foundation/core/XmlDocumentChars.h"

using XmlChars::IsSpace;

namespace {

struct ElementMarkup {
    QByteArray text;
    int startTag = 0;
    int endTag = 0;
};

// A text cut in the middle of a double-byte character would take the "]"
// or "<" after it as its second byte; the broken half becomes "?".
QByteArray MendCutCharacter(QByteArray raw)
{
    for (qsizetype i = 0; i < raw.size();) {
        const int cl = XmlChars::CharLen(raw.constData() + i, raw.size() - i);
        if (cl == 1 && i + 1 == raw.size() && static_cast<unsigned char>(raw[i]) >= 0x81)
            raw[i] = '?';
        i += cl;
    }
    return raw;
}

// The new element as it is written, with its tag lengths.
ElementMarkup ComposeElement(const QByteArray& tag, const char* text, int flags)
{
    const int n = int(tag.size());
    if (text && *text) {
        QByteArray raw = MendCutCharacter(QByteArray(text));
        const QByteArray body = (flags & CXmlDocument::AddCData)
            ? "<![CDATA[" + raw.replace("]]>", "]]]]><![CDATA[>") + "]]>"
            : CXmlDocument::Escape(raw, flags);
        return { '<' + tag + '>' + body + "</" + tag + '>', n + 2, n + 3 };
    }
    if (flags & CXmlDocument::AddStartTagOnly)
        return { '<' + tag + '>', n + 2, 0 };
    if (flags & CXmlDocument::AddSpaceBeforeSlash)
        return { '<' + tag + " />", n + 4, 0 };
    return { '<' + tag + "/>", n + 3, 0 };
}

} // namespace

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

    const ElementMarkup element = ComposeElement(QByteArray(name), text, flags);
    const bool lineBreaks = !(flags & AddNoLineBreak);
    const QByteArray br = lineBreaks ? QByteArray("\r\n") : QByteArray();

    const int index = NewPosition();
    const int elementOffset = (before || parent == 0)
        ? InsertBehind(before, element.text + br, lineBreaks, index)
        : InsertIntoParent(parent, element.text, br, index);

    XmlPosition& e = Pos(index);
    e.offset = elementOffset;
    e.startTagLength = element.startTag;
    e.endTagLength = element.endTag;
    e.length = int(element.text.size());
    if (flags & AddStartTagOnly)
        e.state |= XmlPosition::StartTagOnly;
    e.parent = parent;
    e.level = parent ? Pos(parent).level + 1 : 0;
    if (before)
        LinkAfter(parent, before, index);
    else
        LinkLast(parent, index);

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

// Writes the text behind the element `before` (at the end of the text when
// there is none); with stepOverSpace, the white space up to the next "<" is
// stepped over first, so the new element starts the next line.
int CXmlDocument::InsertBehind(int before, const QByteArray& inserted, bool stepOverSpace, int index)
{
    const int len = int(m_strText.size());
    int offset = before ? Pos(before).offset + Pos(before).length : len;
    if (stepOverSpace) {
        int i = offset;
        while (i < len && IsSpace(m_strText[i]))
            ++i;
        if (i >= len || m_strText[i] == '<')
            offset = i;
    }
    ReplaceText(offset, 0, inserted, index, 0);
    return offset;
}

// Writes the first child of a parent: inside an empty body, or into a parent
// written as an empty element or as a start tag only, which then gets its
// end tag.
int CXmlDocument::InsertIntoParent(int parent, const QByteArray& element, const QByteArray& br, int index)
{
    XmlPosition& p = Pos(parent);
    const QByteArray parentName = NameAt(parent);
    const int tagClose = p.offset + p.startTagLength - 1; // the ">"
    const bool emptyElement = p.endTagLength == 0 && !(p.state & XmlPosition::StartTagOnly);
    if (emptyElement && tagClose > p.offset && m_strText[tagClose - 1] == '/') {
        // "/>" becomes ">", the child, the end tag.
        const int slash = tagClose - 1;
        const QByteArray inserted = '>' + br + element + br + "</" + parentName;
        ReplaceText(slash, 1, inserted, index, parent);
        p.startTagLength = slash + 1 - p.offset;
        p.endTagLength = int(parentName.size()) + 3;
        p.length = p.startTagLength + int(inserted.size());
        return slash + 1 + int(br.size());
    }
    if (p.state & XmlPosition::StartTagOnly) {
        const QByteArray inserted = '>' + br + element + br + "</" + parentName;
        ReplaceText(tagClose, 0, inserted, index, parent);
        p.state &= ~XmlPosition::StartTagOnly;
        p.endTagLength = int(parentName.size()) + 3;
        p.length = p.startTagLength + int(inserted.size());
        return tagClose + 1 + int(br.size());
    }
    const int endTagAt = p.offset + p.length - p.endTagLength;
    // An empty body is opened onto a line of its own, also when the new
    // element asks for no line break behind it.
    const bool emptyBody = endTagAt == p.offset + p.startTagLength;
    const QByteArray lead = emptyBody ? QByteArray("\r\n") : QByteArray();
    ReplaceText(endTagAt, 0, lead + element + br, index, 0);
    return endTagAt + int(lead.size());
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
