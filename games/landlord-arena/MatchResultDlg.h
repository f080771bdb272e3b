#pragma once
// The arena's result window after each hand: a shaped window over the table
// with the buttons the arena kind allows (继续, 离开, 换桌, or 确定 alone for
// the kinds that go on by themselves and for a looker), 加血 to buy health
// with coins in the coin arena while low health keeps 继续 off, and a
// five-hour countdown that closes the client when nobody answers. The game
// draws the content (OnDrawContent).
#include "foundation/core/TimerHost.h"
#include "foundation/skin/SkinButtonPic.h"
#include "foundation/skin/SkinShapeDlg.h"

#include <QByteArray>
#include <QFont>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class CGameFrameDlg;
class CGameView;


class CMatchResultDlg : public CSkinShapeDlg {
    Q_OBJECT
public:
    static constexpr int IDD = 2300;
    static constexpr int IDC_CONTINUE = 2301;
    static constexpr int IDC_LEAVE = 2302;
    static constexpr int IDC_OK = 2303;
    static constexpr int IDC_BUY_HEALTH = 2304;
    static constexpr int IDC_CHANGE_TABLE = 2305;
    // Command ids of the buy menu's entries, in the order they are added.
    static constexpr int kFirstBuyCommand = 2000;
    static constexpr unsigned TIMER_COUNTDOWN = 1;
    static constexpr int kCountdownTicks = 18000;
    // The sheet's key colour, its tolerance, and its size without a picture
    // (186 x 153 dialog units).
    static constexpr COLORREF kShapeKey = 0xFF00FF;
    static constexpr COLORREF kShapeTolerance = 0x010101;
    static constexpr int kFallbackWidth = 279;
    static constexpr int kFallbackHeight = 249;
    // The window stands this much above the table's centre.
    static constexpr int kRaise = 30;

    // frame: the arena frame the buttons talk to; view: the table the
    // window lies over and takes its button places from; postClose closes
    // the game dialog as its close button does.
    CMatchResultDlg(CGameFrameDlg* frame, CGameView* view, std::function<void()> postClose);
    ~CMatchResultDlg() override;

    // The record of the hand the window shows.
    void SetRecord(const QByteArray& record) { m_Record = record; }
    // Opens the window for a hand: the one window is kept from hand to hand
    // and each opening runs afresh with the hand's record (the seats' names,
    // the buttons of the moment, a new countdown).
    void Open(const QByteArray& record);
    const QByteArray& Record() const { return m_Record; }

    // The coin amounts the buy menu offers for a base price: trunc(k x base)
    // for k = 0.2 (single precision), 0.5, 1 and 2, those above 0 and within
    // 32 bits, in this order.
    static std::vector<std::int32_t> BuyAmounts(std::int32_t base);
    // "加%ld金币".
    static QString BuyEntryText(std::int32_t coins);

    void OnContinue();
    void OnLeave();
    void OnOk();
    void OnChangeTable();
    // Opens the buy menu at the 加血 button (nothing for a looker).
    void OnBuyHp();
    // An entry of the buy menu: sends 560020 with its amount.
    void OnBuyHpChoice(int commandId);
    // 继续 follows the own health (560021) or a seat change (560041).
    void EnableContinue(bool enable);
    void OnTimer(unsigned id);
    // Esc closes the window as 确定 does where 确定 is its button; where the
    // player answers with 继续, 离开 or 换桌, Esc is swallowed, so the
    // window and its countdown stay until one of them is pressed.
    void reject() override;

    CSkinButtonPic* Button(int id) const;
    QMenu* BuyMenu() const { return m_pBuyMenu; }
    const std::array<std::int32_t, 4>& BuyAmountSlots() const { return m_BuyAmounts; }
    int Countdown() const { return m_nCountdown; }
    CTimerHost& Timers() { return m_Timers; }
    // The names of the seats, taken when the window opens.
    std::array<QString, 8> m_Names;
    // Where the countdown stands in the window.
    static QRect CountdownRect() { return QRect(QPoint(287, 173), QPoint(310, 184)); }

protected:
    bool OnInitDialog() override;

    // The own health keeps 继续 off in the coin arena.
    bool IsHealthTooLow() const;

    CGameFrameDlg* m_pFrame;
    CGameView* m_pView;
    QFont m_font;

private:
    void PlaceButtons();
    void ApplyKind();
    void PlaySound(const QString& file);

    std::function<void()> m_fnPostClose;
    std::array<CSkinButtonPic*, 5> m_Buttons {}; // by id - 2301
    QByteArray m_Record;
    int m_nCountdown = 0;
    std::array<std::int32_t, 4> m_BuyAmounts {};
    QPointer<QMenu> m_pBuyMenu;
    CTimerHost m_Timers;
};
