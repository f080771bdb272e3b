// The chat row's rules without a window: which lines are refused and why,
// what a received line shows in the chat and in a bubble, and which voice
// clip names may be played.
#include "frame/ChatRules.h"
#include "foundation/core/GbkCodec.h"

#include <gtest/gtest.h>

using namespace ChatRules;

namespace {
// Refusals are compared by exact text, so these strings must match the ones RefusalOf returns.
const QString kTooLong = QStringLiteral("由于发送的信息太长，发送失败！");
const QString kIllegal = QStringLiteral("不能发送非法字符，发送失败！");
const QString kTooFast = QStringLiteral("请爱护聊天环境，请不要频繁发送信息！");
const QString kRepeated = QStringLiteral("请爱护聊天环境，请不要重复发言！");
} // namespace

TEST(ChatRules, LengthAndBytes)
{
    // A default LastSend and a late clock leave only the bytes to decide each case.
    const LastSend none;
    const std::int64_t now = 100000;
    // The cases cover the 200-byte limit on encoded bytes and control bytes: tab, newline and 0x1D
    // are refused while 0x1E and 0x1F pass. They also cover a lone 0xFF, refused while the pairs
    // 0x81 0x40 and 0xFE 0xFE pass, and a rich-text header, where "{\rtf1" is refused but the
    // shorter "{\rt" passes.
    struct Case {
        QByteArray text;
        QString refusal;
    } cases[] = {
        { QByteArray(200, 'a'), QString() },
        { QByteArray(201, 'a'), kTooLong },
        // 100 characters of GBK are 200 bytes.
        { Gbk::Encode(QString(100, QChar(0x4E2D))), QString() },
        { Gbk::Encode(QString(101, QChar(0x4E2D))), kTooLong },
        { QByteArray("a\tb"), kIllegal },
        { QByteArray("line\nbreak"), kIllegal },
        { QByteArray("\x1D"), kIllegal },
        { QByteArray("\x1E\x1F ok"), QString() },
        { QByteArray("a\xFF"), kIllegal },
        { QByteArray("\x81\x40\xFE\xFE"), QString() },
        { QByteArray("say {\\rtf1 hi}"), kIllegal },
        { QByteArray("{\\rt"), QString() },
    };
    for (const Case& c : cases) {
        // The trace is written as hex because several cases hold control or non-ASCII bytes.
        SCOPED_TRACE(c.text.toHex().toStdString());
        EXPECT_EQ(RefusalOf(c.text, none, now), c.refusal);
    }
}

TEST(ChatRules, OneSecondBetweenLinesThreeBeforeTheSameLineAgain)
{
    const LastSend last { QByteArray("hello"), 1000 };
    // With "hello" sent at second 1000, any line in that same second is too fast. A different line
    // may follow at 1001, but "hello" again waits until 1003, three seconds on. A clock earlier
    // than the last send also counts as too fast.
    struct Case {
        const char* text;
        std::int64_t now;
        QString refusal;
    } cases[] = {
        { "other", 1000, kTooFast },
        { "hello", 1000, kTooFast },
        { "other", 1001, QString() },
        { "hello", 1001, kRepeated },
        { "hello", 1002, kRepeated },
        { "hello", 1003, QString() },
        // A clock set back refuses until it passes the last send again.
        { "other", 990, kTooFast },
    };
    for (const Case& c : cases) {
        // Adding a const char* and a std::string gives the text and time as one trace string.
        SCOPED_TRACE(c.text + std::to_string(c.now));
        EXPECT_EQ(RefusalOf(QByteArray(c.text), last, c.now), c.refusal);
    }
}

TEST(ChatRules, SpokenLineIsLowerCaseWithoutClipExtensions)
{
    // Only .mp3, .wav and .ogg endings are dropped, whatever their case, and ASCII letters are
    // lowered.
    EXPECT_EQ(SpokenLine(QStringLiteral("Hello.MP3")), QStringLiteral("hello"));
    EXPECT_EQ(SpokenLine(QStringLiteral("a.wav b.ogg c.mp3 d.txt")), QStringLiteral("a b c d.txt"));
    // Only ASCII letters change.
    EXPECT_EQ(SpokenLine(QStringLiteral("ΔＡ中Q")), QStringLiteral("ΔＡ中q"));
    const QString longLine(600, QChar(0x4E2D));
    // 600 characters encode to 1200 bytes. 511 two-byte characters make 1022, and a 512th would
    // reach 1024, past 1023.
    EXPECT_EQ(Gbk::Encode(SpokenLine(longLine)).size(), 1022) << "cut to 1023 bytes on a character boundary";
}

TEST(ChatRules, EmoteDigitsComeFromTheSearchedTextInsideIt)
{
    // The first "/:" code and the four GBK bytes it spans are removed, with every repeat of that
    // same code. A cut that would end inside a Chinese character stops before it, and one at the
    // line's end takes what is left. Only two ASCII digits give an emote number; otherwise emote
    // is -1 while hadCode stays true.
    struct Case {
        const char* line;
        const char* text;
        bool hadCode;
        int emote;
    } cases[] = {
        { "/:12word", "word", true, 12 },
        { "hi /:05 there /:05", "hi  there ", true, 5 },
        { "/:05 and /:07", " and /:07", true, 5 },
        { "plain", "plain", false, -1 },
        { "x/:1", "x", true, -1 },
        { "x/:", "x", true, -1 },
        { "/:a1b", "b", true, -1 },
        { "/:00", "", true, 0 },
        // The code is four bytes on the wire: a Chinese character counts two.
        { "/:你好吗", "好吗", true, -1 },
        { "/:1你好", "你好", true, -1 },
        { "说/:12好", "说好", true, 12 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const BubbleText b = SplitEmote(QString::fromUtf8(c.line));
        EXPECT_EQ(b.text, QString::fromUtf8(c.text));
        EXPECT_EQ(b.hadCode, c.hadCode);
        EXPECT_EQ(b.emote, c.emote);
    }
}

TEST(ChatRules, OnlyBareListedClipNamesPlay)
{
    const QStringList clips { QStringLiteral("01你好.mp3"), QStringLiteral("02快点.wav"),
        QStringLiteral("a..b") };
    // A name must appear in the list exactly and hold no slash, backslash, drive colon or "..".
    // That is why "a..b" is refused though listed, and an empty name is refused too.
    struct Case {
        QString name;
        bool playable;
    } cases[] = {
        { QStringLiteral("01你好.mp3"), true },
        { QStringLiteral("02快点.wav"), true },
        { QStringLiteral("03不在.wav"), false },
        { QStringLiteral("../../../etc/passwd"), false },
        { QStringLiteral("..\\..\\secret.wav"), false },
        { QStringLiteral("sub/01你好.mp3"), false },
        { QStringLiteral("C:01你好.mp3"), false },
        { QStringLiteral("a..b"), false },
        { QString(), false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsPlayableClipName(c.name, clips), c.playable) << c.name.toStdString();
}
