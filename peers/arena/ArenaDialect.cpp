#include "peers/arena/ArenaDialect.h"

#include "foundation/core/ByteIo.h"
#include "foundation/core/Log.h"
#include "frame/wire/ArenaIds.h"
#include "frame/wire/ArenaRecords.h"
#include "frame/wire/MessageIds.h"
#include "games/landlord/rules/LandlordMessages.h"

#include <QDateTime>
#include <algorithm>

namespace {
// The arena's hand result record: the landlord result's first 172 bytes
// (ten bytes, then the three hands), then the hand's coins and points.
constexpr qsizetype kArenaResultSize = 196;
constexpr qsizetype kHandsEnd = 172;
constexpr qsizetype kLandlordCoins = 196;

DialectMessage Same(std::uint32_t id, const QByteArray& body)
{
    return { id, body };
}
} // namespace

CArenaDialect::CArenaDialect(ArenaRules rules)
    : m_rules(std::move(rules))
{
}

bool CArenaDialect::IsLogin(std::uint32_t id) const
{
    return id == ArenaMsgId::Login;
}

std::optional<std::uint32_t> CArenaDialect::LoginUser(const QByteArray& body) const
{
    const auto login = ArenaLogin::Decode(body.constData(), body.size());
    if (!login || login->userId == 0)
        return std::nullopt;
    return login->userId;
}

CArenaDialect::Player& CArenaDialect::PlayerOf(std::uint32_t userId)
{
    if (m_players.size() >= kMaxPlayers && !m_players.contains(userId)) {
        const auto oldest = std::min_element(m_players.begin(), m_players.end(),
            [](const auto& a, const auto& b) { return a.second.seen < b.second.seen; });
        m_tableOf.erase(oldest->first);
        m_players.erase(oldest);
    }
    auto [it, added] = m_players.try_emplace(userId);
    if (added)
        it->second.health = m_rules.maxHealth;
    it->second.seen = ++m_nLookUps;
    return it->second;
}

std::int32_t CArenaDialect::HealthOf(std::uint32_t userId) const
{
    const auto it = m_players.find(userId);
    return it == m_players.end() ? m_rules.maxHealth : it->second.health;
}

std::vector<DialectMessage> CArenaDialect::AfterLogin(std::uint32_t userId)
{
    PlayerOf(userId);
    return {};
}

std::optional<DialectMessage> CArenaDialect::Inbound(
    std::uint32_t userId, std::uint32_t id, const QByteArray& body, std::vector<DialectMessage>& replies)
{
    const Wire::CMessageTable& table = Wire::ArenaTable();
    if (!table.Accept(id, std::size_t(body.size()), Wire::Flow::ToServer, "arena server"))
        return std::nullopt;
    Player& me = PlayerOf(userId);
    switch (id) {
    case MsgId::KeepAlive:
        return Same(id, body);
    case ArenaMsgId::Login:
        return std::nullopt;
    case ArenaMsgId::Ready:
    case ArenaMsgId::Continue:
    case ArenaMsgId::ChangeTable:
        // The body's user is not read: the session is the user.
        if (me.out || !ArenaRoomInfo::HealthMayGoOn(me.health, m_rules.minHealth)) {
            replies.push_back({ ArenaMsgId::Notice,
                SystemNotice {
                    0, 3, me.out ? QStringLiteral("您已经出局") : QStringLiteral("体力不足，请先加血") }
                    .Encode() });
            return std::nullopt;
        }
        return DialectMessage { MsgId::ReadyOrStarted, ReadyRequest { userId, 0, 0 }.Encode() };
    case ArenaMsgId::BuyHealth: {
        const auto buy = ArenaBuyHealth::Decode(body.constData(), body.size());
        if (!buy || buy->coins <= 0 || me.out)
            return std::nullopt;
        const std::int64_t gained = std::int64_t(buy->coins) / std::max(1, m_rules.healthPrice);
        me.health = std::int32_t(std::clamp<std::int64_t>(me.health + gained, 0, m_rules.maxHealth));
        // The coins paid for health go to the match's pot.
        m_nPot = std::int32_t(std::min<std::int64_t>(std::int64_t(m_nPot) + buy->coins, INT32_MAX));
        replies.push_back({ ArenaMsgId::HealthUpdate,
            HealthUpdate { me.health, QStringLiteral("加血成功，当前体力 %1").arg(me.health) }.Encode() });
        replies.push_back({ ArenaMsgId::MatchInfo, MatchInfo() });
        return std::nullopt;
    }
    case ArenaMsgId::Chat:
    case ArenaMsgId::ChatRelayed:
        return DialectMessage { MsgId::Chat, body };
    case ArenaMsgId::ReadyRelayed:
        return DialectMessage { MsgId::ReadyLobby, body };
    case ArenaMsgId::AutoPlay:
        return DialectMessage { MsgId::AutoPlay, body };
    default:
        // The landlord game's own moves go to the engine as they are.
        if (id < 560000)
            return Same(id, body);
        WriteLog("arena server: message %u of user %u dropped", unsigned(id), unsigned(userId));
        return std::nullopt;
    }
}

QByteArray CArenaDialect::MatchInfo() const
{
    ArenaMatchInfo info;
    info.lines[0] = m_rules.matchName;
    info.lines[1] = QStringLiteral("体力上限 %1").arg(m_rules.maxHealth);
    info.lines[2] = QStringLiteral("加血 %1金币/点").arg(m_rules.healthPrice);
    info.panelTexts[0] = m_rules.matchName;
    // Each figure under its own name: the result's column is the hand's
    // change of health; the pot is coins.
    info.unit = QStringLiteral("体力");
    info.maxHealth = m_rules.maxHealth;
    info.participants = std::int32_t(m_players.size());
    info.handNo = m_nHands;
    info.pot = m_nPot;
    return info.Encode();
}

QByteArray CArenaDialect::ArenaRecord(UserRecord user)
{
    user.gold = HealthOf(user.userId);
    const auto it = m_players.find(user.userId);
    if (it != m_players.end())
        user.gameValue = it->second.score;
    return ArenaUserRecord::FromUser(user).Encode();
}

QByteArray CArenaDialect::ArenaRecords(const QByteArray& records)
{
    QByteArray out;
    for (const UserRecord& u : Wire::DecodeUserRecords(records.constData(), records.size()))
        out += ArenaRecord(u);
    return out;
}

std::vector<DialectMessage> CArenaDialect::Outbound(
    std::uint32_t userId, std::uint32_t id, const QByteArray& body)
{
    switch (id) {
    case MsgId::KeepAlive:
    case MsgId::SystemNotice:
        return { Same(id, body) };
    case MsgId::RoomInfo: {
        ArenaRoomInfo room;
        room.startTime = std::uint32_t(QDateTime::currentSecsSinceEpoch());
        room.roomName = m_rules.roomName;
        room.state = ArenaRoomInfo::kRunning;
        room.healthPrice = m_rules.healthPrice;
        room.showClock = 1;
        room.normalLayout = 1;
        room.minHealth = m_rules.minHealth;
        return { { ArenaMsgId::RoomInfo, room.Encode() }, { ArenaMsgId::MatchInfo, MatchInfo() } };
    }
    case MsgId::UserList:
        return { Same(ArenaMsgId::UserList, body) };
    case MsgId::UserUpdates:
        return { Same(ArenaMsgId::UserUpdates, body) };
    case MsgId::UsersRemoved:
        return { Same(ArenaMsgId::UsersRemoved, body) };
    case MsgId::UserRecords:
        return { { ArenaMsgId::UserRecords, ArenaRecords(body) } };
    case MsgId::UserEntered: {
        const auto user = UserRecord::Decode(body.constData(), body.size());
        if (!user)
            return {};
        return { { ArenaMsgId::UserEnter, ArenaRecord(*user) } };
    }
    case MsgId::UserState:
        return { Same(ArenaMsgId::UserStatus, body) };
    case MsgId::UserStatus:
        return { Same(ArenaMsgId::UserLeft, body) };
    case MsgId::ReadyOrStarted:
        ++m_nHands;
        return { { ArenaMsgId::GameStart, Wire::EncodeI32(m_nHands) } };
    case MsgId::Speech:
        return { Same(ArenaMsgId::SpeechRelayed, body) };
    case MsgId::MatchFinished:
        return { Same(ArenaMsgId::MatchOver, body) };
    case MsgId::LeftMatch:
        return { Same(ArenaMsgId::MatchLeft, body) };
    case MsgId::AwardCountdown:
        return { Same(ArenaMsgId::AwardCountdown, body) };
    case MsgId::GameEnded: {
        HandResult result;
        const auto table = m_tableOf.find(userId);
        std::vector<DialectMessage> out;
        if (table != m_tableOf.end()) {
            const std::vector<std::uint32_t>& users = table->second;
            for (std::size_t seat = 0; seat < users.size() && seat < 8; ++seat) {
                if (!users[seat])
                    continue;
                const Player& p = PlayerOf(users[seat]);
                result.score[seat] = p.score;
                result.health[seat] = p.health;
                result.change[seat] = p.handChange;
            }
        }
        Player& me = PlayerOf(userId);
        result.mayContinue = !me.out && ArenaRoomInfo::HealthMayGoOn(me.health, m_rules.minHealth) ? 1 : 0;
        out.push_back({ ArenaMsgId::HandResult, result.Encode() });
        if (me.out && !me.certified) {
            // Out of the knockout: the standings, then the certificate.
            ArenaAward award;
            std::vector<std::pair<std::int32_t, std::uint32_t>> order;
            for (const auto& [id2, p] : m_players)
                order.push_back({ p.out ? p.score - 1000000 : p.score, id2 });
            std::sort(order.begin(), order.end(), std::greater<>());
            std::int32_t rank = 0;
            for (std::size_t i = 0; i < order.size() && i < 10; ++i) {
                award.top[i] = { std::uint32_t(i + 1), QStringLiteral("user%1").arg(order[i].second) };
                if (order[i].second == userId)
                    rank = std::int32_t(i + 1);
            }
            out.push_back({ ArenaMsgId::Award, award.Encode() });
            MatchEnd end;
            end.userName = QStringLiteral("user%1").arg(userId);
            end.matchName = m_rules.matchName;
            end.rank = rank;
            out.push_back({ ArenaMsgId::MatchOver, end.Encode() });
            me.certified = true;
        }
        return out;
    }
    case Landlord::LLM_GAME_OVER:
        if (body.size() != GameOverBody::kSize)
            return {};
        return { { Landlord::LLM_GAME_OVER,
            body.left(kHandsEnd) + body.mid(kLandlordCoins, kArenaResultSize - kHandsEnd) } };
    case Landlord::LLM_RESTORE:
        return { Same(ArenaMsgId::Restore, body) };
    case Landlord::MSG_AUTOPLAY_STATE:
        // The arena's game keeps this id: the seat's auto-play mark, and the
        // own 托管 button's caption with it.
        return { Same(id, body) };
    default:
        // The game's messages as they are; the framework's that the arena
        // does not know are not sent.
        if (id < 560000)
            return { Same(id, body) };
        return {};
    }
}

void CArenaDialect::OnHandEnd(const std::vector<std::uint32_t>& users, const GameEndBlock& end)
{
    for (std::size_t seat = 0; seat < users.size() && seat < end.gameValue.size(); ++seat) {
        const std::uint32_t user = users[seat];
        if (!user)
            continue;
        m_tableOf[user] = users;
        Player& p = PlayerOf(user);
        if (p.out)
            continue;
        const std::int64_t change = std::int64_t(end.gameValue[seat]) - p.score;
        p.score = end.gameValue[seat];
        p.handChange = std::int32_t(std::clamp<std::int64_t>(change, INT32_MIN, INT32_MAX));
        const std::int64_t health = std::int64_t(p.health) + change * m_rules.healthPerScore;
        p.health = std::int32_t(std::clamp<std::int64_t>(health, 0, m_rules.maxHealth));
        if (m_rules.knockout && p.health == 0)
            p.out = true;
    }
}
