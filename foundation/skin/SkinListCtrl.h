#pragma once
// A report list with a skinned header and skinned scroll bars; the room user
// list derives from it.
#include "foundation/core/Geometry.h"
#include "foundation/skin/SkinHeaderCtrl.h"
#include "foundation/skin/SkinScrollBar.h"

#include <QTreeWidget>

class CSkinListCtrl : public QTreeWidget {
    Q_OBJECT
public:
    explicit CSkinListCtrl(QWidget* parent = nullptr, bool skinScrollBars = true);
    ~CSkinListCtrl() override;

    CSkinHeaderCtrl& Header() { return *m_Header; }
    CSkinScrollBar& ScrollSkin() { return m_ScrollSkin; }
    // Makes the row colours below take effect.
    void ApplyRowColors();

    COLORREF m_crSelText = RGB(229, 229, 229);
    COLORREF m_crSelBack = RGB(255, 0, 255);
    COLORREF m_crRowBack = RGB(255, 255, 255);
    COLORREF m_crRowFocusBack = RGB(76, 85, 118);
    COLORREF m_crRowText = RGB(0, 0, 0);
    COLORREF m_crRowFocusText = RGB(255, 255, 255);
    // Behind the text of unselected rows in the list's own item drawing (a
    // derived list that draws its rows itself does not use it).
    COLORREF m_crTextBack = RGB(76, 85, 118);

protected:
    void paintEvent(QPaintEvent* event) override;

    CSkinHeaderCtrl* m_Header;
    bool m_bSkinScrollBars;
    CSkinScrollBar m_ScrollSkin;
};
