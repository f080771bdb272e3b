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
#include <QPointer>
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
    // The ready countdown runs at the own seat's view position.
    static constexpr int kClockViewPos = 3;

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

    // The window of the sheet's picture the ready clock shows through: the
    // transparent part that the picture encloses, in the sheet's
    // coordinates; empty for a picture without one.
    QRect ClockWindow() const;
    // Where the ready clock (its frame and the arrow towards its seat) is
    // on the table, in the view's coordinates; empty without a layout.
    QRect ClockArea() const;
    // Centres the sheet over the table, or where its picture has a window,
    // lays that window over the ready clock. Done again whenever the table
    // moves or changes size while the sheet is open.
    void PlaceOverTable();

    CSkinButton& ContinueButton() { return m_btnContinue; }
    CSkinButton& LeaveButton() { return m_btnLeave; }
    std::array<QString, 4> m_Names;

protected:
    bool OnInitDialog() override;
    void OnDrawContent(QPainter& painter) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRect ElementRect(const QString& name) const;
    void PlaySound(const QString& file);

    IMahjongResultHost* m_pHost;
    CGameView* m_pView;
    // The table's top-level window, watched for moves.
    QPointer<QWidget> m_pTableWindow;
    bool m_bPlacePending = false;
    MahjongResult m_Result;
    CSkinButton m_btnContinue;
    CSkinButton m_btnLeave;
    QFont m_font;
};
