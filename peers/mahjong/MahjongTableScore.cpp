// How the mahjong table scores a hand: each win is worth 台 by its items
// (平胡 1, 自摸 1, 杠上开花 1, 清一色 2, 碰碰胡 1, 无百搭 1, one 根 per kind
// held four times); the winner gets base × 2^(台 - 1), the exponent capped
// at 16, from the discarder, or from every seat still playing on a
// self-drawn win. A seat that fed three chows (承包) pays for its chower's
// win alone. Kongs pay at once: 刮风 2 base from the discarder of an
// exposed kong, 1 base from every seat still playing for an added one;
// 下雨 (a concealed kong) 2 base from every
// seat still playing. Only a win's items carry their 台: the client sums a
// seat's items into the win's multiplier, and a seat that paid before it
// won, or that kongs, must not change it; what a seat paid or took for a
// kong shows by name alone: "刮风" / "下雨" for the seat that took it,
// "被刮风" / "被下雨" for each seat that paid, so that every seat whose coins
// moved finds the reason on the result sheet.
#include "peers/mahjong/MahjongHand.h"
#include "peers/mahjong/MahjongTableEngine.h"

using namespace Mahjong;

namespace {
constexpr int kMaxExponent = 16;
}

void CMahjongTableEngine::AddItem(int seat, const QString& name, int count)
{
    auto& items = m_Items[std::size_t(seat)].items;
    for (ScoreItem& item : items)
        if (item.name == name) {
            item.count = std::int16_t(std::clamp(item.count + count, -32768, 32767));
            return;
        }
    for (ScoreItem& item : items)
        if (!item.IsUsed()) {
            item = ScoreItem { name, std::int16_t(count) };
            return;
        }
}

void CMahjongTableEngine::Pay(int from, int to, std::int64_t amount)
{
    m_Amount[std::size_t(from)] -= amount;
    m_Amount[std::size_t(to)] += amount;
}

void CMahjongTableEngine::ScoreWin(int seat, int supplier, std::uint8_t kind)
{
    const auto i = std::size_t(seat);
    MahjongHandView v;
    for (TileId t : m_State.m_Seats[i].tiles.hand)
        if (t >= 0)
            v.tiles.push_back(StripDrawn(t));
    if (supplier != kNoSeat)
        v.tiles.push_back(m_HuTile[i]);
    v.melds = &m_State.m_Seats[i].tiles.melds;
    v.wildKind = m_Rules.WildKindOf(m_State.m_nWildIndicator);
    v.missingSuit = m_State.m_nMissingSuit[i];

    int fan = 1;
    AddItem(seat, QStringLiteral("平胡"), 1);
    if (kind == kHuSelfDrawn || kind == kHuOnKong) {
        AddItem(seat, QStringLiteral("自摸"), 1);
        ++fan;
    }
    if (kind == kHuOnKong) {
        AddItem(seat, QStringLiteral("杠上开花"), 1);
        ++fan;
    }
    if (MahjongHand::IsOneSuit(v)) {
        AddItem(seat, QStringLiteral("清一色"), 2);
        fan += 2;
    }
    if (MahjongHand::IsAllPungs(v)) {
        AddItem(seat, QStringLiteral("碰碰胡"), 1);
        ++fan;
    }
    if (MahjongHand::WildCount(v) == 0) {
        AddItem(seat, QStringLiteral("无百搭"), 1);
        ++fan;
    }
    if (const int roots = MahjongHand::FourOfAKindCount(v)) {
        AddItem(seat, QStringLiteral("根"), roots);
        fan += roots;
    }
    const std::int64_t win = std::int64_t(m_State.m_nBaseScore) << std::min(fan - 1, kMaxExponent);

    int contractor = -1;
    if (m_State.m_byStatus[i] == kStatusOtherParty)
        for (int s = 0; s < kSeats; ++s)
            if (m_State.m_byStatus[std::size_t(s)] == kStatusContractor && s != seat)
                contractor = s;
    if (supplier != kNoSeat) {
        const int payer = contractor >= 0 ? contractor : supplier;
        Pay(payer, seat, win);
        AddItem(payer, QStringLiteral("放冲"), 0);
        return;
    }
    for (int s = 0; s < kSeats; ++s)
        if (s != seat && IsActive(s)) {
            Pay(contractor >= 0 ? contractor : s, seat, win);
            AddItem(contractor >= 0 ? contractor : s, QStringLiteral("被自摸"), 0);
        }
}

void CMahjongTableEngine::ScoreKong(int seat, int supplier, std::uint8_t action)
{
    const std::int64_t base = m_State.m_nBaseScore;
    if (action == kActConcealedKong) {
        AddItem(seat, QStringLiteral("下雨"), 0);
        for (int s = 0; s < kSeats; ++s)
            if (s != seat && IsActive(s)) {
                Pay(s, seat, 2 * base);
                AddItem(s, QStringLiteral("被下雨"), 0);
            }
        return;
    }
    AddItem(seat, QStringLiteral("刮风"), 0);
    if (supplier != kNoSeat) {
        Pay(supplier, seat, 2 * base);
        AddItem(supplier, QStringLiteral("被刮风"), 0);
        return;
    }
    for (int s = 0; s < kSeats; ++s)
        if (s != seat && IsActive(s)) {
            Pay(s, seat, base);
            AddItem(s, QStringLiteral("被刮风"), 0);
        }
}
