/*
 * Runs a local game server for one room. Sessions come in over TCP on localhost, and each is read
 * through its own packet assembler into HandleMessage, which keeps the login apart, routes
 * framework messages to their handlers and hands the rest to the engine of the sender's table.
 * Tables hold their seats and, during a game, the users who left them. The score book keeps each
 * booked user's totals and serves the dialect as its coin book. An optional dialect translates the
 * login and each message in both directions for the clients that log in with it. Outgoing messages
 * pass Send, then SendPacket, which holds the client's size limit and marks a slow reader for
 * closing.
 */
#include "peers/GameServer.h"

#include "foundation/core/ByteIo.h"
#include "foundation/core/GbkCodec.h"
#include "foundation/core/Log.h"
#include "frame/wire/MessageIds.h"
#include "frame/wire/MessageTable.h"
#include "frame/wire/UserScores.h"
#include "peers/ChatRelay.h"
#include "peers/OutputLines.h"

#include <QFile>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>

// One connection's state from accept to close. The login fields stay zero, and table and seat stay
// -1, until LogIn.
struct GameServer::Session {
    int id = 0;
    QTcpSocket* socket = nullptr; // owned by the listener's children
    // A client's message may fill the whole 6144-byte buffer.
    PacketAssembler assembler { Wire::kMaxPacketSize };
    bool loggedIn = false;
    std::uint32_t userId = 0;
    QString nickname;
    // -1 while the user has no table. Seat also leaves it at -1 when every table is playing or
    // full.
    int table = -1;
    int seat = -1;
    std::uint8_t status = 0;
    bool autoPlay = false;
    // Logged in with the dialect's login: spoken to in its numbering.
    bool dialect = false;
    // Each keep-alive tick raises it by one and each keep-alive from the client resets it.
    // KeepAliveTick closes the session once it reaches missedEchoLimit.
    int missedEchoes = 0;
    // Messages other than the login and keep-alives that came before the
    // login: counted, never kept.
    int droppedBeforeLogin = 0;
    // Set when the connection stopped reading what it is sent; nothing more
    // goes out to it and it is closed from the event loop.
    bool closing = false;
    // Lives only until the login succeeds: LogIn destroys it, and CloseSession stops it and defers
    // its deletion.
    std::unique_ptr<QTimer> loginDeadline;
};

// One table as its engine sees it. Seat i holds a user id, or 0 when empty. During a game, away[i]
// keeps the user who left seat i, so the result and a return go to that user.
class GameServer::Table : public ITableHost {
public:
    Table(GameServer* server, int index, int seats)
        : away(std::size_t(seats), 0)
        , m_server(server)
        , m_index(index)
        , m_seats(std::size_t(seats), 0)
    {
    }

    int SeatCount() const override { return int(m_seats.size()); }
    std::uint32_t UserAtSeat(int seat) const override
    {
        // An out-of-range seat reads as empty (0), so the lookups below find no session for it.
        return seat >= 0 && seat < SeatCount() ? m_seats[std::size_t(seat)] : 0;
    }
    QString NicknameAtSeat(int seat) const override
    {
        const Session* s = m_server->FindUser(UserAtSeat(seat));
        return s ? s->nickname : QString();
    }
    bool IsAutoPlay(int seat) const override
    {
        const Session* s = m_server->FindUser(UserAtSeat(seat));
        return s && s->autoPlay;
    }
    void SendToSeat(int seat, std::uint32_t id, const QByteArray& body) override
    {
        if (Session* s = m_server->FindUser(UserAtSeat(seat)))
            m_server->Send(*s, id, body);
    }
    void SendToTable(std::uint32_t id, const QByteArray& body) override
    {
        m_server->SendToTableOf(m_index, id, body);
    }
    void EndGame(const GameEndBlock& result) override
    {
        // Only a running game ends, so a second call for the same game sends nothing.
        if (!playing)
            return;
        playing = false;
        // The game is over, so no seat is held for a returning user any more.
        std::fill(away.begin(), away.end(), 0);
        if (m_server->m_config.dialect)
            m_server->m_config.dialect->OnHandEnd(m_seats, result);
        SendToTable(MsgId::GameEnded, result.Encode());
        // Empty seats (0) find no session. Only users still present go back to Seated, and each
        // change is announced to the whole room.
        for (std::uint32_t user : m_seats) {
            if (Session* s = m_server->FindUser(user)) {
                s->status = UserStatusCode::Seated;
                m_server->SendToRoom(
                    MsgId::UserState, UserStateBody { s->userId, std::uint8_t(s->seat), s->status }.Encode());
            }
        }
        // The hand moved the standings of the whole room, not only of this
        // table.
        m_server->SendStandings();
    }

    void SettleGame(const std::vector<SeatScore>& scores) override
    {
        if (!playing)
            return;
        // The user who left a seat during the game answers for its result.
        std::vector<std::uint32_t> users(m_seats.size(), 0);
        // An empty seat falls back to the user who left it mid-game: seat 2, left by user 17,
        // books its score to 17.
        for (std::size_t s = 0; s < m_seats.size(); ++s)
            users[s] = m_seats[s] ? m_seats[s] : away[s];
        GameEndBlock end;
        // Scores beyond the seat count, and seats beyond the scores, are ignored. A seat with no
        // user and no away user books nothing.
        for (std::size_t s = 0; s < users.size() && s < scores.size(); ++s) {
            if (!users[s])
                continue;
            const SeatScore& score = scores[s];
            ScoreDelta delta;
            delta.userId = users[s];
            delta.goldChange = score.gold;
            delta.pointsChange = score.points;
            delta.winsChange = score.outcome == SeatScore::Won;
            delta.lossesChange = score.outcome == SeatScore::Lost;
            delta.drawsChange = score.outcome == SeatScore::Drawn;
            // The status the seat's user has once the game is over.
            delta.newStatus = UserStatusCode::Seated;
            // Book updates the total. For a user still logged in it also sets the status and tells
            // the room about the delta.
            m_server->Book(users[s], delta);
        }
        // The end block carries each seat's totals after booking, read back from the score book.
        // Seats with no user keep the block's defaults.
        for (std::size_t s = 0; s < users.size() && s < end.wealth.size(); ++s) {
            if (!users[s])
                continue;
            const Scores& total = m_server->ScoresFor(users[s]);
            end.gameValue[s] = total.points;
            end.wealth[s] = total.wealth;
        }
        // EndGame clears playing and away, so it has to run after away was used above to pick the
        // users.
        EndGame(end);
    }

    // The lowest empty seat, or -1 when every seat is taken.
    int FreeSeat() const
    {
        for (int i = 0; i < SeatCount(); ++i)
            if (!m_seats[std::size_t(i)])
                return i;
        return -1;
    }
    void Set(int seat, std::uint32_t user) { m_seats[std::size_t(seat)] = user; }
    bool Full() const { return FreeSeat() < 0; }
    // The free seat that this user left while the game runs; -1 when none.
    int AwaySeatOf(std::uint32_t user) const
    {
        // The seat must still be empty, so a seat someone else took in the meantime is not given
        // back. User 0 never matches.
        for (int i = 0; i < SeatCount(); ++i)
            if (user && away[std::size_t(i)] == user && !m_seats[std::size_t(i)])
                return i;
        return -1;
    }

    bool playing = false;
    // Per seat, the user who left it while the game runs, so that the user
    // can come back to it.
    std::vector<std::uint32_t> away;
    // The config's factory makes one per table. It may be null, and each engine call checks it
    // first.
    std::unique_ptr<ITableEngine> engine;

private:
    GameServer* m_server;
    int m_index;
    std::vector<std::uint32_t> m_seats;
};

GameServer::GameServer(GameServerConfig config, QObject* parent)
    : QObject(parent)
    , m_config(std::move(config))
{
    // There is always at least one table, and a table has 1 to 8 seats whatever the config asks: 0
    // gives 1, and 12 gives 8.
    for (int i = 0; i < qMax(1, m_config.tableCount); ++i) {
        m_tables.push_back(std::make_unique<Table>(this, i, qBound(1, m_config.seatCount, 8)));
        if (m_config.engineFactory)
            m_tables.back()->engine = m_config.engineFactory();
    }
    if (!m_config.logFile.isEmpty()) {
        // A failed open is only logged. LogText and LogLine then write nothing.
        m_logOut = COutputLines::AppendToFile(m_config.logFile, m_config.maxLogFileBytes);
        if (!m_logOut)
            WriteLog("game server: cannot open the log file");
    }
    // The tick is at least 100 ms. It starts here, before any connection, and SetKeepAliveEnabled
    // can stop it.
    m_keepAlive.setInterval(qMax(100, m_config.keepAliveMs));
    connect(&m_keepAlive, &QTimer::timeout, this, &GameServer::KeepAliveTick);
    m_keepAlive.start();
    // The server acts as the dialect's coin book (CoinsOf, Spend) and is detached again in the
    // destructor.
    if (m_config.dialect)
        m_config.dialect->AttachCoinBook(this);
}

GameServer::~GameServer()
{
    // The dialect is detached first, so it cannot reach a server that is being destroyed.
    if (m_config.dialect)
        m_config.dialect->AttachCoinBook(nullptr);
    // Sessions go before the listener. The listener's children are the sockets the sessions point
    // at.
    m_sessions.clear();
    m_listener.reset();
}

bool GameServer::Listen()
{
    m_listener = std::make_unique<QTcpServer>();
    connect(m_listener.get(), &QTcpServer::newConnection, this, &GameServer::OnNewConnection);
    // Listens on localhost only. A config port of 0 lets the system choose one, which Port then
    // reports.
    return m_listener->listen(QHostAddress::LocalHost, m_config.port);
}

quint16 GameServer::Port() const
{
    // 0 before Listen has been called.
    return m_listener ? m_listener->serverPort() : 0;
}

bool GameServer::LoadAccounts(const QString& path, QHash<std::uint32_t, ServerAccount>* accounts)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&file);
    while (!in.atEnd()) {
        // Everything from '#' on is a comment. A line is "id digest [nickname]" split at spaces,
        // so a nickname cannot contain a space and only its first word is kept.
        const QString line = in.readLine().section(QLatin1Char('#'), 0, 0).trimmed();
        if (line.isEmpty())
            continue;
        const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool ok = false;
        const std::uint32_t id = parts.value(0).toUInt(&ok);
        // Lines without a numeric id or a digest are skipped. "12 abc" gives user 12 with digest
        // abc and nickname user12.
        if (!ok || parts.size() < 2)
            continue;
        (*accounts)[id] = ServerAccount { parts[1], parts.value(2, QStringLiteral("user%1").arg(id)) };
    }
    // True once the file opened, even if no line was usable. The entries add to, or replace, those
    // already in the map.
    return true;
}

GameServer::Session* GameServer::FindSession(int id) const
{
    auto it = m_sessions.find(id);
    return it == m_sessions.end() ? nullptr : it->second.get();
}

GameServer::Session* GameServer::FindUser(std::uint32_t userId) const
{
    // No logged-in user has id 0, so an empty seat's 0 finds nobody.
    if (!userId)
        return nullptr;
    // A linear scan. LogIn closes an older session of the same user, so there is at most one
    // match.
    for (const auto& [id, s] : m_sessions)
        if (s->loggedIn && s->userId == userId)
            return s.get();
    return nullptr;
}

QString GameServer::NicknameOf(int session) const
{
    const Session* s = FindSession(session);
    return s && s->loggedIn ? s->nickname : QString();
}

int GameServer::SessionOfUser(std::uint32_t userId) const
{
    const Session* s = FindUser(userId);
    return s ? s->id : 0;
}

QList<int> GameServer::Sessions() const
{
    QList<int> out;
    for (const auto& [id, s] : m_sessions)
        out.append(id);
    return out;
}

bool GameServer::IsLoggedIn(int session) const
{
    const Session* s = FindSession(session);
    return s && s->loggedIn;
}

std::uint8_t GameServer::StatusOf(std::uint32_t userId) const
{
    const Session* s = FindUser(userId);
    return s ? s->status : 0;
}

ITableEngine* GameServer::Engine(int table) const
{
    return table >= 0 && std::size_t(table) < m_tables.size() ? m_tables[std::size_t(table)]->engine.get()
                                                              : nullptr;
}

void GameServer::OnNewConnection()
{
    while (QTcpSocket* socket = m_listener->nextPendingConnection()) {
        auto session = std::make_unique<Session>();
        // Each connection takes the next session id; a session's signals are tied to its id, not
        // its address.
        session->id = m_nextSession++;
        session->socket = socket;
        const int id = session->id;
        // The listener owns the socket as a Qt child; the session only points at it.
        socket->setParent(m_listener.get());
        // The handlers capture the id and look the session up again, so late signals from a closed
        // session do nothing.
        connect(socket, &QTcpSocket::readyRead, this, [this, id] {
            if (Session* s = FindSession(id))
                OnReadyRead(*s);
        });
        connect(
            socket, &QTcpSocket::disconnected, this, [this, id] { CloseSession(id, "closed by the peer"); });
        // A connection that never logs in must not hold its place for ever,
        // whether it is silent or answers every keep-alive.
        session->loginDeadline = std::make_unique<QTimer>(this);
        session->loginDeadline->setSingleShot(true);
        connect(session->loginDeadline.get(), &QTimer::timeout, this,
            [this, id] { CloseSession(id, "no login in time"); });
        // Runs for at least 1 ms. LogIn destroys this timer, so it fires only for a session still
        // without a login.
        session->loginDeadline->start(qMax(1, m_config.loginTimeoutMs));
        m_sessions[id] = std::move(session);
        LogText(QStringLiteral("session=%1 opened").arg(id));
        Q_EMIT SessionOpened(id);
    }
}

void GameServer::OnReadyRead(Session& s)
{
    const int id = s.id;
    // Handling a message can close this very session, so the id is checked again before s is
    // touched at each step.
    while (FindSession(id) && s.socket->bytesAvailable() > 0) {
        // With no free space nothing more can be read now, and the bytes stay in the socket.
        if (s.assembler.Free() == 0)
            break;
        const qint64 n = s.socket->read(reinterpret_cast<char*>(s.assembler.WritePtr()), s.assembler.Free());
        if (n <= 0)
            break;
        s.assembler.Commit(std::uint32_t(n));
        std::uint8_t message[Wire::kMaxPacketSize];
        PacketHeader h;
        while (FindSession(id) && s.assembler.TakeNext(message, &h)) {
            // The 8-byte header is cut off; h.total counts header and body.
            const QByteArray body(reinterpret_cast<const char*>(message) + 8, qsizetype(h.total) - 8);
            HandleMessage(s, h.id, body);
        }
        // A frame the assembler can never complete ends the connection.
        if (FindSession(id) && s.assembler.Stalled() != PacketAssembler::Stall::None) {
            CloseSession(id, "malformed frame");
            return;
        }
    }
}

void GameServer::LogText(const QString& line)
{
    if (m_logOut)
        m_logOut->Write(line.toUtf8());
}

void GameServer::LogLine(const Received& r)
{
    if (!m_logOut)
        return;
    // The login body carries the password digest: its bytes are never written.
    // Of any other body only the head: a flood of large bodies must not grow
    // the log by twice its size; the length tells the rest.
    QByteArray shown = r.id == MsgId::Login ? QByteArray("-") : r.body.left(kLogBodyBytes).toHex();
    if (r.id != MsgId::Login && r.body.size() > kLogBodyBytes)
        shown += "...";
    m_logOut->Write(QStringLiteral("session=%1 user=%2 id=%3 length=%4 body=")
                        .arg(r.session)
                        .arg(r.userId)
                        .arg(r.id)
                        .arg(r.body.size())
                        .toUtf8()
        + shown);
}

bool GameServer::FlushLog(int timeoutMs)
{
    // True when there is no log to flush.
    return !m_logOut || m_logOut->Flush(timeoutMs);
}

void GameServer::Keep(Received r)
{
    // A history of 0 or less keeps nothing. Otherwise the oldest entries are dropped first, so the
    // list never grows past receivedHistory.
    if (m_config.receivedHistory <= 0)
        return;
    while (m_log.size() >= m_config.receivedHistory)
        m_log.removeFirst();
    m_log.append(std::move(r));
}

// Adds up the kept bodies, the bytes waiting in assemblers, and each socket's unread and unsent
// bytes: the memory held on behalf of peers.
qint64 GameServer::RetainedBytes() const
{
    qint64 bytes = 0;
    for (const Received& r : m_log)
        bytes += r.body.size();
    for (const auto& [id, s] : m_sessions) {
        bytes += s->assembler.Waiting();
        if (s->socket)
            bytes += s->socket->bytesAvailable() + s->socket->bytesToWrite();
    }
    return bytes;
}

void GameServer::HandleMessage(Session& s, std::uint32_t wireId, const QByteArray& wireBody)
{
    // Every message is announced with its wire id, before the dialect translates it and before any
    // check drops it.
    Q_EMIT MessageReceived(s.id, wireId);
    std::uint32_t id = wireId;
    QByteArray body = wireBody;
    if (m_config.dialect) {
        IServerDialect& dialect = *m_config.dialect;
        // A dialect login is recognised before the framework's own. Its body is neither kept nor
        // logged.
        if (!s.loggedIn && dialect.IsLogin(id)) {
            Keep({ s.id, 0, id, QByteArray() });
            HandleDialectLogin(s, body);
            return;
        }
        // Each message from a dialect session is translated. The dialect's replies go straight
        // back through SendPacket, and only a returned message of its own continues into the
        // framework path.
        if (s.loggedIn && s.dialect) {
            Keep({ s.id, s.userId, id, body });
            LogLine({ s.id, s.userId, id, body });
            std::vector<DialectMessage> replies;
            const std::optional<DialectMessage> own = dialect.Inbound(s.userId, id, body, replies);
            for (const DialectMessage& reply : replies)
                SendPacket(s, reply.id, reply.body);
            if (!own)
                return;
            id = own->id;
            body = own->body;
            // A translated message gets the same size check as a native one, but it is not logged
            // or kept a second time.
            if (id == MsgId::KeepAlive) {
                s.missedEchoes = 0;
                return;
            }
            if (!Wire::FrameworkTable().Accept(
                    id, std::size_t(body.size()), Wire::Flow::ToServer, "game server"))
                return;
            HandleLoggedIn(s, id, body);
            return;
        }
    }
    if (!s.loggedIn && id != MsgId::Login && id != MsgId::KeepAlive) {
        // Before the login only the login and keep-alives count; the rest is
        // neither handled nor kept.
        ++s.droppedBeforeLogin;
        return;
    }
    // A keep-alive before the login is neither logged nor kept.
    if (s.loggedIn || id == MsgId::Login) {
        Received r { s.id, s.userId, id, body };
        LogLine(r);
        if (id == MsgId::Login)
            r.body = QByteArray(); // the digest stays out of the log
        Keep(std::move(r));
    }

    // Every framework body meets its size rule before a handler sees it; a
    // login that does not fit ends the connection.
    if (!Wire::FrameworkTable().Accept(id, std::size_t(body.size()), Wire::Flow::ToServer, "game server")) {
        // A wrong-sized message from a logged-in user is simply ignored. Only a login of the wrong
        // size closes the connection.
        if (!s.loggedIn && id == MsgId::Login)
            CloseSession(s.id, "login of a wrong size");
        return;
    }
    if (id == MsgId::KeepAlive) {
        s.missedEchoes = 0;
        return;
    }
    if (!s.loggedIn) {
        // Nothing counts before the login.
        if (id == MsgId::Login)
            HandleLogin(s, body);
        return;
    }
    HandleLoggedIn(s, id, body);
}

void GameServer::HandleLoggedIn(Session& s, std::uint32_t id, const QByteArray& body)
{
    switch (id) {
    // A second login on a session that is already logged in is ignored.
    case MsgId::Login:
        return;
    case MsgId::Chat:
        HandleChat(s, body);
        return;
    case MsgId::ReadyOrStarted:
        // A body that does not decode is dropped. Both ready messages lead to the same handling.
        if (ReadyRequest::Decode(body.constData(), body.size()))
            HandleReady(s);
        return;
    case MsgId::ReadyLobby:
        if (LobbyReady::Decode(body.constData(), body.size()))
            HandleReady(s);
        return;
    case MsgId::AutoPlay:
        HandleAutoPlay(s, body);
        return;
    default:
        break;
    }
    // Any other message goes to the sender's table engine, and only while its game runs. Otherwise
    // it is dropped.
    if (s.table >= 0) {
        Table& t = *m_tables[std::size_t(s.table)];
        if (t.playing && t.engine)
            t.engine->OnGameMessage(t, s.seat, id, body);
    }
}

// Feeds a message in as if it had come over the wire. False for an unknown session.
bool GameServer::HandleReceived(int session, std::uint32_t id, const QByteArray& body)
{
    Session* s = FindSession(session);
    if (!s)
        return false;
    HandleMessage(*s, id, body);
    return true;
}

void GameServer::HandleLogin(Session& s, const QByteArray& body)
{
    const auto login = LoginRequest::Decode(body.constData(), body.size());
    if (!login) {
        CloseSession(s.id, "login of a wrong size");
        return;
    }
    // The nickname is the account's if one is listed, else the configured nickname, else
    // "user<id>".
    QString nickname = m_config.nicknames.value(login->userId, QStringLiteral("user%1").arg(login->userId));
    // With acceptAnyUser, any nonzero id gets in whatever its digest. Without it, only a listed
    // account with a matching digest does.
    bool accepted = login->userId != 0 && m_config.acceptAnyUser;
    const auto account = m_config.accounts.constFind(login->userId);
    if (account != m_config.accounts.constEnd()) {
        nickname = account->nickname;
        // Compare without an early exit so the time taken tells nothing.
        const QByteArray want = account->passwordDigest.toUtf8();
        const QByteArray got = login->passwordDigest.toUtf8();
        // The length difference seeds diff, so a digest that is only a prefix of the right one
        // still fails.
        int diff = want.size() ^ got.size();
        for (qsizetype i = 0; i < qMin(want.size(), got.size()); ++i)
            diff |= want[i] ^ got[i];
        accepted = accepted || (login->userId != 0 && diff == 0);
    }
    if (!accepted) {
        WriteLog("game server: login refused for user %u", login->userId);
        Send(s, MsgId::SystemNotice, SystemNotice { 1, 4, QStringLiteral("登录失败") }.Encode());
        // Flushing first gives the notice a chance to leave before the socket is aborted.
        s.socket->flush();
        CloseSession(s.id, "login refused");
        return;
    }
    LogIn(s, login->userId, nickname);
}

void GameServer::HandleDialectLogin(Session& s, const QByteArray& body)
{
    // The dialect decodes the login. nullopt means a body it cannot read.
    const std::optional<std::uint32_t> user = m_config.dialect->LoginUser(body);
    if (!user) {
        CloseSession(s.id, "login of a wrong size");
        return;
    }
    const auto account = m_config.accounts.constFind(*user);
    const bool listed = account != m_config.accounts.constEnd();
    // The dialect login checks no digest: a listed account, or acceptAnyUser, is enough.
    if (!m_config.acceptAnyUser && !listed) {
        WriteLog("game server: login refused for user %u", *user);
        SendPacket(s, MsgId::SystemNotice, SystemNotice { 1, 4, QStringLiteral("登录失败") }.Encode());
        s.socket->flush();
        CloseSession(s.id, "login refused");
        return;
    }
    // Marked as a dialect session before AfterLogin's messages go out. Those messages are sent as
    // they are through SendPacket.
    s.dialect = true;
    for (const DialectMessage& m : m_config.dialect->AfterLogin(*user))
        SendPacket(s, m.id, m.body);
    LogIn(s, *user,
        listed ? account->nickname : m_config.nicknames.value(*user, QStringLiteral("user%1").arg(*user)));
}

void GameServer::LogIn(Session& s, std::uint32_t userId, const QString& nickname)
{
    // A user has one session only. Closing the earlier one frees its seat, and mid-game puts the
    // user in away, so a reconnect during a game lands on the seat just left.
    if (Session* old = FindUser(userId))
        CloseSession(old->id, "logged in again elsewhere");
    s.loginDeadline.reset();
    if (s.droppedBeforeLogin)
        LogText(QStringLiteral("session=%1 dropped=%2 before the login").arg(s.id).arg(s.droppedBeforeLogin));
    s.droppedBeforeLogin = 0;
    s.loggedIn = true;
    s.userId = userId;
    // What the user record carries: 20 bytes, cut on a character.
    s.nickname = Gbk::Decode(Gbk::EncodeCut(nickname, 20));
    s.status = UserStatusCode::Seated;
    // Creates the user's book entry, with startingGold, on the first login.
    ScoresFor(s.userId);
    // The dialect learns the new list of room users before the seat messages go out.
    TellDialectTheRoom();
    Seat(s);
    // A newcomer takes a place in the standings; it has just been sent them.
    SendStandings(&s);
}

void GameServer::Seat(Session& s)
{
    // A user who left a game that still runs goes back to that seat.
    Table* back = nullptr;
    // First pass: a running game with a seat this user left that nobody has taken since.
    for (std::size_t i = 0; i < m_tables.size() && !back; ++i) {
        Table& t = *m_tables[i];
        const int seat = t.playing ? t.AwaySeatOf(s.userId) : -1;
        if (seat < 0)
            continue;
        s.table = int(i);
        s.seat = seat;
        s.status = UserStatusCode::Playing;
        t.Set(seat, s.userId);
        t.away[std::size_t(seat)] = 0;
        back = &t;
    }
    // Second pass, only when there is no seat to return to: the first table that is neither
    // playing nor full. If there is none, s.table stays -1 and the user stays in the room without
    // a seat.
    for (std::size_t i = 0; i < m_tables.size() && !back; ++i) {
        Table& t = *m_tables[i];
        if (t.playing || t.Full())
            continue;
        s.table = int(i);
        s.seat = t.FreeSeat();
        t.Set(s.seat, s.userId);
        break;
    }
    // The newcomer learns the room and its table; the others learn of it.
    RoomSetup setup;
    Send(s, MsgId::RoomInfo, setup.Encode());
    // As many UserList messages as the client's size limit needs, each with room for a 4-byte
    // head.
    for (const QByteArray& list : EveryUserBodies(4))
        Send(s, MsgId::UserList, list);
    // An empty record set for a user without a table.
    Send(s, MsgId::UserRecords, TableRecordsOf(s.table));
    const QByteArray entered = RecordOf(s).Encode();
    for (const auto& [id, other] : m_sessions)
        if (other->loggedIn && other.get() != &s)
            Send(*other, MsgId::UserEntered, entered);
    // The engine hears only of a returning player; taking a fresh seat at an idle table is not
    // reported to it.
    if (back && back->engine)
        back->engine->OnSeatReturned(*back, s.seat);
}

void GameServer::Unseat(Session& s)
{
    if (s.table < 0)
        return;
    Table& t = *m_tables[std::size_t(s.table)];
    const int seat = s.seat;
    t.Set(seat, 0);
    // During a game the seat is emptied but kept in away, for the result and for a return.
    if (t.playing)
        t.away[std::size_t(seat)] = s.userId;
    s.table = -1;
    s.seat = -1;
    if (t.playing && t.engine)
        t.engine->OnSeatLeft(t, seat);
}

UserRecord GameServer::RecordOf(const Session& s) const
{
    UserRecord r = UserRecord::Empty();
    r.userId = s.userId;
    r.nickname = s.nickname;
    r.tableNumber = s.table;
    // kNoSeat for a user without a seat, so -1 is never cast to a byte.
    r.seat = s.seat >= 0 ? std::uint8_t(s.seat) : UserRecord::kNoSeat;
    r.roomSlot = std::uint32_t(s.id);
    r.status = s.status;
    r.group = 0;
    // Without a book entry the record keeps Empty's scores.
    if (const auto found = m_scores.find(s.userId); found != m_scores.end())
        FillScores(r, found->second);
    return r;
}

void GameServer::FillScores(UserRecord& r, const Scores& book)
{
    r.gold = book.gold;
    r.wealth = book.wealth;
    r.points = book.points;
    // gameValue carries the same number as points.
    r.gameValue = book.points;
    r.matchPoints = book.matchPoints;
    r.wins = book.wins;
    r.losses = book.losses;
    r.escapes = book.escapes;
    r.draws = book.draws;
}

GameServer::Scores& GameServer::ScoresFor(std::uint32_t userId)
{
    auto found = m_scores.find(userId);
    if (found != m_scores.end())
        return found->second;
    // Any user id may log in for local play: the book keeps a bounded
    // number of them, and forgets those who are not here first.
    if (m_scores.size() >= kMaxBooked) {
        for (auto it = m_scores.begin(); it != m_scores.end(); ++it) {
            if (!FindUser(it->first)) {
                m_scores.erase(it);
                break;
            }
        }
    }
    // Wealth starts equal to gold, narrowed to 32 bits.
    Scores fresh = UserRecord::Empty();
    fresh.gold = m_config.startingGold;
    fresh.wealth = std::int32_t(fresh.gold);
    return m_scores.emplace(userId, fresh).first->second;
}

void GameServer::Book(std::uint32_t userId, const ScoreDelta& delta)
{
    // The same arithmetic as the clients', so both sides agree.
    Wire::ApplyScoreDelta(ScoresFor(userId), delta);
    // The room hears of a delta only for a logged-in user. An offline user's book changes without
    // a message.
    if (Session* s = FindUser(userId)) {
        s->status = delta.newStatus;
        SendToRoom(MsgId::ScoreDelta, delta.Encode());
    }
}

std::int64_t GameServer::CoinsOf(std::uint32_t userId) const
{
    const auto found = m_scores.find(userId);
    // A user never booked counts as having the starting gold, and no entry is created for them.
    return found == m_scores.end() ? m_config.startingGold : found->second.gold;
}

bool GameServer::Spend(std::uint32_t userId, std::int64_t coins)
{
    // A spend of zero, a negative spend, or one the user cannot afford changes nothing and returns
    // false.
    if (coins <= 0 || CoinsOf(userId) < coins)
        return false;
    ScoreDelta delta;
    delta.userId = userId;
    delta.goldChange = -coins;
    // Spending leaves the user's status as it is.
    const Session* s = FindUser(userId);
    // An offline user keeps the status stored in the book. ScoresFor creates an entry if there is
    // none.
    delta.newStatus = s ? s->status : ScoresFor(userId).status;
    Book(userId, delta);
    return true;
}

std::optional<UserRecord> GameServer::ScoresOf(std::uint32_t userId) const
{
    // nullopt for a user with no book entry, unlike CoinsOf, which falls back to the starting
    // gold.
    const auto found = m_scores.find(userId);
    if (found == m_scores.end())
        return std::nullopt;
    UserRecord r = UserRecord::Empty();
    r.userId = userId;
    FillScores(r, found->second);
    return r;
}

void GameServer::HandleChat(Session& s, const QByteArray& body)
{
    const auto chat = ChatMessage::Decode(body.constData(), body.size());
    if (!chat)
        return;
    SpeechRecord speech;
    speech.speakerId = s.userId; // the session's user, whatever the body claims
    speech.speakerName = s.nickname;
    // Players speak plain text and emotes: their mark-up would reach the
    // other chat boxes as system colours or links.
    speech.text = Gbk::CutBytes(ChatRelay::StripMarkup(chat->text), 1000);
    // At a table the line reaches everyone seated there, the speaker included. A speaker without a
    // table hears only themselves.
    if (s.table >= 0)
        SendToTableOf(s.table, MsgId::Speech, speech.Encode());
    else
        Send(s, MsgId::Speech, speech.Encode());
}

void GameServer::HandleReady(Session& s)
{
    if (s.table < 0)
        return;
    Table& t = *m_tables[std::size_t(s.table)];
    // Ready is ignored without a table and during a game.
    if (t.playing)
        return;
    s.status = UserStatusCode::Ready;
    SendToRoom(MsgId::UserState, UserStateBody { s.userId, std::uint8_t(s.seat), s.status }.Encode());
    // The game starts only when every seat is filled and every occupant is Ready. One empty seat,
    // or one user who is not ready, ends the check.
    for (int seat = 0; seat < t.SeatCount(); ++seat) {
        const Session* p = FindUser(t.UserAtSeat(seat));
        if (!p || p->status != UserStatusCode::Ready)
            return;
    }
    t.playing = true;
    for (int seat = 0; seat < t.SeatCount(); ++seat)
        if (Session* p = FindUser(t.UserAtSeat(seat)))
            p->status = UserStatusCode::Playing;
    // The 0 body tells the table the game has started. The engine hears of it after the clients.
    SendToTableOf(s.table, MsgId::ReadyOrStarted, Wire::EncodeI32(0));
    if (t.engine)
        t.engine->OnGameStart(t);
}

void GameServer::HandleAutoPlay(Session& s, const QByteArray& body)
{
    const auto on = Wire::DecodeI32(body.constData(), body.size());
    if (!on)
        return;
    // Any nonzero value means on. The flag is kept either way, for IsAutoPlay, but the engine
    // hears of it only while its game runs.
    s.autoPlay = *on != 0;
    if (s.table >= 0) {
        Table& t = *m_tables[std::size_t(s.table)];
        if (t.playing && t.engine)
            t.engine->OnAutoPlay(t, s.seat, s.autoPlay);
    }
}

void GameServer::Send(Session& s, std::uint32_t id, const QByteArray& body)
{
    // A dialect session gets the outbound translation, which may turn one message into several or
    // into none.
    if (s.dialect && m_config.dialect) {
        for (const DialectMessage& m : m_config.dialect->Outbound(s.userId, id, body))
            SendPacket(s, m.id, m.body);
        return;
    }
    SendPacket(s, id, body);
}

void GameServer::SendPacket(Session& s, std::uint32_t id, const QByteArray& body)
{
    if (!s.socket || s.closing)
        return;
    // A client refuses a total above 6136 and then takes nothing more on
    // the connection: such a message is never sent.
    if (std::uint32_t(body.size()) > Wire::kMaxReceiveBody) {
        LogText(QStringLiteral("session=%1 id=%2 length=%3 not sent: a client takes at most %4 bytes in all")
                    .arg(s.id)
                    .arg(id)
                    .arg(body.size())
                    .arg(Wire::kMaxReceiveTotal));
        return;
    }
    const QByteArray packet = Wire::BuildPacket(id, body);
    if (packet.isEmpty())
        return;
    s.socket->write(packet);
    // Past maxPendingOutput queued bytes the session is marked closing, and from then on
    // SendPacket drops everything sent to it.
    if (s.socket->bytesToWrite() > m_config.maxPendingOutput) {
        // The peer does not read what it is sent. Closing it here could
        // pull a session out from under a loop over the sessions; the event
        // loop does it instead.
        s.closing = true;
        const int id = s.id;
        QMetaObject::invokeMethod(
            this, [this, id] { CloseSession(id, "does not read what it is sent"); }, Qt::QueuedConnection);
    }
}

void GameServer::SendToTableOf(int table, std::uint32_t id, const QByteArray& body)
{
    // Goes through Send, so dialect clients get the translated form.
    for (const auto& [sid, s] : m_sessions)
        if (s->loggedIn && s->table == table)
            Send(*s, id, body);
}

void GameServer::TellDialectTheRoom()
{
    if (!m_config.dialect)
        return;
    std::vector<std::uint32_t> users;
    for (const auto& [sid, s] : m_sessions)
        if (s->loggedIn)
            users.push_back(s->userId);
    m_config.dialect->OnRoomUsers(users);
}

void GameServer::SendStandings(const Session* except)
{
    // Runs only with a dialect that wants its lists to follow the standings. The plain framework
    // sends nothing here.
    if (!m_config.dialect || !m_config.dialect->ListsFollowStandings())
        return;
    // The room's users in short records, then the table's full records.
    // The table's own users are left out of the short ones, which lack
    // what the seats show (their health among it).
    std::optional<QList<QByteArray>> room;
    for (const auto& [sid, s] : m_sessions) {
        if (!s->loggedIn || !s->dialect || s.get() == except)
            continue;
        // Built once, for the first recipient, and reused for the rest.
        if (!room)
            room = EveryUserBodies(0);
        QSet<std::uint32_t> atTable;
        // A recipient without a table (-1) has an empty set and gets every short record.
        for (const auto& [oid, o] : m_sessions)
            if (o->loggedIn && s->table >= 0 && o->table == s->table)
                atTable.insert(o->userId);
        for (const QByteArray& list : *room) {
            QList<CompactUser> others;
            for (const CompactUser& u : Wire::DecodeCompactUsers(list.constData(), list.size()))
                if (!atTable.contains(u.userId))
                    others.append(u);
            // A message whose records were all filtered out is not sent.
            if (!others.isEmpty())
                Send(*s, MsgId::UserUpdates, Wire::EncodeCompactUsers(others));
        }
        Send(*s, MsgId::UserRecords, TableRecordsOf(s->table));
    }
}

void GameServer::SendToRoom(std::uint32_t id, const QByteArray& body)
{
    for (const auto& [sid, s] : m_sessions)
        if (s->loggedIn)
            Send(*s, id, body);
}

bool GameServer::SendTo(int session, std::uint32_t id, const QByteArray& body)
{
    Session* s = FindSession(session);
    // Unlike Deliver, any known session counts here, logged in or not.
    if (!s || std::uint32_t(body.size()) > Wire::kMaxReceiveBody)
        return false;
    Send(*s, id, body);
    return true;
}

bool GameServer::SendRaw(int session, const QByteArray& bytes)
{
    Session* s = FindSession(session);
    // The bytes are written as given, with no framing or size check. True only when write queued
    // all of them.
    return s && s->socket->write(bytes) == bytes.size();
}

void GameServer::Drop(int session)
{
    CloseSession(session, "dropped");
}

void GameServer::SetKeepAliveEnabled(bool on)
{
    if (on)
        m_keepAlive.start();
    else
        m_keepAlive.stop();
}

void GameServer::KeepAliveTick()
{
    QList<int> late;
    for (const auto& [id, s] : m_sessions) {
        // Sessions over the limit are collected first and closed after the scan, because closing
        // erases from m_sessions.
        if (s->missedEchoes >= m_config.missedEchoLimit)
            late.append(id);
    }
    for (int id : late)
        CloseSession(id, "no keep-alive echo");
    // Each remaining session, logged in or not, counts one more unanswered echo and gets a
    // keep-alive. With a limit of 3, a silent client reaches 3 on the third tick and is closed on
    // the fourth.
    for (const auto& [id, s] : m_sessions) {
        ++s->missedEchoes;
        Send(*s, MsgId::KeepAlive, {});
    }
}

void GameServer::CloseSession(int id, const char* why)
{
    auto it = m_sessions.find(id);
    if (it == m_sessions.end())
        return;
    // The session leaves the map before anything is announced, so the room messages below no
    // longer reach it and a repeat call returns at once.
    std::unique_ptr<Session> s = std::move(it->second);
    m_sessions.erase(it);
    WriteLog("game server: session %d (user %u) ends: %s", id, s->userId, why);
    if (s->droppedBeforeLogin)
        LogText(QStringLiteral("session=%1 dropped=%2 before the login").arg(id).arg(s->droppedBeforeLogin));
    LogText(QStringLiteral("session=%1 closed: %2").arg(id).arg(QLatin1String(why)));
    // The deadline may be the caller: it goes once its signal has returned.
    if (s->loginDeadline) {
        s->loginDeadline->stop();
        s->loginDeadline.release()->deleteLater();
    }
    if (s->loggedIn) {
        // The seat is read before Unseat sets it to -1.
        const std::uint8_t seat = s->seat >= 0 ? std::uint8_t(s->seat) : UserRecord::kNoSeat;
        Unseat(*s);
        TellDialectTheRoom();
        SendToRoom(MsgId::UserStatus, UserStateBody { s->userId, seat, UserStatusCode::Left }.Encode());
        UserRecord gone = RecordOf(*s);
        SendToRoom(MsgId::UsersRemoved, Wire::EncodeCompactUsers({ CompactUser::FromRecord(gone) }));
        SendStandings();
    }
    QTcpSocket* socket = s->socket;
    // Disconnecting first keeps abort's disconnected signal from calling back into this server.
    socket->disconnect(this);
    socket->abort();
    // Deleted later because this may run inside one of the socket's own signals.
    socket->deleteLater();
    Q_EMIT SessionClosed(id);
}

QList<CompactUser> GameServer::EveryUser() const
{
    QList<CompactUser> everyone;
    for (const auto& [id, s] : m_sessions)
        if (s->loggedIn)
            everyone.append(CompactUser::FromRecord(RecordOf(*s)));
    return everyone;
}

QList<QByteArray> GameServer::EveryUserBodies(qsizetype headBytes) const
{
    const QList<CompactUser> everyone = EveryUser();
    // Records per message: as many as fit within the client's body limit once the head is taken
    // off.
    const qsizetype perMessage = (qsizetype(Wire::kMaxReceiveBody) - headBytes) / CompactUser::kSize;
    QList<QByteArray> bodies;
    // At least one body is produced even for an empty room, so the client always gets a list.
    for (qsizetype at = 0; at < everyone.size() || bodies.isEmpty(); at += perMessage)
        bodies.append(Wire::EncodeCompactUsers(everyone.mid(at, perMessage), headBytes));
    return bodies;
}

QByteArray GameServer::TableRecordsOf(int table) const
{
    QByteArray records;
    if (table < 0)
        return records;
    for (const auto& [id, s] : m_sessions)
        if (s->loggedIn && s->table == table)
            records += RecordOf(*s).Encode();
    return records;
}

int GameServer::TableOf(std::uint32_t userId) const
{
    const Session* s = FindUser(userId);
    return s ? s->table : -1;
}

int GameServer::SeatOf(std::uint32_t userId) const
{
    const Session* s = FindUser(userId);
    return s ? s->seat : -1;
}

bool GameServer::Deliver(int session, std::uint32_t id, const QByteArray& body)
{
    if (std::uint32_t(body.size()) > Wire::kMaxReceiveBody)
        return false;
    // kWholeRoom sends to every logged-in session and always reports success.
    if (session == kWholeRoom) {
        SendToRoom(id, body);
        return true;
    }
    Session* s = FindSession(session);
    if (!s || !s->loggedIn)
        return false;
    Send(*s, id, body);
    return true;
}

bool GameServer::SendSystemNotice(int session, std::uint8_t closeFlag, std::uint8_t kind, const QString& text)
{
    return Deliver(session, MsgId::SystemNotice, SystemNotice { closeFlag, kind, text }.Encode());
}

bool GameServer::SendRoomInfo(int session, const RoomSetup& setup)
{
    return Deliver(session, MsgId::RoomInfo, setup.Encode());
}

bool GameServer::SendUserList(int session)
{
    bool sent = true;
    for (const QByteArray& list : EveryUserBodies(4))
        sent = Deliver(session, MsgId::UserList, list) && sent;
    return sent;
}

bool GameServer::SendUserUpdates(int session)
{
    bool sent = true;
    for (const QByteArray& list : EveryUserBodies(0))
        sent = Deliver(session, MsgId::UserUpdates, list) && sent;
    return sent;
}

bool GameServer::SendTableRecords(int session)
{
    const Session* s = FindSession(session);
    // A session without a table gets an empty record set.
    return s && Deliver(session, MsgId::UserRecords, TableRecordsOf(s->table));
}

bool GameServer::SendUserDetails(int session, std::uint32_t userId, bool wide32)
{
    const Session* user = FindUser(userId);
    // Details only for a logged-in user.
    return user
        && Deliver(session, wide32 ? MsgId::UserDetails32 : MsgId::UserDetails,
            UserDetails::Encode(RecordOf(*user), wide32));
}

bool GameServer::SendMatchInfo(int session, const MatchInfo& info)
{
    return Deliver(session, MsgId::MatchInfo, info.Encode());
}

bool GameServer::SendMatchFinished(int session, const MatchEnd& end)
{
    return Deliver(session, MsgId::MatchFinished, end.Encode());
}

bool GameServer::SendLeftMatch(int session)
{
    return Deliver(session, MsgId::LeftMatch, {});
}

bool GameServer::SendWatchedPlayerLeft(int session)
{
    return Deliver(session, MsgId::WatchedPlayerLeft, {});
}

bool GameServer::SendAward(int session, const AwardList& award)
{
    return Deliver(session, MsgId::Award, award.Encode());
}

bool GameServer::SendAwardCountdown(int session, std::int32_t minutes)
{
    return Deliver(session, MsgId::AwardCountdown, Wire::EncodeI32(minutes));
}

bool GameServer::SendLobbyFlag(int session, std::uint8_t flag)
{
    return Deliver(session, MsgId::LobbyFlag, QByteArray(1, char(flag)));
}

bool GameServer::SendSeatChange(std::uint32_t userId, int seat)
{
    Session* s = FindUser(userId);
    if (!s || s->table < 0)
        return false;
    Table& t = *m_tables[std::size_t(s->table)];
    if (t.playing || seat < 0 || seat >= t.SeatCount())
        return false;
    // A move to the same seat changes nothing but still announces the record again.
    if (seat != s->seat) {
        // An occupied target seat refuses the move.
        if (t.UserAtSeat(seat))
            return false;
        t.Set(s->seat, 0);
        t.Set(seat, userId);
        s->seat = seat;
    }
    // The record at its new seat replaces the old seat on every client.
    SendToRoom(MsgId::UserEntered, RecordOf(*s).Encode());
    return true;
}

bool GameServer::SendUserStatus(std::uint32_t userId, std::uint8_t status)
{
    Session* s = FindUser(userId);
    if (!s)
        return false;
    // The status is set as given, whatever the state of the user's table.
    s->status = status;
    const std::uint8_t seat = s->seat >= 0 ? std::uint8_t(s->seat) : UserRecord::kNoSeat;
    SendToRoom(MsgId::UserState, UserStateBody { userId, seat, status }.Encode());
    return true;
}

bool GameServer::SendScoreDelta(const ScoreDelta& delta)
{
    // Only for logged-in users: a delta for an absent user is refused and not booked.
    if (!FindUser(delta.userId))
        return false;
    Book(delta.userId, delta);
    return true;
}

bool GameServer::EndGame(int table, const GameEndBlock& result)
{
    // Ends only a running game on a valid table. Table::EndGame does the rest.
    if (table < 0 || std::size_t(table) >= m_tables.size() || !m_tables[std::size_t(table)]->playing)
        return false;
    m_tables[std::size_t(table)]->EndGame(result);
    return true;
}
