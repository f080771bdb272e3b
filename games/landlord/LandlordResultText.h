#pragma once
// What the landlord result sheet says, worked out from the 232-byte
// game-over record and the game type, without any widget: the score column
// by game type, the score texts, the outcome line and the order of the rows.
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace LandlordResult {

constexpr int kSeats = 3;
constexpr qsizetype kRecordSize = 232;
// Where the record keeps the hands (won flag first) and the score changes.
constexpr qsizetype kHandsOffset = 10;
constexpr qsizetype kHandSize = 54;
constexpr qsizetype kCoinsOffset = 196;
constexpr qsizetype kPointsOffset = 208;
constexpr qsizetype kMatchPointsOffset = 220;

// The score column of a game type: coins for 1, 5, 7; points for 0, 4, 8;
// match points for 3, 6; none (empty heading, offset -1) for the others.
QString ScoreHeading(int gameType);
qsizetype ScoreOffset(int gameType);

// The seat's score change in the column of the game type; none for a game
// type without a score, a seat off the table or a short record.
std::optional<std::int32_t> ScoreOf(const QByteArray& record, int gameType, int seat);

// "%s %d" of the sign ("+" above 0, "-" below 0, nothing for 0) and the
// magnitude: "+ 20", "- 15", " 0".
QString ScoreText(std::int32_t value);

// The seat's won flag (non-zero: the seat's side won); false for a seat off
// the table or a short record.
bool WonFlag(const QByteArray& record, int seat);

// "地主胜！" or "地主被打败！", a line break, and "加倍：×%d" when the
// multiplier is above 1.
QString OutcomeText(bool landlordWon, int multiplier);

// The ordinary game types run the 30-second ready countdown after a hand;
// 4, 5, 7, 8 and 9 do not.
bool HasReadyCountdown(int gameType);

// Seats of the three rows: the seat before the own seat, the seat before
// that, then the own seat.
std::array<int, kSeats> RowSeats(int ownSeat);

} // namespace LandlordResult
