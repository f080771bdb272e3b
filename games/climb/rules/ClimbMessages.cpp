/*
 * Turns climbing message bodies into bytes and back. Fixed-width records are encoded and decoded
 * through the wire record codec, and the CLIMB_ENCODE macro gives each one its Encode after
 * checking at compile time that its fields fill kSize. Client-bound bodies pass a seat check after
 * decoding, which logs and drops any seat byte that names no seat; the server-bound play, pass and
 * declare bodies are decoded without a check. Both quick chat bodies are laid out by hand, with
 * GBK text in zero-filled fields. Two helpers pack card lists into fixed rows and count them.
 */
#include "games/climb/rules/ClimbMessages.h"

#include "foundation/core/ByteIo.h"
#include "foundation/core/GbkCodec.h"
#include "foundation/core/Log.h"
#include "frame/wire/RecordCodec.h"

#include <algorithm>
#include <cstring>

using namespace Climb;

// Keeps the cards other than -1 in their order and packs them to the front of the row; cards past
// the row's size are dropped. For example, {5, -1, 7} gives 5 and 7, and the rest of the row stays
// as EmptyClimbRow left it.
ClimbCardRow MakeClimbRow(std::span<const CardId> cards)
{
    ClimbCardRow row = EmptyClimbRow();
    std::size_t n = 0;
    for (CardId c : cards)
        if (c != -1 && n < row.size())
            row[n++] = c;
    return row;
}

// Counts every place that is not -1, wherever it lies, so a gap inside a row is skipped and does
// not end the count.
int CountClimbCards(const ClimbCardRow& row)
{
    return int(std::count_if(row.begin(), row.end(), [](CardId c) { return c != -1; }));
}

namespace {
// Logs why a message is dropped for a seat byte that is no seat of the
// table; always false.
bool RefuseSeat(std::uint32_t id, const char* field, int seat)
{
    WriteLog("climbing message %u dropped: %s %d is not a seat of the table", id, field, seat);
    // Returning false lets each check be written as IsSeat(x) || RefuseSeat(...), so the log line
    // is written only when the seat fails.
    return false;
}

// The no-seat byte passes alongside real seats, for fields that may name nobody, such as a trick
// winner or the seat to act in a restore outside a hand.
bool SeatOrNoneByte(int seat)
{
    return IsSeat(seat) || seat == kNoSeatByte;
}

// Decodes R from exactly its size, then lets check refuse it.
template <class R, class Check> std::optional<R> DecodeChecked(const void* data, qsizetype size, Check check)
{
    // A record that fails to decode comes back empty without running check, so check only ever
    // sees a fully decoded record.
    std::optional<R> r = Wire::DecodeRecord<R>(data, size);
    if (r && !check(*r))
        return std::nullopt;
    return r;
}

// Used where nothing is checked after decoding: the result and the client play, pass and declare
// bodies.
template <class R> std::optional<R> DecodePlain(const void* data, qsizetype size)
{
    return Wire::DecodeRecord<R>(data, size);
}

// A zero-terminated text of a fixed field, read within the field and the body.
QByteArray ReadZeroTerminated(const char* body, qsizetype size, qsizetype offset, qsizetype width)
{
    // An offset past the body gives an empty text. Otherwise the read stops at the first zero, the
    // field's end or the body's end, whichever comes first. For example, with size 20, offset 8
    // and width 28, room is 12, so at most 12 bytes are read.
    if (offset >= size)
        return {};
    const qsizetype room = std::min(width, size - offset);
    const char* start = body + offset;
    const auto* zero = static_cast<const char*>(std::memchr(start, 0, std::size_t(room)));
    return QByteArray(start, zero ? qsizetype(zero - start) : room);
}

// A field the body does not fully hold reads as 0; for example, offset 36 needs a body of at least
// 40 bytes.
std::uint32_t ReadU32At(const char* body, qsizetype size, qsizetype offset)
{
    return offset + 4 <= size ? Wire::GetU32(body + offset) : 0;
}

// The text is cut by Gbk::CutBytes to width - 1 bytes, so the field's last byte is never written.
// In the zero-filled buffer of QuickChatBytes, the text therefore stays zero-terminated.
void PutText(QByteArray& bytes, qsizetype offset, qsizetype width, const QByteArray& gbk)
{
    const QByteArray cut = Gbk::CutBytes(gbk, width - 1);
    std::copy(cut.begin(), cut.end(), bytes.begin() + offset);
}
} // namespace

// A record whose field widths do not add up to kSize fails to compile, so Encode always produces
// exactly the size its Decode expects.
#define CLIMB_ENCODE(R)                                                                                      \
    static_assert(Wire::RecordWidth<R>() == R::kSize, "the fields of " #R " must add up to its kSize");      \
    QByteArray R::Encode() const                                                                             \
    {                                                                                                        \
        return Wire::EncodeRecord(*this);                                                                    \
    }

// The same width check, for records that get no Encode of their own in this file.
static_assert(Wire::RecordWidth<ClimbSeat>() == ClimbSeat::kSize);
static_assert(Wire::RecordWidth<ClimbScene>() == ClimbScene::kSize);
static_assert(Wire::RecordWidth<ClimbPlayState>() == ClimbPlayState::kSize);

CLIMB_ENCODE(ClimbPlayBeginBody)
std::optional<ClimbPlayBeginBody> ClimbPlayBeginBody::Decode(const void* data, qsizetype size)
{
    return DecodeChecked<ClimbPlayBeginBody>(data, size, [](const ClimbPlayBeginBody& b) {
        // Only a real seat passes here; the no-seat byte is refused as a leading seat.
        return IsSeat(b.leadSeat) || RefuseSeat(CLM_PLAY_BEGIN, "leading seat", b.leadSeat);
    });
}

CLIMB_ENCODE(ClimbPlayBody)
std::optional<ClimbPlayBody> ClimbPlayBody::Decode(const void* data, qsizetype size)
{
    return DecodeChecked<ClimbPlayBody>(data, size, [](const ClimbPlayBody& b) {
        // Both the seat that played and the seat to act must be real seats; only the first field
        // that fails is logged.
        if (!IsSeat(b.seat))
            return RefuseSeat(CLM_PLAY, "seat that played", b.seat);
        if (!IsSeat(b.nextSeat))
            return RefuseSeat(CLM_PLAY, "seat to act", b.nextSeat);
        return true;
    });
}

CLIMB_ENCODE(ClimbPassBody)
std::optional<ClimbPassBody> ClimbPassBody::Decode(const void* data, qsizetype size)
{
    return DecodeChecked<ClimbPassBody>(data, size, [](const ClimbPassBody& b) {
        return IsSeat(b.nextSeat) || RefuseSeat(CLM_PASS, "seat to act", b.nextSeat);
    });
}

CLIMB_ENCODE(ClimbTrickOverBody)
std::optional<ClimbTrickOverBody> ClimbTrickOverBody::Decode(const void* data, qsizetype size)
{
    return DecodeChecked<ClimbTrickOverBody>(data, size, [](const ClimbTrickOverBody& b) {
        if (!IsSeat(b.leadSeat))
            return RefuseSeat(CLM_TRICK_OVER, "leading seat", b.leadSeat);
        // The trick winner may be the no-seat byte, while the leading seat above must be a real
        // seat.
        if (!SeatOrNoneByte(b.winnerSeat))
            return RefuseSeat(CLM_TRICK_OVER, "trick winner", b.winnerSeat);
        return true;
    });
}

CLIMB_ENCODE(ClimbDealBody)
std::optional<ClimbDealBody> ClimbDealBody::Decode(const void* data, qsizetype size)
{
    return DecodeChecked<ClimbDealBody>(data, size, [](const ClimbDealBody& b) {
        return IsSeat(b.actSeat) || RefuseSeat(CLM_DEAL, "seat to act", b.actSeat);
    });
}

CLIMB_ENCODE(ClimbBonusBody)
std::optional<ClimbBonusBody> ClimbBonusBody::Decode(const void* data, qsizetype size)
{
    return DecodeChecked<ClimbBonusBody>(data, size,
        [](const ClimbBonusBody& b) { return IsSeat(b.seat) || RefuseSeat(CLM_BONUS, "seat", b.seat); });
}

CLIMB_ENCODE(ClimbRestoreBody)
std::optional<ClimbRestoreBody> ClimbRestoreBody::Decode(const void* data, qsizetype size)
{
    return DecodeChecked<ClimbRestoreBody>(data, size, [](const ClimbRestoreBody& b) {
        // Outside a hand no seat needs to act.
        if (!SeatOrNoneByte(b.scene.m_nActSeat))
            return RefuseSeat(CLM_RESTORE, "seat to act", b.scene.m_nActSeat);
        // Once the state is other than kStateNone, the no-seat byte no longer passes. Together
        // with the step above, this allows it only outside a hand.
        if (b.scene.m_byState != kStateNone && !IsSeat(b.scene.m_nActSeat))
            return RefuseSeat(CLM_RESTORE, "seat to act", b.scene.m_nActSeat);
        // The last player uses -1 for nobody, whereas the trick seat below uses the no-seat byte.
        if (b.play.m_nLastPlayer != -1 && !IsSeat(b.play.m_nLastPlayer))
            return RefuseSeat(CLM_RESTORE, "last player", b.play.m_nLastPlayer);
        if (!SeatOrNoneByte(b.play.m_nTrickSeat))
            return RefuseSeat(CLM_RESTORE, "trick seat", b.play.m_nTrickSeat);
        return true;
    });
}

CLIMB_ENCODE(ClimbResult)
std::optional<ClimbResult> ClimbResult::Decode(const void* data, qsizetype size)
{
    return DecodePlain<ClimbResult>(data, size);
}

CLIMB_ENCODE(ClimbDeclareResultBody)
std::optional<ClimbDeclareResultBody> ClimbDeclareResultBody::Decode(const void* data, qsizetype size)
{
    return DecodeChecked<ClimbDeclareResultBody>(data, size, [](const ClimbDeclareResultBody& b) {
        return IsSeat(b.seat) || RefuseSeat(CLM_DECLARE_RESULT, "seat", b.seat);
    });
}

CLIMB_ENCODE(ClimbFinishRankBody)
std::optional<ClimbFinishRankBody> ClimbFinishRankBody::Decode(const void* data, qsizetype size)
{
    return DecodeChecked<ClimbFinishRankBody>(data, size, [](const ClimbFinishRankBody& b) {
        return IsSeat(b.seat) || RefuseSeat(CLM_FINISH_RANK, "seat", b.seat);
    });
}

CLIMB_ENCODE(ClimbAutoPlayStateBody)
std::optional<ClimbAutoPlayStateBody> ClimbAutoPlayStateBody::Decode(const void* data, qsizetype size)
{
    return DecodeChecked<ClimbAutoPlayStateBody>(data, size, [](const ClimbAutoPlayStateBody& b) {
        return IsSeat(b.seat) || RefuseSeat(MSG_AUTOPLAY_STATE, "seat", b.seat);
    });
}

// Bodies from clients are decoded without any seat check.
CLIMB_ENCODE(ClimbClientPlayBody)
std::optional<ClimbClientPlayBody> ClimbClientPlayBody::Decode(const void* data, qsizetype size)
{
    return DecodePlain<ClimbClientPlayBody>(data, size);
}

CLIMB_ENCODE(ClimbClientPassBody)
std::optional<ClimbClientPassBody> ClimbClientPassBody::Decode(const void* data, qsizetype size)
{
    return DecodePlain<ClimbClientPassBody>(data, size);
}

CLIMB_ENCODE(ClimbClientDeclareBody)
std::optional<ClimbClientDeclareBody> ClimbClientDeclareBody::Decode(const void* data, qsizetype size)
{
    return DecodePlain<ClimbClientDeclareBody>(data, size);
}

// --- quick chat: +0 user id, +4 zero, +8 nickname (28 bytes; in 1014 the
// last four of them are the bubble flag), +36 phrase length, +40 phrase
// (260 bytes), +300 zeros ---

namespace {
// Offsets of the layout above. The client-bound nickname field is kFlagAt - kNicknameAt = 24 bytes
// wide because the flag takes its last four bytes, while the server-bound body uses the full
// kNicknameField.
constexpr qsizetype kNicknameAt = 8;
constexpr qsizetype kFlagAt = 32;
constexpr qsizetype kLengthAt = 36;
constexpr qsizetype kPhraseAt = 40;

QByteArray QuickChatBytes(std::uint32_t userId, const QString& nickname, qsizetype nicknameWidth,
    std::uint32_t flag, const QByteArray& phrase)
{
    // Starting from all zeros means every byte not written below, including the text padding and
    // the tail from +300, goes out as zero.
    QByteArray bytes(kQuickChatSize, '\0');
    Wire::PutU32(bytes.data(), userId);
    PutText(bytes, kNicknameAt, nicknameWidth, Gbk::Encode(nickname));
    // A zero flag is left to the zero fill, which gives the same bytes. With the 24-byte width,
    // the nickname is written up to byte 30 at most, so it never overlaps the flag.
    if (flag)
        Wire::PutU32(bytes.data() + kFlagAt, flag);
    // The phrase is first cut at its own zero, so the length written next counts only the bytes
    // before it. For example, "ab\0cd" gives length 2 and the text "ab".
    const QByteArray cut = Gbk::CutBytes(
        phrase.left(phrase.indexOf('\0') < 0 ? phrase.size() : phrase.indexOf('\0')), kPhraseField - 1);
    Wire::PutU32(bytes.data() + kLengthAt, std::uint32_t(cut.size()));
    PutText(bytes, kPhraseAt, kPhraseField, cut);
    return bytes;
}
} // namespace

QByteArray ClimbQuickChatBody::Encode() const
{
    // Passes the 24-byte nickname width so the nickname stops before the flag's four bytes.
    return QuickChatBytes(userId, nickname, kFlagAt - kNicknameAt, noBubble, phrase);
}

std::optional<ClimbQuickChatBody> ClimbQuickChatBody::Decode(const void* data, qsizetype size)
{
    // Any length is taken: the fields are read where the body holds them,
    // and bytes past the record are left unread.
    if (size < 0 || (!data && size > 0))
        return std::nullopt;
    const auto* body = static_cast<const char*>(data);
    ClimbQuickChatBody b;
    // An empty body gives a default record; a partial body fills only the fields it covers,
    // leaving numbers at 0 and texts empty.
    if (size == 0)
        return b;
    b.userId = ReadU32At(body, size, 0);
    // The flag takes the last four bytes of the nickname's field.
    b.nickname = Gbk::Decode(ReadZeroTerminated(body, size, kNicknameAt, kFlagAt - kNicknameAt));
    b.noBubble = ReadU32At(body, size, kFlagAt);
    // The phrase is kept as raw bytes and bounded by its zero; the length field at kLengthAt is
    // never read.
    b.phrase = ReadZeroTerminated(body, size, kPhraseAt, kPhraseField);
    return b;
}

QByteArray ClimbClientQuickChatBody::Encode() const
{
    // A zero flag writes nothing at kFlagAt, and the nickname may use its whole kNicknameField
    // width.
    return QuickChatBytes(userId, nickname, kNicknameField, 0, phrase);
}

std::optional<ClimbClientQuickChatBody> ClimbClientQuickChatBody::Decode(const void* data, qsizetype size)
{
    // Unlike the client-bound body, only a body of exactly kSize bytes is taken.
    if (!data || size != kSize)
        return std::nullopt;
    const auto* body = static_cast<const char*>(data);
    ClimbClientQuickChatBody b;
    b.userId = Wire::GetU32(body);
    b.nickname = Gbk::Decode(ReadZeroTerminated(body, size, kNicknameAt, kNicknameField));
    // The length field is the sender's word; the text ends at its zero.
    b.phrase = ReadZeroTerminated(body, size, kPhraseAt, kPhraseField);
    return b;
}
