#include "games/mahjong/MahjongResultText.h"

#include "foundation/core/ByteIo.h"

#include <climits>

namespace MahjongResult {

using Wire::ByteReader;

Record Record::Decode(const QByteArray& bytes)
{
    Record out;
    if (bytes.size() != kSize)
        return out;
    ByteReader r(bytes);
    out.winner = r.U8();
    r.Skip(1);
    for (auto& s : out.seats)
        s = Mahjong::ReadSeat(r);
    r.Skip(2);
    out.handExtras = r.Raw(32);
    for (auto& seat : out.items)
        for (auto& item : seat) {
            for (char& c : item.name)
                c = char(r.U8());
            item.count = std::int16_t(r.U16());
        }
    r.Skip(4);
    for (auto& v : out.supplier)
        v = r.U8();
    for (auto& v : out.supplierCode)
        v = std::int16_t(r.U16());
    out.drawn = r.U8();
    for (auto& v : out.huKind)
        v = r.U8();
    r.Skip(15);
    for (auto& v : out.amount)
        v = r.I64();
    for (auto& v : out.total)
        v = r.I64();
    return out;
}

int SumScoreItems(const Record& r, int seat)
{
    if (seat < 0 || seat > 3)
        return 0;
    int sum = 0;
    for (const Mahjong::ScoreItem& item : r.items[std::size_t(seat)]) {
        const QString name = item.Name();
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
    // 2^30 is the largest power of two an int holds.
    return sum - 1 >= 30 ? (1 << 30) : (1 << (sum - 1));
}

bool IsPenaltyItem(const QString& name)
{
    return name.contains(QStringLiteral("放炮")) || name.contains(QStringLiteral("花猪"))
        || (name.contains(QStringLiteral("赔叫")) && name.contains(QStringLiteral("杠钱")));
}

std::vector<Line> ItemLines(const Record& r, int seat)
{
    std::vector<Line> lines;
    if (seat < 0 || seat > 3)
        return lines;
    const auto& items = r.items[std::size_t(seat)];
    int count = 0;
    for (const Mahjong::ScoreItem& item : items)
        count += !item.Name().isEmpty();
    int e = 0;
    for (int i = 0; i < count; ++i) {
        const QString name = items[std::size_t(i)].Name();
        if (!IsPenaltyItem(name))
            lines.push_back({ name, 20 * e++, false });
    }
    if (r.huKind[std::size_t(seat)] != 0) {
        const int m = Multiplier(SumScoreItems(r, seat));
        const QString text = r.supplier[std::size_t(seat)] == 255 ? QStringLiteral("共x%1(自摸)").arg(m)
                                                                   : QStringLiteral("共x%1(接炮)").arg(m);
        lines.push_back({ text, 20 * e, false });
        e += 2;
    }
    int penalties = 0;
    for (int i = 0; i < count; ++i) {
        const Mahjong::ScoreItem& item = items[std::size_t(i)];
        const QString name = item.Name();
        if (!IsPenaltyItem(name))
            continue;
        const int dy = 20 * e + 20 * penalties++;
        lines.push_back({ name, dy, false });
        if (item.count != 0 || name.contains(QStringLiteral("杠钱")))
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
    return QStringLiteral("赛分：");
}

} // namespace MahjongResult
