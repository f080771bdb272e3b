#pragma once
// The game server the clients and the lobby log in to: TCP on 127.0.0.1,
// login against an account list, keep-alive under the client's 35-second
// watchdog, one room of tables and seats, chat relay, ready and auto-play,
// and the framework messages about users. Each table's game runs in a
// pluggable engine. Identity always comes from the session, never from a
// message body.
#include "frame/wire/Bodies.h"
#include "frame/wire/Packet.h"
#include "frame/wire/UserRecords.h"
#include "peers/ServerDialect.h"
#include "peers/TableEngine.h"

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class COutputLines;
class QTcpServer;
class QTcpSocket;

struct ServerAccount {
    QString passwordDigest;
    QString nickname;
};

struct GameServerConfig {
    quint16 port = 0; // 0: pick a free one
    int tableCount = 4;
    int seatCount = 3;
    // Local play: any user id logs in, whatever its digest.
    bool acceptAnyUser = false;
    QHash<std::uint32_t, ServerAccount> accounts;
    // Nicknames of users without an account (local play names its player).
    QHash<std::uint32_t, QString> nicknames;
    // The gold each user has when first logged in; every hand's result is
    // booked on it, so seats, the user list and its wealth rank follow.
    std::int64_t startingGold = 1000;
    int keepAliveMs = 10000;
    // Keep-alives sent without an echo before the connection is dropped.
    int missedEchoLimit = 3;
    TableEngineFactory engineFactory;
    QString logFile; // every received message as one line, when set
    // The log file's bound: past it the file moves to "<logFile>.1" and
    // starts anew. A body shows only its first kLogBodyBytes bytes there.
    qint64 maxLogFileBytes = 8 * 1024 * 1024;
    // Received messages kept for ReceivedLog, the oldest dropped first.
    int receivedHistory = 256;
    // A connection that has not logged in within this time is dropped.
    int loginTimeoutMs = 10000;
    // A connection with more than this waiting to go out reads nothing of
    // what it is sent and is dropped.
    qint64 maxPendingOutput = 4 * 1024 * 1024;
    // Another numbering that a connection may log in with (the arena's):
    // such a connection is spoken to in it. Its login carries no secret, so
    // only a listed account or local play (acceptAnyUser) gets in.
    std::shared_ptr<IServerDialect> dialect;
};

class GameServer : public QObject, public ICoinBook {
    Q_OBJECT
public:
    static constexpr qsizetype kLogBodyBytes = 32;
    struct Received {
        int session;
        std::uint32_t userId; // 0 before the login
        std::uint32_t id;
        QByteArray body;
    };

    explicit GameServer(GameServerConfig config, QObject* parent = nullptr);
    ~GameServer() override;

    bool Listen();
    quint16 Port() const;

    // Reads "user-id digest [nickname]" lines; '#' starts a comment.
    static bool LoadAccounts(const QString& path, QHash<std::uint32_t, ServerAccount>* accounts);

    // The latest messages received from logged-in connections (and each
    // login), in order; at most receivedHistory of them.
    const QList<Received>& ReceivedLog() const { return m_log; }
    // Bytes held for connections: the kept messages, and what waits in every
    // connection's buffers to be handled or to go out.
    qint64 RetainedBytes() const;
    // Waits until the log file holds every line written so far.
    bool FlushLog(int timeoutMs = 5000);
    int SessionOfUser(std::uint32_t userId) const;
    // The nickname of a logged-in session; empty otherwise.
    QString NicknameOf(int session) const;
    QList<int> Sessions() const;
    bool IsLoggedIn(int session) const;

    // Handles one message as if it had arrived whole on the session's
    // connection (the fuzz target feeds the handlers this way). False when
    // there is no such session.
    bool HandleReceived(int session, std::uint32_t id, const QByteArray& body);

    // Scripting for tests.
    bool SendTo(int session, std::uint32_t id, const QByteArray& body);
    bool SendRaw(int session, const QByteArray& bytes);
    void Drop(int session);
    void SendToRoom(std::uint32_t id, const QByteArray& body);
    void SetKeepAliveEnabled(bool on);
    // One keep-alive round now: drops the connections that missed too many
    // echoes, sends 200002 to the others.
    void KeepAliveTick();
    ITableEngine* Engine(int table) const;
    std::uint8_t StatusOf(std::uint32_t userId) const;
    // The user's table and seat; -1 when not logged in or not seated.
    int TableOf(std::uint32_t userId) const;
    int SeatOf(std::uint32_t userId) const;

    // Framework messages on demand, the bodies built from the given values.
    // `session` names one logged-in session, or kWholeRoom for every one.
    // False (nothing sent) for a session that is not logged in or values the
    // message cannot carry.
    static constexpr int kWholeRoom = 0;
    bool SendSystemNotice(int session, std::uint8_t closeFlag, std::uint8_t kind, const QString& text);
    bool SendRoomInfo(int session, const RoomSetup& setup);
    bool SendUserList(int session); // 560036: every logged-in user
    bool SendUserUpdates(int session); // 560037: every logged-in user
    bool SendTableRecords(int session); // 560045: the users at the session's table
    bool SendUserDetails(int session, std::uint32_t userId, bool wide32); // 560051 or 560052
    bool SendMatchInfo(int session, const MatchInfo& info);
    bool SendMatchFinished(int session, const MatchEnd& end);
    bool SendLeftMatch(int session);
    bool SendWatchedPlayerLeft(int session);
    bool SendAward(int session, const AwardList& award);
    bool SendAwardCountdown(int session, std::int32_t minutes);
    bool SendLobbyFlag(int session, std::uint8_t flag);
    // Moves a seated user to a free seat of the same table while no game
    // runs there and tells the room with the new record (560043).
    bool SendSeatChange(std::uint32_t userId, int seat);
    // Sets a user's status and tells the room (560041).
    bool SendUserStatus(std::uint32_t userId, std::uint8_t status);
    // Books a change of a logged-in user's scores and tells the room
    // (560053).
    bool SendScoreDelta(const ScoreDelta& delta);
    // A user's booked scores: gold, points, match points, wins, losses,
    // escapes and draws as a user record carries them; empty for a user the
    // server has not seen.
    std::optional<UserRecord> ScoresOf(std::uint32_t userId) const;
    // Ends the game running at the table as an engine would (560047).
    bool EndGame(int table, const GameEndBlock& result);
    // The users' gold, as a dialect spends it (the arena's health).
    std::int64_t CoinsOf(std::uint32_t userId) const override;
    bool Spend(std::uint32_t userId, std::int64_t coins) override;

Q_SIGNALS:
    void SessionOpened(int session);
    void SessionClosed(int session);
    void MessageReceived(int session, std::uint32_t id);

private:
    struct Session;
    class Table;
    // A user's booked scores: the score fields of a user record (gold,
    // wealth, points, match points, wins, losses, escapes, draws).
    using Scores = UserRecord;
    static constexpr std::size_t kMaxBooked = 4096;

    void OnNewConnection();
    void OnReadyRead(Session& s);
    void CloseSession(int id, const char* why);
    void HandleMessage(Session& s, std::uint32_t id, const QByteArray& body);
    void HandleLoggedIn(Session& s, std::uint32_t id, const QByteArray& body);
    void HandleLogin(Session& s, const QByteArray& body);
    void HandleDialectLogin(Session& s, const QByteArray& body);
    void LogIn(Session& s, std::uint32_t userId, const QString& nickname);
    void SendPacket(Session& s, std::uint32_t id, const QByteArray& body);
    void HandleChat(Session& s, const QByteArray& body);
    void HandleReady(Session& s);
    void HandleAutoPlay(Session& s, const QByteArray& body);
    void Seat(Session& s);
    void Unseat(Session& s);
    UserRecord RecordOf(const Session& s) const;
    Scores& ScoresFor(std::uint32_t userId);
    static void FillScores(UserRecord& record, const Scores& book);
    void Book(std::uint32_t userId, const ScoreDelta& delta);
    Session* FindSession(int id) const;
    Session* FindUser(std::uint32_t userId) const;
    void Send(Session& s, std::uint32_t id, const QByteArray& body);
    bool Deliver(int session, std::uint32_t id, const QByteArray& body);
    QByteArray TableRecordsOf(int table) const;
    QList<CompactUser> EveryUser() const;
    // Every logged-in user as bodies of 560036 (with its 4-byte head) or
    // 560037: as many records as one message holds each; the clients merge
    // each message into their list.
    QList<QByteArray> EveryUserBodies(qsizetype headBytes) const;
    void SendToTableOf(int table, std::uint32_t id, const QByteArray& body);
    // Tells the dialect every logged-in user.
    void TellDialectTheRoom();
    // For a dialect whose lists follow the standings: each of its sessions
    // but `except` gets the room's other users and its table's records
    // again.
    void SendStandings(const Session* except = nullptr);
    void LogLine(const Received& r);
    void LogText(const QString& line);
    void Keep(Received r);

    GameServerConfig m_config;
    std::unique_ptr<QTcpServer> m_listener;
    std::map<int, std::unique_ptr<Session>> m_sessions;
    std::vector<std::unique_ptr<Table>> m_tables;
    // Per user id, kept across connections (a user who comes back finds the
    // same gold); at most kMaxBooked users, those not logged in go first.
    std::map<std::uint32_t, Scores> m_scores;
    int m_nextSession = 1;
    QList<Received> m_log;
    std::unique_ptr<COutputLines> m_logOut;
    QTimer m_keepAlive;
};
