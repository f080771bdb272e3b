/*
 * Converts the arena edition's user record to and from the shared UserRecord, and defines the
 * arena message table. ToUser and FromUser move fields under other names: experience becomes
 * points, health becomes gold, and rank becomes roomSlot. The list helpers apply the conversion
 * over a whole body. kArena gives each arena id its name, a size rule with its bounds, whether it
 * may come over TCP or through the lobby, its direction, an item width, and a check function that
 * reports whether a body decodes.
 */
#include "frame/wire/ArenaRecords.h"

#include "frame/wire/ArenaIds.h"
#include "frame/wire/MessageIds.h"
#include "frame/wire/MessageTable.h"

#include <algorithm>
#include <limits>

WIRE_RECORD_CODEC(ArenaUserRecord)
WIRE_RECORD_CODEC(ArenaLogin)
WIRE_RECORD_CODEC(ArenaBuyHealth)
WIRE_RECORD_CODEC(ArenaMatchInfo)
WIRE_RECORD_CODEC(HandResult)
WIRE_RECORD_CODEC(ArenaRoomInfo)
WIRE_RECORD_CODEC(HealthUpdate)
WIRE_RECORD_CODEC(ArenaAward)
WIRE_RECORD_CODEC(ArenaUserFlag)
WIRE_RECORD_CODEC(ArenaRoomEvent)

static_assert(ArenaMatchInfo::kUnitOffset + ArenaMatchInfo::kUnitWidth == 352);

// Copies field by field. The cast turns a negative rank into a large slot, so -1 becomes
// 0xFFFFFFFF.
UserRecord ArenaUserRecord::ToUser() const
{
    UserRecord u;
    u.userId = userId;
    u.nickname = nickname;
    u.signature = signature;
    u.family = family;
    u.portrait = portrait;
    u.points = experience;
    u.gold = health;
    u.sex = sex;
    u.badge = marker;
    u.group = group;
    u.tableNumber = tableNumber;
    u.seat = seat;
    u.roomSlot = std::uint32_t(rank);
    u.status = status;
    u.gameValue = matchScore;
    u.offline = offline;
    u.popularity = popularity;
    u.wins = wins;
    u.losses = losses;
    u.escapes = escapes;
    u.draws = draws;
    return u;
}

// The inverse of ToUser, except that gold is clamped into int32. Gold of 5000000000 goes out as
// 2147483647, so such a value does not survive a round trip.
ArenaUserRecord ArenaUserRecord::FromUser(const UserRecord& u)
{
    ArenaUserRecord a;
    a.userId = u.userId;
    a.nickname = u.nickname;
    a.signature = u.signature;
    a.family = u.family;
    a.portrait = u.portrait;
    a.experience = u.points;
    // Health and arena coins are 32-bit on the wire.
    a.health = std::int32_t(std::clamp<std::int64_t>(
        u.gold, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    a.sex = u.sex;
    a.marker = u.badge;
    a.group = u.group;
    a.tableNumber = u.tableNumber;
    a.seat = u.seat;
    // The reverse cast, so a roomSlot of 0xFFFFFFFF, as EmptyUser sets it, becomes rank -1 again.
    a.rank = std::int32_t(u.roomSlot);
    a.status = u.status;
    a.matchScore = u.gameValue;
    a.offline = u.offline;
    a.popularity = u.popularity;
    a.wins = u.wins;
    a.losses = u.losses;
    a.escapes = u.escapes;
    a.draws = u.draws;
    return a;
}

// Gives nothing when the bytes do not decode as an arena record; otherwise gives the converted
// shared record.
std::optional<UserRecord> ArenaUserRecord::DecodeUser(const void* data, qsizetype size)
{
    const auto a = Decode(data, size);
    return a ? std::optional<UserRecord>(a->ToUser()) : std::nullopt;
}

// Starts from the shared empty record but sets roomSlot to 0xFFFFFFFF, which FromUser maps to rank
// -1 on the arena wire.
UserRecord ArenaUserRecord::EmptyUser()
{
    UserRecord u = UserRecord::Empty();
    u.roomSlot = std::uint32_t(-1);
    return u;
}

namespace Wire {

// Converts each decoded arena record in order, so the result has exactly as many users as the
// decoded list.
QList<UserRecord> DecodeArenaUserRecords(const void* data, qsizetype size)
{
    QList<UserRecord> out;
    for (const ArenaUserRecord& a : DecodeRecordList<ArenaUserRecord>(data, size))
        out.push_back(a.ToUser());
    return out;
}

// Encodes the arena records as given, with no conversion from UserRecord.
QByteArray EncodeArenaUsers(const QList<ArenaUserRecord>& users)
{
    return EncodeRecordList(users);
}

namespace {

// qsizetype is signed, so a size_t above its maximum would turn negative in the cast. Such lengths
// are refused before any decoder sees them.
bool Representable(std::size_t length)
{
    return length <= std::size_t(std::numeric_limits<qsizetype>::max());
}

// A body passes when its length fits in qsizetype and the record type's Decode accepts it.
template <class R> bool Reads(const void* body, std::size_t length)
{
    return Representable(length) && R::Decode(body, qsizetype(length)).has_value();
}

// Like Reads, but for a bare 32-bit integer body. AutoPlay, GameStart and AwardCountdown use it,
// each with an exact size of 4.
bool ReadsI32(const void* body, std::size_t length)
{
    return Representable(length) && DecodeI32(body, qsizetype(length)).has_value();
}

// Checks only that the length is representable. The list rows use it, so their items are not
// decoded here.
bool ReadsAny(const void*, std::size_t length)
{
    return Representable(length);
}

constexpr auto Exact = BodyRule::Exact;
constexpr auto AtLeast = BodyRule::AtLeast;
constexpr auto Range = BodyRule::Range;
constexpr auto Any = BodyRule::Any;
constexpr auto ToClient = Flow::ToClient;
constexpr auto ToServer = Flow::ToServer;
constexpr auto Both = Flow::Both;
// kUser is one arena record's size. It is both UserEnter's exact size and the item width of the
// UserRecords list. kCompact is the item width of the compact user lists.
constexpr std::uint32_t kUser = ArenaUserRecord::kSize;
constexpr std::uint32_t kCompact = CompactUser::kSize;
// A chat body must carry its head plus at least one byte.
constexpr std::uint32_t kChatMin = ChatMessage::kHeadSize + 1;
constexpr std::uint32_t kSpeechHead = SpeechRecord::kHeadSize;
// The upper bound of the notice's Range rule; its lower bound, 2, is written in the row.
constexpr std::uint32_t kNoticeMax = SystemNotice::kMaxSize;

// The lobby road handles only the match information, the game start, the
// hand result and the speech itself (and passes them on to the game); the
// keep-alive is answered before any routing.
// clang-format off
constexpr MessageEntry kArena[] = {
    //id                          name               rule     size                     max         tcp    lobby  flow      item      decoder
    { MsgId::KeepAlive,           "KeepAlive",       Any,     0,                       0,          false, false, Both,     0,        nullptr },
    { ArenaMsgId::Login,          "ArenaLogin",      Exact,   ArenaLogin::kSize,       0,          false, false, ToServer, 0,        Reads<ArenaLogin> },
    { ArenaMsgId::Ready,          "ArenaReady",      Exact,   ArenaReady::kSize,       0,          false, false, ToServer, 0,        Reads<ArenaReady> },
    { ArenaMsgId::Continue,       "ArenaContinue",   Exact,   ArenaReady::kSize,       0,          false, false, ToServer, 0,        Reads<ArenaReady> },
    { ArenaMsgId::BuyHealth,      "ArenaBuyHealth",  Exact,   ArenaBuyHealth::kSize,   0,          false, false, ToServer, 0,        Reads<ArenaBuyHealth> },
    { ArenaMsgId::Chat,           "ChatMessage",     AtLeast, kChatMin,                0,          false, false, ToServer, 0,        Reads<ChatMessage> },
    { ArenaMsgId::ReadyRelayed,   "LobbyReady",      AtLeast, 8,                       0,          false, false, ToServer, 0,        Reads<LobbyReady> },
    { ArenaMsgId::ChatRelayed,    "ChatMessage",     AtLeast, kChatMin,                0,          false, false, ToServer, 0,        Reads<ChatMessage> },
    { ArenaMsgId::AutoPlay,       "AutoPlay",        Exact,   4,                       0,          false, false, ToServer, 0,        ReadsI32 },
    { ArenaMsgId::ChangeTable,    "ArenaChange",     Exact,   ArenaReady::kSize,       0,          false, false, ToServer, 0,        Reads<ArenaReady> },
    { ArenaMsgId::UserList,       "UserList",        AtLeast, 4,                       0,          true,  false, ToClient, kCompact, ReadsAny },
    { ArenaMsgId::UserUpdates,    "UserUpdates",     Any,     0,                       0,          true,  false, ToClient, kCompact, ReadsAny },
    { ArenaMsgId::UserRecords,    "ArenaUsers",      Any,     0,                       0,          true,  false, ToClient, kUser,    ReadsAny },
    { ArenaMsgId::MatchInfo,      "ArenaMatchInfo",  Exact,   ArenaMatchInfo::kSize,   0,          true,  true,  ToClient, 0,        Reads<ArenaMatchInfo> },
    { ArenaMsgId::MatchOver,      "ArenaMatchOver",  Exact,   ArenaMatchOver::kSize,   0,          true,  false, ToClient, 0,        Reads<ArenaMatchOver> },
    { ArenaMsgId::UsersRemoved,   "UsersRemoved",    Any,     0,                       0,          true,  false, ToClient, kCompact, ReadsAny },
    { ArenaMsgId::WatchedLeft,    "WatchedLeft",     Any,     0,                       0,          true,  false, ToClient, 0,        nullptr },
    { ArenaMsgId::MatchLeft,      "MatchLeft",       Any,     0,                       0,          true,  false, ToClient, 0,        nullptr },
    { ArenaMsgId::GameStart,      "GameStart",       Exact,   4,                       0,          true,  true,  ToClient, 0,        ReadsI32 },
    { ArenaMsgId::HandResult,     "HandResult",      Exact,   HandResult::kSize,       0,          true,  true,  ToClient, 0,        Reads<HandResult> },
    { ArenaMsgId::RoomInfo,       "ArenaRoomInfo",   Exact,   ArenaRoomInfo::kSize,    0,          true,  false, ToClient, 0,        Reads<ArenaRoomInfo> },
    { ArenaMsgId::HealthUpdate,   "HealthUpdate",    Exact,   HealthUpdate::kSize,     0,          true,  false, ToClient, 0,        Reads<HealthUpdate> },
    { ArenaMsgId::Notice,         "SystemNotice",    Range,   2,                       kNoticeMax, true,  false, ToClient, 0,        Reads<SystemNotice> },
    { ArenaMsgId::Award,          "ArenaAward",      Exact,   ArenaAward::kSize,       0,          true,  false, ToClient, 0,        Reads<ArenaAward> },
    { ArenaMsgId::AwardCountdown, "AwardCountdown",  Exact,   4,                       0,          true,  false, ToClient, 0,        ReadsI32 },
    { ArenaMsgId::SpeechRelayed,  "SpeechRecord",    AtLeast, kSpeechHead,             0,          true,  true,  ToClient, 0,        Reads<SpeechRecord> },
    { ArenaMsgId::UserEnter,      "ArenaUser",       Exact,   kUser,                   0,          true,  false, ToClient, 0,        Reads<ArenaUserRecord> },
    { ArenaMsgId::UserStatus,     "UserStatus",      Exact,   UserStateBody::kSize,    0,          true,  false, ToClient, 0,        Reads<UserStateBody> },
    { ArenaMsgId::UserLeft,       "UserLeft",        Exact,   UserStateBody::kSize,    0,          true,  false, ToClient, 0,        Reads<UserStateBody> },
    { ArenaMsgId::UserFlag,       "ArenaUserFlag",   Exact,   ArenaUserFlag::kSize,    0,          true,  false, ToClient, 0,        Reads<ArenaUserFlag> },
};
// clang-format on

constexpr CMessageTable kArenaTable { kArena };

} // namespace

// Returns the one table built at compile time from kArena. In it, Continue and ChangeTable reuse
// ArenaReady's size and check, ChatRelayed reuses the chat rule, and KeepAlive, WatchedLeft and
// MatchLeft carry no check function.
const CMessageTable& ArenaTable()
{
    return kArenaTable;
}

} // namespace Wire
