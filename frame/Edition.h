#pragma once
// What differs between the editions of the frame: the main edition
// (landlord-client), the 2014 edition (mahjong-client, climb-client) and the
// arena edition (landlord-arena-client). A program picks its preset once and
// hands it to its frame; everything else of the frame is shared. Behaviour
// that differs in more than a value is a virtual operation of the frame.
#include "frame/net/NetEdition.h"
#include "frame/wire/MessageTable.h"
#include "frame/wire/UserRecords.h"

#include <QByteArray>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>

enum class EditionKind : std::uint8_t { Main, Edition2014, Arena };
enum class UserListVariant : std::uint8_t; // frame/UserListCtrl.h

// A set of game types (0 to 31) as bits.
class GameTypeSet {
public:
    constexpr GameTypeSet() = default;
    constexpr GameTypeSet(std::initializer_list<int> types)
    {
        for (int t : types)
            m_bits |= std::uint32_t(1) << t;
    }
    constexpr bool Has(int type) const { return type >= 0 && type < 32 && (m_bits >> type) & 1u; }
    constexpr bool operator==(const GameTypeSet&) const = default;

private:
    std::uint32_t m_bits = 0;
};

struct Edition {
    // The user record's wire form. An edition with another record layout
    // supplies its own decoder; every handler of the frame goes through it.
    using UserDecoder = std::optional<UserRecord> (*)(const void* data, qsizetype size);

    EditionKind kind = EditionKind::Main;
    NetEdition net = NetEdition::Main();

    // Records of the seat table.
    int userTableSize = 250;
    UserDecoder decodeUser = &UserRecord::Decode;

    // The program refuses to start without a command line: only the lobby
    // starts it.
    bool lobbyOnly = false;
    // Command line: whether the five switches of the direct connection
    // ("/MD5Pass:", "/UserPlace:", "/ClientVer:", "/GameID:", "/RoomID:")
    // exist at all.
    bool directSwitches = true;
    // Game types whose messages travel over TCP (with net.hasTcpRoad).
    GameTypeSet tcpGameTypes { 7, 8, 9 };

    // Connection cycle. A received message is routed (the 2014 edition only
    // stamps the receive time: it never has a connection).
    bool routesTcp = true;
    // A connection stamps the receive time and starts the watchdog.
    bool connectStartsWatchdog = true;
    // The end of the start-up stamps the receive time and starts the
    // watchdog, connection or not.
    bool watchdogAtStartUp = false;
    bool watchdogLogs = true;
    // Wait after the server closed the connection before connecting again.
    int reconnectAfterCloseMs = 3000;

    // Game types in which the own seat's panel survives a table reset and
    // the seated users are marked playing when a game starts.
    GameTypeSet seatPanelGameTypes { 4, 5, 7, 8, 9 };
    // Game types in which the clean-up after a game (timer 2) leaves the
    // other seats alone.
    GameTypeSet keepSeatsAfterGameTypes { 7, 8, 9 };
    // Game types in which the match information shows the gold in the
    // middle of the table.
    GameTypeSet matchGoldGameTypes { 5, 7 };

    // The frame's messages: which ids the frame handles on which road and
    // the body size of each. An edition with its own numbering brings its
    // own table (and the handlers behind HandleFrameworkMessage).
    const Wire::CMessageTable* messages = &Wire::FrameworkTable();

    // A system notice of kind 3 also hides the still texts and writes a
    // chat line; the 2014 edition only shows the status text.
    bool statusNoticeFull = true;
    // Hiding the still texts also closes the match-message popup.
    bool hideTextsClosesPopup = true;
    // Quick-chat phrases come from "Chat.ini" when it exists.
    bool readsChatIni = true;

    // Timer of the match clock (one tick a second while a match runs).
    unsigned matchClockTimer = 8;

    // The user list's row form (value 0: the main edition's).
    UserListVariant userList {};

    // Maximum user-list height by screen height: up to 600, 601-768,
    // 769-1023, 1024 and more.
    std::array<int, 4> maxListHeights { 110, 145, 120, 245 };

    static Edition Main();
    static Edition Edition2014();
    static Edition Arena();
};
