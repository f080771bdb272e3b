#pragma once
// Bodies of the framework messages and of the notices to the lobby. Each
// record lists its fields once (RecordCodec.h); fixed records decode only from
// their exact size, records with a variable tail describe their head that way
// and read the tail by hand. Texts are GBK fields that keep their terminating
// zero.
#include "frame/wire/RecordCodec.h"
#include "frame/wire/UserRecords.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

// 560033, 132 bytes.
struct LoginRequest {
    static constexpr qsizetype kSize = 132;
    std::uint32_t userId = 0;
    QString passwordDigest; // char[36]
    std::int32_t gameId = 0;
    std::int32_t roomId = 0;
    QString clientVersion; // char[16]
    QString userPlace; // char[32]
    QString machineId; // char[36]: 32 hexadecimal digits

    static constexpr auto Fields()
    {
        using namespace Wire;
        using R = LoginRequest;
        return std::tuple { Int<&R::userId>, Text<&R::passwordDigest, 36>, Int<&R::gameId>, Int<&R::roomId>,
            Text<&R::clientVersion, 16>, Text<&R::userPlace, 32>, Text<&R::machineId, 36> };
    }
    QByteArray Encode() const;
    static std::optional<LoginRequest> Decode(const void* data, qsizetype size);
    bool operator==(const LoginRequest&) const = default;
};

// 560022: {u8 close flag; u8 kind; text}, at most 1026 bytes.
struct SystemNotice {
    static constexpr qsizetype kMaxSize = 1026;
    std::uint8_t closeFlag = 0;
    std::uint8_t kind = 0;
    QString text;

    static constexpr auto HeadFields()
    {
        using namespace Wire;
        using R = SystemNotice;
        return std::tuple { Int<&R::closeFlag>, Int<&R::kind> };
    }
    QByteArray Encode() const;
    static std::optional<SystemNotice> Decode(const void* data, qsizetype size);
    bool operator==(const SystemNotice&) const = default;
};

// 560031 from the client: {u32 sender; u32 0; char name[28]; u32 text
// length; text; zero; three zero bytes}.
struct ChatMessage {
    static constexpr qsizetype kHeadSize = 40;
    std::uint32_t senderId = 0;
    QString senderName;
    QByteArray text; // GBK bytes as sent

    static constexpr auto HeadFields()
    {
        using namespace Wire;
        using R = ChatMessage;
        return std::tuple { Int<&R::senderId>, Pad<4>, Text<&R::senderName, 28> };
    }
    QByteArray Encode() const;
    static std::optional<ChatMessage> Decode(const void* data, qsizetype size);
    bool operator==(const ChatMessage&) const = default;
};

// 560048 and 560026: {u32 speaker; u32; char name[24]; u32 bubble flag; u32;
// text, zero-terminated}.
struct SpeechRecord {
    static constexpr qsizetype kHeadSize = 40;
    std::uint32_t speakerId = 0;
    QString speakerName;
    std::uint32_t bubbleFlag = 0;
    QByteArray text; // GBK bytes

    static constexpr auto HeadFields()
    {
        using namespace Wire;
        using R = SpeechRecord;
        return std::tuple { Int<&R::speakerId>, Pad<4>, Text<&R::speakerName, 24>, Int<&R::bubbleFlag>,
            Pad<4> };
    }
    QByteArray Encode() const;
    static std::optional<SpeechRecord> Decode(const void* data, qsizetype size);
    bool operator==(const SpeechRecord&) const = default;
};

// 560034 from the client on TCP: {u32 user id; i32 room type; i32 match id}.
struct ReadyRequest {
    static constexpr qsizetype kSize = 12;
    std::uint32_t userId = 0;
    std::int32_t roomType = 0;
    std::int32_t matchId = 0;

    static constexpr auto Fields()
    {
        using namespace Wire;
        using R = ReadyRequest;
        return std::tuple { Int<&R::userId>, Int<&R::roomType>, Int<&R::matchId> };
    }
    QByteArray Encode() const;
    static std::optional<ReadyRequest> Decode(const void* data, qsizetype size);
    bool operator==(const ReadyRequest&) const = default;
};

// 560030 through the lobby: {i32 room type; i32 match id; payload}.
struct LobbyReady {
    std::int32_t roomType = 0;
    std::int32_t matchId = 0;
    QByteArray payload;

    static constexpr auto HeadFields()
    {
        using namespace Wire;
        using R = LobbyReady;
        return std::tuple { Int<&R::roomType>, Int<&R::matchId> };
    }
    QByteArray Encode() const;
    static std::optional<LobbyReady> Decode(const void* data, qsizetype size);
    bool operator==(const LobbyReady&) const = default;
};

// 560046, 260 bytes.
struct RoomSetup {
    static constexpr qsizetype kSize = 260;
    static constexpr qsizetype kBlockSize = 144;
    std::uint32_t startTime = 0;
    QByteArray block = QByteArray(kBlockSize, '\0'); // record offsets 4..147
    QString pageAddress; // char[48]
    QString statusText; // char[64]

    // Fields of the block the frame reads, by their record offsets.
    std::uint8_t Kind() const; // +52
    std::uint32_t Flags() const; // +72
    std::uint8_t ListOnly() const; // +81
    void SetKind(std::uint8_t kind);
    void SetFlags(std::uint32_t flags);
    void SetListOnly(std::uint8_t listOnly);

    static constexpr auto Fields()
    {
        using namespace Wire;
        using R = RoomSetup;
        return std::tuple { Int<&R::startTime>, Raw<&R::block, kBlockSize>, Text<&R::pageAddress, 48>,
            Text<&R::statusText, 64> };
    }
    QByteArray Encode() const;
    static std::optional<RoomSetup> Decode(const void* data, qsizetype size);
    bool operator==(const RoomSetup&) const = default;
};

// 560035, 388 bytes.
struct MatchInfo {
    static constexpr qsizetype kSize = 388;
    std::array<QString, 4> lines; // char[48] each
    QByteArray middle = QByteArray(176, '\0');
    std::int32_t middleGold = 0;
    QByteArray tail = QByteArray(16, '\0');

    static constexpr auto Fields()
    {
        using namespace Wire;
        using R = MatchInfo;
        return std::tuple { Text<&R::lines, 48>, Raw<&R::middle, 176>, Int<&R::middleGold>,
            Raw<&R::tail, 16> };
    }
    QByteArray Encode() const;
    static std::optional<MatchInfo> Decode(const void* data, qsizetype size);
    bool operator==(const MatchInfo&) const = default;
};

// 560039, 136 bytes.
struct MatchEnd {
    static constexpr qsizetype kSize = 136;
    QString userName; // char[21]
    QString matchName; // char[51]
    std::int32_t rank = 0;
    std::int32_t gold = 0;
    std::int32_t tickets = 0;
    std::int32_t experience = 0;
    std::int32_t masterPoints = 0;
    std::array<std::uint32_t, 5> prizeIds {};
    std::array<std::uint32_t, 5> shopIds {};

    static constexpr auto Fields()
    {
        using namespace Wire;
        using R = MatchEnd;
        return std::tuple { Text<&R::userName, 21>, Text<&R::matchName, 51>, Int<&R::rank>, Pad<4>,
            Int<&R::gold>, Int<&R::tickets>, Int<&R::experience>, Int<&R::masterPoints>, Int<&R::prizeIds>,
            Int<&R::shopIds> };
    }
    QByteArray Encode() const;
    static std::optional<MatchEnd> Decode(const void* data, qsizetype size);
    bool operator==(const MatchEnd&) const = default;
};

// 560049, 364 bytes.
struct AwardList {
    static constexpr qsizetype kSize = 364;
    struct Entry {
        std::uint32_t rank = 0; // 0 = empty
        QString name; // char[24]

        static constexpr auto Fields()
        {
            using namespace Wire;
            return std::tuple { Int<&Entry::rank>, Text<&Entry::name, 24> };
        }
        bool operator==(const Entry&) const = default;
    };
    std::array<Entry, 10> top;
    std::uint8_t ownAward = 0;
    std::int32_t gold = 0;
    std::int32_t tickets = 0;
    std::int32_t experience = 0;
    std::array<std::uint32_t, 5> prizeIds {};
    std::array<std::uint32_t, 5> shopIds {};

    static constexpr auto Fields()
    {
        using namespace Wire;
        using R = AwardList;
        return std::tuple { Nested<&R::top>, Int<&R::ownAward>, Pad<3>, Int<&R::gold>, Int<&R::tickets>,
            Int<&R::experience>, Pad<28>, Int<&R::prizeIds>, Int<&R::shopIds> };
    }
    QByteArray Encode() const;
    static std::optional<AwardList> Decode(const void* data, qsizetype size);
    bool operator==(const AwardList&) const = default;
};

// 560041 and 560042: {u32 id; u8 seat; u8 status; 2 bytes}.
struct UserStateBody {
    static constexpr qsizetype kSize = 8;
    std::uint32_t userId = 0;
    std::uint8_t seat = 0;
    std::uint8_t status = 0;

    static constexpr auto Fields()
    {
        using namespace Wire;
        using R = UserStateBody;
        return std::tuple { Int<&R::userId>, Int<&R::seat>, Int<&R::status>, Pad<2> };
    }
    QByteArray Encode() const;
    static std::optional<UserStateBody> Decode(const void* data, qsizetype size);
    bool operator==(const UserStateBody&) const = default;
};

// 560047, 104 bytes.
struct GameEndBlock {
    static constexpr qsizetype kSize = 104;
    std::uint16_t delayMs = 0;
    std::array<std::int32_t, 8> gameValue {};
    std::array<std::int32_t, 8> wealth {};

    static constexpr auto Fields()
    {
        using namespace Wire;
        using R = GameEndBlock;
        return std::tuple { Int<&R::delayMs>, Pad<2>, Int<&R::gameValue>, Int<&R::wealth>, Pad<36> };
    }
    QByteArray Encode() const;
    static std::optional<GameEndBlock> Decode(const void* data, qsizetype size);
    bool operator==(const GameEndBlock&) const = default;
};

// 560053, 64 bytes.
struct ScoreDelta {
    static constexpr qsizetype kSize = 64;
    std::uint32_t userId = 0;
    std::int64_t goldChange = 0;
    std::int32_t pointsChange = 0;
    std::int32_t matchPointsChange = 0;
    std::int32_t winsChange = 0;
    std::int32_t lossesChange = 0;
    std::int32_t escapesChange = 0;
    std::int32_t drawsChange = 0;
    std::uint32_t newRoomSlot = 0;
    std::uint8_t newStatus = 0;

    static constexpr auto Fields()
    {
        using namespace Wire;
        using R = ScoreDelta;
        return std::tuple { Int<&R::userId>, Pad<4>, Int<&R::goldChange>, Int<&R::pointsChange>, Pad<4>,
            Int<&R::matchPointsChange>, Pad<8>, Int<&R::winsChange>, Int<&R::lossesChange>,
            Int<&R::escapesChange>, Int<&R::drawsChange>, Int<&R::newRoomSlot>, Int<&R::newStatus>, Pad<7> };
    }
    QByteArray Encode() const;
    static std::optional<ScoreDelta> Decode(const void* data, qsizetype size);
    bool operator==(const ScoreDelta&) const = default;
};

// 560051 and 560052: a 96-byte head (u32 id; u32; record bytes 120..207)
// followed by tagged texts {u16 length; u16 tag; bytes}.
namespace UserDetails {
constexpr qsizetype kHeadSize = 96;
enum Tag : std::uint16_t { kNickname = 1, kSignature = 2, kFamily = 3, kWornItems = 4 };
// wide32: the 560052 form, whose signature is at most 31 bytes and whose
// gold is the wealth widened with its sign.
QByteArray Encode(const UserRecord& user, bool wide32);
std::optional<UserRecord> Decode(const void* data, qsizetype size, bool wide32);
} // namespace UserDetails

// Walks the tagged texts of a user-details body.
class TaggedFieldReader {
public:
    TaggedFieldReader(const void* data, std::uint16_t length)
        : m_data(static_cast<const std::uint8_t*>(data))
        , m_length(data ? length : 0)
    {
    }
    // The next entry's data, length and tag; tag 0 at the end or when an
    // entry runs past the range.
    const std::uint8_t* Next(std::uint16_t* length, std::uint16_t* tag);

private:
    const std::uint8_t* m_data;
    std::uint16_t m_length;
    std::uint16_t m_pos = 0;
};

// Room event 20, 1652 bytes: {char address[100]; char text[1552]}.
struct LobbyNoticeRecord {
    static constexpr qsizetype kSize = 1652;
    QString address;
    QString text;

    static constexpr auto Fields()
    {
        using namespace Wire;
        using R = LobbyNoticeRecord;
        return std::tuple { Text<&R::address, 100>, Text<&R::text, 1552> };
    }
    QByteArray Encode() const;
    static std::optional<LobbyNoticeRecord> Decode(const void* data, qsizetype size);
    bool operator==(const LobbyNoticeRecord&) const = default;
};

// Notice 18, 32 bytes: {u8 0; 3 zero bytes; u32 user id; char nickname[24]}.
struct FriendNotice {
    static constexpr qsizetype kSize = 32;
    std::uint32_t userId = 0;
    QString nickname;

    static constexpr auto Fields()
    {
        using namespace Wire;
        using R = FriendNotice;
        return std::tuple { Pad<4>, Int<&R::userId>, Text<&R::nickname, 24> };
    }
    QByteArray Encode() const;
    static std::optional<FriendNotice> Decode(const void* data, qsizetype size);
    bool operator==(const FriendNotice&) const = default;
};

// Notice 21, 8 bytes: {u32 room id; u32 the flag byte of 560055}.
struct LobbyFlagReply {
    static constexpr qsizetype kSize = 8;
    std::uint32_t roomId = 0;
    std::uint32_t flag = 0;

    static constexpr auto Fields()
    {
        using namespace Wire;
        using R = LobbyFlagReply;
        return std::tuple { Int<&R::roomId>, Int<&R::flag> };
    }
    QByteArray Encode() const;
    static std::optional<LobbyFlagReply> Decode(const void* data, qsizetype size);
    bool operator==(const LobbyFlagReply&) const = default;
};

namespace Wire {
// Bodies that are a single 32-bit value: auto-play {i32 on}, game started,
// award countdown {i32 minutes}.
QByteArray EncodeI32(std::int32_t v);
std::optional<std::int32_t> DecodeI32(const void* data, qsizetype size);
} // namespace Wire
