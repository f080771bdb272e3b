#include "frame/Edition.h"

#include "frame/wire/MessageIds.h"

namespace {
// What the lobby road hands to the frame before the game: the system notice,
// the relayed speech, the game start and the match information.
constexpr std::uint32_t kMainRelayIds[]
    = { MsgId::SystemNotice, MsgId::SpeechLobby, MsgId::ReadyOrStarted, MsgId::MatchInfo };
// The arena numbers them its own way: match information, game start, hand
// result and speech.
constexpr std::uint32_t kArenaRelayIds[] = { 560005, 560014, 560015, MsgId::SpeechLobby };
} // namespace

Edition Edition::Main()
{
    Edition e;
    e.relayHandledIds = kMainRelayIds;
    return e;
}

Edition Edition::Edition2014()
{
    Edition e = Main();
    e.kind = EditionKind::Edition2014;
    e.net = NetEdition::Edition2014();
    e.directSwitches = false;
    e.tcpGameTypes = {};
    e.routesTcp = false;
    e.connectStartsWatchdog = false;
    e.watchdogAtStartUp = true;
    e.watchdogLogs = false;
    e.seatPanelGameTypes = { 4, 5 };
    e.keepSeatsAfterGameTypes = {};
    e.statusNoticeFull = false;
    e.hideTextsClosesPopup = false;
    return e;
}

Edition Edition::Arena()
{
    Edition e = Main();
    e.kind = EditionKind::Arena;
    e.net = NetEdition::Arena();
    e.userTableSize = 100;
    e.directSwitches = false;
    e.connectStartsWatchdog = false;
    e.watchdogAtStartUp = true;
    e.reconnectAfterCloseMs = 0;
    e.relayHandledIds = kArenaRelayIds;
    e.hideTextsClosesPopup = false;
    e.readsChatIni = false;
    e.maxListHeights = { 110, 175, 175, 255 };
    return e;
}
