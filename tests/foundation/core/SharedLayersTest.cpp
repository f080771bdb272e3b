// The layers every other part stands on: GBK at the edges, Windows-form paths,
// rectangles and colours, the clock and the timer host.
#include "foundation/core/Clock.h"
#include "foundation/pictures/ColorConvert.h"
#include "foundation/core/GbkCodec.h"
#include "foundation/core/Geometry.h"
#include "foundation/core/TimerHost.h"
#include "foundation/core/WinPath.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

TEST(GbkCodec, RoundTripsChineseAndAscii)
{
    // Mixes Chinese, ASCII and the euro sign; the whole string must come back unchanged from
    // Decode.
    const QString text = QStringLiteral("请从游戏大厅启动! abc 123 €");
    const QByteArray gbk = Gbk::Encode(text);
    // 宋 is B4CE in GBK; 喆 (GBK-only, not GB2312) must survive too.
    EXPECT_EQ(Gbk::Encode(QStringLiteral("宋")), QByteArray("\xCB\xCE"));
    // A character outside GB2312 must still round-trip.
    EXPECT_EQ(Gbk::Decode(Gbk::Encode(QStringLiteral("喆"))), QStringLiteral("喆"));
    EXPECT_EQ(Gbk::Decode(gbk), text);
}

TEST(GbkCodec, BadBytesBecomeReplacementWithoutLosingTheRest)
{
    const QByteArray bad("a\xFF"
                         "b\x81",
        4); // 0xFF is never a lead byte; 0x81 is cut short
    // Each bad sequence becomes one U+FFFD, and decoding goes on with the next byte.
    const QString s = Gbk::Decode(bad);
    EXPECT_EQ(s, QString(QStringLiteral("a")) + QChar(0xFFFD) + QStringLiteral("b") + QChar(0xFFFD));
    // By default decoding stops at the first NUL; passing false keeps all five bytes, the NUL
    // included.
    EXPECT_EQ(Gbk::Decode(QByteArray("ab\0cd", 5)), QStringLiteral("ab"));
    EXPECT_EQ(Gbk::Decode(QByteArray("ab\0cd", 5), false).size(), 5);
}

TEST(GbkCodec, UnencodableCharacterBecomesQuestionMark)
{
    // The two halves of a surrogate pair, used alone to test unpaired halves.
    const QChar high(char16_t(0xD83D));
    const QChar low(char16_t(0xDE00));
    struct Case {
        QString text;
        QByteArray expected;
    } cases[] = {
        { QString::fromUtf8("a\xF0\x9F\x98\x80"
                            "b"),
            "a?b" }, // a pair outside GBK is one character
        { QStringLiteral("a") + high + QStringLiteral("bc"), "a?bc" }, // a lone half keeps what follows
        { QStringLiteral("a") + low + QStringLiteral("b"), "a?b" },
        { QStringLiteral("a") + high, "a?" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Gbk::Encode(c.text), c.expected) << c.expected.constData();
}

TEST(GbkCodec, CutsOnCharacterBoundary)
{
    // Two ASCII bytes plus two double-byte characters give six bytes.
    const QByteArray gbk = Gbk::Encode(QStringLiteral("ab宋体"));
    ASSERT_EQ(gbk.size(), 6);
    struct Case {
        int limit;
        int expected;
    };
    // A cut never splits a double-byte character: limit 3 would end inside the first Chinese
    // character, so only the two ASCII bytes remain, and limit 5 keeps four.
    for (const Case c : { Case { 0, 0 }, { 2, 2 }, { 3, 2 }, { 4, 4 }, { 5, 4 }, { 6, 6 }, { 99, 6 } })
        EXPECT_EQ(Gbk::CutBytes(gbk, c.limit).size(), c.expected) << "limit " << c.limit;

    char field[6];
    // A six-byte field holds at most five bytes of text, so the second Chinese character is
    // dropped and the rest is zero-filled.
    Gbk::WriteField(field, sizeof field, QStringLiteral("ab宋体"));
    EXPECT_EQ(QByteArray(field, 6), QByteArray("ab\xCB\xCE\0\0", 6));
}

TEST(WinPath, MatchesPartsIgnoringCase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Pic/Card")));
    QFile f(dir.path() + QStringLiteral("/Pic/Card/Back.BMP"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    // Each part is matched to an existing entry ignoring case, and the disk spelling is used.
    // Parts that do not exist keep the given spelling, a trailing separator stays, '..' is
    // resolved, and a GBK byte path is decoded first.
    EXPECT_EQ(WinPath::ToDiskPath(QStringLiteral(".\\pic\\card\\back.bmp"), dir.path()),
        dir.path() + QStringLiteral("/Pic/Card/Back.BMP"));
    EXPECT_EQ(WinPath::ToDiskPath(QStringLiteral("PIC\\new.bmp"), dir.path()),
        dir.path() + QStringLiteral("/Pic/new.bmp"));
    EXPECT_EQ(WinPath::ToDiskPath(QStringLiteral("pic\\"), dir.path()), dir.path() + QStringLiteral("/Pic/"));
    EXPECT_EQ(WinPath::ToDiskPath(QStringLiteral("pic\\card\\..\\CARD\\back.bmp"), dir.path()),
        dir.path() + QStringLiteral("/Pic/Card/Back.BMP"));
    EXPECT_EQ(WinPath::ToDiskPath(Gbk::Encode(QStringLiteral("图\\a.bmp")), dir.path()),
        dir.path() + QStringLiteral("/图/a.bmp"));
}

TEST(Geometry, RectIsRightBottomExclusive)
{
    // Width 30 and height 40 from (10, 20) give right 40 and bottom 60.
    const Rect r = Rect::FromXYWH(10, 20, 30, 40);
    EXPECT_EQ(r, (Rect { 10, 20, 40, 60 }));
    EXPECT_TRUE(r.Contains(10, 20));
    EXPECT_FALSE(r.Contains(40, 20));
    EXPECT_FALSE(r.Contains(10, 60));
    EXPECT_EQ(r.ToQRect(), QRect(10, 20, 30, 40));
    EXPECT_EQ(Rect::FromQRect(r.ToQRect()), r);
    // Rectangles that only share the edge x = 40 intersect to an empty Rect.
    EXPECT_EQ(r.Intersected(Rect { 40, 20, 50, 30 }), Rect {});
    // An empty rectangle adds nothing to a union.
    EXPECT_EQ(r.United(Rect {}), r);
    EXPECT_EQ(r.United(Rect { 0, 0, 5, 5 }), (Rect { 0, 0, 40, 60 }));
}

TEST(Geometry, ColorRefIsBgr)
{
    EXPECT_EQ(RGB(255, 0, 255), 0xFF00FFu);
    // Red sits in the low byte: red 0x12, green 0x34 and blue 0x56 pack to 0x563412.
    EXPECT_EQ(RGB(0x12, 0x34, 0x56), 0x563412u);
    EXPECT_EQ(ToQColor(0x563412u), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(FromQColor(QColor(0x12, 0x34, 0x56)), 0x563412u);
}

TEST(Clock, FakeClockDrivesNow)
{
    {
        // While fake is alive, NowMs and TimeGetTime read the fake time, and Advance moves it
        // forward: 5000 + 250 = 5250.
        Clock::ScopedFake fake(5000);
        EXPECT_EQ(Clock::NowMs(), 5000);
        fake.Advance(250);
        EXPECT_EQ(Clock::TimeGetTime(), 5250u);
    }
    // Once the fake is gone the real clock is used again, and it does not run backwards.
    const auto a = Clock::NowMs();
    EXPECT_GE(Clock::NowMs(), a);
}

TEST(TimerHost, StartKillRestartAndFire)
{
    std::vector<unsigned> fired;
    CTimerHost host([&](unsigned id) { fired.push_back(id); });
    EXPECT_FALSE(host.IsTimerActive(5));
    EXPECT_FALSE(host.Fire(5));
    host.SetTimer(5, 3000);
    host.SetTimer(1005, 100);
    EXPECT_TRUE(host.IsTimerActive(5));
    EXPECT_EQ(host.Period(5), 3000);
    // Setting an active id again replaces its period rather than adding a second timer.
    host.SetTimer(5, 500);
    EXPECT_EQ(host.Period(5), 500);
    EXPECT_TRUE(host.Fire(1005));
    host.KillTimer(1005);
    EXPECT_FALSE(host.IsTimerActive(1005));
    EXPECT_FALSE(host.Fire(1005));
    host.KillAll();
    EXPECT_FALSE(host.IsTimerActive(5));
    // Only the one successful Fire reached the callback; KillAll and the refused Fire calls added
    // nothing.
    EXPECT_EQ(fired, std::vector<unsigned> { 1005 });
}
