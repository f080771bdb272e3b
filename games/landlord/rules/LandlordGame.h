#pragma once
// The landlord table state machine that the client and the game server
// share: what each message does to the table state, whose turn it is, the
// bidding, the play check against the last play, the stake doubled by every
// bomb and the rocket, and the result of a hand. It draws nothing and sends
// nothing: the client turns its changes into pictures, the server into
// messages.
#include "cards/CardLogic.h"
#include "games/landlord/rules/LandlordState.h"

#include <variant>

class CLandlordGame {
public:
    CLandlordGame();

    // Whose view of the table this state keeps: a client's own seat (and
    // whether that client only watches it), or -1 for the server, which sees
    // every hand face up.
    void SetViewer(int ownSeat, bool looker);
    int OwnSeat() const { return m_nOwnSeat; }
    bool IsLooker() const { return m_bLooker; }

    const LandlordState& State() const { return m_State; }
    LandlordState& State() { return m_State; }
    CCardLogic& Rules() { return m_Rules; }

    // No hand: every card list empty, no seat named.
    void Reset();

    // What each inbound message does to the table state.
    void ApplyGameStart(const GameStartBody& b);
    void ApplyBidState(const BidStateBody& b);
    void ApplyLandlordChosen(const LandlordChosenBody& b);
    // Returns how many hand places the play emptied.
    int ApplyPlay(const PlayBody& b);
    void ApplyPass(const PassBody& b);
    void ApplyNewRound(const NewRoundBody& b);
    void ApplyTurnTime(const TurnTimeBody& b);
    void ApplyRestore(const RestoreBody& b);
    void ApplyGameOver(const GameOverBody& b);

    // Turn order: the seat after s is (s + 2) mod 3.
    static int NextSeat(int seat);
    // The first seat after `seat` (in turn order, `seat` itself excluded)
    // that holds a card; -1 when none does.
    int NextSeatWithCards(int seat) const;
    struct PassStep {
        int seat = -1;
        bool newTrick = false; // the turn came back to the last player
    };
    PassStep NextActorAfterPass(int seat) const;

    int CardCount(int seat) const;
    bool IsTurnOf(int seat) const;
    // The last play of the trick; none when no seat played yet (or the
    // state names no seat as the last player, as a restore may).
    const CardRow* LastPlayRow() const;
    // A bid the seat to act may make now: 0 (no bid) or above the highest.
    bool BidAllowed(int bid) const;
    // The rules engine's play check of a candidate against the last play.
    CheckResult CheckCandidate(const CardRow& candidate);
    // Whether some of the seat's cards may follow the last play. Every
    // choice of cards is tried, so a hand of more than kFollowTryCards cards
    // is taken to be able to follow.
    static constexpr int kFollowTryCards = 4;
    bool HandCanFollow(int seat);
    // Four of a face or the rocket, by the first interpretation.
    bool IsBombOrRocket(const CardRow& cards);
    // The hint candidates of a seat's hand: on a free lead of the seat to
    // act, triples with a single, triples with a pair, then every group by
    // size; otherwise the lowest combination that beats the last play.
    void BuildHints(int seat, PatternResults& out);

    // One seat's action as the message that applies it. The client applies
    // its own at once; the server checks the action first and sends it.
    PlayBody MakePlay(int seat, const CardRow& cards);
    std::variant<PassBody, NewRoundBody> MakePass(int seat) const;
    struct BidOutcome {
        BidStateBody state;
        int landlord = -1; // when bidding ended with a bid
        bool allPassed = false; // when bidding ended without one
    };
    BidOutcome MakeBid(int seat, int bid) const;

    // The seat that played its last card; -1 while every seat holds cards.
    int Winner() const;
    // The hand's result once a seat has won: the stake is the highest bid
    // times the multiplier; each farmer wins or loses it once and the
    // landlord twice, so the three changes sum to zero.
    GameOverBody MakeGameOver() const;

private:
    LandlordState m_State;
    CCardLogic m_Rules;
    int m_nOwnSeat = -1;
    bool m_bLooker = false;
};
