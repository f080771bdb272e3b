#pragma once
// The mahjong result sheet shown over the table at the end of a hand: each
// player's nickname (the dealer marked), the score items the server
// counted, a winner's multiplier, the amounts and totals, and the buttons
// 继续 (ready for the next hand) and 离开. The texts are placed by the
// table's layout elements "结果..." measured from "结果图片-00".
#include "foundation/skin/SkinButton.h"
#include "foundation/skin/SkinShapeDlg.h"
#include "games/mahjong/MahjongResultText.h"

#include <QFont>
#include <array>

class CGameView;
class CTurnClock;

// What the sheet needs of the game dialog.
class IMahjongResultHost {
public:
    virtual ~IMahjongResultHost() = default;
    virtual QString GetUserNameBySeat(std::uint8_t seat) const = 0;
    virtual int OwnSeat() const = 0;
    virtual int DealerSeat() const = 0;
    // The own seat's won flag in the table state.
    virtual bool OwnSeatWon() const = 0;
    virtual bool IsLooker() const = 0;
    virtual int GameType() const = 0;
    virtual bool SendReady() = 0;
    virtual void PostClose() = 0;
    virtual CTurnClock* TableClock() = 0;
};

class CMahjongResultDlg : public CSkinShapeDlg {
    Q_OBJECT
public:
    static constexpr int IDD = 2044;
    static constexpr int IDC_CONTINUE = 1004;
    static constexpr int IDC_LEAVE = 1002;
    static constexpr COLORREF kShapeKey = 0xFF00FF;
    static constexpr COLORREF kShapeTolerance = 0x010101;
    // 174 x 123 dialog units when "result.bmp" is missing.
    static constexpr int kFallbackWidth = 261;
    static constexpr int kFallbackHeight = 200;

    // view: the table whose layout places the texts and which the sheet is
    // centred over; parent: the window that owns it (the frame), the view
    // when none is given.
    CMahjongResultDlg(IMahjongResultHost* host, CGameView* view, QWidget* parent = nullptr);
    ~CMahjongResultDlg() override;

    // Copies the result; a record of another size is refused.
    bool SetResult(const MahjongResult& result);
    const MahjongResult& Result() const { return m_Result; }

    void OnContinue();
    void OnLeave();

    struct SheetText {
        QString element;
        QString text;
        int dy = 0;
        int align = 0; // 0 centred, 1 left, 2 right
        bool operator==(const SheetText&) const = default;
    };
    std::vector<SheetText> SheetTexts() const;

    CSkinButton& ContinueButton() { return m_btnContinue; }
    CSkinButton& LeaveButton() { return m_btnLeave; }
    std::array<QString, 4> m_Names;

protected:
    bool OnInitDialog() override;
    void OnDrawContent(QPainter& painter) override;

private:
    QRect ElementRect(const QString& name) const;
    void PlaySound(const QString& file);

    IMahjongResultHost* m_pHost;
    CGameView* m_pView;
    MahjongResult m_Result;
    CSkinButton m_btnContinue;
    CSkinButton m_btnLeave;
    QFont m_font;
};
