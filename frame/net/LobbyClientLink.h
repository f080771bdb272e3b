#pragma once
// What the client opens towards the lobby at start-up: the shared block named
// by "/RoomToken:", its dialog endpoint (written into the block) and the
// lobby channel to the lobby's endpoint read from the block.
#include "frame/net/LobbyChannel.h"
#include "frame/net/LobbyLink.h"
#include "frame/net/LobbyShareMemory.h"

#include <QString>

class CLobbyClientLink {
public:
    explicit CLobbyClientLink(CDataStorage::HeaderWidth queueHeader = CDataStorage::HeaderWidth::Wide12);

    // True without a channel when the token is empty; false when the block
    // cannot be opened or mapped or is too small; otherwise the result of
    // opening the channel with channelIndex as its text.
    bool Open(const QString& roomToken, const QString& channelIndex, ILobbyDataSink* sink);

    CLobbyChannelWnd& Channel() { return m_channel; }
    CLobbyShareMemory& Block() { return m_block; }
    std::uint32_t DialogId() const { return m_dialog.Id(); }

private:
    CLobbyShareMemory m_block;
    // The dialog's endpoint answers 0 to every request.
    CLinkEndpoint m_dialog;
    CLobbyChannelWnd m_channel;
};
