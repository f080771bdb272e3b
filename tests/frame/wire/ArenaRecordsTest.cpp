/*
 * Checks the arena wire records byte for byte. The encoders must put each field at a fixed offset
 * and give a fixed total size; the decoders must refuse a buffer one byte off and keep each text
 * inside its field; the arena message table must take each body only at its listed size. The user
 * record also goes through the frame's user record, with DecodeUser and then FromUser, and must
 * come back equal.
 */
#include "frame/wire/ArenaRecords.h"

#include "foundation/core/ByteIo.h"
#include "foundation/core/GbkCodec.h"
#include "frame/wire/ArenaIds.h"
#include "frame/wire/MessageTable.h"

#include <gtest/gtest.h>

namespace {
// GetU32 reads the four bytes at the offset, and the cast makes them signed, so a stored -1
// compares as -1 and not as 4294967295.
std::int32_t I32At(const QByteArray& b, int offset)
{
    return std::int32_t(Wire::GetU32(b.constData() + offset));
}
} // namespace

TEST(ArenaUserRecordBytes, FieldsAtTheArenaOffsetsAndBackThroughTheFrameRecord)
{
    ArenaUserRecord a;
    a.userId = 77;
    a.nickname = QStringLiteral("玩家甲");
    a.signature = QStringLiteral("sig");
    // Sixty characters; the check below finds all 60 'f' bytes at offset 56.
    a.family = QString(60, QLatin1Char('f'));
    a.portrait = 5;
    a.experience = 1400;
    a.health = 33;
    a.sex = 1;
    a.marker = 2;
    a.group = -1;
    a.tableNumber = 4;
    a.seat = 1;
    a.rank = 3;
    a.status = 9;
    a.matchScore = -12;
    a.offline = 1;
    a.popularity = 184;
    a.wins = 10;
    a.losses = 11;
    a.escapes = 12;
    a.draws = 13;
    const QByteArray b = a.Encode();
    ASSERT_EQ(b.size(), 208);
    // The three-character Chinese nickname takes two GBK bytes per character, 6 in all. With its
    // zero that is 7 bytes, starting at offset 4.
    EXPECT_EQ(b.mid(4, 7), Gbk::Encode(a.nickname) + QByteArray(1, '\0'));
    EXPECT_EQ(b.mid(56, 60), QByteArray(60, 'f'));
    EXPECT_EQ(quint8(b[136]), 5);
    EXPECT_EQ(I32At(b, 140), 1400);
    EXPECT_EQ(I32At(b, 144), 33);
    EXPECT_EQ(quint8(b[148]), 1);
    EXPECT_EQ(quint8(b[149]), 2);
    // The group of -1 is stored as the signed value ffffffff at offset 152.
    EXPECT_EQ(I32At(b, 152), -1);
    EXPECT_EQ(I32At(b, 156), 4);
    EXPECT_EQ(quint8(b[160]), 1);
    EXPECT_EQ(I32At(b, 164), 3);
    EXPECT_EQ(quint8(b[168]), 9);
    EXPECT_EQ(I32At(b, 172), -12);
    EXPECT_EQ(quint8(b[176]), 1);
    EXPECT_EQ(I32At(b, 184), 184);
    EXPECT_EQ(I32At(b, 200), 13);

    // DecodeUser maps the arena fields onto the frame's user record under other names: experience
    // becomes points, health becomes gold, matchScore becomes gameValue and rank becomes roomSlot.
    const auto user = ArenaUserRecord::DecodeUser(b.constData(), b.size());
    ASSERT_TRUE(user);
    EXPECT_EQ(user->points, 1400);
    EXPECT_EQ(user->gold, 33);
    EXPECT_EQ(user->seat, 1);
    EXPECT_EQ(user->gameValue, -12);
    EXPECT_EQ(std::int32_t(user->roomSlot), 3);
    // Going back through FromUser gives a record equal to the one encoded, so no field is lost in
    // either direction.
    EXPECT_EQ(ArenaUserRecord::FromUser(*user), a);
    // Only a buffer of exactly 208 bytes is taken; 207 and 209 both fail.
    EXPECT_FALSE(ArenaUserRecord::DecodeUser(b.constData(), 207));
    EXPECT_FALSE(ArenaUserRecord::DecodeUser(b.constData(), 209));
}

TEST(ArenaUserRecordBytes, TextsStayInsideTheirFields)
{
    // A name without its zero runs into the signature: it is cut at its
    // field's end, never read on.
    QByteArray b(208, 'A');
    // 208 bytes of 'A' with no zero anywhere. Each text must still come back at a fixed length,
    // 21, 31 and 64 characters, and not run on to the end of the record.
    const auto a = ArenaUserRecord::Decode(b.constData(), b.size());
    ASSERT_TRUE(a);
    EXPECT_EQ(a->nickname, QString(21, QLatin1Char('A')));
    EXPECT_EQ(a->signature.size(), 31);
    EXPECT_EQ(a->family.size(), 64);
}

TEST(ArenaLoginBytes, LongNameIsCutToTwentyBytesWithItsZero)
{
    // Twenty-five letters; only the first 20 reach the wire.
    ArenaLogin login { 0x11223344, 7, -2, 0, QStringLiteral("abcdefghijklmnopqrstuvwxy") };
    const QByteArray b = login.Encode();
    ASSERT_EQ(b.size(), 56);
    // Expected: four little-endian 32-bit values (-2 is feffffff), which make 16 bytes, then 20
    // name bytes, then the zero and 19 padding zeros, for 56 bytes in all.
    QByteArray expected;
    expected += QByteArray::fromHex("44332211"
                                    "07000000"
                                    "feffffff"
                                    "00000000");
    expected += QByteArray("abcdefghijklmnopqrst");
    expected += QByteArray(1 + 19, '\0');
    EXPECT_EQ(b, expected);
}

TEST(ArenaBodies, SendLayouts)
{
    // Four little-endian 32-bit values. 300 is 0x12c, written 2c010000.
    EXPECT_EQ(ArenaBuyHealth({ 5, 6, 7, 300 }).Encode(),
        QByteArray::fromHex("05000000"
                            "06000000"
                            "07000000"
                            "2c010000"));
    // Three 32-bit values, 12 bytes, the size the outbound table gives Ready.
    EXPECT_EQ(ArenaReady({ 5, 6, 7 }).Encode(), QByteArray::fromHex("050000000600000007000000"));
}

TEST(ArenaBodies, MatchInfoUnitTextEndsWhereMaxHealthBegins)
{
    // A 388-byte body whose first text line "abcd" sits at offset 0 and ends at the zero that
    // follows it.
    QByteArray b(388, '\0');
    b.replace(0, 4, "abcd");
    // A unit text without its zero runs up to +352: only 12 bytes count.
    b.replace(340, 12, QByteArray(12, 'u'));
    // The numbers sit at fixed offsets: maxHealth at 352, handNo at 364 and pot at 368.
    Wire::PutU32(b.data() + 352, 64);
    Wire::PutU32(b.data() + 364, 9);
    Wire::PutU32(b.data() + 368, 1500);
    const auto info = ArenaMatchInfo::Decode(b.constData(), b.size());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->lines[0], QStringLiteral("abcd"));
    // The unit field covers offsets 340 to 351. With no zero, all 12 bytes are read and reading
    // stops at 352.
    EXPECT_EQ(info->unit, QString(12, QLatin1Char('u')));
    EXPECT_EQ(info->maxHealth, 64);
    EXPECT_EQ(info->handNo, 9);
    EXPECT_EQ(info->pot, 1500);
    // Written back, the unit keeps its zero inside its 12 bytes and the
    // numbers behind it stay put.
    const QByteArray again = info->Encode();
    // Encoding the 12-character unit again keeps 11 of them and puts the zero at 351, so the bytes
    // from 352 on match the input.
    EXPECT_EQ(again[351], '\0');
    EXPECT_EQ(again.mid(352), b.mid(352));
}

TEST(ArenaBodies, HandResultAndRoomInfoOffsets)
{
    // Sets index 2 of the three 32-bit arrays. The offsets checked below show that the arrays
    // start at 4, 36 and 68, 32 bytes or 8 entries each, so index 2 is at +8.
    HandResult r;
    r.mayContinue = 1;
    r.delayMs = 500;
    r.score[2] = 30;
    r.health[2] = 40;
    r.change[2] = -15;
    const QByteArray h = r.Encode();
    ASSERT_EQ(h.size(), 100);
    EXPECT_EQ(quint8(h[0]), 1);
    // A 16-bit delay at offset 2, after the one-byte continue flag at 0.
    EXPECT_EQ(Wire::GetU16(h.constData() + 2), 500);
    EXPECT_EQ(I32At(h, 4 + 8), 30);
    EXPECT_EQ(I32At(h, 36 + 8), 40);
    EXPECT_EQ(I32At(h, 68 + 8), -15);

    // The room record is 260 bytes. The state byte is at 52, the health price at 60, the flags at
    // 72 and the minimum health at 88.
    ArenaRoomInfo room;
    room.roomName = QStringLiteral("room");
    room.state = 4;
    room.healthPrice = 10;
    room.flags = 4;
    room.noStartButton = 1;
    room.normalLayout = 1;
    room.freePanel = 1;
    room.minHealth = 20;
    room.address = QStringLiteral("http://a/");
    room.statusText = QStringLiteral("s");
    const QByteArray b = room.Encode();
    ASSERT_EQ(b.size(), 260);
    EXPECT_EQ(quint8(b[52]), 4);
    EXPECT_EQ(I32At(b, 60), 10);
    EXPECT_EQ(I32At(b, 72), 4);
    // The three one-byte options set to 1 fill offsets 80, 81 and 82.
    EXPECT_EQ(QByteArray(b.mid(80, 3)), QByteArray("\x01\x01\x01", 3));
    EXPECT_EQ(I32At(b, 88), 20);
    EXPECT_EQ(b.mid(148, 9), QByteArray("http://a/"));
    // The status text has its zero right after it inside the field at 196.
    EXPECT_EQ(b.mid(196, 2), QByteArray("s\0", 2));
}

TEST(ArenaBodies, AwardAndFlagOffsets)
{
    // The award record is 360 bytes. The first top entry's number is at 0 and its name at 4. The
    // own-award byte is at 280, followed by coins, tickets and experience at 284, 288 and 292. The
    // prize ids start at 320. shopIds[4] takes the last four bytes, 356 to 359.
    ArenaAward award;
    award.top[0] = { 1, QStringLiteral("first") };
    award.ownAward = 1;
    award.coins = 100;
    award.tickets = 2;
    award.experience = 30;
    award.prizeIds[0] = 9;
    award.shopIds[4] = 0x10005;
    const QByteArray b = award.Encode();
    ASSERT_EQ(b.size(), 360);
    EXPECT_EQ(I32At(b, 0), 1);
    EXPECT_EQ(b.mid(4, 6), QByteArray("first\0", 6));
    EXPECT_EQ(quint8(b[280]), 1);
    EXPECT_EQ(I32At(b, 284), 100);
    EXPECT_EQ(I32At(b, 288), 2);
    EXPECT_EQ(I32At(b, 292), 30);
    EXPECT_EQ(I32At(b, 320), 9);
    EXPECT_EQ(I32At(b, 356), 0x10005);

    // A 200-character notice goes into a 136-byte record. It is cut so its zero lands in the last
    // byte, 135, and 127 characters decode back.
    ArenaUserFlag flag { 1, 3, 42, QString(200, QLatin1Char('n')) };
    const QByteArray f = flag.Encode();
    ASSERT_EQ(f.size(), 136);
    EXPECT_EQ(I32At(f, 4), 42);
    // The notice is cut to its field with the zero kept.
    EXPECT_EQ(f[135], '\0');
    EXPECT_EQ(ArenaUserFlag::Decode(f.constData(), f.size())->notice.size(), 127);
}

// Every inbound arena message is taken at its size and refused one byte off.
TEST(ArenaMessageTable, InboundSizes)
{
    // Each inbound entry has one exact size; a body a byte shorter or longer is refused. Every
    // such entry is also marked as handled by the frame on the TCP road.
    const Wire::CMessageTable& table = Wire::ArenaTable();
    struct Case {
        std::uint32_t id;
        std::size_t size;
        bool exact;
    };
    const Case cases[] = {
        { ArenaMsgId::MatchInfo, 388, true },
        { ArenaMsgId::MatchOver, 136, true },
        { ArenaMsgId::GameStart, 4, true },
        { ArenaMsgId::HandResult, 100, true },
        { ArenaMsgId::RoomInfo, 260, true },
        { ArenaMsgId::HealthUpdate, 68, true },
        { ArenaMsgId::Award, 360, true },
        { ArenaMsgId::AwardCountdown, 4, true },
        { ArenaMsgId::UserEnter, 208, true },
        { ArenaMsgId::UserStatus, 8, true },
        { ArenaMsgId::UserLeft, 8, true },
        { ArenaMsgId::UserFlag, 136, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_TRUE(table.BodyFits(c.id, c.size, Wire::Flow::ToClient));
        EXPECT_FALSE(table.BodyFits(c.id, c.size - 1, Wire::Flow::ToClient));
        EXPECT_FALSE(table.BodyFits(c.id, c.size + 1, Wire::Flow::ToClient));
        const Wire::MessageEntry* e = table.Find(c.id, Wire::Flow::ToClient);
        ASSERT_TRUE(e);
        EXPECT_TRUE(e->frameworkTcp);
    }
    // The notice: 2 to 1026 bytes.
    EXPECT_FALSE(table.BodyFits(ArenaMsgId::Notice, 1, Wire::Flow::ToClient));
    EXPECT_TRUE(table.BodyFits(ArenaMsgId::Notice, 2, Wire::Flow::ToClient));
    EXPECT_TRUE(table.BodyFits(ArenaMsgId::Notice, 1026, Wire::Flow::ToClient));
    EXPECT_FALSE(table.BodyFits(ArenaMsgId::Notice, 1027, Wire::Flow::ToClient));
    // The lobby road handles only these itself.
    int lobby = 0;
    // Counts the entries the frame handles when the lobby relays them. It must be 4, and the loop
    // after it names which four.
    for (const Wire::MessageEntry& e : table.Entries())
        lobby += e.frameworkLobby ? 1 : 0;
    EXPECT_EQ(lobby, 4);
    for (std::uint32_t id :
        { ArenaMsgId::MatchInfo, ArenaMsgId::GameStart, ArenaMsgId::HandResult, ArenaMsgId::SpeechRelayed })
        EXPECT_TRUE(table.Find(id, Wire::Flow::ToClient)->frameworkLobby) << id;
}

TEST(ArenaMessageTable, OutboundSizes)
{
    const Wire::CMessageTable& table = Wire::ArenaTable();
    // The outbound bodies are the client's own, checked at their size and at one byte over.
    for (auto [id, size] : { std::pair { ArenaMsgId::Login, 56u }, { ArenaMsgId::Ready, 12u },
             { ArenaMsgId::Continue, 12u }, { ArenaMsgId::ChangeTable, 12u }, { ArenaMsgId::BuyHealth, 16u },
             { ArenaMsgId::AutoPlay, 4u } }) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(table.BodyFits(id, size, Wire::Flow::ToServer));
        EXPECT_FALSE(table.BodyFits(id, size + 1, Wire::Flow::ToServer));
    }
}
