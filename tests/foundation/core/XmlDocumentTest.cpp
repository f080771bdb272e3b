// The XML document: parse results and recovery, navigation, in-place edits
// that keep every untouched byte, escaping and the file conversions.
#include "foundation/core/XmlDocument.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// After any edit the live index must describe the text exactly as a fresh
// parse of that text does.
void ExpectIndexMatchesFreshParse(const CXmlDocument& doc)
{
    // A fresh parse of the edited text is the reference that the live index must equal.
    CXmlDocument fresh(doc.Text());
    ASSERT_EQ(fresh.PositionCount(), doc.PositionCount());
    // Positions are compared in document order (edits may number them
    // differently), by walking both trees.
    std::vector<const XmlPosition*> a;
    std::vector<const XmlPosition*> b;
    // The lambda takes itself as a parameter so it can recurse; index 0 ends a sibling chain, and
    // each element's children are pushed right after it.
    auto walk = [](const CXmlDocument& d, std::vector<const XmlPosition*>& out, auto&& self, int i) -> void {
        for (; i; i = d.Position(i).nextSibling) {
            out.push_back(&d.Position(i));
            self(d, out, self, d.Position(i).firstChild);
        }
    };
    // Position 0 is the document itself, so the walk starts from its first child.
    walk(doc, a, walk, doc.Position(0).firstChild);
    walk(fresh, b, walk, fresh.Position(0).firstChild);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i]->offset, b[i]->offset) << i;
        EXPECT_EQ(a[i]->length, b[i]->length) << i;
        EXPECT_EQ(a[i]->startTagLength, b[i]->startTagLength) << i;
        EXPECT_EQ(a[i]->endTagLength, b[i]->endTagLength) << i;
        EXPECT_EQ(a[i]->level, b[i]->level) << i;
    }
    // The document position lies outside the walk, so its length is compared separately.
    EXPECT_EQ(doc.Position(0).length, fresh.Position(0).length);
}

} // namespace

TEST(XmlDocument, ParseResultsAndRecovery)
{
    struct Case {
        const char* text;
        bool wellFormed;
        const char* result;
    };
    // Result is empty for a well-formed document; otherwise it names the first problem with its
    // byte offset. Some cases show that '>' inside a quoted value or inside a DOCTYPE comment does
    // not end the tag, and the last two show that a '%d' in a tag is reported as written.
    const Case cases[] = {
        { "", false, "Empty document" },
        { "<a/>", true, "" },
        { "<?xml version=\"1.0\"?>\r\n<a b='x>y'>t</a>\r\n", true, "" },
        { "<a><![CDATA[<x>]]><!-- c --><?pi x?></a>", true, "" },
        { "<!DOCTYPE a [<!ELEMENT a ANY><!-- > -->]><a/>", true, "" },
        { "<a></b>", false, "No start tag for end tag 'b' at offset 3" },
        { "<a><b></a>", false, "End tag 'a' at offset 7 does not match start tag 'b' at offset 3" },
        { "<a><b>", false, "Element 'b' at offset 3 not ended" },
        { "<a/><b/>", false, "Root element has sibling" },
        { "<?xml version=\"1.0\"?>", false, "No root element" },
        { "<a><1/></a>", false, "Incorrect tag name character at offset 3" },
        { "<a><!-x></a>", false, "Incorrect comment tag at offset 3" },
        { "<a><![x></a>", false, "Incorrect tag at offset 3" },
        { "<a><!x></a>", false, "Incorrect ! tag at offset 3" },
        { "<a><!-- x", false, "Comment at offset 3 unterminated" },
        { "<a><![CDATA[x", false, "CDATA Section at offset 3 unterminated" },
        { "<a><?p x", false, "Processing instruction at offset 3 unterminated" },
        { "<a><b c=\"1", false, "Element tag at offset 3 unterminated" },
        { "<a></a", false, "Element end tag at offset 3 unterminated" },
        { "<%d>", false, "Incorrect tag name character at offset 0" },
        { "<a%d>", false, "Element 'a%d' at offset 0 not ended" },
    };
    for (const Case& c : cases) {
        CXmlDocument doc(QByteArray(c.text));
        EXPECT_EQ(doc.IsWellFormed(), c.wellFormed) << c.text;
        EXPECT_EQ(doc.Result(), QByteArray(c.result)) << c.text;
    }
}

TEST(XmlDocument, EmptyElementNeedsSlashAfterNameSpaceOrQuote)
{
    struct Case {
        const char* tag;
        bool empty;
    };
    const Case cases[] = {
        { "<a/>", true }, { "<a />", true }, { "<a x=\"1\"/>", true }, { "<a x='1' />", true },
        { "<a x=1/>", false }, // the slash belongs to the value
    };
    for (const Case& c : cases) {
        // When a is empty, the trailing '</a>' is a stray end tag; otherwise it closes a around b.
        CXmlDocument doc(QByteArray("<r>") + c.tag + "<b/></a></r>");
        ASSERT_TRUE(doc.FindElement("r"));
        ASSERT_TRUE(doc.FindChildElement("a")) << c.tag;
        // An empty a leaves b as its sibling; otherwise b is a's child.
        EXPECT_EQ(doc.FindChildElement("b"), c.empty) << c.tag;
    }
}

TEST(XmlDocument, RecoveryKeepsElementsReachable)
{
    // b is left unclosed inside a; its children become its siblings.
    CXmlDocument doc(QByteArray("<r><a><b><c/><d/></a><e/></r>"));
    EXPECT_FALSE(doc.IsWellFormed());
    ASSERT_TRUE(doc.FindElement("r"));
    ASSERT_TRUE(doc.EnterElement());
    ASSERT_TRUE(doc.FindElement("a"));
    QByteArray names;
    // With no name, each call moves to the next child and returns false after the last one; the
    // first three bytes of each child are collected.
    while (doc.FindChildElement())
        names += doc.Text().mid(doc.Position(doc.Child()).offset, 3);
    // c and d show up as children of a, siblings of b, since the unclosed b ends where a does.
    EXPECT_EQ(names, QByteArray("<b><c/<d/"));
    ASSERT_TRUE(doc.FindElement("e"));

    // A stray end tag is skipped; what follows stays in place.
    CXmlDocument stray(QByteArray("<r></x><y/></r>"));
    ASSERT_TRUE(stray.FindElement("r"));
    EXPECT_TRUE(stray.FindChildElement("y"));
    // Result reports the stray tag even though y stays a child of r.
    EXPECT_EQ(stray.Result(), QByteArray("No start tag for end tag 'x' at offset 3"));

    // Both top-level elements stay reachable.
    CXmlDocument two(QByteArray("<a/><b/>"));
    EXPECT_TRUE(two.FindElement("a"));
    EXPECT_TRUE(two.FindElement("b"));
}

TEST(XmlDocument, NavigationMatchesWholeNames)
{
    // ID10 comes first, so a prefix match would find the wrong element.
    CXmlDocument doc(QByteArray("<HEAD><ID10 v=\"10\"/><ID1 v=\"1\"/></HEAD>"));
    ASSERT_TRUE(doc.FindElement("HEAD"));
    ASSERT_TRUE(doc.FindChildElement("ID1"));
    EXPECT_EQ(doc.GetAttributeAt(doc.Child(), "v"), QByteArray("1"));
    EXPECT_FALSE(doc.FindChildElement("ID1")); // no further ID1, child unchanged
    EXPECT_EQ(doc.GetAttributeAt(doc.Child(), "v"), QByteArray("1"));
    // Attribute names are cut the same way as tag names.
    EXPECT_EQ(doc.GetAttributeAt(doc.Child(), "v and more"), QByteArray("1"));
    EXPECT_EQ(doc.GetAttributeAt(doc.Child(), "v=x"), QByteArray("1"));
    // A name that only begins with the attribute's name finds nothing and yields an empty value.
    EXPECT_EQ(doc.GetAttributeAt(doc.Child(), "vv"), QByteArray());

    doc.ResetPosition();
    ASSERT_TRUE(doc.FindElement("HEAD"));
    // The element name is cut the same way, so 'ID1 and more' finds ID1.
    EXPECT_TRUE(doc.FindChildElement("ID1 and more"));
    ASSERT_TRUE(doc.EnterElement());
    EXPECT_EQ(doc.GetTagName(), QByteArray("ID1"));
    EXPECT_TRUE(doc.LeaveElement());
    EXPECT_EQ(doc.GetTagName(), QByteArray("HEAD"));
    // Leaving from the top level fails.
    EXPECT_FALSE(doc.LeaveElement());
}

TEST(XmlDocument, BuildsLayoutStyleDocumentByteForByte)
{
    CXmlDocument doc;
    // The declaration is kept as given, and each added element goes on its own line with CRLF.
    // EnterElement makes HEAD the parent, so ID0 lands between HEAD's start and end tags.
    doc.SetDocument("<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n");
    ASSERT_TRUE(doc.AddElement("HEAD"));
    ASSERT_TRUE(doc.EnterElement());
    ASSERT_TRUE(doc.AddElement("ID0"));
    EXPECT_EQ(doc.Text(),
        QByteArray("<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<HEAD>\r\n<ID0/>\r\n</HEAD>\r\n"));
    // The unsigned value is written in decimal, 0x80000100 = 2147483904. Floats get two decimals,
    // and all five special characters in the text are escaped.
    ASSERT_TRUE(doc.SetAttributeULong(doc.Current(), "m", 0x80000100u));
    ASSERT_TRUE(doc.SetAttributeFloat(doc.Current(), "f", 1.0f));
    ASSERT_TRUE(doc.SetAttribute(doc.Current(), "t", QByteArray("a\"<&>'b")));
    ASSERT_TRUE(doc.AddElement("ID1"));
    ASSERT_TRUE(doc.SetAttributeInt(doc.Current(), "x", -5));
    ASSERT_TRUE(doc.SetAttributeInt(doc.Current(), "x", 7)); // replaces in place
    EXPECT_EQ(doc.Text(),
        QByteArray("<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<HEAD>\r\n"
                   "<ID0 m=\"2147483904\" f=\"1.00\" t=\"a&quot;&lt;&amp;&gt;&apos;b\"/>\r\n"
                   "<ID1 x=\"7\"/>\r\n</HEAD>\r\n"));
    // The index kept through these edits must match a fresh parse of the final text.
    ExpectIndexMatchesFreshParse(doc);
    EXPECT_TRUE(doc.IsWellFormed());

    doc.ResetPosition();
    ASSERT_TRUE(doc.FindElement("HEAD"));
    ASSERT_TRUE(doc.FindChildElement("ID0"));
    // GetAttributeAt unescapes, giving back the raw value set above.
    EXPECT_EQ(doc.GetAttributeAt(doc.Child(), "t"), QByteArray("a\"<&>'b"));
    // Returns the text of the element just found, including the CRLF after it.
    EXPECT_EQ(doc.GetElementText(),
        QByteArray("<ID0 m=\"2147483904\" f=\"1.00\" t=\"a&quot;&lt;&amp;&gt;&apos;b\"/>\r\n"));
}

TEST(XmlDocument, EditsLeaveUntouchedBytesAlone)
{
    // The original mixes LF line ends, single quotes, spaces around '=', tabs, an unquoted value
    // and a comment. An edit may change none of these outside the part it rewrites.
    const QByteArray original(
        "<?xml version=\"1.0\"?>\n<!-- keep -->\n<r  a = 'x' >\n\t<p k=v />\n\t<q></q>\n  <s>txt</s>"
        "<u/></r>\n");
    CXmlDocument doc(original);
    ASSERT_TRUE(doc.IsWellFormed());
    ASSERT_TRUE(doc.FindElement("r"));
    // Only the value is rewritten, now in double quotes; the spaces around '=' stay.
    ASSERT_TRUE(doc.SetAttribute(doc.Current(), "a", QByteArray("y")));
    ASSERT_TRUE(doc.EnterElement());
    ASSERT_TRUE(doc.FindElement("q"));
    // Adding into the empty body of q opens it onto its own lines with CRLF, even though the file
    // uses LF.
    ASSERT_TRUE(doc.AddElement("n", nullptr, CXmlDocument::AddAsChild));
    ASSERT_TRUE(doc.FindElement("s"));
    // AddNoLineBreak places w right after 'txt', and its text '1<2' is escaped.
    ASSERT_TRUE(doc.AddElement("w", "1<2", CXmlDocument::AddAsChild | CXmlDocument::AddNoLineBreak));
    ASSERT_TRUE(doc.FindElement("u"));
    // The empty element u is opened into start and end tags to take v, which is written with a
    // space before the slash.
    ASSERT_TRUE(doc.AddElement("v", nullptr, CXmlDocument::AddAsChild | CXmlDocument::AddSpaceBeforeSlash));
    EXPECT_EQ(doc.Text(),
        QByteArray(
            "<?xml version=\"1.0\"?>\n<!-- keep -->\n<r  a = \"y\" >\n\t<p k=v />\n\t<q>\r\n<n/>\r\n</q>\n  "
            "<s>txt<w>1&lt;2</w></s><u>\r\n<v />\r\n</u></r>\n"));
    ExpectIndexMatchesFreshParse(doc);
}

TEST(XmlDocument, EmptyBodyIsOpenedOntoItsOwnLineEvenWithoutLineBreaks)
{
    CXmlDocument doc("<r><q></q><e/></r>");
    ASSERT_TRUE(doc.FindElement("r"));
    ASSERT_TRUE(doc.EnterElement());
    ASSERT_TRUE(doc.FindElement("q"));
    ASSERT_TRUE(doc.AddElement("n", nullptr, CXmlDocument::AddAsChild | CXmlDocument::AddNoLineBreak));
    ASSERT_TRUE(doc.FindElement("e"));
    ASSERT_TRUE(doc.AddElement("m", nullptr, CXmlDocument::AddAsChild | CXmlDocument::AddNoLineBreak));
    // An empty element's "/>" becomes ">" alone: only the empty body gets
    // the line break.
    EXPECT_EQ(doc.Text(), QByteArray("<r><q>\r\n<n/></q><e><m/></e></r>"));
    ExpectIndexMatchesFreshParse(doc);
}

TEST(XmlDocument, EscapesRoundTrip)
{
    struct Case {
        QByteArray raw;
        QByteArray attribute;
    };
    // EscapeQuotes replaces all five special characters, so an existing '&amp;' is escaped again,
    // while GBK double-byte characters pass through untouched. Unescape turns each result back
    // into the raw input.
    const Case cases[] = {
        { "plain", "plain" },
        { "a&b", "a&amp;b" },
        { "&amp;", "&amp;amp;" },
        { "<\"'>", "&lt;&quot;&apos;&gt;" },
        { "\xCB\xCE\xCC\xE5&", "\xCB\xCE\xCC\xE5&amp;" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CXmlDocument::Escape(c.raw, CXmlDocument::EscapeQuotes), c.attribute);
        EXPECT_EQ(CXmlDocument::Unescape(c.attribute), c.raw);
    }
    // EscapeKeepEntities leaves a valid entity alone and escapes only the bare '&'.
    EXPECT_EQ(
        CXmlDocument::Escape("a&amp;b&c", CXmlDocument::EscapeKeepEntities), QByteArray("a&amp;b&amp;c"));
    // Numeric references become GBK; anything unknown stays as it is.
    EXPECT_EQ(CXmlDocument::Unescape("&#65;&#x5B8B;&#63;&#x3f;&#0;&bogus;&#12345678;&#x1F600;&"),
        QByteArray("A\xCB\xCE??&#0;&bogus;&#12345678;&#x1F600;&"));
}

TEST(XmlDocument, LoadConvertsUndeclaredUtf8AndKeepsGbk)
{
    QTemporaryDir dir;
    // Writes the bytes to a file in the temporary folder and returns its path.
    auto write = [&](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    const QByteArray gbk("<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<a t=\"\xCB\xCE\"/>\r\n");
    CXmlDocument doc;
    // A file declaring gb2312 is loaded byte for byte, and Result reports its size.
    ASSERT_TRUE(doc.Load(write("gbk.xml", gbk)));
    EXPECT_EQ(doc.Text(), gbk);
    EXPECT_EQ(doc.Result(), QByteArray::number(gbk.size()) + " bytes");

    // With no encoding declared, the bytes are read as UTF-8 and converted to GBK: E5 AE 8B
    // becomes CB CE, and the invalid B0 byte becomes '?'.
    ASSERT_TRUE(doc.Load(write("utf8.xml",
        QByteArray("<a t=\"\xE5\xAE\x8B\xB0"
                   "a\"/>"))));
    EXPECT_EQ(doc.Text(), QByteArray("<a t=\"\xCB\xCE?a\"/>"));

    // A parse error makes Load return false, and Result joins the byte count with the parse
    // message; the text stays loaded, as checked below.
    EXPECT_FALSE(doc.Load(write("bad.xml", QByteArray("<a><b></a>"))));
    EXPECT_EQ(doc.Result(),
        QByteArray("10 bytes, End tag 'a' at offset 7 does not match start tag 'b' at offset 3"));

    // A failed open keeps the document in memory.
    EXPECT_FALSE(doc.Load(dir.filePath(QStringLiteral("missing.xml"))));
    EXPECT_EQ(doc.Text(), QByteArray("<a><b></a>"));
    EXPECT_FALSE(doc.Result().isEmpty());

    // Saving an undeclared document writes UTF-8; a declared one unchanged.
    const QString out = dir.filePath(QStringLiteral("out.xml"));
    doc.SetDocument(QByteArray("<a t=\"\xCB\xCE\"/>"));
    ASSERT_TRUE(doc.Save(out));
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The GBK bytes CB CE are written back as UTF-8 E5 AE 8B.
    EXPECT_EQ(f.readAll(), QByteArray("<a t=\"\xE5\xAE\x8B\"/>"));
    // Save fails when the target folder does not exist.
    EXPECT_FALSE(doc.Save(dir.filePath(QStringLiteral("no/such/dir/x.xml"))));
}

TEST(XmlDocument, IndexGrowthAcrossPagesKeepsPositions)
{
    // 70000 elements push the index past 65536 positions, and the checked indices straddle that
    // point.
    constexpr int kCount = 70000;
    QByteArray text("<r>");
    for (int i = 0; i < kCount; ++i)
        text += "<e/>";
    text += "</r>";
    CXmlDocument doc(text);
    ASSERT_TRUE(doc.IsWellFormed());
    ASSERT_EQ(doc.PositionCount(), kCount + 2);
    for (int i : { 2, 65535, 65536, 65537, kCount + 1 })
        EXPECT_EQ(doc.Position(i).offset, 3 + 4 * (i - 2)) << i;
    ASSERT_TRUE(doc.FindElement("r"));
    ASSERT_TRUE(doc.AddElement("z", nullptr, CXmlDocument::AddAsChild));
    // Adding a child leaves the last e where it was and places z right after it.
    EXPECT_EQ(doc.Position(kCount + 1).offset, 3 + 4 * (kCount - 1));
    EXPECT_EQ(doc.Position(doc.Child()).offset, 3 + 4 * kCount);
}

TEST(XmlDocument, EditsKeepOddDocumentsWellFormed)
{
    struct Case {
        QByteArray text;
        QByteArray value;
        bool readable; // the attribute scan stops at a stray slash
    };
    const Case cases[] = {
        { "<a x=1 <b/></a>", "v", false }, // the slash is no end of the tag
        { QByteArray("<a\0b/>", 6), "v", true }, // a NUL inside a name
        { "<r/>", "\xDB", true }, // half a double-byte character before "]]>"
        { "<r k='>'/>", "\"'<&>", true },
    };
    for (const Case& c : cases) {
        // Each odd input gets an attribute, a CDATA child and a text child carrying the same
        // value. The result must reparse as well-formed, with a matching index.
        CXmlDocument doc(c.text);
        ASSERT_TRUE(doc.IsWellFormed()) << c.text.constData();
        ASSERT_TRUE(doc.FindElement());
        ASSERT_TRUE(doc.SetAttribute(doc.Current(), "t", c.value));
        ASSERT_TRUE(
            doc.AddElement("n", c.value.constData(), CXmlDocument::AddAsChild | CXmlDocument::AddCData));
        ASSERT_TRUE(doc.AddElement("m", c.value.constData(), CXmlDocument::AddAsChild));
        const CXmlDocument edited(doc.Text());
        EXPECT_TRUE(edited.IsWellFormed()) << doc.Text().constData() << " -> " << edited.Result().constData();
        ExpectIndexMatchesFreshParse(doc);
        // Reading the attribute back is only checked where the attribute scan can reach it.
        if (c.readable) {
            EXPECT_EQ(doc.GetAttributeAt(doc.Current(), "t"), c.value);
        }
    }
}
