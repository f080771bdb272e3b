/*
 * Encoders and decoders of the framework's message bodies. The fixed records get theirs from
 * WIRE_RECORD_CODEC. The records with a variable tail encode and decode their head through its
 * field list and handle the tail by hand. The user-details body joins a fixed head with tagged
 * entries walked by TaggedFieldReader, and RoomSetup's accessors reach single fields inside its
 * raw block. The hand-written decoders return nullopt on null data or on a size their layout
 * cannot hold.
 */
#include "frame/wire/Bodies.h"

#include "foundation/core/ByteIo.h"
#include "foundation/core/GbkCodec.h"

using Wire::ByteReader;
using Wire::ByteWriter;

WIRE_RECORD_CODEC(LoginRequest)
WIRE_RECORD_CODEC(ReadyRequest)
WIRE_RECORD_CODEC(RoomSetup)
WIRE_RECORD_CODEC(MatchInfo)
WIRE_RECORD_CODEC(MatchEnd)
WIRE_RECORD_CODEC(AwardList)
WIRE_RECORD_CODEC(UserStateBody)
WIRE_RECORD_CODEC(GameEndBlock)
WIRE_RECORD_CODEC(ScoreDelta)
WIRE_RECORD_CODEC(LobbyNoticeRecord)
WIRE_RECORD_CODEC(FriendNotice)
WIRE_RECORD_CODEC(LobbyFlagReply)

static_assert(Wire::FieldsWidth(SystemNotice::HeadFields()) == 2);
// The chat head's fields cover 36 bytes; the u32 text length, written and read by hand, completes
// the 40 of kHeadSize.
static_assert(Wire::FieldsWidth(ChatMessage::HeadFields()) + 4 == ChatMessage::kHeadSize);
static_assert(Wire::FieldsWidth(SpeechRecord::HeadFields()) == SpeechRecord::kHeadSize);
static_assert(Wire::FieldsWidth(LobbyReady::HeadFields()) == 8);

namespace {
// The user-details head: the id, four bytes not read, then the user
// record's bytes 120 to 207.
constexpr auto kUserDetailsHead
    = std::tuple_cat(std::tuple { Wire::Int<&UserRecord::userId>, Wire::Pad<4> }, UserRecord::TailFields());
// The id, the 4 skipped bytes and the record tail must fill exactly 96 bytes, because the tagged
// entries are read from kHeadSize on.
static_assert(Wire::FieldsWidth(kUserDetailsHead) == UserDetails::kHeadSize);
} // namespace

QByteArray SystemNotice::Encode() const
{
    // The text is cut to 1023 bytes, so the two head bytes, the text and its zero stay within the
    // 1026 of kMaxSize.
    const QByteArray t = Gbk::EncodeCut(text, kMaxSize - 3);
    ByteWriter w(t.size() + 3);
    Wire::EncodeFields(w, *this, HeadFields());
    w.Bytes(t).U8(0);
    return w.Take();
}

std::optional<SystemNotice> SystemNotice::Decode(const void* data, qsizetype size)
{
    if (!data || size < 2 || size > kMaxSize)
        return std::nullopt;
    ByteReader r(data, size);
    SystemNotice n;
    Wire::DecodeFields(r, n, HeadFields());
    n.text = Gbk::Decode(reinterpret_cast<const char*>(r.Here()), r.Left(), true);
    return n;
}

QByteArray ChatMessage::Encode() const
{
    ByteWriter w(kHeadSize + text.size() + 4);
    Wire::EncodeFields(w, *this, HeadFields());
    // The length counts the text alone; the four zero bytes after it are not counted.
    w.U32(std::uint32_t(text.size())).Bytes(text).Zeros(4);
    return w.Take();
}

std::optional<ChatMessage> ChatMessage::Decode(const void* data, qsizetype size)
{
    if (!data || size < kHeadSize + 1)
        return std::nullopt;
    ByteReader r(data, size);
    ChatMessage c;
    Wire::DecodeFields(r, c, HeadFields());
    // After the head and this length, 40 bytes are read, so the length may reach size - 41; a
    // 50-byte body allows at most 9 text bytes.
    const std::uint32_t length = r.U32();
    // The text and its zero must lie inside the body.
    if (length > std::uint32_t(size - kHeadSize - 1))
        return std::nullopt;
    c.text = r.Raw(length);
    return c;
}

QByteArray SpeechRecord::Encode() const
{
    ByteWriter w(kHeadSize + text.size() + 1);
    Wire::EncodeFields(w, *this, HeadFields());
    w.Bytes(text).U8(0);
    return w.Take();
}

std::optional<SpeechRecord> SpeechRecord::Decode(const void* data, qsizetype size)
{
    if (!data || size < kHeadSize)
        return std::nullopt;
    ByteReader r(data, size);
    SpeechRecord s;
    Wire::DecodeFields(r, s, HeadFields());
    QByteArray rest = r.Raw(r.Left());
    // The text ends at the first zero byte; a body without one keeps every byte after the head.
    const qsizetype nul = rest.indexOf('\0');
    s.text = nul >= 0 ? rest.left(nul) : rest;
    return s;
}

QByteArray LobbyReady::Encode() const
{
    ByteWriter w(8 + payload.size());
    Wire::EncodeFields(w, *this, HeadFields());
    w.Bytes(payload);
    return w.Take();
}

std::optional<LobbyReady> LobbyReady::Decode(const void* data, qsizetype size)
{
    if (!data || size < 8)
        return std::nullopt;
    ByteReader r(data, size);
    LobbyReady q;
    Wire::DecodeFields(r, q, HeadFields());
    q.payload = r.Raw(r.Left());
    return q;
}

std::uint8_t RoomSetup::Kind() const
{
    // The block starts at record offset 4, so each record offset is lowered by 4 to index it:
    // offset 52 is block byte 48.
    return std::uint8_t(block.at(52 - 4));
}
std::uint32_t RoomSetup::Flags() const
{
    return Wire::GetU32(block.constData() + 72 - 4);
}
std::uint8_t RoomSetup::ListOnly() const
{
    return std::uint8_t(block.at(81 - 4));
}
void RoomSetup::SetKind(std::uint8_t kind)
{
    block[52 - 4] = char(kind);
}
void RoomSetup::SetFlags(std::uint32_t flags)
{
    Wire::PutU32(block.data() + 72 - 4, flags);
}
void RoomSetup::SetListOnly(std::uint8_t listOnly)
{
    block[81 - 4] = char(listOnly);
}

const std::uint8_t* TaggedFieldReader::Next(std::uint16_t* length, std::uint16_t* tag)
{
    *length = 0;
    *tag = 0;
    // Fewer than four bytes left cannot hold an entry head, so the walk ends with the zeroed
    // length and tag.
    if (m_length - m_pos < 4)
        return nullptr;
    const std::uint16_t n = Wire::GetU16(m_data + m_pos);
    const std::uint16_t t = Wire::GetU16(m_data + m_pos + 2);
    // An entry that reaches past the range also ends the walk. With m_length 10 at position 0, n =
    // 6 is accepted and moves the position to 10, where the next call stops.
    if (n > m_length - m_pos - 4)
        return nullptr;
    const std::uint8_t* entry = m_data + m_pos + 4;
    m_pos = std::uint16_t(m_pos + 4 + n);
    *length = n;
    *tag = t;
    return entry;
}

namespace UserDetails {

QByteArray Encode(const UserRecord& user, bool wide32)
{
    ByteWriter w(kHeadSize + 160);
    Wire::EncodeFields(w, user, kUserDetailsHead);
    // Each text entry is {u16 byte count, u16 tag, bytes}, with no terminating zero, cut to the
    // given limit.
    auto text = [&](Tag tag, const QString& s, qsizetype limit) {
        const QByteArray b = Gbk::EncodeCut(s, limit);
        w.U16(std::uint16_t(b.size())).U16(tag).Bytes(b);
    };
    text(kNickname, user.nickname, 20);
    text(kSignature, user.signature, 30);
    text(kFamily, user.family, 21);
    w.U16(40).U16(kWornItems);
    for (std::uint16_t item : user.wornItems)
        w.U16(item);
    return w.Take();
}

std::optional<UserRecord> Decode(const void* data, qsizetype size, bool wide32)
{
    if (!data || size < kHeadSize)
        return std::nullopt;
    ByteReader r(data, size);
    UserRecord u;
    Wire::DecodeFields(r, u, kUserDetailsHead);
    if (wide32)
        u.gold = std::int64_t(u.wealth);

    // Cuts the entry to width - 1 bytes, leaving room for the zero of its field, before decoding
    // it as GBK.
    auto cut = [](const std::uint8_t* p, std::uint16_t n, qsizetype width) {
        return Gbk::Decode(Gbk::CutBytes(QByteArray(reinterpret_cast<const char*>(p), n), width - 1));
    };
    const qsizetype rest = size - kHeadSize;
    TaggedFieldReader tags(
        static_cast<const std::uint8_t*>(data) + kHeadSize, std::uint16_t(qMin<qsizetype>(rest, 0xFFFF)));
    std::uint16_t length = 0;
    std::uint16_t tag = 0;
    while (const std::uint8_t* p = tags.Next(&length, &tag)) {
        switch (tag) {
        case kNickname:
            // An entry longer than its field is skipped and leaves the old value; a repeated tag
            // overwrites the earlier one.
            if (length <= 21)
                u.nickname = cut(p, length, 21);
            break;
        case kSignature:
            if (length <= (wide32 ? 31 : 32))
                u.signature = cut(p, length, 31);
            break;
        case kFamily:
            if (length <= 21)
                u.family = cut(p, length, 22);
            break;
        case kWornItems:
            if (length <= 40) {
                // Slots this entry does not cover are cleared. A 5-byte entry fills slots 0 and 1
                // from byte pairs and slot 2 from its last byte.
                u.wornItems.fill(0);
                for (std::uint16_t i = 0; i + 1 < length; i += 2)
                    u.wornItems[i / 2] = Wire::GetU16(p + i);
                if (length % 2) // a lone last byte fills the low half of its slot
                    u.wornItems[length / 2] = p[length - 1];
            }
            break;
        default:
            break;
        }
    }
    return u;
}

} // namespace UserDetails

namespace Wire {
QByteArray EncodeI32(std::int32_t v)
{
    ByteWriter w(4);
    w.I32(v);
    return w.Take();
}

std::optional<std::int32_t> DecodeI32(const void* data, qsizetype size)
{
    // Only a body of exactly four bytes is accepted; the unsigned read is cast to signed.
    if (!data || size != 4)
        return std::nullopt;
    return std::int32_t(GetU32(data));
}
} // namespace Wire
