#pragma once
// The arena edition's numbering on the game server. The arena client logs
// in with 560001 and speaks the arena ids; its landlord hands run on the
// landlord table engine, framed by 560014 (start) and 560015 (result with
// every seat's health). Health is the server's: every user starts with the
// maximum, each hand moves it by the hand's score change (within
// 0 and the maximum), and the user's coins on the server buy it back in
// whole points (560020, answered by 560021 either way). After every hand
// the table's records carry each player's rank in the room's standings and
// the match information (560005) the hand number, the participants and the
// leaders; every list of users carries each user's place, and the server
// sends the lists again whenever the standings move. A player too low on
// health to go on is sent the last result again, whose window offers 加血.
// In the knockout a player whose health runs out is out of the match: the
// award (560023) and the certificate (560006) end it for that player.
#include "frame/wire/ArenaRecords.h"
#include "peers/ServerDialect.h"

#include <QString>
#include <map>
#include <optional>
#include <vector>

struct ArenaRules {
    std::int32_t maxHealth = 60;
    std::int32_t minHealth = 10; // 继续 needs more than this
    std::int32_t healthPrice = 10; // coins per point of health
    std::int32_t healthPerScore = 1;
    bool knockout = false;
    QString roomName = QStringLiteral("竞技场");
    QString matchName = QStringLiteral("斗地主竞技赛");
};

class CArenaDialect : public IServerDialect {
public:
    explicit CArenaDialect(ArenaRules rules = {});

    bool IsLogin(std::uint32_t id) const override;
    std::optional<std::uint32_t> LoginUser(const QByteArray& body) const override;
    std::optional<DialectMessage> Inbound(std::uint32_t userId, std::uint32_t id, const QByteArray& body,
        std::vector<DialectMessage>& replies) override;
    std::vector<DialectMessage> Outbound(
        std::uint32_t userId, std::uint32_t id, const QByteArray& body) override;
    void OnHandEnd(const std::vector<std::uint32_t>& users, const GameEndBlock& end) override;
    std::vector<DialectMessage> AfterLogin(std::uint32_t userId) override;
    void OnRoomUsers(const std::vector<std::uint32_t>& users) override;
    bool ListsFollowStandings() const override { return true; }
    void AttachCoinBook(ICoinBook* book) override { m_pCoins = book; }

    std::int32_t HealthOf(std::uint32_t userId) const;
    const ArenaRules& Rules() const { return m_rules; }
    // Any user id may log in for local play: the dialect keeps at most this
    // many players, and forgets the one it has not heard of for longest.
    static constexpr std::size_t kMaxPlayers = 4096;
    std::size_t PlayerCount() const { return m_players.size(); }
    // The player's place in the standings of the users in the room: one
    // more than the number of players ahead (still in the match, then a
    // higher score, then, at equal scores, a lower user id). Every player
    // has a place of its own: the client finds a list entry by it.
    std::int32_t RankOf(std::uint32_t userId) const;
    // The users in the room.
    std::size_t Participants() const;

private:
    struct Player {
        std::int32_t health = 0;
        std::int32_t score = 0; // the engine's running points
        std::int32_t handChange = 0;
        std::int32_t hands = 0; // hands the player has started
        bool out = false;
        bool certified = false; // the end of the match was sent
        bool present = false; // in the room
        bool playing = false; // between the start and the end of a hand
        // The user as the server last described it (the table's records
        // after a hand are built from it).
        std::optional<UserRecord> record;
        std::uint64_t seen = 0; // when the player was last looked up
    };
    Player& PlayerOf(std::uint32_t userId);
    const Player* Find(std::uint32_t userId) const;
    QByteArray ArenaRecords(const QByteArray& records);
    QByteArray ArenaRecord(UserRecord user);
    // Remembers a user the server describes: in the room, with its record.
    void Remember(const UserRecord& user);
    // The match information (560005) as it stands for the user.
    QByteArray MatchInfo(std::uint32_t userId);
    // The user's table after its last hand: the result (560015) and the
    // records (560004); empty when the user has played no hand.
    QByteArray HandResultOf(std::uint32_t userId);
    QByteArray TableRecordsOf(std::uint32_t userId);
    // 560020: whole points of health for the user's coins.
    HealthUpdate BuyHealth(std::uint32_t userId, std::int32_t coins);
    // Players in the room, best first.
    std::vector<std::uint32_t> Standings() const;
    // Whether player a stands before player b.
    static bool Ahead(std::uint32_t a, const Player& pa, std::uint32_t b, const Player& pb);
    // A list of short user records (with a head of headBytes) with each
    // user's place where the record holds the rank.
    QByteArray PlacedUsers(const QByteArray& body, qsizetype headBytes);

    ArenaRules m_rules;
    std::map<std::uint32_t, Player> m_players;
    // The last hand of each user's table: users by seat and the result.
    std::map<std::uint32_t, std::vector<std::uint32_t>> m_tableOf;
    std::uint64_t m_nLookUps = 0;
    ICoinBook* m_pCoins = nullptr;
    // Coins paid for health in this match (the coin arena's pot).
    std::int32_t m_nPot = 0;
};
