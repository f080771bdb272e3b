#pragma once
// One climbing hand as the game server runs it, without timers or sockets:
// the deal, the declarations, the turns in play order, every play checked
// with the climbing rules, the tricks and their point cards, the finishing
// ranks and the result. Each step reports the messages it makes, each
// addressed to one seat or to the whole table, actor included; a step the
// rules do not allow changes nothing and says why.
#include "games/climb/rules/ClimbMessages.h"

#include <array>
#include <vector>

struct ClimbOutgoing {
    int seat; // -1: every seat of the table
    std::uint32_t id;
    QByteArray body;
};
using ClimbOutbox = std::vector<ClimbOutgoing>;

struct ClimbHandConfig {
    bool declarations = true; // false: the hand is dealt straight into the play
    std::int16_t turnSeconds = 30;
    std::int32_t baseStake = 10;
};

class CClimbHand {
public:
    explicit CClimbHand(ClimbHandConfig config = {});

    // The rules answer queries through non-const operations (they keep
    // scratch space); asking them changes no state of the hand.
    CClimbCardLogic& Rules() const { return m_Rules; }
    const ClimbHandConfig& Config() const { return m_config; }
    // The seats' nicknames the result names the winners by (empty: a free
    // seat); they stay through the deals until set again.
    void SetNicknames(const std::array<QString, Climb::kSeats>& nicknames) { m_Nicknames = nicknames; }

    // Deals a new hand (the rules' generator decides the cards): every seat
    // gets 1008 with its own hand face up and the others as placeholders.
    void Deal(ClimbOutbox& out);

    // Each step answers nullptr when taken (or, for a repeated declaration,
    // ignored), else why it was refused.
    const char* Declare(int seat, bool declare, ClimbOutbox& out);
    const char* Play(int seat, const ClimbCardRow& cards, ClimbOutbox& out);
    const char* Pass(int seat, ClimbOutbox& out);

    std::uint8_t State() const { return m_Scene.m_byState; }
    bool Over() const { return m_bOver; }
    const ClimbResult& Result() const { return m_Result; }
    int ActSeat() const { return m_Scene.m_nActSeat; }
    int LastPlayer() const { return m_Play.m_nLastPlayer; }
    bool FreeLead() const { return m_Play.m_bFreeLead != 0; }
    bool Answered(int seat) const { return Climb::IsSeat(seat) && m_Answered[std::size_t(seat)]; }
    bool MayDeclare(int seat) const { return Climb::IsSeat(seat) && m_Xi[std::size_t(seat)] > 0; }
    const ClimbCardRow& Hand(int seat) const { return m_Scene.m_Seats[std::size_t(seat)].m_Hand; }
    int CardCount(int seat) const;
    // The play that stands in the trick; empty on a free lead.
    ClimbCardRow StandingPlay() const;
    const ClimbScene& Scene() const { return m_Scene; }
    const ClimbPlayState& PlayState() const { return m_Play; }
    const std::vector<int>& FinishOrder() const { return m_Finished; }

    // The first seat after seat, in play order, that holds cards; -1 none.
    int NextSeatWithCards(int seat) const;
    // The restore message as the seat may see it: its own hand face up, the
    // others' as placeholders.
    ClimbRestoreBody RestoreFor(int seat) const;

private:
    void StartPlay(int leader, ClimbOutbox& out);
    void CreditTrick(int winner);
    void EndHand(ClimbOutbox& out);
    bool SideOut() const;

    ClimbHandConfig m_config;
    mutable CClimbCardLogic m_Rules;
    ClimbScene m_Scene;
    ClimbPlayState m_Play;
    std::array<bool, Climb::kSeats> m_Answered {};
    std::array<int, Climb::kSeats> m_Xi {};
    std::array<ClimbCardRow, Climb::kSeats> m_XiCards {};
    std::vector<int> m_Finished;
    int m_nLeader = 0;
    bool m_bOver = false;
    ClimbResult m_Result;
    std::array<QString, Climb::kSeats> m_Nicknames;
};

// Hidden cards of a seat: -64 * seat - 11 - i.
ClimbCardRow ClimbPlaceholders(int seat, int count);
