// The chat writer: mark-up rendered into a recording sink, emotes, and the
// standard line forms.
#include "frame/ChatWriter.h"
#include "frame/EmoteTable.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

// One call the writer made on its box.
struct Call {
    // One record serves every kind by reusing fields. Indent keeps its twips in sizeStep, Redraw
    // keeps its on flag in link, and Format copies the face into text as well.
    enum Kind { Formatted, Plain, Picture, Indent, Format, Redraw, Scroll } kind;
    QString text;
    COLORREF colour = 0;
    bool link = false;
    int sizeStep = 0;
    QString face;
    bool bold = false;
    QImage picture;
};

// Records each IChatSink call in order instead of drawing, and keeps a current format for
// AppendPlain and CurrentFormat to use.
class CRecordingSink : public IChatSink {
public:
    void AppendFormatted(const QString& text, COLORREF colour, bool link, int sizeStep, const QString& face,
        bool bold) override
    {
        calls.push_back({ Call::Formatted, text, colour, link, sizeStep, face, bold, {} });
    }
    void AppendPlain(const QString& text) override
    {
        // A plain run records the format in force at that moment, so tests can see which format
        // AppendPlain would apply.
        calls.push_back(
            { Call::Plain, text, current.colour, false, current.sizeStep, current.face, current.bold, {} });
    }
    void InsertPicture(const QImage& picture) override
    {
        calls.push_back({ Call::Picture, {}, 0, false, 0, {}, false, picture });
    }
    ChatTextFormat CurrentFormat() const override { return current; }
    void SetCurrentFormat(const ChatTextFormat& f) override
    {
        current = f;
        // The new format becomes current before it is recorded, and later plain runs take it.
        calls.push_back({ Call::Format, f.face, f.colour, false, f.sizeStep, f.face, f.bold, {} });
    }
    void SetStartIndent(int twips) override
    {
        calls.push_back({ Call::Indent, {}, 0, false, twips, {}, false, {} });
    }
    void SetRedraw(bool on) override { calls.push_back({ Call::Redraw, {}, 0, on, 0, {}, false, {} }); }
    void ScrollToBottom() override { calls.push_back({ Call::Scroll, {}, 0, false, 0, {}, false, {} }); }

    // The calls of the given kinds only.
    std::vector<Call> Only(std::initializer_list<Call::Kind> kinds) const
    {
        // Call order is kept, so indexes into the result follow the order of writing.
        std::vector<Call> out;
        for (const Call& c : calls)
            if (std::find(kinds.begin(), kinds.end(), c.kind) != kinds.end())
                out.push_back(c);
        return out;
    }
    // What a reader sees: texts and "[n]" for the n-th emote picture.
    QString Shown() const
    {
        // Pictures appear as their size, "[WxH]". With the fixture's emote files that width is the
        // emote's number, so "[2x1]" is /:02.
        QString s;
        for (const Call& c : calls) {
            if (c.kind == Call::Formatted || c.kind == Call::Plain)
                s += c.text;
            else if (c.kind == Call::Picture)
                s += QStringLiteral("[%1x%2]").arg(c.picture.width()).arg(c.picture.height());
        }
        return s;
    }

    std::vector<Call> calls;
    ChatTextFormat current;
};

// An emote table whose pictures have a size telling their index: entry n
// is (n + 1) x 1 pixels; entry 3 failed to load.
class ChatWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Files ep_001 to ep_060 are written n pixels wide except ep_004, so code /:04 has a table
        // entry without a picture.
        for (int n = 1; n <= 60; ++n) {
            if (n == 4)
                continue;
            QImage img(n, 1, QImage::Format_RGB32);
            img.fill(Qt::yellow);
            ASSERT_TRUE(img.save(QDir(dir.path()).filePath(QString::asprintf("ep_%03d.bmp", n))));
        }
        // The table loads only once, so it is reset before loading this folder.
        theEmoteTable.Reset();
        ASSERT_TRUE(LoadEmoteTable(dir.path()));
        writer.Attach(&sink);
    }
    void TearDown() override { theEmoteTable.Reset(); }

    QTemporaryDir dir;
    CRecordingSink sink;
    CChatWriter writer;
};

struct RunCase {
    const char* name;
    const char* markup;
    // Expected formatted runs: text, colour, size step, face, link, bold.
    std::vector<std::tuple<const char*, COLORREF, int, const char*, bool, bool>> runs;
};

class MarkupRender : public ChatWriterTest, public ::testing::WithParamInterface<RunCase> { };

TEST_P(MarkupRender, RunsTakeTagsElseDefaults)
{
    const RunCase& c = GetParam();
    // Defaults: grey-blue, size step 2, face 黑体.
    AppendMarkup(writer, QString::fromUtf8(c.markup), RGB(10, 20, 30), 2, QStringLiteral("黑体"));
    const auto got = sink.Only({ Call::Formatted });
    ASSERT_EQ(got.size(), c.runs.size()) << c.name;
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(std::string(c.name) + " run " + std::to_string(i));
        // Tuple order is text, colour, size step, face, link, bold.
        const auto& [text, colour, size, face, link, bold] = c.runs[i];
        EXPECT_EQ(got[i].text, QString::fromUtf8(text));
        EXPECT_EQ(got[i].colour, colour);
        EXPECT_EQ(got[i].sizeStep, size);
        EXPECT_EQ(got[i].face, QString::fromUtf8(face));
        EXPECT_EQ(got[i].link, link);
        EXPECT_EQ(got[i].bold, bold);
    }
}

constexpr COLORREF kDef = RGB(10, 20, 30);

// Each run takes only the tags directly before it, and the next run starts from the defaults
// again, as the grey, emote and "<>" cases show. Tags with no text between them combine, and one
// tag may hold several comma-separated values.
INSTANTIATE_TEST_SUITE_P(Writer, MarkupRender,
    ::testing::Values(
        RunCase { "plain takes defaults", "文字", { { "文字", kDef, 2, "黑体", false, false } } },
        RunCase { "red then grey", "<c=255>红字<c=8421504>灰字",
            { { "红字", RGB(255, 0, 0), 2, "黑体", false, false },
                { "灰字", RGB(128, 128, 128), 2, "黑体", false, false } } },
        RunCase { "red and bold", "<c=255><blod>粗", { { "粗", RGB(255, 0, 0), 2, "黑体", false, true } } },
        RunCase { "size and face of the tag", "<s=3><fontname=楷体_GB2312,c=0>大",
            { { "大", 0, 3, "楷体_GB2312", false, false } } },
        RunCase { "link run", "<link>张三", { { "张三", kDef, 2, "黑体", true, false } } },
        RunCase { "tags stop at an emote", "<c=255>前/:01后",
            { { "前", RGB(255, 0, 0), 2, "黑体", false, false }, { "后", kDef, 2, "黑体", false, false } } },
        RunCase { "tags are never shown", "<c=255><foo>a<>b",
            { { "a", RGB(255, 0, 0), 2, "黑体", false, false }, { "b", kDef, 2, "黑体", false, false } } },
        RunCase { "no ending tag", "a<c=255", { { "a<c=255", kDef, 2, "黑体", false, false } } }),
    [](const auto& info) {
        // gtest parameter names may hold only letters, digits and underscores, so every other
        // character becomes '_'.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

TEST_F(ChatWriterTest, EmotesBecomePicturesAndOtherCodesStayText)
{
    AppendMarkup(writer, QStringLiteral("/:01/:02"), 0, 0, QString());
    EXPECT_EQ(sink.Shown(), QStringLiteral("[1x1][2x1]"));
    EXPECT_TRUE(sink.Only({ Call::Formatted }).empty());

    sink.calls.clear();
    // /:61 is past the 60 entries, /:5 has one digit, /:ab has no digits and the last /: has
    // nothing after it, so all four stay as text.
    AppendMarkup(writer, QStringLiteral("a/:61b/:5c/:ab/:"), 0, 0, QString());
    EXPECT_EQ(sink.Shown(), QStringLiteral("a/:61b/:5c/:ab/:"));

    // A code whose picture failed to load shows nothing at all.
    sink.calls.clear();
    // /:04 leaves no text and no picture, while /:60, the last entry, shows at 60x1.
    AppendMarkup(writer, QStringLiteral("x/:04y/:60"), 0, 0, QString());
    EXPECT_EQ(sink.Shown(), QStringLiteral("xy[60x1]"));
}

TEST_F(ChatWriterTest, NoFaceAnywhereMeansSongTi)
{
    // With an empty face passed, 宋体 is used; the only recorded call is the formatted run.
    AppendMarkup(writer, QStringLiteral("x"), 0, 0, QString());
    ASSERT_EQ(sink.calls.size(), 1u);
    EXPECT_EQ(sink.calls[0].face, QStringLiteral("宋体"));
    EXPECT_EQ(sink.calls[0].sizeStep, 0);
}

TEST_F(ChatWriterTest, AnOverfullPieceShowsItsFirst200Runs)
{
    // Between two emotes: "s" + 250 groups; the piece after the second
    // emote is whole again.
    QString text = QStringLiteral("/:01s");
    // The piece after the first emote holds 251 runs: "s" and 250 groups. Only 200 are kept, so
    // the last kept run is index 199, the group with i = 198, hence colour 198.
    for (int i = 0; i < 250; ++i)
        text += QStringLiteral("<c=%1>r").arg(i);
    text += QStringLiteral("/:02<c=255>end");
    AppendMarkup(writer, text, 0, 0, QString());
    const auto runs = sink.Only({ Call::Formatted });
    ASSERT_EQ(runs.size(), 201u);
    EXPECT_EQ(runs[0].text, QStringLiteral("s"));
    EXPECT_EQ(runs[199].colour, COLORREF(198));
    // The second emote starts a new piece, and its run is kept in full.
    EXPECT_EQ(runs[200].text, QStringLiteral("end"));
    EXPECT_EQ(sink.Only({ Call::Picture }).size(), 2u);
}

TEST_F(ChatWriterTest, LineFormsUseTheirColours)
{
    // These calls give seven formatted runs. AddText writes its text in RGB(0, 0, 200) plus a
    // separate newline run, and false drops the newline. AddLine writes red plus a newline, while
    // AddColoredText adds no newline and kDefaultColour gives black.
    writer.AddText(QStringLiteral("通知"));
    writer.AddText(QStringLiteral("无换行"), false);
    writer.AddLine(QStringLiteral("行"));
    writer.AddColoredText(QStringLiteral("默认"), CChatWriter::kDefaultColour);
    writer.AddColoredText(QStringLiteral("蓝"), RGB(0, 0, 255));
    const auto got = sink.Only({ Call::Formatted });
    ASSERT_EQ(got.size(), 7u);
    EXPECT_EQ(got[0].text, QStringLiteral("通知"));
    EXPECT_EQ(got[0].colour, RGB(0, 0, 200));
    EXPECT_EQ(got[1].text, QStringLiteral("\n"));
    EXPECT_EQ(got[2].text, QStringLiteral("无换行"));
    EXPECT_EQ(got[3].text, QStringLiteral("行"));
    EXPECT_EQ(got[3].colour, RGB(255, 0, 0));
    EXPECT_EQ(got[4].text, QStringLiteral("\n"));
    EXPECT_EQ(got[5].colour, RGB(0, 0, 0));
    EXPECT_EQ(got[6].colour, RGB(0, 0, 255));
}

TEST_F(ChatWriterTest, ColouredTextKeepsItsOwnTags)
{
    // The colour goes in front as a tag; tags in the text still apply.
    writer.AddColoredText(QStringLiteral("a<c=255>b"), RGB(0, 128, 0));
    // The text's own tag starts a second run in red after the green one.
    const auto got = sink.Only({ Call::Formatted });
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].colour, RGB(0, 128, 0));
    EXPECT_EQ(got[1].colour, RGB(255, 0, 0));
}

TEST_F(ChatWriterTest, UserLineForms)
{
    // A fixed clock and info colour make the time run and the " 对 " run checkable. Run 3 is " 对 ",
    // run 5 the full-width colon and run 6 the message.
    writer.m_fnNow = [] { return QTime(7, 5, 9); };
    writer.m_crInfo = RGB(1, 2, 3);
    const QString target = QStringLiteral("李四");
    writer.AddUserLine(QStringLiteral("张三"), &target, QStringLiteral("你好/:01"), RGB(0, 0, 255), true, 0,
        QString(), false);
    EXPECT_EQ(sink.Shown(), QStringLiteral("( 07:05:09 )\n张三 对 李四：你好[1x1]\n"));
    const auto runs = sink.Only({ Call::Formatted });
    EXPECT_EQ(runs[0].colour, RGB(1, 2, 3)); // time
    EXPECT_EQ(runs[3].text, QStringLiteral(" 对 "));
    EXPECT_EQ(runs[3].colour, RGB(1, 2, 3));
    EXPECT_EQ(runs[5].text, QStringLiteral("："));
    EXPECT_EQ(runs[5].colour, RGB(0, 0, 0));
    EXPECT_EQ(runs[6].colour, RGB(0, 0, 255));
    // Redrawing is off for the whole line.
    EXPECT_EQ(sink.calls.front().kind, Call::Redraw);
    EXPECT_FALSE(sink.calls.front().link);
    EXPECT_EQ(sink.calls.back().kind, Call::Redraw);
    EXPECT_TRUE(sink.calls.back().link);

    // The speech form: name, "：", text; with the icon the picture and a space.
    sink.calls.clear();
    writer.AddUserLine(QStringLiteral("王五"), nullptr, QStringLiteral("嗨"), 0, false, 0, QString(), false);
    EXPECT_EQ(sink.Shown(), QStringLiteral("王五：嗨\n"));
    sink.calls.clear();
    // With an icon image set and the last argument true, the picture and a space take the place of
    // the colon after the name.
    writer.m_imgUserIcon = QImage(21, 22, QImage::Format_RGB32);
    writer.AddUserLine(QStringLiteral("王五"), nullptr, QStringLiteral("嗨"), 0, false, 0, QString(), true);
    EXPECT_EQ(sink.Shown(), QStringLiteral("王五[21x22] 嗨\n"));
}

TEST_F(ChatWriterTest, NamesInAUserLineAreShownAsWrittenNeverReadAsMarkUp)
{
    const QString target = QStringLiteral("<c=255>乙/:02");
    // Names turn '<' and '/' into their full-width forms, so no tag or emote code is read from
    // them; '>' and ':' stay as they are.
    writer.AddUserLine(QStringLiteral("甲<s=9>/:01/"), &target, QStringLiteral("<c=255>好/:01"),
        RGB(0, 0, 255), false, 0, QString(), false);
    // The names keep every character (in full-width form) and their own
    // colour; the message keeps its mark-up.
    EXPECT_EQ(sink.Shown(), QStringLiteral("甲＜s=9>／:01／ 对 ＜c=255>乙／:02：好[1x1]\n"));
    const auto runs = sink.Only({ Call::Formatted });
    // The name run ignores the given blue and size, taking step 0 and m_crDefault.
    EXPECT_EQ(runs[0].sizeStep, 0);
    EXPECT_EQ(runs[0].colour, writer.m_crDefault);
    EXPECT_EQ(runs[4].text, QStringLiteral("好"));
    // 255u because COLORREF is unsigned; the message's own tag made this run red.
    EXPECT_EQ(runs[4].colour, 255u);
}

TEST_F(ChatWriterTest, HeaderLineIndentsItsMessageInTheGivenFormat)
{
    writer.m_fnNow = [] { return QTime(23, 59, 1); };
    // A preset box format lets the test check that AddHeaderLine restores it afterwards.
    sink.current = { RGB(9, 9, 9), 0, QStringLiteral("宋体"), false };
    const ChatTextFormat fmt { RGB(0, 0, 128), 1, QStringLiteral("黑体"), true };
    writer.AddHeaderLine(QStringLiteral("公告"), QStringLiteral("<c=255>内容/:02"), fmt, QString());
    // Three formatted runs carry the header and its line breaks, and the message goes in as one
    // plain run in the given format.
    EXPECT_EQ(sink.Shown(), QStringLiteral("\n公告 ( 23:59:01 )\n内容[2x1]"));
    const auto header = sink.Only({ Call::Formatted });
    ASSERT_EQ(header.size(), 3u);
    // The second header run is RGB(0, 128, 64), independent of the format passed in.
    EXPECT_EQ(header[1].colour, RGB(0, 128, 64));
    const auto plain = sink.Only({ Call::Plain });
    ASSERT_EQ(plain.size(), 1u);
    // Tags are removed, not applied: the message takes the given format.
    EXPECT_EQ(plain[0].colour, RGB(0, 0, 128));
    EXPECT_TRUE(plain[0].bold);
    const auto indents = sink.Only({ Call::Indent });
    ASSERT_EQ(indents.size(), 2u);
    // The indent is 0 for the header and 230 twips for the message.
    EXPECT_EQ(indents[0].sizeStep, 0);
    EXPECT_EQ(indents[1].sizeStep, 230);
    // The box's own format comes back afterwards.
    EXPECT_EQ(sink.current.colour, RGB(9, 9, 9));

    sink.calls.clear();
    // A non-empty last argument replaces the clock time inside the brackets.
    writer.AddHeaderLine(QStringLiteral("T"), QStringLiteral("m"), fmt, QStringLiteral("昨天"));
    EXPECT_EQ(sink.Shown(), QStringLiteral("\nT ( 昨天 )\nm"));
}

TEST(ChatWriterDetached, WritesNothingBeforeAttach)
{
    // Without Attach every call still returns true and writes nowhere, and Box() stays null.
    CChatWriter writer;
    EXPECT_TRUE(writer.AddText(QStringLiteral("x")));
    EXPECT_TRUE(
        writer.AddUserLine(QStringLiteral("a"), nullptr, QStringLiteral("b"), 0, true, 0, QString(), true));
    EXPECT_TRUE(writer.AddHeaderLine(QStringLiteral("a"), QStringLiteral("b"), {}, QString()));
    EXPECT_EQ(writer.Box(), nullptr);
}

TEST(EmoteTable, LoadsOnceAndKeepsCodesForMissingPictures)
{
    QTemporaryDir dir;
    QImage img(20, 20, QImage::Format_RGB32);
    img.fill(Qt::red);
    // Only ep_001 exists, so entry 0 has a picture and entry 1 has none, yet every code still has
    // an entry.
    ASSERT_TRUE(img.save(QDir(dir.path()).filePath("ep_001.bmp")));
    theEmoteTable.Reset();
    // A Windows-form folder without the trailing separator.
    EXPECT_TRUE(LoadEmoteTable(dir.path()));
    EXPECT_FALSE(GetEmoteEntry(0)->picture.IsNull());
    EXPECT_TRUE(GetEmoteEntry(1)->picture.IsNull());
    // Entry 59 is code /:60, four bytes long; indexes 60 and -1 fall outside the table and give
    // null.
    EXPECT_EQ(GetEmoteEntry(59)->code, QByteArray("/:60"));
    EXPECT_EQ(GetEmoteEntry(59)->codeLength, 4);
    EXPECT_EQ(GetEmoteEntry(60), nullptr);
    EXPECT_EQ(GetEmoteEntry(-1), nullptr);
    // Loaded once: another folder changes nothing.
    EXPECT_TRUE(LoadEmoteTable(QStringLiteral("/nonexistent")));
    EXPECT_FALSE(GetEmoteEntry(0)->picture.IsNull());
    theEmoteTable.Reset();
}

} // namespace
