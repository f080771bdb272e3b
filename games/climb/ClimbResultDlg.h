#pragma once
// The climbing result sheet over the table: the four players from the own
// seat on in play order with their coin or score change, the server's
// result text, 继续 (ready for the next hand) and 离开 (leave). Opening it
// plays the win or lose sound of the record shown and starts the ready
// countdown on the table's clock. A pop-up window cut to the shape of its
// picture: the picture's magenta is left out.
#include "foundation/skin/SkinShapeDlg.h"
#include "games/climb/rules/ClimbMessages.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QStringList>
#include <array>

class CClimbDlg;
class CSkinButton;
class CDib;

class CClimbResultDlg : public CSkinShapeDlg {
    Q_OBJECT
public:
    static constexpr COLORREF kShapeKey = 0xFF00FF;
    static constexpr COLORREF kShapeTolerance = 0x010101;

    CClimbResultDlg(CClimbDlg* dlg, QWidget* parent);
    ~CClimbResultDlg() override;

    // Takes the record, places the sheet over the view's centre and shows it.
    void ShowRecord(const ClimbResult& record);
    const ClimbResult& Record() const { return m_Record; }
    void OnContinue();
    void OnLeave();
    CSkinButton* ContinueButton() const { return m_pContinue; }
    // The texts of the rows as drawn: names and changes in row order.
    std::array<QString, Climb::kSeats> m_Names;
    std::array<QString, Climb::kSeats> m_Values;

    // The result text's place on the sheet, its font and its colour (that of
    // the last score cell).
    QRect TextArea() const;
    static QFont TextFont();
    QColor TextColour() const;
    // The result text's lines as drawn on the sheet.
    QStringList TextLines() const;
    // The text as drawn in an area: word-wrapped, and when it needs more
    // lines than the area holds, the last line that fits ends with an
    // ellipsis. A score and each of the whole texts (the players' names)
    // keep to one line.
    static QStringList WrapResultText(
        const QString& text, const QFont& font, const QSize& area, const QStringList& whole = {});

protected:
    void OnDrawContent(QPainter& p) override;

private:
    CClimbDlg* m_pDlg;
    ClimbResult m_Record;
    CSkinButton* m_pContinue = nullptr;
    CSkinButton* m_pLeave = nullptr;
};
