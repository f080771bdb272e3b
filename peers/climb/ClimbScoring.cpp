#include "peers/climb/ClimbScoring.h"

#include "foundation/core/GbkCodec.h"

#include <algorithm>
#include <array>

using namespace Climb;

namespace {
// The result's text field is 64 bytes, its terminating zero among them.
constexpr qsizetype kTextBytes = 63;

QString CutToBytes(const QString& text, qsizetype bytes)
{
    return Gbk::Decode(Gbk::EncodeCut(text, bytes));
}

// The two winners' nicknames joined, within room bytes: a name too long
// for half the room gives way first, cut at a whole character.
QString WinnerNames(const QString& first, const QString& second, qsizetype room)
{
    const QString separator = QStringLiteral("、");
    room -= Gbk::Encode(separator).size();
    const QString a = CutToBytes(first, std::max(room / 2, room - Gbk::Encode(second).size()));
    const QString b = CutToBytes(second, room - Gbk::Encode(a).size());
    return a + separator + b;
}
} // namespace

namespace ClimbScoring {
int XiCount(CClimbCardLogic& rules, const ClimbCardRow& hand, ClimbCardRow* cards)
{
    std::array<int, 17> held {};
    for (CardId c : hand) {
        const int face = rules.FaceOf(c);
        if (face >= 0 && face < int(held.size()))
            ++held[std::size_t(face)];
    }
    int count = 0;
    for (int n : held)
        count += n >= kXiFaceCount ? 1 : 0;
    if (cards) {
        *cards = EmptyClimbRow();
        std::size_t out = 0;
        for (CardId c : hand) {
            const int face = rules.FaceOf(c);
            if (face >= 0 && face < int(held.size()) && held[std::size_t(face)] >= kXiFaceCount)
                (*cards)[out++] = c;
        }
    }
    return count;
}

ClimbResult Score(const ClimbScene& scene, const std::vector<int>& finishOrder, std::int32_t baseStake,
    const std::array<QString, kSeats>& nicknames)
{
    ClimbResult r;
    // The side whose two seats played out first wins.
    int winningSide = -1;
    std::array<int, 2> out {};
    for (int seat : finishOrder) {
        if (!IsSeat(seat))
            continue;
        if (++out[std::size_t(seat % 2)] == 2 && winningSide < 0)
            winningSide = seat % 2;
    }
    if (winningSide < 0)
        winningSide = !finishOrder.empty() && IsSeat(finishOrder.front()) ? finishOrder.front() % 2 : 0;
    const int losingSide = 1 - winningSide;
    // Both seats of the losers still holding cards doubles the stake.
    const int multiplier = out[std::size_t(losingSide)] == 0 ? 2 : 1;

    std::array<int, 2> points {};
    std::array<int, 2> xi {};
    for (int s = 0; s < kSeats; ++s) {
        const ClimbSeat& seat = scene.m_Seats[std::size_t(s)];
        points[std::size_t(s % 2)] += seat.m_nPoints;
        xi[std::size_t(s % 2)] += scene.m_Declared[std::size_t(s)] ? seat.m_nBonus : 0;
    }
    // The losers pay the winners: the stake (doubled for 双下), and what the
    // winners' declared 喜 and captured points come out ahead by. What the
    // losers are ahead by lowers that extra to nothing at most: the sheet
    // shows the winners winning, so they never pay, and a 双下 always pays
    // its double stake.
    const auto w = std::size_t(winningSide);
    const auto l = std::size_t(losingSide);
    const std::int32_t extra = std::max(0, (xi[w] - xi[l]) + (points[w] - points[l]) / 100) * baseStake;
    const std::int32_t won = multiplier * baseStake + extra;
    for (int s = 0; s < kSeats; ++s) {
        const bool winner = s % 2 == winningSide;
        ClimbSeat seat = scene.m_Seats[std::size_t(s)];
        seat.m_bWon = winner ? 1 : 0;
        r.seats[std::size_t(s)] = seat;
        r.scores[std::size_t(s)] = winner ? won : -won;
        r.coins[std::size_t(s)] = r.scores[std::size_t(s)];
    }
    // The winners by name (a free seat is the computer's), cut so that
    // what follows them always fits the field.
    const QString outcome = QStringLiteral("胜%1  分 %2 : %3")
                                .arg(multiplier == 2 ? QStringLiteral(" 双下") : QString())
                                .arg(points[w])
                                .arg(points[l]);
    auto nameOf = [&nicknames](int seat) {
        const QString& name = nicknames[std::size_t(seat)];
        return name.isEmpty() ? QStringLiteral("电脑") : name;
    };
    const qsizetype room = kTextBytes - Gbk::Encode(outcome).size();
    r.text = WinnerNames(nameOf(winningSide), nameOf(winningSide + 2), room) + outcome;
    return r;
}
} // namespace ClimbScoring
