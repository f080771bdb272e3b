/*
 * Defines the framework's message table and the lookups built on it. Each row names an id, the
 * record its body holds, a size rule, the routing flags and a decoder. Find searches the rows in
 * order and matches on both id and direction, so one id can hold a different body each way.
 * BodyFits and Accept apply the size rule and let unknown ids through. The free functions answer
 * as the client receives unless a direction is given. MsgId::IsFrameworkTcp is answered from the
 * same rows.
 */
#include "frame/wire/MessageTable.h"

#include "foundation/core/Log.h"
#include "frame/wire/Bodies.h"
#include "frame/wire/MessageIds.h"
#include "frame/wire/UserRecords.h"

#include <limits>

namespace Wire {
namespace {

// Guards the narrowing to qsizetype that every decoder call below makes, so a length past its
// maximum is refused rather than wrapped.
bool Representable(std::size_t length)
{
    return length <= std::size_t(std::numeric_limits<qsizetype>::max());
}

// Accepts a body only when the record's own Decode yields a value, so an Exact record's decoder
// checks the length a second time.
template <class R> bool Reads(const void* body, std::size_t length)
{
    return Representable(length) && R::Decode(body, qsizetype(length)).has_value();
}

bool ReadsI32(const void* body, std::size_t length)
{
    return Representable(length) && DecodeI32(body, qsizetype(length)).has_value();
}

// The list decoders' results are not consulted here, so a list body passes on its length alone.
// The user list needs at least its 4-byte head, and any remainder shorter than an entry is ignored
// by the decoder.
bool ReadsUserList(const void* body, std::size_t length)
{
    if (!Representable(length) || length < 4)
        return false;
    DecodeCompactUsers(body, qsizetype(length), 4);
    return true;
}

bool ReadsCompactUsers(const void* body, std::size_t length)
{
    if (!Representable(length))
        return false;
    DecodeCompactUsers(body, qsizetype(length));
    return true;
}

bool ReadsUserRecords(const void* body, std::size_t length)
{
    if (!Representable(length))
        return false;
    DecodeUserRecords(body, qsizetype(length));
    return true;
}

// Wide32 is passed through to UserDetails::Decode; it is true for the UserDetails32 row and false
// for UserDetails.
template <bool Wide32> bool ReadsDetails(const void* body, std::size_t length)
{
    return Representable(length) && UserDetails::Decode(body, qsizetype(length), Wide32).has_value();
}

// Short aliases keep each row of the table below on one line.
constexpr auto Exact = BodyRule::Exact;
constexpr auto AtLeast = BodyRule::AtLeast;
constexpr auto Range = BodyRule::Range;
constexpr auto Any = BodyRule::Any;
constexpr auto ToClient = Flow::ToClient;
constexpr auto ToServer = Flow::ToServer;
constexpr auto Both = Flow::Both;
// Sizes are taken from the record types, so the table follows any change to a record's kSize.
constexpr std::uint32_t kUser = UserRecord::kSize;
constexpr std::uint32_t kCompact = CompactUser::kSize;
constexpr std::uint32_t kUserState = UserStateBody::kSize;
constexpr std::uint32_t kNoticeMax = SystemNotice::kMaxSize;
constexpr std::uint32_t kSpeechHead = SpeechRecord::kHeadSize;
constexpr std::uint32_t kChatMin = ChatMessage::kHeadSize + 1; // the head and the text's zero
constexpr std::uint32_t kDetailsHead = UserDetails::kHeadSize;

// The keep-alive is answered before any routing, on either road, so neither
// of its framework flags is set. An id the server sends on the lobby road only
// (560026) is the game's on the TCP road.
// clang-format off
constexpr MessageEntry kFramework[] = {
    //id                        name                 rule     size                 max         tcp    lobby  flow      item      decoder
    { MsgId::KeepAlive,         "KeepAlive",         Any,     0,                   0,          false, false, Both,     0,        nullptr },
    { MsgId::SystemNotice,      "SystemNotice",      Range,   2,                   kNoticeMax, true,  true,  ToClient, 0,        Reads<SystemNotice> },
    { MsgId::SpeechLobby,       "SpeechRecord",      AtLeast, kSpeechHead,         0,          false, true,  ToClient, 0,        Reads<SpeechRecord> },
    { MsgId::ReadyLobby,        "LobbyReady",        AtLeast, 8,                   0,          false, false, ToServer, 0,        Reads<LobbyReady> },
    { MsgId::Chat,              "ChatMessage",       AtLeast, kChatMin,            0,          false, false, ToServer, 0,        Reads<ChatMessage> },
    { MsgId::AutoPlay,          "AutoPlay",          Exact,   4,                   0,          false, false, ToServer, 0,        ReadsI32 },
    { MsgId::Login,             "LoginRequest",      Exact,   LoginRequest::kSize, 0,          false, false, ToServer, 0,        Reads<LoginRequest> },
    { MsgId::ReadyOrStarted,    "ReadyRequest",      Exact,   ReadyRequest::kSize, 0,          false, false, ToServer, 0,        Reads<ReadyRequest> },
    { MsgId::ReadyOrStarted,    "GameStarted",       Exact,   4,                   0,          true,  true,  ToClient, 0,        ReadsI32 },
    { MsgId::MatchInfo,         "MatchInfo",         Exact,   MatchInfo::kSize,    0,          true,  true,  ToClient, 0,        Reads<MatchInfo> },
    { MsgId::UserList,          "UserList",          AtLeast, 4,                   0,          true,  false, ToClient, kCompact, ReadsUserList },
    { MsgId::UserUpdates,       "UserUpdates",       Any,     0,                   0,          true,  false, ToClient, kCompact, ReadsCompactUsers },
    { MsgId::UsersRemoved,      "UsersRemoved",      Any,     0,                   0,          true,  false, ToClient, kCompact, ReadsCompactUsers },
    { MsgId::MatchFinished,     "MatchEnd",          Exact,   MatchEnd::kSize,     0,          true,  false, ToClient, 0,        Reads<MatchEnd> },
    { MsgId::LeftMatch,         "LeftMatch",         Any,     0,                   0,          true,  false, ToClient, 0,        nullptr },
    { MsgId::UserState,         "UserState",         Exact,   kUserState,          0,          true,  false, ToClient, 0,        Reads<UserStateBody> },
    { MsgId::UserStatus,        "UserStatus",        Exact,   kUserState,          0,          true,  false, ToClient, 0,        Reads<UserStateBody> },
    { MsgId::UserEntered,       "UserRecord",        Exact,   kUser,               0,          true,  false, ToClient, 0,        Reads<UserRecord> },
    { MsgId::WatchedPlayerLeft, "WatchedPlayerLeft", Any,     0,                   0,          true,  false, ToClient, 0,        nullptr },
    { MsgId::UserRecords,       "UserRecords",       Any,     0,                   0,          true,  false, ToClient, kUser,    ReadsUserRecords },
    { MsgId::RoomInfo,          "RoomSetup",         Exact,   RoomSetup::kSize,    0,          true,  false, ToClient, 0,        Reads<RoomSetup> },
    { MsgId::GameEnded,         "GameEndBlock",      Exact,   GameEndBlock::kSize, 0,          true,  false, ToClient, 0,        Reads<GameEndBlock> },
    { MsgId::Speech,            "SpeechRecord",      AtLeast, kSpeechHead,         0,          true,  false, ToClient, 0,        Reads<SpeechRecord> },
    { MsgId::Award,             "AwardList",         Exact,   AwardList::kSize,    0,          true,  false, ToClient, 0,        Reads<AwardList> },
    { MsgId::AwardCountdown,    "AwardCountdown",    Exact,   4,                   0,          true,  false, ToClient, 0,        ReadsI32 },
    { MsgId::UserDetails,       "UserDetails",       AtLeast, kDetailsHead,        0,          true,  false, ToClient, 0,        ReadsDetails<false> },
    { MsgId::UserDetails32,     "UserDetails32",     AtLeast, kDetailsHead,        0,          true,  false, ToClient, 0,        ReadsDetails<true> },
    { MsgId::ScoreDelta,        "ScoreDelta",        Exact,   ScoreDelta::kSize,   0,          true,  false, ToClient, 0,        Reads<ScoreDelta> },
    { MsgId::LobbyFlag,         "LobbyFlag",         Exact,   1,                   0,          true,  false, ToClient, 0,        nullptr },
};
// clang-format on

constexpr CMessageTable kFrameworkTable { kFramework };

} // namespace

// Compares a length with the entry's rule. For SystemNotice (Range, 2 to kNoticeMax) a 1-byte body
// fails and a 2-byte one passes; for AutoPlay (Exact, 4) only a 4-byte body passes. maxSize is
// read only by Range.
bool BodyFits(const MessageEntry& entry, std::size_t length)
{
    switch (entry.rule) {
    case BodyRule::Exact:
        return length == entry.size;
    case BodyRule::AtLeast:
        return length >= entry.size;
    case BodyRule::AtMost:
        return length <= entry.size;
    case BodyRule::Range:
        return length >= entry.size && length <= entry.maxSize;
    case BodyRule::Any:
        return true;
    }
    // Reached only for a rule value outside the enum; such a body is refused.
    return false;
}

// Returns the first row in table order whose flow shares a bit with `toward`; Both (3) matches
// either direction. This is how 560034 resolves to ReadyRequest toward the server and to
// GameStarted toward the client.
const MessageEntry* CMessageTable::Find(std::uint32_t id, Flow toward) const
{
    for (const MessageEntry& entry : m_entries)
        if (entry.id == id && (std::uint8_t(entry.flow) & std::uint8_t(toward)))
            return &entry;
    return nullptr;
}

bool CMessageTable::BodyFits(std::uint32_t id, std::size_t length, Flow toward) const
{
    const MessageEntry* entry = Find(id, toward);
    // An unknown id passes, so a game's own messages are never refused by this table.
    return !entry || Wire::BodyFits(*entry, length);
}

bool CMessageTable::Accept(std::uint32_t id, std::size_t length, Flow toward, const char* who) const
{
    const MessageEntry* entry = Find(id, toward);
    // Only a known row whose rule refuses the length is logged, e.g. "who: AutoPlay (560032) with
    // a body of 5 bytes refused".
    if (!entry || Wire::BodyFits(*entry, length))
        return true;
    WriteLog("%s: %s (%u) with a body of %zu bytes refused", who, entry->name, unsigned(id), length);
    return false;
}

const CMessageTable& FrameworkTable()
{
    return kFrameworkTable;
}

std::span<const MessageEntry> FrameworkMessages()
{
    return kFrameworkTable.Entries();
}

// This is the client's view: ids the table holds only toward the server, such as Chat, come back
// null here.
const MessageEntry* FindMessage(std::uint32_t id)
{
    return kFrameworkTable.Find(id, Flow::ToClient);
}

const MessageEntry* FindMessage(std::uint32_t id, Flow toward)
{
    return kFrameworkTable.Find(id, toward);
}

// For the same reason, a ToServer-only id always fits here because no ToClient row is found.
bool BodyFits(std::uint32_t id, std::size_t length)
{
    return kFrameworkTable.BodyFits(id, length, Flow::ToClient);
}

bool BodyFits(std::uint32_t id, std::size_t length, Flow toward)
{
    return kFrameworkTable.BodyFits(id, length, toward);
}

} // namespace Wire

namespace MsgId {
// Reads the ToClient row. 560034 gives GameStarted, which the frame handles on TCP. 560026 gives a
// row whose frameworkTcp is false, so the game handles it on that road.
bool IsFrameworkTcp(std::uint32_t id)
{
    const Wire::MessageEntry* entry = Wire::FindMessage(id);
    return entry && entry->frameworkTcp;
}
} // namespace MsgId
