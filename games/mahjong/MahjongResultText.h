#pragma once
// What the mahjong result sheet says, from the hand result (2008): per seat
// the score items in two passes (counted items, then penalty items), the
// multiplier line of a winner and the amounts. Widget free, so the texts
// are tested directly.
#include "games/mahjong/rules/MahjongRecords.h"

#include <QString>
#include <vector>

namespace MahjongResultText {

// The 台数 of the seat's items but "翻倍", "倍数", "花猪" and "杠钱"
// (compared whole: a longer name that begins with one counts).
int SumScoreItems(const MahjongResult& r, int seat);
// 2 to the power (sum - 1); a sum of 0 or less gives 0, and a sum past the
// largest power an int holds stays at that power.
int Multiplier(int sum);
bool IsPenaltyItem(const QString& name);

struct Line {
    QString text;
    int dy = 0; // pixels below the element's top
    bool count = false; // "结果台数1" (the right-aligned count) rather than "结果台数"
    bool operator==(const Line&) const = default;
};
// The seat's item lines in drawing order.
std::vector<Line> ItemLines(const MahjongResult& r, int seat);
// "金币：" / "积分：" / "赛分：" by game type.
QString AmountHeading(int gameType);

} // namespace MahjongResultText
