#pragma once
// The lobby program: creates the shared block and its channel endpoint,
// starts the client, answers its open, relays game messages between the
// client and the game server for clients without a TCP road of their own
// (logging in on the client's behalf), turns the server's user and table
// messages into room events, and ends the client.
#include "frame/net/ClientSocket.h"
#include "frame/net/LobbyLink.h"
#include "frame/net/LobbyShareMemory.h"
#include "frame/wire/Bodies.h"
#include "peers/ClientCommandLine.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QProcess>
#include <QString>
#include <cstdint>
#include <memory>

class COutputLines;

struct LobbyConfig {
    QString token;
    ClientEdition edition = ClientEdition::Main;
    // "/Name:" -> value, for the client's command line; "/RoomToken:" is
    // filled from the token.
    QMap<QString, QString> switches;
    QString clientProgram; // empty: the client is started by someone else
    // Where the client's standard output and error go (appended); empty:
    // to the process object.
    QString clientOutput;
    QString serverHost = QStringLiteral("127.0.0.1");
    quint16 serverPort = 0; // 0: no server connection
    QString passwordDigest; // for the login made on the client's behalf
    QString logFile; // every record from the client as one line, when set
    // Records kept for ReceivedLog, the oldest dropped first.
    int receivedHistory = 256;
    // How long the client may take to end when asked (SIGTERM) before it is
    // killed; it removes its endpoints on the way out.
    int clientGraceMs = 10000;
};

class LobbyProgram : public QObject, public ISocketSink {
    Q_OBJECT
public:
    struct Record {
        std::uint16_t main;
        std::uint16_t sub;
        QByteArray body;
    };

    explicit LobbyProgram(LobbyConfig config, QObject* parent = nullptr);
    ~LobbyProgram() override;

    // Block, endpoint, server connection (when the client has no TCP road),
    // then the client process. False when any of them fails.
    bool Start();
    QStringList ClientArguments(QString* error = nullptr) const;
    bool RelaysGameMessages() const;

    std::uint32_t EndpointId() const { return m_endpoint.Id(); }
    std::uint32_t ClientChannel() const { return m_client; }
    bool ServerConnected() const { return m_server.GetState() == CClientSocket::Connected; }
    QProcess& Process() { return m_process; }

    // The latest records the client sent, in order (opens and acknowledges
    // included); at most receivedHistory of them.
    const QList<Record>& ReceivedLog() const { return m_received; }
    // Waits until the log file holds every line written so far.
    bool FlushLog(int timeoutMs = 5000);
    bool SendToClient(std::uint16_t main, std::uint16_t sub, const QByteArray& body = {});
    bool SendRoomEvent(std::uint32_t code, const QByteArray& record);
    // Ends the client with room event 7, or with a close record.
    bool EndClient(bool withRoomEvent);
    // Ends the client's process: asks it first, kills it only after the
    // grace time. The lobby's own endpoint is shut first.
    void EndClientProcess();

    // ISocketSink: the connection to the game server.
    bool OnReceive(const PacketHeader* message, const void* body, std::uint32_t bodyLength,
        CClientSocket* socket) override;
    bool OnConnect(int error, CClientSocket* socket) override;
    bool OnClose(CClientSocket* socket) override;

    // One delivery at the lobby's endpoint: the record's checks, who may
    // send it, and what it makes the lobby do. 1 when taken, else 0.
    std::int32_t OnDelivery(
        std::uint32_t sender, std::uint32_t tag, const QByteArray& data, const LinkPeer& from);

Q_SIGNALS:
    void ClientRecord(std::uint16_t main, std::uint16_t sub);
    void ServerClosed();

private:
    bool IsClient(std::uint32_t sender, const LinkPeer& from, bool opening);
    void RelayToClient(std::uint32_t id, const QByteArray& body);
    void OnArenaReceive(std::uint32_t id, const QByteArray& body);
    void KeepHandResult(const QByteArray& body);
    void UserEvent(std::uint32_t code, const UserRecord& user);

    LobbyConfig m_config;
    CLinkEndpoint m_endpoint;
    CLobbyShareMemory m_block;
    CClientSocket m_server;
    QProcess m_process;
    std::uint32_t m_client = 0;
    pid_t m_clientPid = 0;
    QList<Record> m_received;
    std::unique_ptr<COutputLines> m_logOut;
    QMap<std::uint32_t, UserRecord> m_users;
    // Game messages the server sent before the client opened its channel
    // (the table as it stands for a user coming back), in order; at most
    // kHeldForClient, the oldest dropped first.
    static constexpr qsizetype kHeldForClient = 256;
    QList<QByteArray> m_heldForClient;
};
