/*
 * Builds the three edition presets. The 2014 and arena presets start from the main defaults and
 * change only the fields in which they differ.
 */
#include "frame/Edition.h"

#include "frame/UserListCtrl.h"
#include "frame/wire/ArenaRecords.h"

Edition Edition::Main()
{
    return Edition();
}

Edition Edition::Edition2014()
{
    Edition e = Main();
    e.kind = EditionKind::Edition2014;
    e.net = NetEdition::Edition2014();
    e.lobbyOnly = true;
    e.directSwitches = false;
    // With no TCP game types, no game's messages travel by TCP in this edition.
    e.tcpGameTypes = {};
    e.routesTcp = false;
    e.connectStartsWatchdog = false;
    e.watchdogAtStartUp = true;
    e.watchdogLogs = false;
    e.seatPanelGameTypes = { 4, 5 };
    e.keepSeatsAfterGameTypes = {};
    e.matchGoldGameTypes = { 5 };
    e.statusNoticeFull = false;
    e.hideTextsClosesPopup = false;
    e.userList = UserListVariant::Edition2014;
    return e;
}

Edition Edition::Arena()
{
    Edition e = Main();
    e.kind = EditionKind::Arena;
    e.net = NetEdition::Arena();
    e.lobbyOnly = true;
    e.userTableSize = 100;
    e.directSwitches = false;
    e.connectStartsWatchdog = false;
    e.watchdogAtStartUp = true;
    // After the server closes the connection, a new connection is tried at once instead of after
    // three seconds.
    e.reconnectAfterCloseMs = 0;
    e.hideTextsClosesPopup = false;
    e.readsChatIni = false;
    // Taller user-list limits for the three larger screen bands; the smallest band keeps 110.
    e.maxListHeights = { 110, 175, 175, 255 };
    // Its own numbering and user layout; the kind ("/RuleParmName:") decides
    // the road, so no game type counts.
    e.messages = &Wire::ArenaTable();
    e.decodeUser = &ArenaUserRecord::DecodeUser;
    e.tcpGameTypes = {};
    // The match clock runs on timer 1 instead of the main edition's timer 8.
    e.matchClockTimer = 1;
    e.keepSeatsAfterGameTypes = {};
    return e;
}
