#pragma once
// The arena edition's numbering on the game server. The arena client logs
// in with 560001 and speaks the arena ids; its landlord hands run on the
// landlord table engine, framed by 560014 (start) and 560015 (result with
// every seat's health). Health is the server's: every user starts with the
// maximum, each hand moves it by the hand's score change (within
// 0 and the maximum), and coins buy it back (560020, answered by 560021).
// In the knockout a player whose health runs out is out of the match: the
// award (560023) and the certificate (560006) end it for that player.
#include "peers/ServerDialect.h"

#include <QString>
#include <map>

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

    std::int32_t HealthOf(std::uint32_t userId) const;
    const ArenaRules& Rules() const { return m_rules; }
    // Any user id may log in for local play: the dialect keeps at most this
    // many players, and forgets the one it has not heard of for longest.
    static constexpr std::size_t kMaxPlayers = 4096;
    std::size_t PlayerCount() const { return m_players.size(); }

private:
    struct Player {
        std::int32_t health = 0;
        std::int32_t score = 0; // the engine's running points
        std::int32_t handChange = 0;
        bool out = false;
        bool certified = false; // the end of the match was sent
        std::uint64_t seen = 0; // when the player was last looked up
    };
    Player& PlayerOf(std::uint32_t userId);
    QByteArray ArenaRecords(const QByteArray& records);
    QByteArray ArenaRecord(UserRecord user);
    // The match information (560005) as it stands.
    QByteArray MatchInfo() const;

    ArenaRules m_rules;
    std::map<std::uint32_t, Player> m_players;
    // The last hand of each user's table: users by seat and the result.
    std::map<std::uint32_t, std::vector<std::uint32_t>> m_tableOf;
    std::int32_t m_nHands = 0;
    std::uint64_t m_nLookUps = 0;
    // Coins paid for health in this match (the coin arena's pot).
    std::int32_t m_nPot = 0;
};
