#pragma once
// Page "动画" of the property window: the animation items of the AniMap (a
// list of every live item; add, delete, store), a preview of an item on the
// selected elements, and the element's animation switch and its start and
// end points.
#include "layout/AnimationMap.h"
#include "layout/editor/EditorPage.h"

class QTableWidget;

class CFaceMapPage2 : public CEditorPage {
    Q_OBJECT
public:
    CFaceMapPage2(CLayoutEditor& editor, CFacePropertyDlg& dialog, QWidget* parent);

    QTableWidget* ItemList() const { return m_list; }
    // The selected row, -1 for none.
    int SelectedRow() const;

    void FillItemList();
    void WriteItemRow(int row, const AnimationItem& item);
    AnimationItem ReadItemRow(int row) const;
    void ShowItem(const AnimationItem& item);
    void ReadItemFields(AnimationItem& item) const;
    void ShowTypeCaptions(int position);
    void SelectRow(int row);
    void SelectLastRow();
    void ShowSelectedRow();

    // A click on the list; -1 when it hit no row.
    void OnItemClick(int row);
    void OnTypeChosen();
    void OnAddItem();
    void OnDeleteItem();
    void OnSaveItem();
    // Preview of the selected row's item on the selected elements, and its end.
    void OnPlay();
    void OnStop();
    // The first selected element's top-left as the start or end point.
    void OnCurrentStart();
    void OnCurrentEnd();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CurrentPoint(int xId, int yId);

    QTableWidget* m_list = nullptr;
};
