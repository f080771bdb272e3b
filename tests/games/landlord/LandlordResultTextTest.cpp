// The result sheet's texts without a window: the score column and value by
// game type, the score texts, the outcome line, the ready countdown by game
// type and the order of the rows.
#include "games/landlord/LandlordResultText.h"
#include "foundation/core/ByteIo.h"

#include <climits>
#include <gtest/gtest.h>

using namespace LandlordResult;

namespace {

// A game-over record with distinct score changes in every column.
QByteArray Record()
{
    Wire::ByteWriter w;
    w.Zeros(kCoinsOffset);
    for (std::int32_t v : { 100, -50, -50 }) // coins
        w.I32(v);
    for (std::int32_t v : { 6, -3, -3 }) // points
        w.I32(v);
    for (std::int32_t v : { 40, -20, -20 }) // match points
        w.I32(v);
    return w.Take();
}

} // namespace

TEST(LandlordResultText, ScoreColumnAndValueFollowTheGameType)
{
    struct {
        int gameType;
        const char* heading;
        std::optional<std::int32_t> seat0;
    } cases[] = {
        { 1, "金币", 100 },
        { 5, "金币", 100 },
        { 7, "金币", 100 }, // coins
        { 0, "积分", 6 },
        { 4, "积分", 6 },
        { 8, "积分", 6 }, // points
        { 3, "赛分", 40 },
        { 6, "赛分", 40 }, // match points
        { 2, "", std::nullopt },
        { 9, "", std::nullopt },
        { -1, "", std::nullopt },
        { 255, "", std::nullopt },
    };
    const QByteArray record = Record();
    ASSERT_EQ(record.size(), kRecordSize);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gameType);
        EXPECT_EQ(ScoreHeading(c.gameType), QString::fromUtf8(c.heading));
        EXPECT_EQ(ScoreOf(record, c.gameType, 0), c.seat0);
    }
    EXPECT_EQ(ScoreOf(record, 8, 2), -3);
    // Seats off the table and short records give no score.
    EXPECT_EQ(ScoreOf(record, 1, 3), std::nullopt);
    EXPECT_EQ(ScoreOf(record, 1, -1), std::nullopt);
    EXPECT_EQ(ScoreOf(record, 1, 255), std::nullopt);
    EXPECT_EQ(ScoreOf(record.left(231), 1, 0), std::nullopt);
}

TEST(LandlordResultText, ScoreTextsShowSignBlankAndMagnitude)
{
    struct {
        std::int32_t value;
        const char* text;
    } cases[] = { { 0, " 0" }, { -15, "- 15" }, { 20, "+ 20" }, { 1, "+ 1" }, { INT_MAX, "+ 2147483647" },
        { INT_MIN, "- 2147483648" } };
    for (const auto& c : cases)
        EXPECT_EQ(ScoreText(c.value), QString::fromLatin1(c.text)) << c.value;
}

TEST(LandlordResultText, OutcomeLineAndMultiplier)
{
    EXPECT_EQ(OutcomeText(true, 1), QStringLiteral("地主胜！\r\n"));
    EXPECT_EQ(OutcomeText(false, 0), QStringLiteral("地主被打败！\r\n"));
    EXPECT_EQ(OutcomeText(true, 4), QStringLiteral("地主胜！\r\n加倍：×4"));
    EXPECT_EQ(OutcomeText(false, 2), QStringLiteral("地主被打败！\r\n加倍：×2"));

    QByteArray record(kRecordSize, '\0');
    record[kHandsOffset + kHandSize * 1] = 1;
    EXPECT_FALSE(WonFlag(record, 0));
    EXPECT_TRUE(WonFlag(record, 1));
    EXPECT_FALSE(WonFlag(record, 3));
    EXPECT_FALSE(WonFlag(record, -1));
    EXPECT_FALSE(WonFlag(record.left(100), 1));
}

TEST(LandlordResultText, CountdownByGameTypeAndRowOrder)
{
    for (int type = 0; type <= 10; ++type) {
        const bool none = type == 4 || type == 5 || type == 7 || type == 8 || type == 9;
        EXPECT_EQ(HasReadyCountdown(type), !none) << type;
    }
    EXPECT_EQ(RowSeats(0), (std::array<int, 3> { 2, 1, 0 }));
    EXPECT_EQ(RowSeats(1), (std::array<int, 3> { 0, 2, 1 }));
    EXPECT_EQ(RowSeats(2), (std::array<int, 3> { 1, 0, 2 }));
}
