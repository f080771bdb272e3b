#pragma once
// A computer player for local play: it logs in to the game server like any
// client, answers the keep-alive, says it is ready whenever its table waits
// for a game, and at every game start hands its seat to the server's
// computer player by switching auto-play on. The seat shows as on
// auto-play, which is what it is.
#include "frame/wire/Packet.h"

#include <QObject>
#include <QString>
#include <QTcpSocket>
#include <cstdint>

class CComputerPlayer : public QObject {
    Q_OBJECT
public:
    CComputerPlayer(std::uint32_t userId, QString digest, QObject* parent = nullptr);
    ~CComputerPlayer() override;

    void Connect(quint16 port);
    std::uint32_t UserId() const { return m_userId; }
    bool IsConnected() const { return m_socket.state() == QAbstractSocket::ConnectedState; }

Q_SIGNALS:
    // Every message the server sent, in order.
    void MessageReceived(std::uint32_t id, const QByteArray& body);
    void Disconnected();

private:
    void OnReadyRead();
    void OnMessage(std::uint32_t id, const QByteArray& body);
    void Send(std::uint32_t id, const QByteArray& body);
    void SendReady();

    std::uint32_t m_userId;
    QString m_digest;
    QTcpSocket m_socket;
    PacketAssembler m_assembler;
};
