#pragma once
// Page "其它" of the property window: the selected element's name, and the
// tools for many elements at once: renaming a selection into a numbered
// series, spacing it at a pitch, generating a row of copies, and showing or
// hiding whole groups (the part of a name before its first "-").
#include "layout/editor/EditorPage.h"

class QTableWidget;

class CFaceMapPage3 : public CEditorPage {
    Q_OBJECT
public:
    CFaceMapPage3(CLayoutEditor& editor, CFacePropertyDlg& dialog, QWidget* parent);

    // 2078 "递增tag2": names "<group>-NN" in the order of the direction.
    void OnRenumber();
    // 2082 "递增": edge to same edge at the pitch, from the first element.
    void OnSpace();
    // 2077 "生成": copies of the first selected element, step by step, at
    // most kMaxGenerated a press.
    static constexpr int kMaxGenerated = 1000;
    void OnGenerate();
    // 2081 "带图片" and 2083 "不带图片": the group lists.
    void OnListPictured();
    void OnListPlain();
    // A double click on a group row (-1: outside the rows).
    void OnToggleGroupPictured(int row);
    void OnToggleGroupPlain(int row);
    // 2084 and 2087 "全显" / "全隐".
    void OnShowAllPictured();
    void OnShowAllPlain();

    QTableWidget* PicturedList() const { return m_pictured; }
    QTableWidget* PlainList() const { return m_plain; }

private:
    // The selection sorted by the direction of combo 2080; false when no
    // direction is chosen (the id order stays).
    bool SortByDirection(std::vector<struct LayoutElement*>& list) const;
    void FillGroupList(QTableWidget* list, bool pictured);
    void ToggleGroup(QTableWidget* list, int row);

    QTableWidget* m_pictured = nullptr;
    QTableWidget* m_plain = nullptr;
    // On: the next press of the button shows.
    bool m_bShowAllPictured = true;
    bool m_bShowAllPlain = true;
};
