#pragma once
// The XML document of the layout files and the catalogues. It keeps the whole
// document as one text of GBK bytes and, beside it, an index of where each
// element stands. Navigation walks the index; every edit changes the text in
// place and shifts the index, so a document that is loaded, edited and saved
// keeps its declaration, comments, white space and attribute order byte for
// byte except where it was edited. (A document library would re-serialise
// the file and lose that.)
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

// One element of the document. Links are position numbers; 0 means none.
struct XmlPosition {
    int offset = 0; // offset of the element's "<"
    int length = 0; // from "<" to the end of the end tag (or of the start tag)
    int startTagLength = 0;
    int endTagLength = 0; // 0 for an empty element or a start tag only
    std::uint32_t state = 0; // XmlPosition::State bits
    int level = 0; // nesting level, top-level elements 0
    int parent = 0;
    int firstChild = 0;
    int nextSibling = 0;
    int prevSibling = 0; // for the first child: the LAST sibling

    enum State : std::uint32_t {
        FirstSibling = 0x80000,
        StartTagOnly = 0x100000,
        ErrorInside = 0x200000,
        NotWellFormed = 0x800000, // on position 0 only
    };
};

class CXmlDocument {
public:
    enum NodeKind {
        NodeEndTag = 0,
        NodeElement = 1,
        NodeText = 2,
        NodeWhitespace = 4,
        NodeCData = 8,
        NodeProcessingInstruction = 16,
        NodeComment = 32,
        NodeDocType = 64,
        NodeLoneEndTag = 128,
        NodeMalformed = 0x8000,
    };
    enum AddFlags {
        AddCData = 0x1, // write the text as a CDATA section
        AddNoLineBreak = 0x2,
        AddSpaceBeforeSlash = 0x4, // " />"
        EscapeKeepEntities = 0x8, // leave well-formed entity references alone
        AddStartTagOnly = 0x10,
        EscapeQuotes = 0x100,
        AddAsChild = 0x4000,
    };

    CXmlDocument();
    explicit CXmlDocument(const QByteArray& text);
    CXmlDocument(const CXmlDocument&) = delete;
    CXmlDocument& operator=(const CXmlDocument&) = delete;

    // Replaces the text (nullptr = empty), clears the result and parses.
    void SetDocument(const char* text);
    void SetDocument(const QByteArray& text);

    // Reads a file whole; a file that declares no encoding or UTF-8 is
    // converted to GBK. False when it cannot be read (the document in memory
    // then stays as it was) or is not well-formed.
    bool Load(const QString& path);
    // Writes the text whole (as UTF-8 when it declares no encoding or UTF-8)
    // through a temporary file that replaces the old one only once complete,
    // so a failed save leaves the old file in place.
    bool Save(const QString& path);

    const QByteArray& Text() const { return m_strText; }
    const QByteArray& Result() const { return m_strResult; }
    bool IsWellFormed() const;

    // Navigation. Names are GBK bytes; nullptr or "" matches any element.
    bool FindElement(const char* name = nullptr);
    bool FindChildElement(const char* name = nullptr);
    bool EnterElement();
    bool LeaveElement();
    // Back to the start of the document: nothing current.
    void ResetPosition();

    QByteArray GetTagName() const;
    QByteArray GetAttribute(const char* name) const;
    QByteArray GetAttributeAt(int position, const char* name) const;

    bool SetAttribute(int position, const char* name, const QByteArray& value);
    bool SetAttributeInt(int position, const char* name, int value);
    bool SetAttributeULong(int position, const char* name, std::uint32_t value);
    bool SetAttributeFloat(int position, const char* name, float value);

    bool AddElement(const char* name, const char* text = nullptr, int flags = 0);
    // The whole text of the current child element with the white space behind
    // it; empty when no child is current.
    QByteArray GetElementText() const;

    int Parent() const { return m_nParent; }
    int Current() const { return m_nCurrent; }
    int Child() const { return m_nChild; }
    int PositionCount() const { return m_nUsed; }
    const XmlPosition& Position(int index) const { return Pos(index); }

    static QByteArray Escape(const QByteArray& text, int flags);
    static QByteArray Unescape(const QByteArray& text);
    static QByteArray Utf8ToAnsi(const QByteArray& utf8);
    static QByteArray AnsiToUtf8(const QByteArray& ansi);
    // The "encoding" of the declaration that opens a text, empty when none.
    static QByteArray DeclaredEncoding(const QByteArray& text);

private:
    struct Node {
        int kind = -2; // -2 end of text, -1 malformed
        int start = 0;
        int length = 0;
        int nameStart = 0;
        int nameLength = 0;
        bool empty = false;
        QByteArray error;
    };
    struct AttributeSpan {
        bool found = false;
        int nameStart = 0;
        int nameEnd = 0;
        int valueStart = -1; // -1: no value
        int valueLength = 0;
        bool quoted = false;
    };

    struct TreeBuilder;

    bool Parse();

    // The node scanner: one node at an offset, one reader per kind.
    Node ParseNode(int offset) const;
    Node ParseText(int offset) const;
    Node ParseEndTag(int offset) const;
    Node ParseProcessingInstruction(int offset) const;
    // "<!": comment, CDATA section, document type or subset declaration.
    Node ParseMarkupDeclaration(int offset) const;
    Node ParseComment(int offset) const;
    Node ParseCData(int offset) const;
    Node ParseDocType(int offset) const;
    Node ParseSubsetDeclaration(int offset) const;
    Node ParseStartTag(int offset) const;
    // "Incorrect <what> at offset": a malformed node up to the next ">".
    Node Incorrect(int offset, const char* what) const;
    Node EndedBy(int offset, int from, const char* close, int kind) const;
    int Next(int offset) const;
    int FindSequence(int from, const char* sequence) const;
    int NameEnd(int from, const char* stops) const;
    int SubsetDeclarationEnd(int from) const;
    void Unterminated(Node& node, int kindWord) const;
    void RunToTagEnd(Node& node, int from) const;

    XmlPosition& Pos(int index) { return m_pages[size_t(index) >> kPageBits][size_t(index) & kPageMask]; }
    const XmlPosition& Pos(int index) const
    {
        return m_pages[size_t(index) >> kPageBits][size_t(index) & kPageMask];
    }
    void Grow(int target = 0);
    int NewPosition();
    void LinkLast(int parent, int index);
    void LinkAfter(int parent, int before, int index);
    void LeaveUnclosed(int index);

    QByteArray NameAt(int position) const;
    bool NameMatches(int nameStart, int nameLength, const char* wanted) const;
    bool ElementMatches(int position, const char* wanted) const;
    AttributeSpan FindAttribute(int position, const char* name) const;
    // Replaces `removed` bytes at offset by `inserted` and shifts every other
    // position (the excluded ones are adjusted by the caller).
    void ReplaceText(int offset, int removed, const QByteArray& inserted, int exclude1, int exclude2);
    // Write a new element's text and return its offset.
    int InsertBehind(int before, const QByteArray& inserted, bool stepOverSpace, int index);
    int InsertIntoParent(int parent, const QByteArray& element, const QByteArray& br, int index);
    void ClearNavigation();

    static constexpr int kPageBits = 16;
    static constexpr int kPageSize = 1 << kPageBits;
    static constexpr size_t kPageMask = kPageSize - 1;

    QByteArray m_strText;
    QByteArray m_strResult;
    int m_nParent = 0;
    int m_nCurrent = 0;
    int m_nChild = 0;
    int m_nUsed = 1;
    int m_nNodeType = 0;
    int m_nNodeOffset = 0;
    int m_nNodeLength = 0;
    std::vector<std::unique_ptr<XmlPosition[]>> m_pages;
    int m_nCapacity = 0;
    int m_nLastPageSize = 0;
};
