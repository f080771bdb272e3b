#pragma once
// The client's end of the lobby channel: an endpoint that takes the lobby's
// records, queues them in a record queue and hands them one by one to a data
// sink, and sends the client's records to the lobby.
#include "frame/wire/Channel.h"
#include "foundation/core/DataStorage.h"
#include "frame/net/LobbyLink.h"

#include <QObject>
#include <QString>
#include <cstdint>

class ILobbyDataSink {
public:
    virtual ~ILobbyDataSink() = default;
    // header->total holds the body length here.
    virtual bool OnLobbyData(
        const ChannelHeader* header, const void* body, std::uint16_t bodyLength, std::uint32_t sender)
        = 0;
};

class ILobbyChannel {
public:
    virtual ~ILobbyChannel() = default;
    virtual bool IsConnected(bool checkWindow) = 0;
    virtual bool Open(std::uint32_t lobby, const QString& windowText) = 0;
    virtual bool Close(bool sendClose) = 0;
    virtual bool SendData(std::uint16_t main, std::uint16_t sub, const void* body, std::uint16_t length) = 0;
    virtual bool SendCommand(std::uint16_t main, std::uint16_t sub) = 0;
};

class CLobbyChannelWnd : public QObject, public ILobbyChannel {
    Q_OBJECT
public:
    // The record queue's header width is the edition's.
    explicit CLobbyChannelWnd(
        CDataStorage::HeaderWidth queueHeader = CDataStorage::HeaderWidth::Wide12, QObject* parent = nullptr);
    ~CLobbyChannelWnd() override;

    virtual void SetDataSink(ILobbyDataSink* sink) { m_sink = sink; }

    bool IsConnected(bool checkWindow) override;
    bool Open(std::uint32_t lobby, const QString& windowText) override;
    bool Close(bool sendClose) override;
    bool SendData(std::uint16_t main, std::uint16_t sub, const void* body, std::uint16_t length) override;
    bool SendCommand(std::uint16_t main, std::uint16_t sub) override;

    // This channel's own endpoint, the sender of its records (0 while closed).
    std::uint32_t WindowId() const { return m_endpoint.Id(); }
    std::uint32_t Peer() const { return m_peer; }
    QString WindowText() const { return m_windowText; }
    // The queue of received records, not yet processed.
    const CDataStorage& Queue() const { return m_queue; }
    // True while a send of this channel waits for the lobby's answer. The
    // wait serves the lobby's own sends meanwhile, so records reach the sink
    // from inside the call that sent.
    bool IsSending() const { return m_nSending > 0; }

    // One delivery at the endpoint: 1 when the record was taken, 0 when it
    // was left to the default handling.
    std::int32_t OnCopyData(
        std::uint32_t sender, std::uint32_t tag, const QByteArray& data, const LinkPeer& from);
    // Takes the oldest queued record and acts on it.
    void ProcessQueue();

private:
    bool SendRecord(std::uint32_t target, const QByteArray& record);
    bool IsFromPeer(std::uint32_t sender, const LinkPeer& from);

    CLinkEndpoint m_endpoint;
    CDataStorage m_queue;
    ILobbyDataSink* m_sink = nullptr;
    std::uint32_t m_peer = 0;
    pid_t m_peerPid = 0;
    int m_nSending = 0;
    QString m_windowText;
};
