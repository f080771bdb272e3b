/*
 * Opens three things in order: the shared block named by the room token, then the dialog endpoint
 * whose id is written into that block, then the lobby channel to the endpoint the block names.
 * Each step must succeed before the next one starts.
 */
#include "frame/net/LobbyClientLink.h"

CLobbyClientLink::CLobbyClientLink(CDataStorage::HeaderWidth queueHeader)
    : m_dialog([](std::uint32_t, std::uint32_t, const QByteArray&, const LinkPeer&) { return 0; })
    , m_channel(queueHeader)
{
}

bool CLobbyClientLink::Open(const QString& roomToken, const QString& channelIndex, ILobbyDataSink* sink)
{
    // An empty token means there is no lobby, so the call succeeds with nothing opened.
    if (roomToken.isEmpty())
        return true;
    if (!m_block.Open(roomToken))
        return false;
    const auto block = m_block.Read();
    if (!block)
        return false;
    if (!m_dialog.IsListening() && !m_dialog.Listen())
        return false;
    if (!m_block.WriteClientWindow(m_dialog.Id()))
        return false;
    m_channel.SetDataSink(sink);
    return m_channel.Open(block->lobbyWindow, channelIndex);
}
