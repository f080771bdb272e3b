#pragma once
// The landlord result sheet shown over the table at the end of a hand: the
// outcome and the stake's multiplier, each player's nickname and score
// change in the column the game type uses, a 继续 button that declares the
// player ready for the next hand and a 离开 button that closes the game.
// The ordinary game types also start the table clock's 30-second ready
// countdown. The texts are placed by the table's layout elements "结果..."
// measured from "结果图片-00". The main dialog makes one sheet and opens it
// anew for every result.
#include "foundation/skin/SkinButton.h"
#include "foundation/skin/SkinShapeDlg.h"

#include <QByteArray>
#include <QFont>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class CDib;
class CGameView;
class CTurnClock;

// What the result sheet needs of the landlord main dialog that shows it.
class ILandlordResultHost {
public:
    virtual ~ILandlordResultHost() = default;
    virtual QString GetUserNameBySeat(std::uint8_t seat) const = 0;
    virtual std::uint8_t GetMySeat() const = 0;
    virtual bool IsLooker() const = 0;
    // The "/GameType:" switch.
    virtual int GameType() const = 0;
    // From the table state: the landlord's seat and the stake's multiplier.
    virtual int LandlordSeat() const = 0;
    virtual int Multiplier() const = 0;
    // Declares the player ready; true when the message went out.
    virtual bool SendReady() = 0;
    // Closes the game the way the main window's close does (posted).
    virtual void PostClose() = 0;
    // A picture of the players' portrait store, or null.
    virtual const CDib* GetPortrait(int slot) const = 0;
    // The table view's clock, or null.
    virtual CTurnClock* TableClock() = 0;
};

class CLandlordResultDlg : public CSkinShapeDlg {
    Q_OBJECT
public:
    static constexpr int IDD = 255;
    static constexpr int IDC_CONTINUE = 3003;
    static constexpr int IDC_LEAVE = 3002;
    // The ready countdown on the own place at the bottom of the table.
    static constexpr int kCountdownViewPos = 2;
    static constexpr int kCountdownSeconds = 30;
    static constexpr unsigned kCountdownTimer = 7000;
    // The sheet's key colour and the landlord picture's.
    static constexpr COLORREF kShapeKey = 0xFF00FF;
    static constexpr COLORREF kShapeTolerance = 0x010101;
    static constexpr COLORREF kPortraitKey = 0x808000;
    // Size of the window when "result.bmp" is missing (174 x 123 dialog units).
    static constexpr int kFallbackWidth = 261;
    static constexpr int kFallbackHeight = 185;

    // view: the table view the sheet lies over and reads its layout from.
    CLandlordResultDlg(ILandlordResultHost* host, CGameView* view);
    ~CLandlordResultDlg() override;

    // Copies the game-over record; a record of another size is refused
    // (logged) and the sheet keeps the one it had.
    bool SetRecord(const void* data, qsizetype size);
    const QByteArray& Record() const { return m_Record; }
    // Shows the sheet for a hand's record: an open sheet is closed first,
    // then the record is taken and the sheet is set up again as on its
    // first opening (names, sound, buttons, place, countdown). False, with
    // the sheet closed, when the record is refused.
    bool Open(const void* data, qsizetype size);

    void OnContinue();
    void OnLeave();

    // One text of the sheet: the element that places it, what it says and
    // its colour; headings and cells are centred on one line, the outcome
    // starts at its element's top-left corner.
    struct SheetText {
        QString element;
        QString text;
        COLORREF colour = 0;
        bool centred = true;
        bool operator==(const SheetText&) const = default;
    };
    // The texts the sheet shows now, in drawing order; empty texts are left
    // out.
    std::vector<SheetText> SheetTexts() const;

    CSkinButton& ContinueButton() { return m_btnContinue; }
    CSkinButton& LeaveButton() { return m_btnLeave; }
    // The nicknames by seat, taken when the sheet opens.
    std::array<QString, 3> m_Names;

protected:
    bool OnInitDialog() override;
    void OnDrawContent(QPainter& painter) override;

private:
    void PlaySound(const QString& file);
    void SetButtonStrip(CSkinButton& button, const QString& file, const QString& caption);

    QFont m_font;
    ILandlordResultHost* m_pHost;
    CGameView* m_pView;
    CSkinButton m_btnContinue;
    CSkinButton m_btnLeave;
    QByteArray m_Record;
};

// The sheet's content for every edition of the landlord table: the texts
// (headings, outcome, one row per seat with the nickname and a score) and
// their painting at the view's "结果..." elements.
namespace LandlordSheet {
struct Input {
    std::array<QString, 3> names; // by seat
    int mySeat = 255;
    int landlordSeat = -1;
    int multiplier = 1;
    QByteArray record; // the hand's result record, hands first
    QString scoreHeading; // empty: no score column
    std::function<std::optional<std::int32_t>(int seat)> scoreOf;
};
std::vector<CLandlordResultDlg::SheetText> Texts(CGameView* view, const Input& in);
// Paints the landlord's portrait and the texts.
void Paint(QPainter& painter, CGameView* view, const QFont& font,
    const std::vector<CLandlordResultDlg::SheetText>& texts, const CDib* landlordPortrait);
} // namespace LandlordSheet
