#pragma once
// The climbing table as the client keeps it in step with the server: the
// scene and the play of the current trick, and the operations of the
// handlers that change them (plays, passes, trick ends, the seat to act
// next, the point cards of a trick). Widget-free, so the rules of the table
// are tested without a window; the dialog draws what this holds.
//
// A seat that names no seat (-1, 255) indexes nothing here: every operation
// that takes a seat from outside checks it first.
#include "games/climb/rules/ClimbCardLogic.h"
#include "games/climb/rules/ClimbMessages.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

class CClimbTable {
public:
    CClimbTable();

    ClimbScene m_Scene;
    ClimbPlayState m_Play;
    CClimbCardLogic m_Rules;

    // ---- Seats. ----
    int CountHandCards(int seat) const;
    // The first seat after seat, in play order, whose hand holds a card; -1
    // when the walk comes back to seat.
    int NextSeatWithCards(int seat) const;
    // The seat that acts after seat passes; trickOver becomes true when the
    // turn reaches the player whose play stands (lastPlayer), who then leads.
    int NextSeatAfterPass(bool& trickOver, int seat, int lastPlayer) const;
    // The seat whose hand holds the card, -1 when none does.
    int FindCardOwner(CardId card) const;
    // The seat to act, -1 when the scene names none.
    int ActSeat() const { return Climb::IsSeat(m_Scene.m_nActSeat) ? m_Scene.m_nActSeat : -1; }
    int LastPlayer() const { return Climb::IsSeat(m_Play.m_nLastPlayer) ? m_Play.m_nLastPlayer : -1; }

    // ---- Point cards. ----
    // Stores the play's point cards in the trick's list and answers their
    // points. A card the list holds already (the server's echo of a play
    // the client applied itself) is neither stored again nor counted.
    int CollectTrickPoints(int seat, const CardId* cards, int count);
    // Credits the trick's point cards to the winner: the cards the winner
    // had not taken yet join its taken cards and only their points are
    // added, so a trick end handled twice credits once. The trick's list is
    // emptied. Answers the points credited.
    int CaptureTrickPoints(int winner);
    int PointsOf(const ClimbCardRow& cards);

    // ---- The handlers' state changes. ----
    // A play (1002): the seat's play stands, its point cards are collected,
    // its cards leave the hand (for other seats, placeholders when the ids
    // are not there). ownSeat is the client's seat (the watched one for a
    // looker), -1 for none.
    void ApplyPlay(const ClimbPlayBody& play, int ownSeat, bool looker = false);
    // A pass (1003).
    void ApplyPass(const ClimbPassBody& pass);
    // A trick end (1004).
    void ApplyTrickOver(const ClimbTrickOverBody& over);
    // A new hand (1008).
    void ApplyDeal(const ClimbDealBody& deal);
    // The play starts (1001).
    void ApplyPlayBegin(const ClimbPlayBeginBody& begin);
    // The end of a hand: seats and the kept bytes from the result, state 0.
    void ApplyResult(const ClimbResult& result);
    // Clears the trick state and the hands for the next hand.
    void ResetRound();

    // The local form of the own pass: the next seat, and either a trick end
    // (the turn came back to the standing play) or a pass to apply.
    struct LocalPass {
        bool trickOver = false;
        ClimbTrickOverBody over;
        ClimbPassBody pass;
    };
    std::optional<LocalPass> MakeLocalPass() const;
};

namespace ClimbText {
// "+ 20", "- 15", " 0": a score change as the result rows show it.
QString SignedChange(std::int32_t v);
// The seats from the own seat on, in play order (own seat 2: 2, 1, 0, 3).
std::array<int, Climb::kSeats> RowsFromSeat(int ownSeat);
// The end-of-hand summary lines: the seats in play order after the own
// seat; a coin game lists every seat, another game only the seats whose
// score changed. names are the nicknames by seat; narrow pads to 14.
QStringList SummaryLines(const ClimbResult& result, int ownSeat, bool coinGame,
    const std::array<QString, Climb::kSeats>& names, bool narrow);
// A quick-chat phrase is played only when it is a bare file name: no
// folder separator, no drive colon, no "..", nothing empty.
bool IsBareVoiceName(const QString& phrase);
// The phrase as the chat and the bubble show it: lower case, without its
// sound file extension.
QString VoiceDisplayText(const QString& phrase);
} // namespace ClimbText
