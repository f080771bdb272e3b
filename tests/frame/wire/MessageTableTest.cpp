/*
 * Ties the framework's message table to the records that build its bodies. Samples encodes one
 * real body per id and direction. Each body must be found in the table, fit its size rule and
 * decode, and an exact entry must refuse it one byte short or long; every table entry must in turn
 * have a sample. The other tests fix which ids the frame handles itself on the TCP and lobby
 * roads, show that one id can carry a different body in each direction, and check every BodyRule
 * at its bounds on a small table built here.
 */
#include "frame/wire/MessageTable.h"

#include "frame/wire/Bodies.h"
#include "frame/wire/MessageIds.h"
#include "frame/wire/UserRecords.h"

#include <gtest/gtest.h>

namespace {
using Wire::BodyRule;
using Wire::Flow;
using Wire::MessageEntry;

// One message as the encoders produce it: its id, the direction it travels, and its body bytes.
struct Sample {
    std::uint32_t id;
    Flow flow;
    QByteArray body; // a body as the record encodes it
};

std::vector<Sample> Samples()
{
    // A full user record with a nonzero id and a Chinese nickname. The compact form made from it
    // gives the list messages real entries to count.
    UserRecord user = UserRecord::Empty();
    user.userId = 5;
    user.nickname = QStringLiteral("用户");
    const CompactUser compact = CompactUser::FromRecord(user);
    return {
        { MsgId::KeepAlive, Flow::Both, {} },
        { MsgId::SystemNotice, Flow::ToClient, SystemNotice { 1, 0, QStringLiteral("notice") }.Encode() },
        { MsgId::SpeechLobby, Flow::ToClient, SpeechRecord { 5, {}, 0, "hi" }.Encode() },
        { MsgId::ReadyLobby, Flow::ToServer, LobbyReady {}.Encode() },
        { MsgId::Chat, Flow::ToServer, ChatMessage { 5, {}, "hi" }.Encode() },
        { MsgId::AutoPlay, Flow::ToServer, Wire::EncodeI32(1) },
        { MsgId::Login, Flow::ToServer, LoginRequest {}.Encode() },
        { MsgId::ReadyOrStarted, Flow::ToServer, ReadyRequest {}.Encode() },
        { MsgId::ReadyOrStarted, Flow::ToClient, Wire::EncodeI32(0) },
        { MsgId::MatchInfo, Flow::ToClient, MatchInfo {}.Encode() },
        { MsgId::UserList, Flow::ToClient, Wire::EncodeCompactUsers({ compact }, 4) },
        { MsgId::UserUpdates, Flow::ToClient, Wire::EncodeCompactUsers({ compact, compact }) },
        { MsgId::UsersRemoved, Flow::ToClient, Wire::EncodeCompactUsers({ compact }) },
        { MsgId::MatchFinished, Flow::ToClient, MatchEnd {}.Encode() },
        { MsgId::LeftMatch, Flow::ToClient, {} },
        { MsgId::UserState, Flow::ToClient, UserStateBody {}.Encode() },
        { MsgId::UserStatus, Flow::ToClient, UserStateBody {}.Encode() },
        { MsgId::UserEntered, Flow::ToClient, user.Encode() },
        { MsgId::WatchedPlayerLeft, Flow::ToClient, {} },
        { MsgId::UserRecords, Flow::ToClient, user.Encode() + user.Encode() },
        { MsgId::RoomInfo, Flow::ToClient, RoomSetup {}.Encode() },
        { MsgId::GameEnded, Flow::ToClient, GameEndBlock {}.Encode() },
        { MsgId::Speech, Flow::ToClient, SpeechRecord {}.Encode() },
        { MsgId::Award, Flow::ToClient, AwardList {}.Encode() },
        { MsgId::AwardCountdown, Flow::ToClient, Wire::EncodeI32(3) },
        { MsgId::UserDetails, Flow::ToClient, UserDetails::Encode(user, false) },
        { MsgId::UserDetails32, Flow::ToClient, UserDetails::Encode(user, true) },
        { MsgId::ScoreDelta, Flow::ToClient, ScoreDelta {}.Encode() },
        { MsgId::LobbyFlag, Flow::ToClient, QByteArray(1, '\1') },
    };
}

// Treats each Flow as a set of bits and is true when the two share one, so a sample of either
// direction matches a two-way entry.
bool Overlap(Flow a, Flow b)
{
    return std::uint8_t(a) & std::uint8_t(b);
}

TEST(MessageTable, EveryEntryFitsWhatItsRecordEncodes)
{
    const std::vector<Sample> samples = Samples();
    for (const Sample& s : samples) {
        SCOPED_TRACE(testing::Message() << s.id << " flow " << int(s.flow));
        // A lookup needs one direction, so a sample marked Both is looked up as ToClient.
        const MessageEntry* entry = Wire::FindMessage(s.id, s.flow == Flow::Both ? Flow::ToClient : s.flow);
        ASSERT_TRUE(entry);
        const std::size_t n = std::size_t(s.body.size());
        EXPECT_TRUE(Wire::BodyFits(*entry, n));
        if (entry->decode) {
            EXPECT_TRUE(entry->decode(s.body.constData(), n));
        }
        if (entry->itemSize) {
            // Past the fixed part, a list body must be whole items. For example, the two compact
            // users in UserUpdates leave a remainder of 0.
            EXPECT_EQ((n - entry->size) % entry->itemSize, 0u) << "a list of whole entries";
        }
        if (entry->rule != BodyRule::Exact)
            continue;
        EXPECT_EQ(entry->size, n) << entry->name;
        EXPECT_FALSE(Wire::BodyFits(*entry, n - 1)) << "one byte short";
        EXPECT_FALSE(Wire::BodyFits(*entry, n + 1)) << "one byte long";
        if (entry->decode) {
            // One zero byte is appended so the decode of n + 1 bytes stays inside the buffer.
            const QByteArray longer = s.body + '\0';
            EXPECT_FALSE(entry->decode(s.body.constData(), n - 1));
            EXPECT_FALSE(entry->decode(longer.constData(), n + 1));
        }
    }
    // Every entry has its sample: no size in the table stands without a record.
    for (const MessageEntry& entry : Wire::FrameworkMessages()) {
        // The reverse check: an entry with no sample of its id and a shared direction has a size
        // that no encoder backs.
        const bool sampled = std::any_of(samples.begin(), samples.end(),
            [&](const Sample& s) { return s.id == entry.id && Overlap(s.flow, entry.flow); });
        EXPECT_TRUE(sampled) << entry.id << " " << entry.name;
    }
}

TEST(MessageTable, TheFrameHandlesExactlyItsOwnIds)
{
    struct Case {
        std::uint32_t id;
        bool tcp; // handled by the frame on the TCP road
        bool lobby; // handled by the frame when relayed by the lobby
    };
    // The numbered ids without names, and the game id 1001, must be handled on neither road.
    const Case cases[] = {
        { MsgId::KeepAlive, false, false }, // answered before routing
        { 560021, false, false },
        { MsgId::SystemNotice, true, true },
        { MsgId::SpeechLobby, false, true },
        { MsgId::ReadyLobby, false, false },
        { MsgId::Chat, false, false },
        { MsgId::Login, false, false }, // from the server, a game message
        { MsgId::ReadyOrStarted, true, true },
        { MsgId::MatchInfo, true, true },
        { MsgId::UserList, true, false },
        { MsgId::Speech, true, false },
        { MsgId::ScoreDelta, true, false },
        { 560054, false, false },
        { MsgId::LobbyFlag, true, false },
        { 560056, false, false },
        { 1001, false, false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MsgId::IsFrameworkTcp(c.id), c.tcp) << c.id;
        const MessageEntry* entry = Wire::FindMessage(c.id);
        EXPECT_EQ(entry && entry->frameworkLobby, c.lobby) << c.id;
    }
    // Every id from ReadyOrStarted through ScoreDelta counts as the frame's on TCP, a run with no
    // gaps.
    for (std::uint32_t id = MsgId::ReadyOrStarted; id <= MsgId::ScoreDelta; ++id)
        EXPECT_TRUE(MsgId::IsFrameworkTcp(id)) << id;
}

TEST(MessageTable, EachDirectionHasItsOwnBody)
{
    // 560034: twelve bytes from the client, four from the server.
    EXPECT_TRUE(Wire::BodyFits(MsgId::ReadyOrStarted, 4));
    // With no direction given, BodyFits checks ToClient, so the client's 12-byte body is refused
    // there.
    EXPECT_FALSE(Wire::BodyFits(MsgId::ReadyOrStarted, 12));
    EXPECT_TRUE(Wire::BodyFits(MsgId::ReadyOrStarted, 12, Flow::ToServer));
    EXPECT_FALSE(Wire::BodyFits(MsgId::ReadyOrStarted, 4, Flow::ToServer));

    // The login is the client's; what the server sends under its id is a game's.
    EXPECT_FALSE(Wire::FindMessage(MsgId::Login));
    EXPECT_TRUE(Wire::BodyFits(MsgId::Login, 3));
    ASSERT_TRUE(Wire::FindMessage(MsgId::Login, Flow::ToServer));
    EXPECT_FALSE(Wire::BodyFits(MsgId::Login, 3, Flow::ToServer));
    EXPECT_FALSE(Wire::FrameworkTable().Accept(MsgId::Login, 131, Flow::ToServer, "test"));

    // The keep-alive goes both ways; game ids are not the table's.
    EXPECT_TRUE(Wire::FindMessage(MsgId::KeepAlive, Flow::ToServer));
    EXPECT_TRUE(Wire::FindMessage(MsgId::KeepAlive, Flow::ToClient));
    // An id the table lacks fits at any size and is accepted, so the table leaves game messages to
    // their own checks.
    EXPECT_TRUE(Wire::BodyFits(1001, 99999, Flow::ToServer));
    EXPECT_TRUE(Wire::FrameworkTable().Accept(1001, 0, Flow::ToClient, "test"));
}

TEST(MessageTable, RulesHoldAtTheirBounds)
{
    // A game's table of the same type.
    const MessageEntry entries[] = {
        { 1, "Exact", BodyRule::Exact, 8, 0, false },
        { 2, "AtLeast", BodyRule::AtLeast, 8, 0, false },
        { 3, "AtMost", BodyRule::AtMost, 8, 0, false },
        { 4, "Range", BodyRule::Range, 8, 10, false },
        { 5, "Any", BodyRule::Any, 0, 0, false },
        { 6, "FromClient", BodyRule::Exact, 2, 0, false, false, Flow::ToServer },
        { 6, "FromServer", BodyRule::Exact, 3, 0, false, false, Flow::ToClient },
    };
    const Wire::CMessageTable table { entries };
    struct Case {
        std::uint32_t id;
        std::size_t length;
        bool fits;
    };
    // Exact takes 8 only, AtLeast 8 and up, AtMost up to 8, Range 8 to 10, and Any every length.
    // Id 6 read as ToClient uses FromServer's 3 bytes, and id 7, which is absent, fits.
    const Case cases[] = {
        { 1, 7, false }, { 1, 8, true }, { 1, 9, false }, { 2, 7, false }, { 2, 8, true }, { 2, 6000, true },
        { 3, 0, true }, { 3, 8, true }, { 3, 9, false }, { 4, 7, false }, { 4, 8, true }, { 4, 10, true },
        { 4, 11, false }, { 5, 0, true }, { 5, 6136, true }, { 6, 3, true },
        { 6, 2, false }, // as the client receives
        { 7, 1, true }, // not in the table
    };
    for (const Case& c : cases)
        EXPECT_EQ(table.BodyFits(c.id, c.length, Flow::ToClient), c.fits) << c.id << " " << c.length;
    EXPECT_STREQ(table.Find(6, Flow::ToServer)->name, "FromClient");
    EXPECT_STREQ(table.Find(6, Flow::ToClient)->name, "FromServer");
    // A Both lookup of an absent id finds nothing.
    EXPECT_EQ(table.Find(7, Flow::Both), nullptr);
}

} // namespace
