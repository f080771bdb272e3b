/*
 * Translates between the game server's own messages and the arena client's numbering, and keeps
 * the match state the arena adds on top. Each user seen gets a Player entry (health, score, hands,
 * out, playing, present, last record) in m_players, whose size is capped by evicting the entry
 * looked up longest ago. OnHandEnd books each hand's scores and health changes and remembers every
 * user's seat list in m_tableOf. Outbound then reads that state to rank users, fill MatchInfo and
 * build hand results. Inbound turns arena requests into server messages, or answers them itself:
 * refusing a ready, or selling health through the coin book.
 */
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

// Passes a message on with its id and body unchanged; used both where the arena keeps the server's
// id and, with another id, where only the number differs.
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

// A decoded user id of 0 is refused as well, so a login never names the value the rest of the code
// uses for a free seat.
std::optional<std::uint32_t> CArenaDialect::LoginUser(const QByteArray& body) const
{
    const auto login = ArenaLogin::Decode(body.constData(), body.size());
    if (!login || login->userId == 0)
        return std::nullopt;
    return login->userId;
}

// Each call stamps `seen` with the next value of a rising counter, so the smallest `seen` marks
// the entry looked up longest ago. When the map is full and a new user comes, that entry and its
// seat list are dropped, losing its score and health. A player created here starts at the rules'
// full health; an existing one is returned as it is.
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

const CArenaDialect::Player* CArenaDialect::Find(std::uint32_t userId) const
{
    const auto it = m_players.find(userId);
    return it == m_players.end() ? nullptr : &it->second;
}

// An unknown user reads as full health without being added, so const callers never create entries.
std::int32_t CArenaDialect::HealthOf(std::uint32_t userId) const
{
    const Player* p = Find(userId);
    return p ? p->health : m_rules.maxHealth;
}

std::vector<DialectMessage> CArenaDialect::AfterLogin(std::uint32_t userId)
{
    PlayerOf(userId).present = true;
    return {};
}

// The room comes whole each time: everyone is marked absent, then each listed user present. Absent
// players keep their score and health for a later return. Zero ids are skipped.
void CArenaDialect::OnRoomUsers(const std::vector<std::uint32_t>& users)
{
    for (auto& entry : m_players)
        entry.second.present = false;
    for (const std::uint32_t user : users)
        if (user)
            PlayerOf(user).present = true;
}

void CArenaDialect::Remember(const UserRecord& user)
{
    if (user.userId == 0)
        return;
    Player& p = PlayerOf(user.userId);
    p.present = true;
    p.record = user;
}

std::size_t CArenaDialect::Participants() const
{
    return std::size_t(std::count_if(
        m_players.begin(), m_players.end(), [](const auto& entry) { return entry.second.present; }));
}

// Players still in come before players who are out, then higher score first, then the lower user
// id. Example: A in with score 5 is ahead of B out with score 90; two players in with equal scores
// are ordered by id.
bool CArenaDialect::Ahead(std::uint32_t a, const Player& pa, std::uint32_t b, const Player& pb)
{
    if (std::pair(!pa.out, pa.score) != std::pair(!pb.out, pb.score))
        return std::pair(!pa.out, pa.score) > std::pair(!pb.out, pb.score);
    return a < b;
}

std::vector<std::uint32_t> CArenaDialect::Standings() const
{
    std::vector<std::uint32_t> order;
    for (const auto& [id, p] : m_players)
        if (p.present)
            order.push_back(id);
    std::sort(order.begin(), order.end(),
        [this](std::uint32_t a, std::uint32_t b) { return Ahead(a, m_players.at(a), b, m_players.at(b)); });
    return order;
}

// Counts the present players ahead of the user and adds one, so two players ahead gives rank 3. A
// user not in the map is compared as a default Player, so it gets a rank without being added.
std::int32_t CArenaDialect::RankOf(std::uint32_t userId) const
{
    const Player* found = Find(userId);
    const Player me = found ? *found : Player {};
    std::int32_t ahead = 0;
    for (const auto& [id, p] : m_players)
        if (p.present && id != userId && Ahead(id, p, userId, me))
            ++ahead;
    return ahead + 1;
}

// The first headBytes of the body are kept as they are: 4 for the user list, 0 for updates. Each
// compact user after them gets its place in roomSlot. A present user gets its index in Standings
// plus one; any other gets RankOf.
QByteArray CArenaDialect::PlacedUsers(const QByteArray& body, qsizetype headBytes)
{
    QList<CompactUser> users = Wire::DecodeCompactUsers(body.constData(), body.size(), headBytes);
    std::map<std::uint32_t, std::int32_t> places;
    const std::vector<std::uint32_t> order = Standings();
    for (std::size_t at = 0; at < order.size(); ++at)
        places[order[at]] = std::int32_t(at + 1);
    for (CompactUser& u : users) {
        const auto place = places.find(u.userId);
        u.roomSlot = std::uint32_t(place != places.end() ? place->second : RankOf(u.userId));
    }
    return body.left(headBytes) + Wire::EncodeCompactUsers(users);
}

// The arena's message table checks the id, direction and body size first; anything it refuses goes
// nowhere. Every accepted message creates or refreshes the sender's Player entry, which also
// counts as a use for eviction.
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
        // A login from a connection that is already logged in is not passed on.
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
            // The way on is in the result window (加血, then 继续): the
            // player who closed it with 换桌 or 开始 gets it back.
            if (!me.out && !me.playing) {
                if (QByteArray result = HandResultOf(userId); !result.isEmpty())
                    replies.push_back({ ArenaMsgId::HandResult, result });
            }
            return std::nullopt;
        }
        return DialectMessage { MsgId::ReadyOrStarted, ReadyRequest { userId, 0, 0 }.Encode() };
    case ArenaMsgId::BuyHealth: {
        const auto buy = ArenaBuyHealth::Decode(body.constData(), body.size());
        // An undecodable body, a non-positive amount or an out player gets no reply at all.
        // Otherwise a HealthUpdate always goes back, and MatchInfo follows only when the health
        // actually changed.
        if (!buy || buy->coins <= 0 || me.out)
            return std::nullopt;
        const std::int32_t before = me.health;
        replies.push_back({ ArenaMsgId::HealthUpdate, BuyHealth(userId, buy->coins).Encode() });
        if (me.health != before)
            replies.push_back({ ArenaMsgId::MatchInfo, MatchInfo(userId) });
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

// Only whole health points are sold, and never past the maximum. Example: price 10, maximum 100,
// health 70 and 35 coins give room 30, points 3 and cost 30; health becomes 73 and 5 coins stay
// with the player. The price is held at 1 or more so the division is defined. The refusals are
// checked in order: health full, too few coins for one point, no coin book, fewer coins held than
// the cost, then Spend failing.
HealthUpdate CArenaDialect::BuyHealth(std::uint32_t userId, std::int32_t coins)
{
    Player& me = PlayerOf(userId);
    const std::int32_t price = std::max(1, m_rules.healthPrice);
    const std::int64_t room = std::int64_t(m_rules.maxHealth) - me.health;
    const std::int64_t points = std::min<std::int64_t>(coins / price, room);
    const std::int64_t cost = points * price;
    // Every refusal names its reason, and the health stays as it was.
    auto refused = [&](const QString& why) { return HealthUpdate { me.health, why }; };
    if (room <= 0)
        return refused(QStringLiteral("体力已满，无需加血"));
    if (points <= 0)
        return refused(QStringLiteral("加血失败：%1金币不够1点体力（每点%2金币）").arg(coins).arg(price));
    if (!m_pCoins)
        return refused(QStringLiteral("加血失败：现在不能加血"));
    if (const std::int64_t held = m_pCoins->CoinsOf(userId); held < cost)
        return refused(QStringLiteral("加血失败：需要%1金币，您只有%2金币").arg(cost).arg(held));
    if (!m_pCoins->Spend(userId, cost))
        return refused(QStringLiteral("加血失败：现在不能加血"));
    // Only whole points are paid for: the rest of the amount stays with
    // the player. The coins paid go to the match's pot.
    me.health = std::int32_t(me.health + points);
    // The pot stops growing at INT32_MAX instead of wrapping.
    m_nPot = std::int32_t(std::min<std::int64_t>(std::int64_t(m_nPot) + cost, INT32_MAX));
    return { me.health, QStringLiteral("加血成功：花费%1金币，当前体力 %2").arg(cost).arg(me.health) };
}

QByteArray CArenaDialect::MatchInfo(std::uint32_t userId)
{
    const Player& me = PlayerOf(userId);
    ArenaMatchInfo info;
    // 查看成绩 shows the hand and the leaders; while fewer than three
    // players are in the room, the rules fill the lines left.
    info.lines[0]
        = me.hands > 0 ? QStringLiteral("%1 第%2局").arg(m_rules.matchName).arg(me.hands) : m_rules.matchName;
    const std::vector<std::uint32_t> order = Standings();
    const QString rules[] = { QStringLiteral("体力上限 %1").arg(m_rules.maxHealth),
        QStringLiteral("加血 %1金币/点").arg(m_rules.healthPrice) };
    std::size_t rule = 0;
    for (std::size_t line = 1; line < info.lines.size(); ++line) {
        const std::size_t at = line - 1;
        if (at < order.size()) {
            const Player& p = m_players.at(order[at]);
            // The whole nickname: at most 20 bytes, the line with the
            // widest score still fits its 48-byte field, and the panel's
            // line holds it.
            const QString name = p.record ? p.record->nickname : QStringLiteral("user%1").arg(order[at]);
            info.lines[line] = QStringLiteral("第%1名 %2 积分 %3").arg(at + 1).arg(name).arg(p.score);
        } else if (rule < std::size(rules)) {
            info.lines[line] = rules[rule++];
        }
    }
    info.panelTexts[0] = m_rules.matchName;
    info.panelTexts[1]
        = QStringLiteral("加血%1金币/点 体力需高于%2").arg(m_rules.healthPrice).arg(m_rules.minHealth);
    // Each figure under its own name: the result's column is the hand's
    // change of health; the pot is coins.
    info.unit = QStringLiteral("体力");
    info.maxHealth = m_rules.maxHealth;
    info.panelNumber = me.hands;
    // Reported as at least 1, so an empty room still counts the viewer.
    info.participants = std::int32_t(std::max<std::size_t>(1, Participants()));
    info.handNo = me.hands;
    info.pot = m_nPot;
    return info.Encode();
}

// Empty when no hand has ended for this user since it was tracked, or its entry was evicted. Seats
// past 8 are ignored, and free seats stay at the record's defaults.
QByteArray CArenaDialect::HandResultOf(std::uint32_t userId)
{
    const auto table = m_tableOf.find(userId);
    if (table == m_tableOf.end())
        return {};
    HandResult result;
    // The seat list is copied because PlayerOf below may evict a player and erase entries of
    // m_tableOf, which would leave the found iterator dangling.
    const std::vector<std::uint32_t> users = table->second;
    for (std::size_t seat = 0; seat < users.size() && seat < 8; ++seat) {
        if (!users[seat])
            continue;
        const Player& p = PlayerOf(users[seat]);
        result.score[seat] = p.score;
        result.health[seat] = p.health;
        result.change[seat] = p.handChange;
    }
    const Player& me = PlayerOf(userId);
    result.mayContinue = !me.out && ArenaRoomInfo::HealthMayGoOn(me.health, m_rules.minHealth) ? 1 : 0;
    return result.Encode();
}

QByteArray CArenaDialect::TableRecordsOf(std::uint32_t userId)
{
    QByteArray out;
    const auto table = m_tableOf.find(userId);
    if (table == m_tableOf.end())
        return out;
    const std::vector<std::uint32_t> users = table->second;
    for (const std::uint32_t user : users) {
        const Player* p = user ? Find(user) : nullptr;
        if (p && p->record)
            out += ArenaRecord(*p->record);
    }
    return out;
}

// Takes the record by value and rewrites it for the arena: gold carries health, gameValue the
// match score, and roomSlot the current rank.
QByteArray CArenaDialect::ArenaRecord(UserRecord user)
{
    user.gold = HealthOf(user.userId);
    if (const Player* p = Find(user.userId))
        user.gameValue = p->score;
    // The arena record's rank is its place in the standings.
    user.roomSlot = std::uint32_t(RankOf(user.userId));
    return ArenaUserRecord::FromUser(user).Encode();
}

// Every record of the batch is remembered before any is encoded, so each rank already counts all
// the users of the batch as present.
QByteArray CArenaDialect::ArenaRecords(const QByteArray& records)
{
    const QList<UserRecord> users = Wire::DecodeUserRecords(records.constData(), records.size());
    for (const UserRecord& u : users)
        Remember(u);
    QByteArray out;
    for (const UserRecord& u : users)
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
    // The server's body is not read: the arena room info is built from the rules, with the current
    // time as the start.
    case MsgId::RoomInfo: {
        ArenaRoomInfo room;
        room.startTime = std::uint32_t(QDateTime::currentSecsSinceEpoch());
        room.roomName = m_rules.roomName;
        room.state = ArenaRoomInfo::kRunning;
        room.healthPrice = m_rules.healthPrice;
        room.showClock = 1;
        room.normalLayout = 1;
        room.minHealth = m_rules.minHealth;
        return { { ArenaMsgId::RoomInfo, room.Encode() } };
    }
    // The room's users in parts, each user with its place (who is in the
    // room the server tells whole, OnRoomUsers).
    case MsgId::UserList:
        return { { ArenaMsgId::UserList, PlacedUsers(body, 4) } };
    case MsgId::UserUpdates:
        return { { ArenaMsgId::UserUpdates, PlacedUsers(body, 0) } };
    // Removed users are marked absent, except the recipient itself. The MatchInfo that follows
    // carries the new participant count and leaders.
    case MsgId::UsersRemoved: {
        for (const CompactUser& u : Wire::DecodeCompactUsers(body.constData(), body.size()))
            if (u.userId && u.userId != userId)
                PlayerOf(u.userId).present = false;
        return { Same(ArenaMsgId::UsersRemoved, body), { ArenaMsgId::MatchInfo, MatchInfo(userId) } };
    }
    case MsgId::UserRecords:
        // The room is known by now: the match information follows.
        return { { ArenaMsgId::UserRecords, ArenaRecords(body) },
            { ArenaMsgId::MatchInfo, MatchInfo(userId) } };
    case MsgId::UserEntered: {
        const auto user = UserRecord::Decode(body.constData(), body.size());
        if (!user)
            return {};
        Remember(*user);
        return { { ArenaMsgId::UserEnter, ArenaRecord(*user) },
            { ArenaMsgId::MatchInfo, MatchInfo(userId) } };
    }
    case MsgId::UserState:
        return { Same(ArenaMsgId::UserStatus, body) };
    case MsgId::UserStatus:
        return { Same(ArenaMsgId::UserLeft, body) };
    case MsgId::ReadyOrStarted: {
        Player& me = PlayerOf(userId);
        me.playing = true;
        // The hand counter goes back to 1 instead of overflowing at INT32_MAX.
        me.hands = me.hands == INT32_MAX ? 1 : me.hands + 1;
        return { { ArenaMsgId::GameStart, Wire::EncodeI32(me.hands) },
            { ArenaMsgId::MatchInfo, MatchInfo(userId) } };
    }
    case MsgId::Speech:
        return { Same(ArenaMsgId::SpeechRelayed, body) };
    case MsgId::MatchFinished:
        return { Same(ArenaMsgId::MatchOver, body) };
    case MsgId::LeftMatch:
        return { Same(ArenaMsgId::MatchLeft, body) };
    case MsgId::AwardCountdown:
        return { Same(ArenaMsgId::AwardCountdown, body) };
    // Reads what OnHandEnd booked for this hand, which the dialect is told of before the end block
    // goes out. When no seat list is known, a result carrying only whether the player may continue
    // is sent.
    case MsgId::GameEnded: {
        std::vector<DialectMessage> out;
        Player& me = PlayerOf(userId);
        me.playing = false;
        // The standings move with every hand: the table's records with
        // their ranks and the match's figures come before the result.
        if (QByteArray records = TableRecordsOf(userId); !records.isEmpty())
            out.push_back({ ArenaMsgId::UserRecords, records });
        out.push_back({ ArenaMsgId::MatchInfo, MatchInfo(userId) });
        QByteArray result = HandResultOf(userId);
        if (result.isEmpty()) {
            HandResult none;
            none.mayContinue = !me.out && ArenaRoomInfo::HealthMayGoOn(me.health, m_rules.minHealth) ? 1 : 0;
            result = none.Encode();
        }
        out.push_back({ ArenaMsgId::HandResult, result });
        // The certificate goes out once per player: `certified` stops it on later hand ends.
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
        // Bodies of any other size are dropped. A full body gives bytes 0 to 171 (the hands), then
        // the 24 bytes from offset 196, making 196 bytes.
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

// For each seated user, remembers the whole seat list and marks it present and no longer playing.
// A player who is out keeps its score frozen. For the others, gameValue is taken as the new total
// score. The health moves by the change times healthPerScore, held between 0 and the maximum.
// Example: score 10 to 14 with healthPerScore 5 takes health 50 to 70. In a knockout, health 0
// puts the player out.
void CArenaDialect::OnHandEnd(const std::vector<std::uint32_t>& users, const GameEndBlock& end)
{
    for (std::size_t seat = 0; seat < users.size() && seat < end.gameValue.size(); ++seat) {
        const std::uint32_t user = users[seat];
        if (!user)
            continue;
        m_tableOf[user] = users;
        Player& p = PlayerOf(user);
        p.present = true;
        p.playing = false;
        if (p.out)
            continue;
        const std::int64_t change = std::int64_t(end.gameValue[seat]) - p.score;
        p.score = end.gameValue[seat];
        // The change is computed in 64 bits and clamped, so a large jump between totals cannot
        // overflow the stored change.
        p.handChange = std::int32_t(std::clamp<std::int64_t>(change, INT32_MIN, INT32_MAX));
        const std::int64_t health = std::int64_t(p.health) + change * m_rules.healthPerScore;
        p.health = std::int32_t(std::clamp<std::int64_t>(health, 0, m_rules.maxHealth));
        if (m_rules.knockout && p.health == 0)
            p.out = true;
    }
}
