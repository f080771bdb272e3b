/*
 * Builds the default wall and the pass claim option, and encodes and decodes the table state
 * through the generic record codec. Decode adds a seat check on top of the codec's own parsing,
 * and compile-time checks tie each field list to its fixed record size.
 */
#include "games/mahjong/rules/MahjongRecords.h"

#include "foundation/core/Log.h"

Wall FaceDownWall()
{
    Wall wall;
    for (int i = 0; i < Mahjong::kWallSize; ++i)
        wall[std::size_t(i)] = WallEntry { std::uint8_t(i), 0, Mahjong::kEmpty };
    return wall;
}

ChoiceOption ChoiceOption::Pass()
{
    ChoiceOption o;
    o.action = Mahjong::kActPass;
    o.tiles.fill(0);
    o.claimedTile = 0;
    return o;
}

WIRE_RECORD_CODEC(MahjongResult)

QByteArray MahjongTableState::Encode() const
{
    return Wire::EncodeRecord(*this);
}

std::optional<MahjongTableState> MahjongTableState::Decode(const void* data, qsizetype size)
{
    auto state = Wire::DecodeRecord<MahjongTableState>(data, size);
    // Only a state that decoded is checked; failing the seat check gives nullopt just like a
    // decode failure, and SeatsValid logs which byte was refused.
    if (state && !state->SeatsValid())
        return std::nullopt;
    return state;
}
// Each field list must add up to the declared kSize, so adding, removing or resizing a field
// without updating kSize fails the build.
static_assert(Wire::RecordWidth<MahjongTableState>() == MahjongTableState::kSize);
static_assert(Wire::RecordWidth<SeatTiles>() == SeatTiles::kSize);
static_assert(Wire::RecordWidth<MahjongSeat>() == MahjongSeat::kSize);
static_assert(Wire::RecordWidth<ChoiceOption>() == ChoiceOption::kSize);
static_assert(Wire::RecordWidth<ScoreSheet>() == ScoreSheet::kSize);

bool MahjongTableState::SeatsValid() const
{
    if (!Mahjong::IsSeatOrNone(m_nCurrentSeat)) {
        WriteLog("mahjong table state refused: current seat %d is not a seat of the table", m_nCurrentSeat);
        return false;
    }
    if (!Mahjong::IsSeatOrNone(m_byDealer)) {
        WriteLog("mahjong table state refused: dealer %d is not a seat of the table", m_byDealer);
        return false;
    }
    return true;
}
