#pragma once
// The arena kinds. The arena client is told its kind by name on the command
// line ("/RuleParmName:"); the name is compared exactly, and every other
// text, an empty one included, is of the kind Other. What differs by kind
// is read from one table, so the differences stand side by side.
#include <QString>
#include <cstdint>

enum class ArenaKind : std::uint8_t { FreeArena, ShowEditor, CoinArena, PointsCycle, Knockout, Other };

// Buttons of the hand's result dialog.
enum ArenaResultButton : std::uint8_t {
    kResultContinue = 1,
    kResultLeave = 2,
    kResultChangeTable = 4,
    kResultOk = 8,
};

struct ArenaKindTraits {
    ArenaKind kind;
    const char* name; // the "/RuleParmName:" text; empty for Other
    // Game messages go through the lobby channel instead of the socket.
    bool sendsThroughLobby;
    // The start-up connects the socket (and checks its switches).
    bool connectsSocket;
    // The seat panels show coins as text instead of a health bar.
    bool coinsPanel;
    // The question before leaving while the match runs; null: the free
    // arena asks its own question while a game runs.
    const char* closeQuestion;
    // Buttons of the hand's result dialog (ArenaResultButton bits).
    std::uint8_t resultButtons;
    // The table stays together between hands: the other seats are cleared
    // when the own user leaves it (560041), never by timer 2.
    bool tableKeepsSeats;
    // The other seats are cleared a while after a hand result (timer 2).
    bool clearsSeatsAfterHand;
    // Status of the seated users while a game runs, and the start button
    // hides when a game starts; 0: neither.
    std::uint8_t playingStatus;
};

ArenaKind ArenaKindOf(const QString& ruleParmName);
const ArenaKindTraits& ArenaTraits(ArenaKind kind);
inline const ArenaKindTraits& ArenaTraits(const QString& ruleParmName)
{
    return ArenaTraits(ArenaKindOf(ruleParmName));
}
// The free arena's question while a game runs.
QString ArenaFreeCloseQuestion();
