/*
 * Implements Encode and Decode for every mahjong body. Most records use MAHJONG_CODEC: it checks
 * at compile time that the field list adds up to kSize, encodes and decodes through the shared
 * record codec, then runs a seat check. A failed check logs one line through Refuse and the body
 * is dropped. 2008 hands its bytes to MahjongResult and checks seats afterwards, and 2007 reads a
 * fixed head plus a list of claim options.
 */
#include "games/mahjong/rules/MahjongMessages.h"

#include "foundation/core/Log.h"

using namespace Mahjong;

namespace {
// Logs why a body is dropped; false, so a check reads `return Seat(...) && ...`.
bool Refuse(std::uint32_t id, const char* field, int seat)
{
    WriteLog("mahjong message %u dropped: %s %d is not a seat of the table", id, field, seat);
    return false;
}

bool Seat(std::uint32_t id, const char* field, int seat)
{
    // Refuse runs, and logs, only when IsSeat fails, so a good seat writes nothing.
    return IsSeat(seat) || Refuse(id, field, seat);
}

bool SeatOrNone(std::uint32_t id, const char* field, int seat)
{
    // Same as Seat, but the "none" value is accepted too.
    return IsSeatOrNone(seat) || Refuse(id, field, seat);
}

template <class R, class Check>
std::optional<R> DecodeChecked(const void* data, qsizetype size, Check&& check)
{
    // A body that fails to decode comes back empty without running the check. Only a decoded
    // record that fails its check is dropped.
    auto record = Wire::DecodeRecord<R>(data, size);
    if (record && !check(*record))
        return std::nullopt;
    return record;
}
} // namespace

// kId names the message in the check's log lines. It is marked maybe_unused because a check such
// as 2003's plain true never reads it.
#define MAHJONG_CODEC(R, id, check)                                                                          \
    static_assert(Wire::RecordWidth<R>() == R::kSize, "the fields of " #R " must add up to its kSize");      \
    QByteArray R::Encode() const                                                                             \
    {                                                                                                        \
        return Wire::EncodeRecord(*this);                                                                    \
    }                                                                                                        \
    std::optional<R> R::Decode(const void* data, qsizetype size)                                             \
    {                                                                                                        \
        [[maybe_unused]] constexpr std::uint32_t kId = id;                                                   \
        return DecodeChecked<R>(data, size, [](const R& b) { return check; });                               \
    }

// Each line ties a record to its id and seat rule. Because of && the first bad seat logs and stops
// the check. 2003 always passes. 560033's seat is a 32-bit field compared unsigned, so 4 is
// refused. 2010 checks the restored state's own seats, two seat-or-none fields and each of the
// four suppliers.
MAHJONG_CODEC(MahjongActionBody, MJM_ACTION,
    Seat(kId, "current seat", b.currentSeat) && Seat(kId, "acting seat", b.actingSeat))
MAHJONG_CODEC(MahjongAnnounceBody, MJM_ANNOUNCE, Seat(kId, "announcing seat", b.seat))
MAHJONG_CODEC(MahjongRefreshBody, MJM_REFRESH, true)
MAHJONG_CODEC(MahjongNewHandBody, MJM_NEW_HAND,
    Seat(kId, "current seat", b.currentSeat) && Seat(kId, "dealer", b.dealer)
        && Seat(kId, "dice seat", b.diceSeat))
MAHJONG_CODEC(MahjongStepBody, MJM_STEP,
    Seat(kId, "current seat", b.currentSeat) && Seat(kId, "discarding seat", b.discardSeat))
MAHJONG_CODEC(MahjongThreeChowsBody, MJM_THREE_CHOWS,
    Seat(kId, "current seat", b.currentSeat) && Seat(kId, "contractor", b.contractorSeat)
        && Seat(kId, "other party", b.otherSeat))
MAHJONG_CODEC(MahjongThinkTimeBody, MJM_THINK_TIME, Seat(kId, "seat", b.seat))
MAHJONG_CODEC(MahjongDrawBody, MJM_DRAW,
    Seat(kId, "current seat", b.currentSeat) && SeatOrNone(kId, "last discarding seat", b.lastDiscardSeat))
MAHJONG_CODEC(MahjongSuitDoneBody, MJM_SUIT_DONE, Seat(kId, "seat", b.seat))
MAHJONG_CODEC(MahjongPlayBeginBody, MJM_PLAY_BEGIN, Seat(kId, "current seat", b.currentSeat))
MAHJONG_CODEC(MahjongHuBody, MJM_HU, Seat(kId, "winner", b.seat) && SeatOrNone(kId, "supplier", b.supplier))
MAHJONG_CODEC(MahjongAutoPlayBody, MSG_AUTOPLAY_STATE,
    b.seat < std::uint32_t(kSeats) || Refuse(kId, "seat", int(b.seat)))
MAHJONG_CODEC(MahjongChoiceBody, MJM_C_CHOICE, Seat(kId, "own seat", b.seat))
MAHJONG_CODEC(MahjongDiscardBody, MJM_C_DISCARD, Seat(kId, "own seat", b.seat))
MAHJONG_CODEC(MahjongMissingSuitBody, MJM_C_MISSING_SUIT, Seat(kId, "own seat", b.seat))

MAHJONG_CODEC(MahjongRestoreBody, MJM_RESTORE,
    b.state.SeatsValid() && SeatOrNone(kId, "last discarding seat", b.turn.lastDiscardSeat)
        && SeatOrNone(kId, "dice seat", b.dice.diceSeat)
        && std::all_of(b.huSupplier.begin(), b.huSupplier.end(),
            [](std::uint8_t s) { return SeatOrNone(MJM_RESTORE, "supplier", s); }))

// --- 2008 ---

QByteArray MahjongResultBody::Encode() const
{
    // 2008's bytes are exactly MahjongResult's encoding.
    return result.Encode();
}

std::optional<MahjongResultBody> MahjongResultBody::Decode(const void* data, qsizetype size)
{
    auto result = MahjongResult::Decode(data, size);
    if (!result)
        return std::nullopt;
    // After MahjongResult decodes, the winner and every supplier must be a seat or none; the first
    // failure logs and drops the body.
    if (!SeatOrNone(MJM_RESULT, "winner", result->winner))
        return std::nullopt;
    for (std::uint8_t s : result->supplier)
        if (!SeatOrNone(MJM_RESULT, "supplier", s))
            return std::nullopt;
    return MahjongResultBody { *result };
}

// --- 2007 ---

bool MahjongDiscardOptionsBody::SizeFits(qsizetype size)
{
    // For example, 486 bytes leaves 40 after the head, which is two 20-byte options. 450 leaves 4
    // and is refused.
    return size >= kHeadSize && (size - kHeadSize) % ChoiceOption::kSize == 0;
}
// The head fields must add up to exactly 446 bytes.
static_assert(Wire::FieldsWidth(MahjongDiscardOptionsBody::Fields()) == MahjongDiscardOptionsBody::kHeadSize);

QByteArray MahjongDiscardOptionsBody::Encode() const
{
    // The writer is sized up front for the head plus every option.
    Wire::ByteWriter w(kHeadSize + options.size() * ChoiceOption::kSize);
    Wire::EncodeFields(w, *this, Fields());
    for (const ChoiceOption& o : options)
        Wire::EncodeFields(w, o, ChoiceOption::Fields());
    return w.Take();
}

std::optional<MahjongDiscardOptionsBody> MahjongDiscardOptionsBody::Decode(const void* data, qsizetype size)
{
    // Null data or a size with a partial option is refused before anything is read.
    if (!data || !SizeFits(size))
        return std::nullopt;
    // The reader covers only the head; the options are read separately from the bytes behind it.
    Wire::ByteReader r(data, kHeadSize);
    MahjongDiscardOptionsBody b;
    Wire::DecodeFields(r, b, Fields());
    // The number of options follows from the size checked above.
    b.options = Wire::DecodeRecordList<ChoiceOption>(data, size, kHeadSize);
    // The seats are checked only after the whole body is read; the options carry no seat check
    // here.
    if (!Seat(MJM_DISCARD, "current seat", b.currentSeat)
        || !Seat(MJM_DISCARD, "discarding seat", b.discardSeat))
        return std::nullopt;
    return b;
}
