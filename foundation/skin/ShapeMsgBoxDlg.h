#pragma once
// A message box on a shaped background supplied by a derived class, with a
// small eighth button (control 50036, code 2) besides the seven of the
// framed box.
#include "foundation/skin/MsgBoxCore.h"
#include "foundation/skin/SkinShapeDlg.h"

class CShapeMsgBoxDlg : public CSkinShapeDlg {
    Q_OBJECT
public:
    explicit CShapeMsgBoxDlg(QWidget* parent = nullptr);
    ~CShapeMsgBoxDlg() override;

    int ShowModeless(const QString& text, const QString& caption, int type, QWidget* parent, int seconds,
        bool queue, const Rect* place = nullptr);
    void LayoutButtons();
    virtual void OnButtonsLaidOut();

    MsgBoxCore& Box() { return m_box; }
    CSkinButton& SmallCloseButton() { return *m_pSmallClose; }
    void SetTextColor(COLORREF colour) { m_crText = colour; }
    void SetTextRect(const Rect& rect) { m_rcText = rect; }

    void done(int result) override;

protected:
    bool OnInitDialog() override;
    void OnDrawContent(QPainter& painter) override;

    MsgBoxCore m_box;
    CSkinButton* m_pSmallClose = nullptr;
    COLORREF m_crText = 0;
    Rect m_rcText { 60, 50, 255, 110 };
};
