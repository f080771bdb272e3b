#pragma once
// Another numbering of the server's messages. A connection whose login is
// the dialect's speaks it from then on: what it sends is turned into the
// server's own messages before any handler sees it, and what the server and
// the table engines send it is turned into the dialect's messages on the
// way out. Identity stays the session's: a dialect never names a user.
#include "frame/wire/Bodies.h"

#include <QByteArray>
#include <cstdint>
#include <optional>
#include <vector>

struct DialectMessage {
    std::uint32_t id = 0;
    QByteArray body;
};

// The server's book of the users' coins, for a dialect that sells
// something for them.
class ICoinBook {
public:
    virtual ~ICoinBook() = default;
    virtual std::int64_t CoinsOf(std::uint32_t userId) const = 0;
    // Takes the coins from the user; false, and nothing taken, when the
    // user holds fewer or the amount is not above 0.
    virtual bool Spend(std::uint32_t userId, std::int64_t coins) = 0;
};

class IServerDialect {
public:
    virtual ~IServerDialect() = default;
    // The dialect's login message and the user id it names; nothing when
    // the id is not the dialect's login or the body does not fit.
    virtual bool IsLogin(std::uint32_t id) const = 0;
    virtual std::optional<std::uint32_t> LoginUser(const QByteArray& body) const = 0;
    // A message of a logged-in user: the server's message it stands for
    // (nothing: the dialect answered it itself, through `replies`, or it is
    // refused).
    virtual std::optional<DialectMessage> Inbound(
        std::uint32_t userId, std::uint32_t id, const QByteArray& body, std::vector<DialectMessage>& replies)
        = 0;
    // A message of the server to a user of the dialect: what that user is
    // sent instead (none, one or more messages).
    virtual std::vector<DialectMessage> Outbound(
        std::uint32_t userId, std::uint32_t id, const QByteArray& body)
        = 0;
    // A hand ended at a table: the users by seat (0 when free) and the end
    // block, before the block goes out.
    virtual void OnHandEnd(const std::vector<std::uint32_t>& users, const GameEndBlock& end) = 0;
    // The user logged in again: what the dialect sends first.
    virtual std::vector<DialectMessage> AfterLogin(std::uint32_t userId) = 0;
    // Every user logged in to the server, each time that changes (a login,
    // the end of a session): the whole room at once, whatever number of
    // messages the room's list takes.
    virtual void OnRoomUsers(const std::vector<std::uint32_t>& users) { (void)users; }
    // Whether the dialect's lists show figures that move with every hand
    // and every arrival or departure (the arena's places in the standings):
    // the server then sends each of its users the room's users again.
    virtual bool ListsFollowStandings() const { return false; }
    // The server's coin book while the server lives (none afterwards).
    virtual void AttachCoinBook(ICoinBook* book) { (void)book; }
};
