/*
 * Turns a hand's result into the lines of the result sheet. SumScoreItems adds a seat's item
 * counts, and Multiplier turns that sum into a power of two. ItemLines lays out the seat's used
 * items: the ordinary items first, then a winner's 共x line, then the penalty items, each penalty
 * with an optional right-aligned count. AmountHeading picks the label of the amount column from
 * the game type.
 */
#include "games/mahjong/MahjongResultText.h"

namespace MahjongResultText {

int SumScoreItems(const MahjongResult& r, int seat)
{
    // An out-of-range seat gives 0, so callers need no check of their own.
    if (!Mahjong::IsSeat(seat))
        return 0;
    int sum = 0;
    for (const ScoreItem& item : r.scoreItems[std::size_t(seat)].items) {
        const QString& name = item.name;
        if (name == QStringLiteral("翻倍") || name == QStringLiteral("倍数") || name == QStringLiteral("花猪")
            || name == QStringLiteral("杠钱"))
            continue;
        sum += item.count;
    }
    return sum;
}

int Multiplier(int sum)
{
    if (sum <= 0)
        return 0;
    // Example: a sum of 4 gives 1 << 3 = 8. From a sum of 31 on, the shift would reach 30 or more,
    // so the result stays at 1 << 30.
    return sum - 1 >= 30 ? (1 << 30) : (1 << (sum - 1));
}

bool IsPenaltyItem(const QString& name)
{
    // Matched by substring, unlike SumScoreItems' whole-name test. 赔叫 or 杠钱 alone is not a
    // penalty; only a name holding both is.
    return name.contains(QStringLiteral("放炮")) || name.contains(QStringLiteral("花猪"))
        || (name.contains(QStringLiteral("赔叫")) && name.contains(QStringLiteral("杠钱")));
}

std::vector<Line> ItemLines(const MahjongResult& r, int seat)
{
    std::vector<Line> lines;
    if (!Mahjong::IsSeat(seat))
        return lines;
    const auto& items = r.scoreItems[std::size_t(seat)].items;
    // Only the first count items are read afterwards, so the used items must sit at the front of
    // the array.
    int count = 0;
    for (const ScoreItem& item : items)
        count += item.IsUsed();
    int e = 0;
    for (int i = 0; i < count; ++i) {
        const QString& name = items[std::size_t(i)].name;
        if (!IsPenaltyItem(name))
            lines.push_back({ name, 20 * e++, false });
    }
    // Example: two ordinary items get dy 0 and 20, and the 共x line gets 40. e then becomes 4,
    // which leaves one blank row, so the first penalty lands at 80.
    if (r.huKind[std::size_t(seat)] != 0) {
        const int m = Multiplier(SumScoreItems(r, seat));
        // No supplier seat means the seat won on its own draw (自摸); otherwise it took another
        // seat's discard (接炮).
        const QString text = r.supplier[std::size_t(seat)] == Mahjong::kNoSeat
            ? QStringLiteral("共x%1(自摸)").arg(m)
            : QStringLiteral("共x%1(接炮)").arg(m);
        lines.push_back({ text, 20 * e, false });
        e += 2;
    }
    int penalties = 0;
    for (int i = 0; i < count; ++i) {
        const ScoreItem& item = items[std::size_t(i)];
        if (!IsPenaltyItem(item.name))
            continue;
        const int dy = 20 * e + 20 * penalties++;
        lines.push_back({ item.name, dy, false });
        // The count shares its name's dy. A zero count is left out, except for 杠钱 items, which
        // show 0 too.
        if (item.count != 0 || item.name.contains(QStringLiteral("杠钱")))
            lines.push_back({ QString::number(item.count), dy, true });
    }
    return lines;
}

QString AmountHeading(int gameType)
{
    if (gameType == 1)
        return QStringLiteral("金币：");
    if (gameType == 0)
        return QStringLiteral("积分：");
    // Type 1 is 金币 and type 0 is 积分; every other type falls to 赛分.
    return QStringLiteral("赛分：");
}

} // namespace MahjongResultText
