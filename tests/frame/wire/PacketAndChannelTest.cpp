/*
 * Checks the framing at byte level. BuildPacket writes an 8-byte header of id and total, both
 * little-endian. PacketAssembler rebuilds packets from reads of any size and stops for good at a
 * total it cannot take. The channel record wraps relay, notice and room-event bodies, and the
 * lobby share block is 16 bytes. Feed plays the socket: it appends one chunk, then takes every
 * whole packet out before the next one.
 */
#include "frame/wire/Channel.h"
#include "frame/wire/MessageIds.h"
#include "frame/wire/Packet.h"

#include <gtest/gtest.h>
#include <vector>

namespace {
QByteArray Hex(const char* text)
{
    return QByteArray::fromHex(text);
}

struct Delivered {
    std::uint32_t id;
    std::uint32_t total;
    QByteArray body;
};

// Feeds the chunks one after the other and drains after each, as the socket
// does per read.
std::vector<Delivered> Feed(PacketAssembler& a, const std::vector<QByteArray>& chunks)
{
    std::vector<Delivered> out;
    // Sized for the largest packet, so TakeNext always has room to copy a whole one.
    std::uint8_t buffer[Wire::kMaxPacketSize];
    for (const QByteArray& c : chunks) {
        a.Append(c.constData(), std::uint32_t(c.size()));
        PacketHeader h;
        while (a.TakeNext(buffer, &h))
            out.push_back({ h.id, h.total,
                QByteArray(reinterpret_cast<const char*>(buffer) + 8, qsizetype(h.total) - 8) });
    }
    return out;
}
} // namespace

TEST(Framing, BuildsHeaderWithIdAndTotalLittleEndian)
{
    // A 3-byte body gives a total of 8 + 3 = 11, written 0b000000 after the id.
    EXPECT_EQ(Wire::BuildPacket(MsgId::Login, QByteArray("\x01\x02\x03", 3)), Hex("a18b08000b000000010203"));
    EXPECT_EQ(Wire::BuildPacket(MsgId::KeepAlive, QByteArray()), Hex("420d030008000000"));
    // Relayed by the lobby: the total stays 0.
    EXPECT_EQ(Wire::BuildPacket(7, QByteArray("A"), false), Hex("070000000000000041"));
    // A client's message fills at most the 6144-byte buffer.
    EXPECT_EQ(Wire::BuildPacket(1, QByteArray(6136, 'x')).size(), 6144);
    EXPECT_TRUE(Wire::BuildPacket(1, QByteArray(6137, 'x')).isEmpty());
}

TEST(Framing, DeliversWholeMessagesAcrossReads)
{
    const QByteArray a = Wire::BuildPacket(11, QByteArray("hello"));
    const QByteArray b = Wire::BuildPacket(12, QByteArray());

    PacketAssembler together;
    const auto both = Feed(together, { a + b });
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0].id, 11u);
    EXPECT_EQ(both[0].body, "hello");
    EXPECT_EQ(both[1].id, 12u);
    EXPECT_TRUE(both[1].body.isEmpty());
    // Both packets are taken, so no bytes are left waiting.
    EXPECT_EQ(together.Waiting(), 0u);

    // One byte per read: nothing until the last byte, then exactly once.
    PacketAssembler split;
    std::vector<QByteArray> bytes;
    for (char c : a)
        bytes.push_back(QByteArray(1, c));
    std::vector<Delivered> got;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto step = Feed(split, { bytes[i] });
        if (i + 1 < bytes.size()) {
            EXPECT_TRUE(step.empty()) << i;
        }
        got.insert(got.end(), step.begin(), step.end());
    }
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].body, "hello");

    // The largest total a client takes: 6136 bytes.
    PacketAssembler largest;
    const auto big = Feed(largest, { Wire::BuildPacket(5, QByteArray(6128, 'z')) });
    ASSERT_EQ(big.size(), 1u);
    EXPECT_EQ(big[0].body.size(), 6128);

    // The game server takes a client's whole 6144-byte message, and the
    // one after it.
    PacketAssembler server(Wire::kMaxPacketSize);
    const auto full = Feed(server,
        { Wire::BuildPacket(6, QByteArray(6136, 'f')).left(5000),
            Wire::BuildPacket(6, QByteArray(6136, 'f')).mid(5000), Wire::BuildPacket(7, QByteArray("n")) });
    ASSERT_EQ(full.size(), 2u);
    EXPECT_EQ(full[0].total, 6144u);
    EXPECT_EQ(full[0].body, QByteArray(6136, 'f'));
    EXPECT_EQ(full[1].body, "n");
}

TEST(Framing, ImpossibleTotalsStopDeliveryForGood)
{
    struct Case {
        std::uint32_t maxTotal;
        std::uint32_t total;
        PacketAssembler::Stall stall;
    };
    constexpr std::uint32_t kClient = Wire::kMaxReceiveTotal;
    constexpr std::uint32_t kServer = Wire::kMaxPacketSize;
    // With the client's limit, 6137, 6144 and 7000 are too large, while 0 and 7 are shorter than
    // the header. With the server's limit of 6144, only 6145 is too large.
    for (const Case c : { Case { kClient, 6137, PacketAssembler::Stall::TooLarge },
             Case { kClient, 6144, PacketAssembler::Stall::TooLarge },
             Case { kClient, 7000, PacketAssembler::Stall::TooLarge },
             Case { kClient, 0, PacketAssembler::Stall::TooSmall },
             Case { kClient, 7, PacketAssembler::Stall::TooSmall },
             Case { kServer, 6145, PacketAssembler::Stall::TooLarge },
             Case { kServer, 7, PacketAssembler::Stall::TooSmall } }) {
        PacketAssembler a(c.maxTotal);
        QByteArray bad(8, '\0');
        PacketHeader { 99, c.total }.Encode(bad.data());
        // A good packet, then the bad header in the same read, then a good packet in the next
        // read. Only the first comes out; once stalled, the assembler delivers nothing more.
        const auto got
            = Feed(a, { Wire::BuildPacket(1, QByteArray("ok")) + bad, Wire::BuildPacket(2, QByteArray()) });
        ASSERT_EQ(got.size(), 1u) << c.maxTotal << " " << c.total;
        EXPECT_EQ(got[0].id, 1u);
        EXPECT_EQ(a.Stalled(), c.stall) << c.maxTotal << " " << c.total;
        // The 10-byte "ok" packet was consumed. The 8-byte bad header and the 8-byte empty packet
        // behind it remain, 16 bytes.
        EXPECT_EQ(a.Waiting(), 16u) << "the bytes stay in the buffer";
    }
}

TEST(Framing, BufferNeverTakesMoreThan6144Bytes)
{
    PacketAssembler a;
    const QByteArray lots(7000, '\x01');
    // Append returns how many bytes it took, which is never more than the 6144 free.
    EXPECT_EQ(a.Append(lots.constData(), std::uint32_t(lots.size())), 6144u);
    EXPECT_EQ(a.Free(), 0u);
    EXPECT_EQ(a.Append("x", 1), 0u);
}

TEST(ChannelRecord, HeaderAndBodyBytes)
{
    // The channel header is four little-endian 16-bit fields: version 1, total length, and the two
    // values given, followed by the body.
    EXPECT_EQ(Wire::BuildChannelRecord(0, 1), Hex("0100080000000100"));
    EXPECT_EQ(Wire::BuildChannelRecord(3, 5, QByteArray("ab")), Hex("01000a00030005006162"));
    // A body of 8192 bytes gives 8200 in all, still within the 16-bit length. One byte more is
    // refused.
    EXPECT_EQ(Wire::BuildChannelRecord(1, 0, QByteArray(8192, 'q')).size(), 8200);
    EXPECT_TRUE(Wire::BuildChannelRecord(1, 0, QByteArray(8193, 'q')).isEmpty());

    const QByteArray relay = Wire::BuildRelayBody(MsgId::ReadyLobby, "\x05\x00\x00\x00", 4, false);
    // The relay body is the id, a total of 0 (false), then the payload, as BuildPacket lays it
    // out.
    EXPECT_EQ(relay, Hex("9e8b08000000000005000000"));
    // A game message and a lobby command alike carry at most 6136 bytes.
    EXPECT_TRUE(Wire::BuildRelayBody(1, QByteArray(6137, 'x').constData(), 6137, false).isEmpty());
    EXPECT_EQ(Wire::BuildRelayBody(1, QByteArray(6136, 'x').constData(), 6136, false).size(), 6144);
    EXPECT_EQ(Wire::BuildNoticeBody(QByteArray(6136, 'x').constData(), 6136).size(), 6144);
    EXPECT_TRUE(Wire::BuildNoticeBody(QByteArray(6137, 'x').constData(), 6137).isEmpty());
    // The notice body is 8 zero bytes, then the text.
    EXPECT_EQ(Wire::BuildNoticeBody("\x07", 1), Hex("000000000000000007"));
    EXPECT_EQ(Wire::BuildRoomEventBody(7, {}), Hex("0700000000000000"));
}

TEST(ChannelRecord, ReceiveChecks)
{
    const QByteArray good = Wire::BuildChannelRecord(1, 0, QByteArray(20, 'b'));
    const QByteArray max = Wire::BuildChannelRecord(1, 0, QByteArray(8192, 'b'));
    QByteArray tooLong(8 + 8193, 'b');
    // A header that claims 8 + 8193 = 8201 bytes, a length the 16-bit field can still hold.
    ChannelHeader { 1, std::uint16_t(8 + 8193), 1, 0 }.Encode(tooLong.data());
    QByteArray wrongVersion = good;
    wrongVersion[0] = 2;
    QByteArray offByOne = good;
    // Adds one to the low byte of the length field, so it no longer matches the delivered size.
    offByOne[2] = char(offByOne[2] + 1);

    struct Case {
        const char* name;
        std::uint32_t tag;
        QByteArray data;
        bool taken;
    };
    const Case cases[] = {
        { "good", 1, good, true },
        { "8192-byte body", 1, max, true },
        { "8193-byte body", 1, tooLong, false },
        { "tag 2", 2, good, false },
        { "version 2", 1, wrongVersion, false },
        { "total one byte off", 1, offByOne, false },
        { "shorter than a header", 1, good.left(7), false },
        { "delivered size one byte short", 1, good.left(good.size() - 1), false },
    };
    for (const Case& c : cases) {
        // A record is taken only with the expected tag, version 1, a length equal to the delivered
        // size, at least a header and at most 8192 body bytes.
        const auto h = Wire::CheckChannelRecord(c.tag, c.data.constData(), std::uint32_t(c.data.size()));
        EXPECT_EQ(h.has_value(), c.taken) << c.name;
    }
}

TEST(ShareBlock, FieldOffsetsAndSizeCheck)
{
    // Filling with 0x55 shows which bytes Encode leaves untouched.
    QByteArray block(16, '\x55');
    LobbyShareBlock { 16, 0x11223344, 0xA1B2C3D4 }.Encode(block.data());
    // The 16-bit size is at 0 and bytes 2 and 3 are untouched. The client window is at 4, bytes 8
    // to 11 are untouched, and the lobby window is at 12.
    EXPECT_EQ(block, Hex("1000555544332211") + Hex("55555555d4c3b2a1"));
    const auto read = LobbyShareBlock::Decode(block.constData(), 16);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->lobbyWindow, 0xA1B2C3D4u);
    EXPECT_EQ(read->clientWindow, 0x11223344u);

    QByteArray small = block;
    small[0] = 15;
    // A size field of 15 is refused, and so is a buffer of 15 bytes.
    EXPECT_FALSE(LobbyShareBlock::Decode(small.constData(), 16));
    EXPECT_FALSE(LobbyShareBlock::Decode(block.constData(), 15));
}
