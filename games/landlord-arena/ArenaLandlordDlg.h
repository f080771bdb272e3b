#pragma once
// The arena client's main window: the landlord table of the landlord module
// on the frame's arena edition (its layout from the program's resources).
// What differs from the landlord table: the arena frame owns readiness and
// the start button, so the table offers neither; the hand's 1002 record
// (196 bytes) only ends the hand on the table and is kept until the frame's
// end-of-hand result opens the arena result window; the restore arrives as
// 560028; whether a game runs is the frame's.
#include "games/landlord/LandlordDlg.h"

#include <memory>

class CMatchResultDlg;

class CArenaLandlordDlg : public CLandlordDlg {
    Q_OBJECT
public:
    // The arena's hand record: the landlord record's hands, then the hand's
    // coins and points.
    static constexpr qsizetype kResultSize = 196;

    CArenaLandlordDlg();
    ~CArenaLandlordDlg() override;

    bool OnGameMessage(std::uint32_t id, const void* body, std::uint32_t length) override;
    // Readiness is the arena frame's: no start button, no ready countdown.
    void OnRoomSetup(const RoomSetup&) override { }
    void OnUserSeated(const UserRecord*) override { }
    bool IsPlaying() const override { return m_bPlaying; }
    void OnReturnedToTable() override;

    // The arena frame's hooks for the result window.
    void ShowResult() override;
    void EnableContinue(bool enable) override;
    void CloseResultDialog() override;

    CMatchResultDlg* ResultDialog() const { return m_pResultDlg.get(); }
    // The match's score unit (the heading of the result's score column).
    QString ScoreUnit() const;
    // 离开 and the countdown of the result window close the client.
    void CloseFromResult() { PostClose(); }

protected:
    bool OnInitDialog() override;

private:
    void OnArenaResult(const void* body, std::uint32_t length);

    std::unique_ptr<CMatchResultDlg> m_pResultDlg;
};
