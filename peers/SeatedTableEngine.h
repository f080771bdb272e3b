#pragma once
// What the game server's table engines share around their own rules: which
// seats the computer plays (auto-play, a user gone, a free seat), the seat
// changes while a hand runs, and the guard of the loop that lets the
// computer move for those seats. The game says how its clients read the
// auto-play state and the restore message, and what follows a seat change.
#include "peers/TableEngine.h"

#include <QTimer>
#include <array>
#include <cstddef>
#include <cstdint>

template <int Seats, std::uint32_t AutoPlayStateId> class CSeatedTableEngine : public ITableEngine {
public:
    void OnAutoPlay(ITableHost& host, int seat, bool on) override
    {
        m_pHost = &host;
        if (!m_bRunning || !IsTableSeat(seat))
            return;
        m_AutoPlay[std::size_t(seat)] = on;
        host.SendToTable(AutoPlayStateId, AutoPlayState(seat, on));
        AfterSeatChange();
    }

    void OnSeatLeft(ITableHost& host, int seat) override
    {
        m_pHost = &host;
        if (!m_bRunning || !IsTableSeat(seat))
            return;
        m_Absent[std::size_t(seat)] = true;
        AfterSeatChange();
    }

    // The returning user gets the table as it stands and every seat the
    // computer plays on auto-play.
    void OnSeatReturned(ITableHost& host, int seat) override
    {
        m_pHost = &host;
        if (!m_bRunning || !IsTableSeat(seat))
            return;
        m_Absent[std::size_t(seat)] = false;
        SendRestore(seat);
        for (int s = 0; s < Seats; ++s)
            if (m_AutoPlay[std::size_t(s)])
                host.SendToSeat(seat, AutoPlayStateId, AutoPlayState(s, true));
        AfterSeatReturned(seat);
    }

    bool IsComputerSeat(int seat) const
    {
        if (!IsTableSeat(seat))
            return false;
        const auto i = std::size_t(seat);
        return m_AutoPlay[i] || m_Absent[i] || (m_pHost && m_pHost->UserAtSeat(seat) == 0);
    }

protected:
    CSeatedTableEngine() { m_ComputerTimer.setSingleShot(true); }

    static bool IsTableSeat(int seat) { return seat >= 0 && seat < Seats; }

    // A hand starts: no seat on auto-play, the free seats played by the
    // computer.
    void StartSeats(ITableHost& host)
    {
        m_pHost = &host;
        m_bRunning = true;
        m_AutoPlay.fill(false);
        for (int s = 0; s < Seats; ++s)
            m_Absent[std::size_t(s)] = host.UserAtSeat(s) == 0;
    }

    // Whether the computer may move now: the hand runs and no loop is
    // already making its moves (a move can call back into the loop).
    bool MayRunComputer() const { return m_bRunning && !m_bInComputerLoop; }

    // Makes computer moves while the hand runs and `step` made one.
    template <class Step> void LoopComputer(Step step)
    {
        if (m_bInComputerLoop)
            return;
        m_bInComputerLoop = true;
        while (m_bRunning && step()) { }
        m_bInComputerLoop = false;
    }

    // The auto-play state body of a seat, as the game's clients read it.
    virtual QByteArray AutoPlayState(int seat, bool on) const = 0;
    // The restore message to the seat: the table as the seat may see it.
    virtual void SendRestore(int seat) = 0;
    // After a seat went to or came back from the computer.
    virtual void AfterSeatChange() = 0;
    virtual void AfterSeatReturned(int seat) { AfterSeatChange(); }

    ITableHost* m_pHost = nullptr;
    std::array<bool, Seats> m_AutoPlay {};
    std::array<bool, Seats> m_Absent {};
    bool m_bRunning = false;
    // Single shot: the pause before one computer move.
    QTimer m_ComputerTimer;

private:
    bool m_bInComputerLoop = false;
};
