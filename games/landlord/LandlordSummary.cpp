#include "games/landlord/LandlordSummary.h"

#include "foundation/core/GbkCodec.h"
#include "frame/ChatMarkup.h"

#include <cstdlib>

namespace LandlordSummary {

std::optional<std::int32_t> ValueOf(const GameOverBody& result, int gameType, int seat)
{
    if (!Landlord::IsSeat(seat))
        return std::nullopt;
    const auto s = std::size_t(seat);
    switch (gameType) {
    case 0:
    case 4:
    case 8:
        return result.points[s];
    case 3:
    case 6:
    case 9:
        return result.matchPoints[s];
    case 1:
    case 5:
    case 7:
        return result.coins[s];
    default:
        return std::nullopt;
    }
}

QString Line(const QString& nickname, std::int32_t value, int panelWidth)
{
    const int width = panelWidth > 180 ? 20 : 14;
    // The blank in front belongs to the padded column. The columns line up
    // by the width the text takes on the wire, where a Chinese character is
    // two bytes.
    const QString name = QStringLiteral(" ") + ChatPlainText(nickname);
    const qsizetype used = Gbk::Encode(name).size();
    const QString padded = name + QString(std::max<qsizetype>(0, width - used), QLatin1Char(' '));
    const QString number = value < 0 ? QStringLiteral("-%1").arg(std::llabs(std::int64_t(value)))
                                     : QStringLiteral(" %1").arg(value);
    return padded + QStringLiteral(" ") + number;
}

} // namespace LandlordSummary
