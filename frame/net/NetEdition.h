#pragma once
// What differs between the editions in the links to the server and the
// lobby. A program picks its preset once at start-up; the socket and the
// lobby channel take the values as parameters, so no edition copies them.
#include "frame/net/ClientSocket.h"
#include "foundation/core/DataStorage.h"

struct NetEdition {
    // The main edition queues what the system cannot take at once; the
    // older socket of the other editions sends a whole message or fails.
    SocketSendMode socketSend = SocketSendMode::Queued;
    // Header of the lobby channel's record queue: 12 bytes in the main
    // edition, 8 (a 16-bit length) in the 2014 and arena editions.
    CDataStorage::HeaderWidth queueHeader = CDataStorage::HeaderWidth::Wide12;
    // Whether the client ever talks to the game server over TCP; the 2014
    // edition sends everything through the lobby.
    bool hasTcpRoad = true;

    static NetEdition Main() { return {}; }
    static NetEdition Edition2014()
    {
        return { SocketSendMode::WholeOrFail, CDataStorage::HeaderWidth::Narrow8, false };
    }
    static NetEdition Arena()
    {
        return { SocketSendMode::WholeOrFail, CDataStorage::HeaderWidth::Narrow8, true };
    }
};
