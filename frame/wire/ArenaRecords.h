#pragma once
// Records of the arena edition: its user record and the bodies of the
// arena frame's messages. Every text is read within its field, and every
// fixed record only from its exact size.
#include "frame/wire/Bodies.h"
#include "frame/wire/RecordCodec.h"
#include "frame/wire/UserRecords.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

// The arena layout of the 208-byte user record. The frame keeps users as
// UserRecord; ToUser/FromUser map the fields the arena uses:
// experience -> points, coins or health -> gold, list marker -> badge,
// rank in the match -> roomSlot (the field after the seat in both
// layouts), match score -> gameValue.
struct ArenaUserRecord {
    static constexpr qsizetype kSize = 208;

    std::uint32_t userId = 0;
    QString nickname; // char[21]
    QString signature; // char[31]
    QString family; // char[64]
    std::uint8_t portrait = 0; // +136
    std::int32_t experience = 0; // +140
    std::int32_t health = 0; // +144, coins in the free arena
    std::uint8_t sex = 0; // +148
    std::uint8_t marker = 0; // +149
    std::int32_t group = 0; // +152, -1 in an empty entry
    std::int32_t tableNumber = 0; // +156
    std::uint8_t seat = 0; // +160
    std::int32_t rank = 0; // +164
    std::uint8_t status = 0; // +168
    std::int32_t matchScore = 0; // +172
    std::uint8_t offline = 0; // +176
    std::int32_t popularity = 0; // +184
    std::int32_t wins = 0;
    std::int32_t losses = 0;
    std::int32_t escapes = 0;
    std::int32_t draws = 0;

    static constexpr auto Fields()
    {
        using namespace Wire;
        using R = ArenaUserRecord;
        return std::tuple { Int<&R::userId>, Text<&R::nickname, 21>, Text<&R::signature, 31>,
            Text<&R::family, 64>, Pad<16>, Int<&R::portrait>, Pad<3>, Int<&R::experience>, Int<&R::health>,
            Int<&R::sex>, Int<&R::marker>, Pad<2>, Int<&R::group>, Int<&R::tableNumber>, Int<&R::seat>,
            Pad<3>, Int<&R::rank>, Int<&R::status>, Pad<3>, Int<&R::matchScore>, Int<&R::offline>, Pad<7>,
            Int<&R::popularity>, Int<&R::wins>, Int<&R::losses>, Int<&R::escapes>, Int<&R::draws>, Pad<4> };
    }
    QByteArray Encode() const;
    static std::optional<ArenaUserRecord> Decode(const void* data, qsizetype size);
    bool operator==(const ArenaUserRecord&) const = default;

    UserRecord ToUser() const;
    static ArenaUserRecord FromUser(const UserRecord& user);
    // The frame's decoder for this layout (Edition::decodeUser).
    static std::optional<UserRecord> DecodeUser(const void* data, qsizetype size);
    // An empty seat-table entry: zero, seat 255, group and rank -1.
    static UserRecord EmptyUser();
};

// 560001, 56 bytes: the login on the socket.
struct ArenaLogin {
    static constexpr qsizetype kSize = 56;
    std::uint32_t userId = 0;
    std::int32_t roomType = 0;
    std::int32_t matchId = 0;
    std::uint32_t lookerId = 0;
    QString userName; // char[21]: at most 20 bytes and the zero at +36

    static constexpr auto Fields()
    {
        using namespace Wire;
        using R = ArenaLogin;
        return std::tuple { Int<&R::userId>, Int<&R::roomType>, Int<&R::matchId>, Int<&R::lookerId>,
            Text<&R::userName, 21>, Pad<19> };
    }
    QByteArray Encode() const;
    static std::optional<ArenaLogin> Decode(const void* data, qsizetype size);
    bool operator==(const ArenaLogin&) const = default;
};

// 560018 ready, 560019 continue and 560035 change table share the
// framework's ready layout {u32 user id, i32 room type, i32 match id}.
using ArenaReady = ReadyRequest;

// 560020, 16 bytes: buy health with coins.
struct ArenaBuyHealth {
    static constexpr qsizetype kSize = 16;
    std::uint32_t userId = 0;
    std::int32_t roomType = 0;
    std::int32_t matchId = 0;
    std::int32_t coins = 0;

    static constexpr auto Fields()
    {
        using namespace Wire;
        using R = ArenaBuyHealth;
        return std::tuple { Int<&R::userId>, Int<&R::roomType>, Int<&R::matchId>, Int<&R::coins> };
    }
    QByteArray Encode() const;
    static std::optional<ArenaBuyHealth> Decode(const void* data, qsizetype size);
    bool operator==(const ArenaBuyHealth&) const = default;
};

// 560005, 388 bytes.
struct ArenaMatchInfo {
    static constexpr qsizetype kSize = 388;
    static constexpr qsizetype kUnitOffset = 340;
    // The unit text ends where the maximum health begins, so it is read and
    // written as the 12 bytes up to +352: a wider field would spill over
    // the numbers behind it.
    static constexpr qsizetype kUnitWidth = 12;
    std::array<QString, 4> lines; // char[48] each, "比赛信息-00".."-03"
    QByteArray unused192 = QByteArray(52, '\0');
    std::array<QString, 2> panelTexts; // char[48] each
    QString unit; // char[12]
    std::int32_t maxHealth = 0; // +352
    std::int32_t panelNumber = 0; // +356
    std::int32_t participants = 0; // +360
    std::int32_t handNo = 0; // +364
    std::int32_t pot = 0; // +368
    QByteArray tail = QByteArray(16, '\0');

    static constexpr auto Fields()
    {
        using namespace Wire;
        using R = ArenaMatchInfo;
        return std::tuple { Text<&R::lines, 48>, Raw<&R::unused192, 52>, Text<&R::panelTexts, 48>,
            Text<&R::unit, kUnitWidth>, Int<&R::maxHealth>, Int<&R::panelNumber>, Int<&R::participants>,
            Int<&R::handNo>, Int<&R::pot>, Raw<&R::tail, 16> };
    }
    QByteArray Encode() const;
    static std::optional<ArenaMatchInfo> Decode(const void* data, qsizetype size);
    bool operator==(const ArenaMatchInfo&) const = default;
};

// 560006, 136 bytes: the framework's match end layout.
using ArenaMatchOver = MatchEnd;

// 560015, 100 bytes: the result of one hand for the eight seat-table
// entries.
struct HandResult {
    static constexpr qsizetype kSize = 100;
    std::uint8_t mayContinue = 0;
    std::uint16_t delayMs = 0;
    std::array<std::int32_t, 8> score {};
    std::array<std::int32_t, 8> health {};
    std::array<std::int32_t, 8> change {};

    static constexpr auto Fields()
    {
        using namespace Wire;
        using R = HandResult;
        return std::tuple { Int<&R::mayContinue>, Pad<1>, Int<&R::delayMs>, Int<&R::score>, Int<&R::health>,
            Int<&R::change> };
    }
    QByteArray Encode() const;
    static std::optional<HandResult> Decode(const void* data, qsizetype size);
    bool operator==(const HandResult&) const = default;
};

// 560016, 260 bytes. The frame keeps bytes +4..+147 as its room block.
struct ArenaRoomInfo {
    static constexpr qsizetype kSize = 260;
    static constexpr qsizetype kBlockOffset = 4;
    static constexpr qsizetype kBlockSize = 144;
    static constexpr std::uint8_t kRunning = 4;
    static constexpr std::uint32_t kFlagChatHidden = 4;
    std::uint32_t startTime = 0;
    QString roomName; // char[48]
    std::uint8_t state = 0; // +52
    std::int32_t healthPrice = 0; // +60
    std::int32_t showClock = 0; // +64
    std::uint32_t flags = 0; // +72
    std::uint8_t noStartButton = 0; // +80
    std::uint8_t normalLayout = 0; // +81
    std::uint8_t freePanel = 0; // +82
    std::int32_t minHealth = 0; // +88
    QString address; // char[48] at +148
    QString statusText; // char[64] at +196

    // The one boundary of the coin arena, read alike by the server (ready,
    // 继续 and 换桌 are refused otherwise) and by the client (继续 on, 加血
    // offered otherwise): a seat goes on only with health above the minimum.
    // A seat exactly at the minimum buys health first.
    static constexpr bool HealthMayGoOn(std::int64_t health, std::int32_t minHealth)
    {
        return health > minHealth;
    }

    static constexpr auto Fields()
    {
        using namespace Wire;
        using R = ArenaRoomInfo;
        return std::tuple { Int<&R::startTime>, Text<&R::roomName, 48>, Int<&R::state>, Pad<7>,
            Int<&R::healthPrice>, Int<&R::showClock>, Pad<4>, Int<&R::flags>, Pad<4>, Int<&R::noStartButton>,
            Int<&R::normalLayout>, Int<&R::freePanel>, Pad<5>, Int<&R::minHealth>, Pad<56>,
            Text<&R::address, 48>, Text<&R::statusText, 64> };
    }
    QByteArray Encode() const;
    static std::optional<ArenaRoomInfo> Decode(const void* data, qsizetype size);
    bool operator==(const ArenaRoomInfo&) const = default;
};

// 560021, 68 bytes: the own health after buying.
struct HealthUpdate {
    static constexpr qsizetype kSize = 68;
    std::int32_t health = 0;
    QString notice; // char[64]

    static constexpr auto Fields()
    {
        using namespace Wire;
        using R = HealthUpdate;
        return std::tuple { Int<&R::health>, Text<&R::notice, 64> };
    }
    QByteArray Encode() const;
    static std::optional<HealthUpdate> Decode(const void* data, qsizetype size);
    bool operator==(const HealthUpdate&) const = default;
};

// 560023, 360 bytes: the top ten and the own award.
struct ArenaAward {
    static constexpr qsizetype kSize = 360;
    std::array<AwardList::Entry, 10> top;
    std::uint8_t ownAward = 0;
    std::int32_t coins = 0;
    std::int32_t tickets = 0;
    std::int32_t experience = 0;
    std::array<std::uint32_t, 5> prizeIds {};
    std::array<std::uint32_t, 5> shopIds {};

    static constexpr auto Fields()
    {
        using namespace Wire;
        using R = ArenaAward;
        return std::tuple { Nested<&R::top>, Int<&R::ownAward>, Pad<3>, Int<&R::coins>, Int<&R::tickets>,
            Int<&R::experience>, Pad<24>, Int<&R::prizeIds>, Int<&R::shopIds> };
    }
    QByteArray Encode() const;
    static std::optional<ArenaAward> Decode(const void* data, qsizetype size);
    bool operator==(const ArenaAward&) const = default;
};

// 560043, 136 bytes: a flag the server set on a user, and a notice.
struct ArenaUserFlag {
    static constexpr qsizetype kSize = 136;
    std::uint8_t valid = 0;
    std::uint8_t flag = 0;
    std::uint32_t userId = 0;
    QString notice; // char[128]

    static constexpr auto Fields()
    {
        using namespace Wire;
        using R = ArenaUserFlag;
        return std::tuple { Int<&R::valid>, Int<&R::flag>, Pad<2>, Int<&R::userId>, Text<&R::notice, 128> };
    }
    QByteArray Encode() const;
    static std::optional<ArenaUserFlag> Decode(const void* data, qsizetype size);
    bool operator==(const ArenaUserFlag&) const = default;
};

// Room events of the lobby in the arena record layout: {u8 reason, u8 seat,
// 2 bytes, u32 looker id, 208-byte record}, or the record alone (code 13).
struct ArenaRoomEvent {
    static constexpr qsizetype kSize = 216;
    std::uint8_t reason = 0;
    std::uint8_t seat = 0;
    std::uint32_t extra = 0;
    ArenaUserRecord user;

    static constexpr auto Fields()
    {
        using namespace Wire;
        using R = ArenaRoomEvent;
        return std::tuple { Int<&R::reason>, Int<&R::seat>, Pad<2>, Int<&R::extra>, Nested<&R::user> };
    }
    QByteArray Encode() const;
    static std::optional<ArenaRoomEvent> Decode(const void* data, qsizetype size);
    bool operator==(const ArenaRoomEvent&) const = default;
};

namespace Wire {
// The arena edition's message table (both directions).
class CMessageTable;
const CMessageTable& ArenaTable();
// The user records of 560004, n x 208 bytes in the arena layout; a
// remainder is ignored.
QList<UserRecord> DecodeArenaUserRecords(const void* data, qsizetype size);
QByteArray EncodeArenaUsers(const QList<ArenaUserRecord>& users);
} // namespace Wire
