#pragma once
// What the mahjong result sheet says, from the hand-result record (2008,
// 2624 bytes): per seat the score items in two passes (counted items, then
// penalty items), the multiplier line of a winner and the amounts. Widget
// free, so the texts are tested directly.
#include "games/mahjong/MahjongStandIn.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <vector>

namespace MahjongResult {

constexpr qsizetype kSize = 2624;
constexpr int kItems = 20;

struct Record {
    std::uint8_t winner = 255;
    std::array<Mahjong::MahjongSeat, 4> seats {};
    QByteArray handExtras = QByteArray(32, '\0');
    std::array<std::array<Mahjong::ScoreItem, kItems>, 4> items {};
    std::array<std::uint8_t, 4> supplier { 255, 255, 255, 255 };
    std::array<std::int16_t, 4> supplierCode {};
    std::uint8_t drawn = 0;
    std::array<std::uint8_t, 4> huKind {};
    std::array<std::int64_t, 4> amount {};
    std::array<std::int64_t, 4> total {};

    // A record of another size gives the empty record.
    static Record Decode(const QByteArray& bytes);
};

// The 台数 of the seat's items but "翻倍", "倍数", "花猪" and "杠钱"
// (compared whole: a longer name that begins with one counts).
int SumScoreItems(const Record& r, int seat);
// 2 to the power (sum - 1); a sum of 0 or less gives 0, a large one stays
// at the largest power an int holds.
int Multiplier(int sum);
bool IsPenaltyItem(const QString& name);

struct Line {
    QString text;
    int dy = 0; // pixels below the element's top
    bool second = false; // "结果台数1" (right-aligned count) rather than "结果台数"
};
// The seat's item lines in drawing order.
std::vector<Line> ItemLines(const Record& r, int seat);
// "金币：" / "积分：" / "赛分：" by game type.
QString AmountHeading(int gameType);

} // namespace MahjongResult
