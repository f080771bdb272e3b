// The chat mark-up parser and the emote-code scan, on GBK bytes.
#include "frame/ChatMarkup.h"
#include "foundation/core/GbkCodec.h"

#include <gtest/gtest.h>

namespace {

// The parser and scanner work on GBK bytes, so test texts written as UTF-8 are encoded first.
QByteArray G(const char* utf8)
{
    return Gbk::Encode(QString::fromUtf8(utf8));
}

// One expected run. Colour -1 means no colour was set, unlike 0, which is what an empty or
// non-numeric colour gives.
struct RunExpect {
    const char* text;
    std::int32_t colour;
    std::int32_t sizeStep;
    const char* face;
    bool link;
    bool bold;
};

struct ParseCase {
    const char* name;
    const char* input;
    std::vector<RunExpect> runs; // runs with text only, in order
};

// Drops runs without text, such as the empty run before a piece that opens with a tag, or the run
// of a tag group at the end.
std::vector<ChatSegment> TextRuns(const std::vector<ChatSegment>& all)
{
    std::vector<ChatSegment> out;
    for (const auto& r : all)
        if (!r.text.isEmpty())
            out.push_back(r);
    return out;
}

class ParseTable : public ::testing::TestWithParam<ParseCase> { };

TEST_P(ParseTable, RunsCarryTheirTagGroupsKeys)
{
    const ParseCase& c = GetParam();
    std::vector<ChatSegment> runs;
    // True for every case here, since none reaches the run limit.
    EXPECT_TRUE(ParseChatMarkup(G(c.input), runs));
    const auto got = TextRuns(runs);
    ASSERT_EQ(got.size(), c.runs.size()) << c.name;
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(std::string(c.name) + " run " + std::to_string(i));
        EXPECT_EQ(Gbk::Decode(got[i].text), QString::fromUtf8(c.runs[i].text));
        EXPECT_EQ(got[i].colour, c.runs[i].colour);
        EXPECT_EQ(got[i].sizeStep, c.runs[i].sizeStep);
        EXPECT_EQ(Gbk::Decode(got[i].face), QString::fromUtf8(c.runs[i].face));
        EXPECT_EQ(got[i].link, c.runs[i].link);
        EXPECT_EQ(got[i].bold, c.runs[i].bold);
    }
}

// Several tags in a row, or several keys in one tag split by ',' or ' ', make one run. A colour is
// read as a decimal integer up to the first non-digit and clamped to 32 bits. A face name must
// stay under 20 bytes or it is dropped. 'blod' is the bold key as spelled.
INSTANTIATE_TEST_SUITE_P(Markup, ParseTable,
    ::testing::Values(ParseCase { "plain", "你好 world", { { "你好 world", -1, 0, "", false, false } } },
        ParseCase { "two colours", "<c=255>红<c=8421504>灰",
            { { "红", 255, 0, "", false, false }, { "灰", 8421504, 0, "", false, false } } },
        ParseCase { "group of two tags", "<c=255><blod>粗红", { { "粗红", 255, 0, "", false, true } } },
        ParseCase {
            "keys in one tag", "<c=16711680,s=3,blod,link>x", { { "x", 16711680, 3, "", true, true } } },
        ParseCase { "text before first tag", "a<c=1>b",
            { { "a", -1, 0, "", false, false }, { "b", 1, 0, "", false, false } } },
        ParseCase { "lone angle brackets", "a>b<c", { { "a>b<c", -1, 0, "", false, false } } },
        ParseCase { "open bracket without close", "x<c=255 y", { { "x<c=255 y", -1, 0, "", false, false } } },
        ParseCase { "empty tag starts default run", "a<>b",
            { { "a", -1, 0, "", false, false }, { "b", -1, 0, "", false, false } } },
        ParseCase { "empty colour is black", "<c=>x", { { "x", 0, 0, "", false, false } } },
        ParseCase { "colour followed by letter", "<c=abc>x", { { "x", 0, 0, "", false, false } } },
        ParseCase { "decimal truncated", "<c=2.9>x", { { "x", 2, 0, "", false, false } } },
        ParseCase { "huge colour saturates", "<c=99999999999999999999999>x",
            { { "x", 2147483647, 0, "", false, false } } },
        ParseCase { "size step", "<s=3>x", { { "x", -1, 3, "", false, false } } },
        ParseCase { "face then colour", "<fontname=黑体,c=255>x", { { "x", 255, 0, "黑体", false, false } } },
        ParseCase { "face 19 bytes kept", "<fontname=abcdefghijklmnopqrs>x",
            { { "x", -1, 0, "abcdefghijklmnopqrs", false, false } } },
        ParseCase { "face 20 bytes ignored", "<fontname=abcdefghijklmnopqrst>x",
            { { "x", -1, 0, "", false, false } } },
        ParseCase { "keys are case-sensitive", "<C=255 LINK BLOD>x", { { "x", -1, 0, "", false, false } } },
        ParseCase { "unknown tag sets nothing", "<b>x", { { "x", -1, 0, "", false, false } } },
        ParseCase {
            "tag group at the end shows nothing", "abc<c=255>", { { "abc", -1, 0, "", false, false } } }),
    [](const auto& info) {
        // Test names may hold only letters, digits and '_', so other characters are replaced.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

TEST(ChatMarkupLimits, ARunKeepsAtMost1023BytesOnACharacterBoundary)
{
    // 1022 ASCII bytes and then double-byte characters: the first of them
    // would end at byte 1024, so it is dropped whole.
    QByteArray piece(1022, 'a');
    // Three double-byte characters after 1022 single bytes.
    piece += G("汉汉汉");
    std::vector<ChatSegment> runs;
    ASSERT_TRUE(ParseChatMarkup(piece, runs));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, QByteArray(1022, 'a'));

    // Plain characters after the cap are dropped, the next run starts fresh.
    std::vector<ChatSegment> next;
    // 2000 bytes without tags: the run keeps 1023 and drops the rest, then the tag opens a second
    // run.
    ASSERT_TRUE(ParseChatMarkup(QByteArray(2000, 'b') + "<c=1>tail", next));
    ASSERT_EQ(next.size(), 2u);
    EXPECT_EQ(next[0].text.size(), 1023);
    EXPECT_EQ(next[1].text, "tail");
    EXPECT_EQ(next[1].colour, 1);
}

TEST(ChatMarkupLimits, TagTextKeepsAtMost199Bytes)
{
    // The key lies beyond the kept tag text: it is not seen.
    const QByteArray tag = "<" + QByteArray(250, 'x') + "c=255>";
    std::vector<ChatSegment> runs;
    ASSERT_TRUE(ParseChatMarkup(tag + "t", runs));
    // Run 0 is the empty text before the tag; run 1 belongs to the tag, whose kept text ends
    // before 'c=255'.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].tagText.size(), 199);
    EXPECT_EQ(runs[1].colour, -1);
    EXPECT_EQ(runs[1].text, "t");
}

TEST(ChatMarkupLimits, The201stRunEndsThePiece)
{
    // The text before the first tag is run 1; 199 tag groups fill runs 2 to
    // 200; the 200th group would open run 201.
    QByteArray piece = "first";
    // 205 groups, more than the limit needs, so the parse has to stop early.
    for (int i = 0; i < 205; ++i)
        piece += "<c=" + QByteArray::number(i) + ">r" + QByteArray::number(i);
    std::vector<ChatSegment> runs;
    // False marks a piece ended at the run limit.
    EXPECT_FALSE(ParseChatMarkup(piece, runs));
    ASSERT_EQ(runs.size(), size_t(kMaxChatSegments));
    EXPECT_EQ(runs.front().text, "first");
    EXPECT_EQ(runs.back().text, "r198");
    EXPECT_EQ(runs.back().colour, 198);
}

TEST(ChatMarkupKeys, KeysNeverMatchInsideADoubleByteCharacter)
{
    // "c" and "l" are trail bytes of the characters 0x8F63 and 0x8F6C here.
    std::vector<ChatSegment> runs;
    ASSERT_TRUE(ParseChatMarkup(QByteArray("<\x8f\x63=5 \x8f\x6cink>x"), runs));
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].colour, -1);
    EXPECT_FALSE(runs[1].link);
    // The same double-byte character followed by a real key: the scan steps over the whole
    // character and then finds 'c=7'.
    ASSERT_TRUE(ParseChatMarkup(QByteArray("<\x8f\x63=5 c=7>x"), runs));
    EXPECT_EQ(runs[1].colour, 7);
}

TEST(ChatMarkupLimits, EmptyAndTinyInputs)
{
    std::vector<ChatSegment> runs;
    // Empty input still gives one run, with empty text, and counts as success.
    EXPECT_TRUE(ParseChatMarkup(QByteArray(), runs));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_TRUE(runs[0].text.isEmpty());
    // A lead byte at the very end stays one character of its own.
    EXPECT_TRUE(ParseChatMarkup(QByteArray("a\xb0"), runs));
    EXPECT_EQ(runs[0].text, QByteArray("a\xb0"));
    // A stray lead byte does not swallow the "<" after it.
    EXPECT_TRUE(ParseChatMarkup(QByteArray("\xb0<c=5>x"), runs));
    // '<' lies below the GBK trail-byte range, so 0xB0 stands alone and the tag is read.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].colour, 5);
}

// The expected result of one scan: the emote index, 0 for '/:01' up to 59 for '/:60', and the
// code's byte offset. Both are -1 when nothing is found.
struct EmoteCase {
    const char* name;
    QByteArray text;
    qsizetype from;
    int index; // -1: none
    qsizetype position;
};

class EmoteScan : public ::testing::TestWithParam<EmoteCase> { };

TEST_P(EmoteScan, FindsTheFirstCode)
{
    const EmoteCase& c = GetParam();
    // Preset to a value no case expects, so each scan must write the position, -1 included.
    qsizetype pos = 12345;
    EXPECT_EQ(FindEmoteCode(c.text, &pos, c.from), c.index) << c.name;
    EXPECT_EQ(pos, c.position) << c.name;
}

// A code needs two digits from 01 to 60; a shorter or non-numeric one is text, and the scan goes
// on. 'from' sets where the scan starts, and a double-byte character ahead of the code is stepped
// over whole.
INSTANTIATE_TEST_SUITE_P(Codes, EmoteScan,
    ::testing::Values(EmoteCase { "first code", "/:01", 0, 0, 0 },
        EmoteCase { "last code", "ab/:60", 0, 59, 2 }, EmoteCase { "61 is text", "/:61", 0, -1, -1 },
        EmoteCase { "00 is text", "/:00", 0, -1, -1 },
        EmoteCase { "single digit then text", "/:5x/:07", 0, 6, 4 },
        EmoteCase { "letters are text", "/:ab", 0, -1, -1 },
        EmoteCase { "too short at the end", "xx/:0", 0, -1, -1 },
        EmoteCase { "bare marker", "/:", 0, -1, -1 }, EmoteCase { "one byte", "/", 0, -1, -1 },
        EmoteCase { "empty", "", 0, -1, -1 }, EmoteCase { "from skips earlier", "/:01/:02", 4, 1, 4 },
        EmoteCase { "after double byte", QByteArray("\xc4\xe3/:12"), 0, 11, 2 }),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

TEST(EmoteScan, ShortBuffersDoNotUnderflow)
{
    // Lengths below 2 once wrapped the loop bound around; the scan must stay
    // inside the buffer (ASan checks the reads).
    const char one[1] = { '/' };
    // The pointer-and-length form: one byte, zero bytes, a null pointer with no bytes, and a code
    // missing its second digit all give -1.
    qsizetype pos = 0;
    EXPECT_EQ(FindEmoteCode(one, 1, &pos), -1);
    EXPECT_EQ(FindEmoteCode(one, 0, &pos), -1);
    EXPECT_EQ(FindEmoteCode(nullptr, 0, &pos), -1);
    const char three[3] = { '/', ':', '0' };
    EXPECT_EQ(FindEmoteCode(three, 3, &pos), -1);
}

TEST(EmoteScan, CodesRoundTrip)
{
    // Every index encodes to a code that the scanner reads back as that index, at offset 0.
    for (int i = 0; i < kEmoteCount; ++i) {
        qsizetype pos = -1;
        EXPECT_EQ(FindEmoteCode(EmoteCode(i), &pos), i);
        EXPECT_EQ(pos, 0);
    }
    EXPECT_EQ(EmoteCode(0), "/:01");
    EXPECT_EQ(EmoteCode(59), "/:60");
    // An index past the last code has no code.
    EXPECT_TRUE(EmoteCode(60).isEmpty());
}

} // namespace

TEST(ChatPlainText, ANameOpensNoTagAndNamesNoEmote)
{
    // '<' becomes the full-width '＜' so it opens no tag. '/' becomes '／' before ':' and at the
    // end, where a following ':' could join it into a code marker, and stays as it is elsewhere.
    const std::pair<QString, QString> cases[] = {
        { QStringLiteral("张三"), QStringLiteral("张三") },
        { QStringLiteral("<c=255>x"), QStringLiteral("＜c=255>x") },
        { QStringLiteral("a/:01b"), QStringLiteral("a／:01b") },
        { QStringLiteral("a/b"), QStringLiteral("a/b") },
        { QStringLiteral("end/"), QStringLiteral("end／") },
        { QString(), QString() },
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(ChatPlainText(in), out) << in.toStdString();
        // Whatever follows it, the name parses as one run of text.
        std::vector<ChatSegment> runs;
        // A '>' and an emote code's tail are appended, as text following a name would be.
        ParseChatMarkup(Gbk::Encode(ChatPlainText(in) + QStringLiteral(":01 已托管>")), runs);
        ASSERT_EQ(runs.size(), 1u) << in.toStdString();
        EXPECT_TRUE(runs[0].tagText.isEmpty());
        qsizetype at = 0;
        // A '/' at the end of the name, followed by ':01', must not form a code.
        EXPECT_EQ(FindEmoteCode(Gbk::Encode(ChatPlainText(in) + QStringLiteral(":01")), &at), -1);
    }
}
