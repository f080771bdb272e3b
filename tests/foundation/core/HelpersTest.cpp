#include "foundation/core/Helpers.h"

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

TEST(Helpers, SplitAtFirstAndNumericTexts)
{
    QString text = QStringLiteral("a,b,c");
    EXPECT_EQ(SplitAtFirst(text, QStringLiteral(",")), QStringLiteral("a"));
    EXPECT_EQ(text, QStringLiteral("b,c"));
    text = QStringLiteral("abc");
    EXPECT_EQ(SplitAtFirst(text, QStringLiteral(",")), QStringLiteral("abc"));
    EXPECT_TRUE(text.isEmpty());
    // Only the separator's first character is skipped.
    text = QStringLiteral("x::y");
    EXPECT_EQ(SplitAtFirst(text, QStringLiteral("::")), QStringLiteral("x"));
    EXPECT_EQ(text, QStringLiteral(":y"));

    struct Case {
        const char* text;
        int count;
        bool allowSigns;
        bool expected;
    } cases[] = {
        { "1,5", 3, false, false },
        { "1,5", 3, true, true },
        { "-.", 2, true, true },
        { "-1", 2, false, false },
        { "12.5", 4, false, true },
        { "12a", 2, false, true }, // only the first count characters
        { "12", 3, false, false }, // past the end is not a digit
        { "abc", 0, false, true },
        { "abc", -3, false, true },
        // The older toolkit's two-argument form: a port and a dotted address
        // pass, a sign or a comma never does.
        { "8000", 4, false, true },
        { "10.0.0.1", 8, false, true },
        { "-1", 2, false, false },
        { "1,2", 3, false, false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsNumericText(QString::fromUtf8(c.text), c.count, c.allowSigns), c.expected) << c.text;
        if (!c.allowSigns) {
            EXPECT_EQ(IsNumericText(QString::fromUtf8(c.text), c.count), c.expected) << c.text;
        }
    }
}

TEST(Helpers, NumbersAndColours)
{
    struct Num {
        const char* text;
        int expected;
    } nums[] = { { "42", 42 }, { "  -7x", -7 }, { "+3", 3 }, { "x1", 0 }, { "", 0 },
        { "99999999999", 2147483647 }, { "-99999999999", -2147483647 - 1 } };
    for (const Num& n : nums)
        EXPECT_EQ(AtoL(QString::fromUtf8(n.text)), n.expected) << n.text;

    struct Colour {
        const char* text;
        COLORREF expected;
    } colours[] = {
        { "255,0,128", RGB(255, 0, 128) },
        { "300,1,2", RGB(44, 1, 2) },
        { "7", RGB(7, 0, 0) },
        { "", RGB(0, 0, 0) },
        { "1,2,3,4", RGB(1, 2, 3) },
        { "99999999999,-1,x", RGB(255, 255, 0) },
    };
    for (const Colour& c : colours)
        EXPECT_EQ(ParseColor(QString::fromUtf8(c.text)), c.expected) << c.text;
    EXPECT_EQ(IntToString(-15), QStringLiteral("-15"));
}

TEST(Helpers, SystemErrorTexts)
{
    char buffer[64];
    FormatSystemError(ENOENT, buffer, sizeof(buffer));
    EXPECT_STREQ(buffer, std::strerror(ENOENT));
    FormatSystemError(ENOENT, buffer, 5);
    EXPECT_EQ(std::strlen(buffer), 4u);
    std::memset(buffer, 'x', sizeof(buffer));
    FormatSystemError(123456, buffer, sizeof(buffer));
    EXPECT_STREQ(buffer, "");

    errno = 0;
    std::memset(buffer, 'x', sizeof(buffer));
    GetLastErrorText(buffer, sizeof(buffer));
    EXPECT_STREQ(buffer, "");
    errno = EACCES;
    GetLastErrorText(buffer, sizeof(buffer));
    EXPECT_STREQ(buffer, std::strerror(EACCES));
}

TEST(Helpers, CardCountsAndSorting)
{
    const short values[] = { 3, 5, 7 };
    EXPECT_EQ(CountCardsInside(values, 3, 3, kNoHighBound), 1);
    EXPECT_EQ(CountCardsOutside(values, 3, 3, kNoHighBound), 2);
    EXPECT_EQ(CountCardsInside(values, 3, 4, 7), 2);
    EXPECT_EQ(CountCardsOutside(values, 3, 4, 7), 1);
    EXPECT_EQ(CountCardsInside(values, 0, 0, 10), 0);

    short hand[] = { 9, -1, 3, 3, -10, 0 };
    SortShorts(hand, 6);
    const short sorted[] = { -10, -1, 0, 3, 3, 9 };
    EXPECT_TRUE(std::equal(hand, hand + 6, sorted));
}

TEST(Helpers, LevelsByScore)
{
    constexpr int kUnset = -777;
    struct Case {
        float scale;
        int score;
        int level;
        int lower;
        int upper;
    } cases[] = {
        { 1.0f, 9, 1, 0, 10 },
        { 1.0f, 10, 2, 10, 30 },
        { 2.0f, 25, 2, 20, 60 },
        { 1.0f, -5, 0, kUnset, 0 },
        { 1.0f, 86639, 19, 68640, 86640 },
        { 0.5f, 15, 3, 15, 30 }, // 30 x 0.5 = 15 is not above 15
        // at or beyond the last threshold: the top level, both bounds on it
        { 1.0f, 86640, 20, 86640, 86640 },
        { 1.0f, std::numeric_limits<int>::max(), 20, 86640, 86640 },
        // a scale that would overflow the int range is held at its edge
        { 1e30f, 5, 1, 0, std::numeric_limits<int>::max() },
        // no level scale (no "/RankFold:"): every threshold is 0, no ladder,
        // every score level 0 and the bounds untouched; the same for a scale
        // too small to lift the last threshold above 0, or a negative one
        { 0.0f, 0, 0, kUnset, kUnset },
        { 0.0f, 1234, 0, kUnset, kUnset },
        { 0.0f, std::numeric_limits<int>::max(), 0, kUnset, kUnset },
        { 0.0f, -5, 0, kUnset, 0 },
        { 1e-6f, 50, 0, kUnset, kUnset },
        { -1.0f, 50, 0, kUnset, kUnset },
    };
    for (const Case& c : cases) {
        int lower = kUnset;
        int upper = kUnset;
        EXPECT_EQ(GetLevelByScore(c.scale, c.score, &lower, &upper), c.level) << c.scale << " " << c.score;
        EXPECT_EQ(lower, c.lower) << c.scale << " " << c.score;
        EXPECT_EQ(upper, c.upper) << c.scale << " " << c.score;
    }
}

TEST(Helpers, RankTitles)
{
    struct Case {
        std::int64_t score;
        const char* title;
    } cases[] = {
        { 99, "待业" },
        { -1, "待业" },
        { 100, "临时工" },
        { 4999, "正式工" },
        { 19999999, "赌王" },
        { 20000000, "赌圣" },
        { std::int64_t(1) << 40, "赌圣" },
        { std::numeric_limits<std::int64_t>::min(), "待业" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetRankTitle(c.score), QString::fromUtf8(c.title)) << c.score;
}

TEST(Helpers, RectanglesAndHandlePoints)
{
    EXPECT_EQ(NormalizeRect(30, 5, 10, 20), (Rect { 10, 5, 30, 20 }));
    EXPECT_EQ(NormalizeRect(1, 2, 3, 4), (Rect { 1, 2, 3, 4 }));

    // Rectangle (10, 20)-(31, 41): halves 10 and 10.
    const Point expected[] = { { 10, 30 }, { 10, 20 }, { 20, 20 }, { 31, 20 }, { 31, 30 }, { 31, 41 },
        { 20, 41 }, { 10, 41 }, { 20, 30 }, { 10, 20 } };
    for (int code = 0; code <= 9; ++code)
        EXPECT_EQ(GetRectHandlePoint(10, 20, 31, 41, code), expected[code]) << code;
    // An inverted rectangle: the middle uses the absolute half on the sides,
    // the signed half for codes 4 and 8.
    EXPECT_EQ(GetRectHandlePoint(30, 40, 10, 20, 0), (Point { 30, 50 }));
    EXPECT_EQ(GetRectHandlePoint(30, 40, 10, 20, 4), (Point { 10, 30 }));
    EXPECT_EQ(GetRectHandlePoint(30, 40, 10, 20, -1), (Point { 30, 40 }));
}
