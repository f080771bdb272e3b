#include "frame/wire/Bodies.h"

#include "foundation/core/ByteIo.h"
#include "foundation/core/GbkCodec.h"

#include <cstring>

using Wire::ByteReader;
using Wire::ByteWriter;

namespace {
template <typename T> bool Exact(const void* data, qsizetype size)
{
    return data && size == T::kSize;
}
} // namespace

QByteArray LoginRequest::Encode() const
{
    ByteWriter w(kSize);
    w.U32(userId).Text(passwordDigest, 36).I32(gameId).I32(roomId);
    w.Text(clientVersion, 16).Text(userPlace, 32).Text(machineId, 36);
    return w.Take();
}

std::optional<LoginRequest> LoginRequest::Decode(const void* data, qsizetype size)
{
    if (!Exact<LoginRequest>(data, size))
        return std::nullopt;
    ByteReader r(data, size);
    LoginRequest l;
    l.userId = r.U32();
    l.passwordDigest = r.Text(36);
    l.gameId = r.I32();
    l.roomId = r.I32();
    l.clientVersion = r.Text(16);
    l.userPlace = r.Text(32);
    l.machineId = r.Text(36);
    return l;
}

QByteArray SystemNotice::Encode() const
{
    const QByteArray t = Gbk::EncodeCut(text, kMaxSize - 3);
    ByteWriter w(t.size() + 3);
    w.U8(closeFlag).U8(kind).Bytes(t).U8(0);
    return w.Take();
}

std::optional<SystemNotice> SystemNotice::Decode(const void* data, qsizetype size)
{
    if (!data || size < 2 || size > kMaxSize)
        return std::nullopt;
    const auto* p = static_cast<const char*>(data);
    SystemNotice n;
    n.closeFlag = std::uint8_t(p[0]);
    n.kind = std::uint8_t(p[1]);
    n.text = Gbk::Decode(p + 2, size - 2, true);
    return n;
}

QByteArray ChatMessage::Encode() const
{
    ByteWriter w(kHeadSize + text.size() + 4);
    w.U32(senderId).U32(0).Text(senderName, 28).U32(std::uint32_t(text.size())).Bytes(text).Zeros(4);
    return w.Take();
}

std::optional<ChatMessage> ChatMessage::Decode(const void* data, qsizetype size)
{
    if (!data || size < kHeadSize + 1)
        return std::nullopt;
    ByteReader r(data, size);
    ChatMessage c;
    c.senderId = r.U32();
    r.Skip(4);
    c.senderName = r.Text(28);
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
    w.U32(speakerId).U32(0).Text(speakerName, 24).U32(bubbleFlag).U32(0).Bytes(text).U8(0);
    return w.Take();
}

std::optional<SpeechRecord> SpeechRecord::Decode(const void* data, qsizetype size)
{
    if (!data || size < kHeadSize)
        return std::nullopt;
    ByteReader r(data, size);
    SpeechRecord s;
    s.speakerId = r.U32();
    r.Skip(4);
    s.speakerName = r.Text(24);
    s.bubbleFlag = r.U32();
    r.Skip(4);
    QByteArray rest = r.Raw(r.Left());
    const qsizetype nul = rest.indexOf('\0');
    s.text = nul >= 0 ? rest.left(nul) : rest;
    return s;
}

QByteArray ReadyRequest::Encode() const
{
    ByteWriter w(kSize);
    w.U32(userId).I32(roomType).I32(matchId);
    return w.Take();
}

std::optional<ReadyRequest> ReadyRequest::Decode(const void* data, qsizetype size)
{
    if (!Exact<ReadyRequest>(data, size))
        return std::nullopt;
    ByteReader r(data, size);
    ReadyRequest q;
    q.userId = r.U32();
    q.roomType = r.I32();
    q.matchId = r.I32();
    return q;
}

QByteArray LobbyReady::Encode() const
{
    ByteWriter w(8 + payload.size());
    w.I32(roomType).I32(matchId).Bytes(payload);
    return w.Take();
}

std::optional<LobbyReady> LobbyReady::Decode(const void* data, qsizetype size)
{
    if (!data || size < 8)
        return std::nullopt;
    ByteReader r(data, size);
    LobbyReady q;
    q.roomType = r.I32();
    q.matchId = r.I32();
    q.payload = r.Raw(r.Left());
    return q;
}

std::uint8_t RoomSetup::Kind() const
{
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

QByteArray RoomSetup::Encode() const
{
    ByteWriter w(kSize);
    w.U32(startTime).Fixed(block, kBlockSize).Text(pageAddress, 48).Text(statusText, 64);
    return w.Take();
}

std::optional<RoomSetup> RoomSetup::Decode(const void* data, qsizetype size)
{
    if (!Exact<RoomSetup>(data, size))
        return std::nullopt;
    ByteReader r(data, size);
    RoomSetup s;
    s.startTime = r.U32();
    s.block = r.Raw(kBlockSize);
    s.pageAddress = r.Text(48);
    s.statusText = r.Text(64);
    return s;
}

QByteArray MatchInfo::Encode() const
{
    ByteWriter w(kSize);
    for (const QString& line : lines)
        w.Text(line, 48);
    w.Fixed(middle, 176).I32(middleGold).Fixed(tail, 16);
    return w.Take();
}

std::optional<MatchInfo> MatchInfo::Decode(const void* data, qsizetype size)
{
    if (!Exact<MatchInfo>(data, size))
        return std::nullopt;
    ByteReader r(data, size);
    MatchInfo m;
    for (QString& line : m.lines)
        line = r.Text(48);
    m.middle = r.Raw(176);
    m.middleGold = r.I32();
    m.tail = r.Raw(16);
    return m;
}

QByteArray MatchEnd::Encode() const
{
    ByteWriter w(kSize);
    w.Text(userName, 21).Text(matchName, 51).I32(rank).Zeros(4).I32(gold).I32(tickets);
    w.I32(experience).I32(masterPoints);
    for (std::uint32_t id : prizeIds)
        w.U32(id);
    for (std::uint32_t id : shopIds)
        w.U32(id);
    return w.Take();
}

std::optional<MatchEnd> MatchEnd::Decode(const void* data, qsizetype size)
{
    if (!Exact<MatchEnd>(data, size))
        return std::nullopt;
    ByteReader r(data, size);
    MatchEnd m;
    m.userName = r.Text(21);
    m.matchName = r.Text(51);
    m.rank = r.I32();
    r.Skip(4);
    m.gold = r.I32();
    m.tickets = r.I32();
    m.experience = r.I32();
    m.masterPoints = r.I32();
    for (std::uint32_t& id : m.prizeIds)
        id = r.U32();
    for (std::uint32_t& id : m.shopIds)
        id = r.U32();
    return m;
}

QByteArray AwardList::Encode() const
{
    ByteWriter w(kSize);
    for (const Entry& e : top)
        w.U32(e.rank).Text(e.name, 24);
    w.U8(ownAward).Zeros(3).I32(gold).I32(tickets).I32(experience).Zeros(28);
    for (std::uint32_t id : prizeIds)
        w.U32(id);
    for (std::uint32_t id : shopIds)
        w.U32(id);
    return w.Take();
}

std::optional<AwardList> AwardList::Decode(const void* data, qsizetype size)
{
    if (!Exact<AwardList>(data, size))
        return std::nullopt;
    ByteReader r(data, size);
    AwardList a;
    for (Entry& e : a.top) {
        e.rank = r.U32();
        e.name = r.Text(24);
    }
    a.ownAward = r.U8();
    r.Skip(3);
    a.gold = r.I32();
    a.tickets = r.I32();
    a.experience = r.I32();
    r.Skip(28);
    for (std::uint32_t& id : a.prizeIds)
        id = r.U32();
    for (std::uint32_t& id : a.shopIds)
        id = r.U32();
    return a;
}

QByteArray UserStateBody::Encode() const
{
    ByteWriter w(kSize);
    w.U32(userId).U8(seat).U8(status).Zeros(2);
    return w.Take();
}

std::optional<UserStateBody> UserStateBody::Decode(const void* data, qsizetype size)
{
    if (!Exact<UserStateBody>(data, size))
        return std::nullopt;
    ByteReader r(data, size);
    UserStateBody b;
    b.userId = r.U32();
    b.seat = r.U8();
    b.status = r.U8();
    return b;
}

QByteArray GameEndBlock::Encode() const
{
    ByteWriter w(kSize);
    w.U16(delayMs).Zeros(2);
    for (std::int32_t v : gameValue)
        w.I32(v);
    for (std::int32_t v : wealth)
        w.I32(v);
    w.Zeros(36);
    return w.Take();
}

std::optional<GameEndBlock> GameEndBlock::Decode(const void* data, qsizetype size)
{
    if (!Exact<GameEndBlock>(data, size))
        return std::nullopt;
    ByteReader r(data, size);
    GameEndBlock g;
    g.delayMs = r.U16();
    r.Skip(2);
    for (std::int32_t& v : g.gameValue)
        v = r.I32();
    for (std::int32_t& v : g.wealth)
        v = r.I32();
    return g;
}

QByteArray ScoreDelta::Encode() const
{
    ByteWriter w(kSize);
    w.U32(userId).Zeros(4).I64(goldChange).I32(pointsChange).Zeros(4).I32(matchPointsChange).Zeros(8);
    w.I32(winsChange)
        .I32(lossesChange)
        .I32(escapesChange)
        .I32(drawsChange)
        .U32(newRoomSlot)
        .U8(newStatus)
        .Zeros(7);
    return w.Take();
}

std::optional<ScoreDelta> ScoreDelta::Decode(const void* data, qsizetype size)
{
    if (!Exact<ScoreDelta>(data, size))
        return std::nullopt;
    ByteReader r(data, size);
    ScoreDelta d;
    d.userId = r.U32();
    r.Skip(4);
    d.goldChange = r.I64();
    d.pointsChange = r.I32();
    r.Skip(4);
    d.matchPointsChange = r.I32();
    r.Skip(8);
    d.winsChange = r.I32();
    d.lossesChange = r.I32();
    d.escapesChange = r.I32();
    d.drawsChange = r.I32();
    d.newRoomSlot = r.U32();
    d.newStatus = r.U8();
    return d;
}

const std::uint8_t* TaggedFieldReader::Next(std::uint16_t* length, std::uint16_t* tag)
{
    *length = 0;
    *tag = 0;
    if (m_length - m_pos < 4)
        return nullptr;
    const std::uint16_t n = Wire::GetU16(m_data + m_pos);
    const std::uint16_t t = Wire::GetU16(m_data + m_pos + 2);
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
    w.U32(user.userId).U32(0);
    Wire::WriteUserTail(w, user);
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
    u.userId = r.U32();
    r.Skip(4);
    Wire::ReadUserTail(r, u);
    if (wide32)
        u.gold = std::int64_t(u.wealth);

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

QByteArray LobbyNoticeRecord::Encode() const
{
    ByteWriter w(kSize);
    w.Text(address, 100).Text(text, 1552);
    return w.Take();
}

std::optional<LobbyNoticeRecord> LobbyNoticeRecord::Decode(const void* data, qsizetype size)
{
    if (!Exact<LobbyNoticeRecord>(data, size))
        return std::nullopt;
    ByteReader r(data, size);
    LobbyNoticeRecord n;
    n.address = r.Text(100);
    n.text = r.Text(1552);
    return n;
}

QByteArray FriendNotice::Encode() const
{
    ByteWriter w(kSize);
    w.Zeros(4).U32(userId).Text(nickname, 24);
    return w.Take();
}

std::optional<FriendNotice> FriendNotice::Decode(const void* data, qsizetype size)
{
    if (!Exact<FriendNotice>(data, size))
        return std::nullopt;
    ByteReader r(data, size);
    r.Skip(4);
    FriendNotice f;
    f.userId = r.U32();
    f.nickname = r.Text(24);
    return f;
}

QByteArray LobbyFlagReply::Encode() const
{
    ByteWriter w(kSize);
    w.U32(roomId).U32(flag);
    return w.Take();
}

std::optional<LobbyFlagReply> LobbyFlagReply::Decode(const void* data, qsizetype size)
{
    if (!Exact<LobbyFlagReply>(data, size))
        return std::nullopt;
    ByteReader r(data, size);
    LobbyFlagReply f;
    f.roomId = r.U32();
    f.flag = r.U32();
    return f;
}

namespace Wire {
QByteArray EncodeI32(std::int32_t v)
{
    ByteWriter w(4);
    w.I32(v);
    return w.Take();
}

std::optional<std::int32_t> DecodeI32(const void* data, qsizetype size)
{
    if (!data || size != 4)
        return std::nullopt;
    return std::int32_t(GetU32(data));
}
} // namespace Wire
