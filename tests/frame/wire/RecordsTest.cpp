/*
 * Pins the wire layout of the user, login and framework bodies byte by byte. Most sample values
 * equal their own offset, so a field written to the wrong place shows where it went. Further tests
 * cover how texts are cut, the Empty record's markers, expanding the 44-byte compact user into the
 * 208-byte record, and the length checks of bodies with tails. A final test covers the tagged text
 * entries that follow the user-details head.
 */
#include "frame/wire/Bodies.h"
#include "foundation/core/ByteIo.h"
#include "foundation/core/GbkCodec.h"
#include "frame/wire/UserRecords.h"

#include <gtest/gtest.h>

namespace {
std::uint32_t U32At(const QByteArray& b, int offset)
{
    return Wire::GetU32(b.constData() + offset);
}
QByteArray Field(const QByteArray& b, int offset, int width)
{
    return b.mid(offset, width);
}
// Zero-fills the text out to the width of its field, the form a text takes on the wire when it is
// shorter than its field.
QByteArray Padded(const QByteArray& text, int width)
{
    return text + QByteArray(width - text.size(), '\0');
}

// Numeric fields hold their own byte offset where that fits in the field. The exceptions are gold
// (-2), group (-1) and the byte-wide fields, so the sign and width of those can be checked
// separately.
UserRecord SampleUser()
{
    UserRecord u;
    u.userId = 0x01020304;
    u.nickname = QStringLiteral("张三");
    u.signature = QStringLiteral("sig");
    u.family = QStringLiteral("fam");
    for (int i = 0; i < 20; ++i)
        u.wornItems[i] = std::uint16_t(100 + i);
    u.gold = -2;
    u.unknown128 = 128;
    u.unknown132 = 132;
    u.portrait = 7;
    u.points = 140;
    u.matchPoints = 144;
    u.wealth = 148;
    u.sex = 1;
    u.badge = 2;
    u.group = -1;
    u.tableNumber = 160;
    u.seat = 2;
    u.roomSlot = 168;
    u.status = 9;
    u.gameValue = 176;
    u.offline = 1;
    u.unknown184 = 184;
    u.popularity = 188;
    u.wins = 192;
    u.losses = 196;
    u.escapes = 200;
    u.draws = 204;
    return u;
}
} // namespace

TEST(UserRecordBytes, EveryFieldAtItsOffset)
{
    const UserRecord u = SampleUser();
    const QByteArray b = u.Encode();
    ASSERT_EQ(b.size(), 208);
    EXPECT_EQ(U32At(b, 0), 0x01020304u);
    EXPECT_EQ(Field(b, 4, 21), Padded(Gbk::Encode(QStringLiteral("张三")), 21));
    EXPECT_EQ(Field(b, 25, 31), Padded("sig", 31));
    EXPECT_EQ(Field(b, 56, 22), Padded("fam", 22));
    EXPECT_EQ(Wire::GetU16(b.constData() + 78), 100);
    EXPECT_EQ(Wire::GetU16(b.constData() + 116), 119);
    // The 20 two-byte worn items fill offsets 78 to 117; the two zero bytes after them put the
    // 64-bit gold at 120.
    EXPECT_EQ(Field(b, 118, 2), QByteArray(2, '\0'));
    EXPECT_EQ(Field(b, 120, 8), QByteArray::fromHex("feffffffffffffff"));
    struct At {
        int offset;
        std::uint32_t value;
    };
    for (const At a : { At { 128, 128 }, At { 132, 132 }, At { 140, 140 }, At { 144, 144 }, At { 148, 148 },
             At { 156, 0xFFFFFFFF }, At { 160, 160 }, At { 168, 168 }, At { 176, 176 }, At { 184, 184 },
             At { 188, 188 }, At { 192, 192 }, At { 196, 196 }, At { 200, 200 }, At { 204, 204 } })
        EXPECT_EQ(U32At(b, a.offset), a.value) << a.offset;
    struct Byte {
        int offset;
        char value;
    };
    // The zeros at 137, 165, 173 and 181 show that each byte field is followed by padding rather
    // than by a wider value.
    for (const Byte a : { Byte { 136, 7 }, Byte { 152, 1 }, Byte { 153, 2 }, Byte { 164, 2 }, Byte { 172, 9 },
             Byte { 180, 1 }, Byte { 137, 0 }, Byte { 165, 0 }, Byte { 173, 0 }, Byte { 181, 0 } })
        EXPECT_EQ(b.at(a.offset), a.value) << a.offset;

    EXPECT_EQ(UserRecord::Decode(b.constData(), b.size()), u);
    EXPECT_FALSE(UserRecord::Decode(b.constData(), 207));
}

TEST(UserRecordBytes, TextsAreCutAndKeepTheirZero)
{
    UserRecord u;
    // The nickname field is 21 bytes at offset 4. After keeping its zero, 20 bytes remain, which
    // is 10 two-byte characters, so byte 24 is the zero.
    u.nickname = QString(30, QChar(u'王')); // 60 GBK bytes
    const QByteArray b = u.Encode();
    EXPECT_EQ(b.at(4 + 20), '\0');
    EXPECT_EQ(UserRecord::Decode(b.constData(), b.size())->nickname, QString(10, QChar(u'王')));

    // Empty() is expected to mark the seat byte as 255 and the group as all ones, unlike a
    // default-built record, which stays zero.
    const UserRecord empty = UserRecord::Empty();
    const QByteArray e = empty.Encode();
    EXPECT_EQ(e.at(164), char(255));
    EXPECT_EQ(U32At(e, 156), 0xFFFFFFFFu);
}

TEST(CompactUserBytes, LayoutAndExpansion)
{
    CompactUser c;
    c.userId = 77;
    c.portrait = 3;
    // Layout: id 0-3, portrait 4, a 23-byte nickname 5-27, then roomSlot, wealth and gameValue as
    // u32 at 28, 32 and 36, and status and badge at 40 and 41.
    c.nickname = QString(11, QChar(u'李')); // 22 bytes: fits 23 with its zero
    c.roomSlot = 9;
    c.wealth = 0xFFFFFFFB;
    c.gameValue = -4;
    c.status = 14;
    c.badge = 1;
    const QByteArray b = c.Encode();
    ASSERT_EQ(b.size(), 44);
    EXPECT_EQ(U32At(b, 0), 77u);
    EXPECT_EQ(b.at(4), 3);
    EXPECT_EQ(U32At(b, 28), 9u);
    EXPECT_EQ(U32At(b, 32), 0xFFFFFFFBu);
    EXPECT_EQ(U32At(b, 36), 0xFFFFFFFCu);
    EXPECT_EQ(b.at(40), 14);
    EXPECT_EQ(b.at(41), 1);
    EXPECT_EQ(CompactUser::Decode(b.constData(), 44), c);

    // Expanding into the 20-byte nickname of the full record cuts the 22 bytes to 20. The unsigned
    // wealth 0xFFFFFFFB becomes -5.
    const UserRecord r = c.Expand();
    EXPECT_EQ(r.userId, 77u);
    EXPECT_EQ(r.nickname, QString(10, QChar(u'李'))) << "cut to the record's 20 bytes";
    EXPECT_EQ(r.wealth, -5);
    EXPECT_EQ(r.seat, 0) << "fields the compact form lacks stay zero";
    EXPECT_EQ(r.group, 0);

    // A 4-byte head plus two 44-byte entries gives 92. With 10 extra bytes declared, (102 - 4) /
    // 44 still gives only two whole entries.
    const QByteArray list = Wire::EncodeCompactUsers({ c, c }, 4);
    EXPECT_EQ(list.size(), 92);
    EXPECT_EQ(Wire::DecodeCompactUsers(list.constData(), list.size() + 10, 4).size(), 2);
}

TEST(RoomEventBytes, HeadThenUserRecord)
{
    RoomEvent e;
    e.reason = 1;
    e.seat = 4;
    e.extra = 0xAABBCCDD;
    e.user = SampleUser();
    const QByteArray b = e.Encode();
    ASSERT_EQ(b.size(), 216);
    // The head is the reason byte, the seat byte, two zero bytes and the little-endian extra; the
    // 208-byte user record follows at 8.
    EXPECT_EQ(b.left(8), QByteArray::fromHex("01040000ddccbbaa"));
    EXPECT_EQ(b.mid(8), e.user.Encode());
    EXPECT_EQ(RoomEvent::Decode(b.constData(), 216), e);
    EXPECT_FALSE(RoomEvent::Decode(b.constData(), 215));
}

TEST(LoginRequestBytes, FieldsAtTheirOffsets)
{
    LoginRequest l;
    l.userId = 123;
    l.passwordDigest = QString(40, 'd');
    l.gameId = 5;
    l.roomId = -6;
    l.clientVersion = QStringLiteral("1.0.2");
    l.userPlace = QStringLiteral("place");
    l.machineId = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
    const QByteArray b = l.Encode();
    ASSERT_EQ(b.size(), 132);
    EXPECT_EQ(U32At(b, 0), 123u);
    // A 40-character digest in a 36-byte field keeps 35 bytes and the zero.
    EXPECT_EQ(Field(b, 4, 36), Padded(QByteArray(35, 'd'), 36));
    EXPECT_EQ(U32At(b, 40), 5u);
    EXPECT_EQ(U32At(b, 44), 0xFFFFFFFAu);
    EXPECT_EQ(Field(b, 48, 16), Padded("1.0.2", 16));
    EXPECT_EQ(Field(b, 64, 32), Padded("place", 32));
    EXPECT_EQ(Field(b, 96, 36), Padded("0123456789ABCDEF0123456789ABCDEF", 36));
    EXPECT_EQ(LoginRequest::Decode(b.constData(), 132)->machineId, l.machineId);
    EXPECT_FALSE(LoginRequest::Decode(b.constData(), 131));
}

// Each body must have its exact size, and a value placed at a known offset must read back there;
// one byte fewer is rejected, as RoomSetup shows with 259.
TEST(FrameworkBodies, ExactSizesAndKeyOffsets)
{
    RoomSetup s;
    s.startTime = 1000;
    s.SetKind(4);
    s.SetFlags(4);
    s.SetListOnly(1);
    s.pageAddress = QStringLiteral("http://x");
    s.statusText = QStringLiteral("状态");
    const QByteArray rs = s.Encode();
    ASSERT_EQ(rs.size(), 260);
    EXPECT_EQ(rs.at(52), 4);
    EXPECT_EQ(U32At(rs, 72), 4u);
    EXPECT_EQ(rs.at(81), 1);
    EXPECT_EQ(Field(rs, 148, 8), QByteArray("http://x"));
    EXPECT_EQ(Field(rs, 196, 4), Gbk::Encode(QStringLiteral("状态")));
    EXPECT_EQ(RoomSetup::Decode(rs.constData(), 260)->Kind(), 4);
    EXPECT_FALSE(RoomSetup::Decode(rs.constData(), 259));

    MatchInfo m;
    m.lines[3] = QStringLiteral("line3");
    m.middleGold = 500;
    const QByteArray mi = m.Encode();
    ASSERT_EQ(mi.size(), 388);
    EXPECT_EQ(Field(mi, 144, 5), QByteArray("line3"));
    EXPECT_EQ(U32At(mi, 368), 500u);

    MatchEnd e;
    e.rank = 4;
    e.gold = 80;
    e.masterPoints = 92;
    e.prizeIds[0] = 96;
    e.shopIds[4] = 132;
    const QByteArray me = e.Encode();
    ASSERT_EQ(me.size(), 136);
    EXPECT_EQ(U32At(me, 72), 4u);
    EXPECT_EQ(U32At(me, 80), 80u);
    EXPECT_EQ(U32At(me, 92), 92u);
    EXPECT_EQ(U32At(me, 96), 96u);
    EXPECT_EQ(U32At(me, 132), 132u);

    AwardList a;
    a.top[9].rank = 10;
    a.ownAward = 1;
    a.experience = 292;
    a.prizeIds[0] = 324;
    a.shopIds[0] = 344;
    const QByteArray al = a.Encode();
    ASSERT_EQ(al.size(), 364);
    EXPECT_EQ(U32At(al, 252), 10u);
    EXPECT_EQ(al.at(280), 1);
    EXPECT_EQ(U32At(al, 292), 292u);
    EXPECT_EQ(U32At(al, 324), 324u);
    EXPECT_EQ(U32At(al, 344), 344u);

    GameEndBlock g;
    g.delayMs = 3000;
    g.gameValue[7] = -1;
    g.wealth[0] = 36;
    const QByteArray ge = g.Encode();
    ASSERT_EQ(ge.size(), 104);
    EXPECT_EQ(U32At(ge, 32), 0xFFFFFFFFu);
    EXPECT_EQ(U32At(ge, 36), 36u);

    ScoreDelta d;
    d.userId = 1;
    d.goldChange = -3;
    d.matchPointsChange = 24;
    d.drawsChange = 48;
    d.newRoomSlot = 52;
    d.newStatus = 56;
    const QByteArray sd = d.Encode();
    ASSERT_EQ(sd.size(), 64);
    EXPECT_EQ(Field(sd, 8, 8), QByteArray::fromHex("fdffffffffffffff"));
    EXPECT_EQ(U32At(sd, 24), 24u);
    EXPECT_EQ(U32At(sd, 48), 48u);
    EXPECT_EQ(U32At(sd, 52), 52u);
    EXPECT_EQ(sd.at(56), 56);

    // Expected bytes: a u32, two single bytes and two padding bytes; then three u32 values; then
    // two u32 values.
    EXPECT_EQ((UserStateBody { 9, 2, 14 }.Encode()), QByteArray::fromHex("09000000020e0000"));
    EXPECT_EQ((ReadyRequest { 7, 1, 2 }.Encode()), QByteArray::fromHex("070000000100000002000000"));
    EXPECT_EQ((LobbyFlagReply { 3, 1 }.Encode()), QByteArray::fromHex("0300000001000000"));
    FriendNotice f { 5, QStringLiteral("bob") };
    // Four zero bytes come first, then the u32 5, then the name in a 24-byte field.
    EXPECT_EQ(f.Encode(), QByteArray::fromHex("0000000005000000") + Padded("bob", 24));
    LobbyNoticeRecord n { QStringLiteral("http://a"), QStringLiteral("text") };
    const QByteArray nb = n.Encode();
    ASSERT_EQ(nb.size(), 1652);
    EXPECT_EQ(Field(nb, 100, 5), QByteArray("text", 5));
}

TEST(FrameworkBodies, ChatSpeechAndNotice)
{
    ChatMessage c { 42, QStringLiteral("me"), QByteArray("hi") };
    const QByteArray cb = c.Encode();
    // The 40-byte head carries the text length as a u32 at offset 36. The tail is then padded with
    // four zeros, giving 40 + 2 + 4 = 46.
    ASSERT_EQ(cb.size(), 2 + 44);
    EXPECT_EQ(U32At(cb, 36), 2u);
    EXPECT_EQ(cb.mid(40), QByteArray("hi\0\0\0\0", 6));
    EXPECT_EQ(ChatMessage::Decode(cb.constData(), cb.size())->text, "hi");
    QByteArray lying = cb;
    // A declared length longer than the bytes that follow makes decoding fail instead of reading
    // past the body.
    Wire::PutU32(lying.data() + 36, 1000);
    EXPECT_FALSE(ChatMessage::Decode(lying.constData(), lying.size())) << "a length past the body";

    SpeechRecord s { 42, QStringLiteral("me"), 1, QByteArray("/:12hey") };
    const QByteArray sb = s.Encode();
    EXPECT_EQ(U32At(sb, 32), 1u);
    EXPECT_EQ(sb.mid(40), QByteArray("/:12hey\0", 8));
    EXPECT_EQ(SpeechRecord::Decode(sb.constData(), sb.size())->text, "/:12hey");

    // A 2000-character text is cut so the whole body is 1026 bytes; 1027 bytes are rejected, so
    // 1026 is the largest body accepted.
    SystemNotice n { 1, 4, QString(2000, 'x') };
    const QByteArray nb = n.Encode();
    EXPECT_EQ(nb.size(), 1026);
    EXPECT_EQ(nb.left(2), QByteArray::fromHex("0104"));
    EXPECT_TRUE(SystemNotice::Decode(nb.constData(), nb.size()));
    EXPECT_FALSE(SystemNotice::Decode(QByteArray(1027, 'a').constData(), 1027));
}

TEST(FrameworkBodies, UserDetailsTaggedTexts)
{
    // Builds the 96-byte head: the u32 values 8 and 0, then the user fields that WriteUserTail
    // writes.
    auto head = [](std::int32_t wealth) {
        UserRecord u;
        u.userId = 8;
        u.gold = 99;
        u.wealth = wealth;
        u.seat = 3;
        Wire::ByteWriter w;
        w.U32(8).U32(0);
        Wire::WriteUserTail(w, u);
        return w.Take();
    };
    // Each entry is a u16 length, a u16 tag, then that many bytes.
    auto entry = [](std::uint16_t tag, const QByteArray& text) {
        Wire::ByteWriter w;
        w.U16(std::uint16_t(text.size())).U16(tag).Bytes(text);
        return w.Take();
    };
    ASSERT_EQ(head(0).size(), 96);

    // A signature of 33 bytes is skipped; order of entries does not matter.
    const QByteArray body = head(10) + entry(2, QByteArray(33, 's')) + entry(2, "sig") + entry(1, "nick")
        + entry(9, "other") + entry(4, QByteArray::fromHex("0100020003"));
    const auto u = UserDetails::Decode(body.constData(), body.size(), false);
    ASSERT_TRUE(u);
    EXPECT_EQ(u->signature, "sig");
    EXPECT_EQ(u->nickname, "nick");
    EXPECT_EQ(u->gold, 99);
    EXPECT_EQ(u->seat, 3);
    EXPECT_EQ(u->wornItems[0], 1);
    EXPECT_EQ(u->wornItems[1], 2);

    // The 32-bit form takes its gold from the wealth, widened with its sign,
    // and takes at most 31 signature bytes.
    const QByteArray body32 = head(-5) + entry(2, QByteArray(32, 's'));
    const auto u32 = UserDetails::Decode(body32.constData(), body32.size(), true);
    EXPECT_EQ(u32->gold, -5);
    EXPECT_TRUE(u32->signature.isEmpty());

    // An entry that claims more bytes than remain ends the reading.
    QByteArray runaway = head(0) + entry(1, "ab");
    // This entry claims 0x00FF bytes with tag 3 while none remain. Reading stops there and family
    // stays empty; 95 bytes, one short of the head, are rejected.
    runaway += QByteArray::fromHex("ff000300");
    EXPECT_EQ(UserDetails::Decode(runaway.constData(), runaway.size(), false)->family, QString());
    EXPECT_FALSE(UserDetails::Decode(body.constData(), 95, false));

    UserRecord full = SampleUser();
    // The 32-bit form carries gold only through wealth, so the two must match for the record to
    // come back equal.
    full.gold = full.wealth;
    const QByteArray enc = UserDetails::Encode(full, true);
    EXPECT_EQ(UserDetails::Decode(enc.constData(), enc.size(), true), full);
}
