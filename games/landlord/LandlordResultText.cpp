/*
 * Derives the result sheet's values and texts from the game-over record and the game type. Won
 * flags sit at the start of each 54-byte hand from byte 10, and each seat's 4-byte score sits in
 * the coin, point or match-point block that the game type picks.
 */
#include "games/landlord/LandlordResultText.h"

#include "foundation/core/ByteIo.h"

#include <cstdlib>

namespace LandlordResult {

namespace {
bool IsSeat(int seat)
{
    return seat >= 0 && seat < kSeats;
}
} // namespace

QString ScoreHeading(int gameType)
{
    switch (gameType) {
    case 1:
    case 5:
    case 7:
        return QStringLiteral("金币");
    case 0:
    case 4:
    case 8:
        return QStringLiteral("积分");
    case 3:
    case 6:
        return QStringLiteral("赛分");
    default:
        return QString();
    }
}

// The cases mirror ScoreHeading, so a game type has a heading exactly when it has an offset.
qsizetype ScoreOffset(int gameType)
{
    switch (gameType) {
    case 1:
    case 5:
    case 7:
        return kCoinsOffset;
    case 0:
    case 4:
    case 8:
        return kPointsOffset;
    case 3:
    case 6:
        return kMatchPointsOffset;
    default:
        return -1;
    }
}

std::optional<std::int32_t> ScoreOf(const QByteArray& record, int gameType, int seat)
{
    const qsizetype offset = ScoreOffset(gameType);
    if (offset < 0 || !IsSeat(seat) || record.size() < kRecordSize)
        return std::nullopt;
    // Seat s reads bytes offset+4s to offset+4s+3; seat 2's coins, for example, lie at 204 to 207,
    // inside the 232 bytes.
    return std::int32_t(Wire::GetU32(record.constData() + offset + 4 * seat));
}

QString ScoreText(std::int32_t value)
{
    const char* sign = value > 0 ? "+" : (value < 0 ? "-" : "");
    // The magnitude in 64 bits: the most negative value has none in 32.
    const long long magnitude = std::llabs(static_cast<long long>(value));
    // -15 gives "- 15", and 0 gives " 0" because its sign is empty.
    return QString::asprintf("%s %lld", sign, magnitude);
}

bool WonFlag(const QByteArray& record, int seat)
{
    // The flags live in the hands, which every edition's record begins with.
    if (!IsSeat(seat) || record.size() < kHandsOffset + kHandSize * kSeats)
        return false;
    // Seat 2's flag, for example, is byte 10 + 54 * 2 = 118.
    return record.at(kHandsOffset + kHandSize * seat) != 0;
}

QString OutcomeText(bool landlordWon, int multiplier)
{
    QString text = landlordWon ? QStringLiteral("地主胜！\r\n") : QStringLiteral("地主被打败！\r\n");
    if (multiplier > 1)
        text += QStringLiteral("加倍：×%1").arg(multiplier);
    return text;
}

bool HasReadyCountdown(int gameType)
{
    switch (gameType) {
    case 4:
    case 5:
    case 7:
    case 8:
    case 9:
        return false;
    default:
        return true;
    }
}

std::array<int, kSeats> RowSeats(int ownSeat)
{
    // The second wrap keeps negative seats in range: prev(0) is 2, prev(-1) is 1 and prev(255) is
    // 2.
    auto prev = [](int seat) { return ((seat + kSeats - 1) % kSeats + kSeats) % kSeats; };
    const int first = prev(ownSeat);
    return { first, prev(first), ownSeat };
}

} // namespace LandlordResult
