#pragma once
// The editor's property window: a modeless top-level window with a sheet of
// four pages that shows the first selected element's fields and writes them
// back to the selection (everything to a single element; only the anchors
// and the resource library name to several). "cancle" only hides it.
#include <QDialog>
#include <QTabWidget>

class CFaceMapPage1;
class CFaceMapPage2;
class CFaceMapPage3;
class CFaceMapPage4;
class CFacePropertyDlg;
class CLayoutEditor;

class CFacePropertySheet : public QTabWidget {
    Q_OBJECT
public:
    CFacePropertySheet(CLayoutEditor& editor, CFacePropertyDlg& dialog, QWidget* parent);

    CFaceMapPage1* Page1() const { return m_page1; }
    CFaceMapPage2* Page2() const { return m_page2; }
    CFaceMapPage3* Page3() const { return m_page3; }
    CFaceMapPage4* Page4() const { return m_page4; }

private:
    CFaceMapPage1* m_page1;
    CFaceMapPage2* m_page2;
    CFaceMapPage3* m_page3;
    CFaceMapPage4* m_page4;
};

class CFacePropertyDlg : public QDialog {
    Q_OBJECT
public:
    explicit CFacePropertyDlg(CLayoutEditor& editor);
    ~CFacePropertyDlg() override;

    CLayoutEditor& Editor() const { return m_editor; }
    CFacePropertySheet* Sheet() const { return m_sheet; }
    CFaceMapPage1* Page1() const;
    CFaceMapPage2* Page2() const;
    CFaceMapPage3* Page3() const;
    CFaceMapPage4* Page4() const;

    // Every control from the first selected element (zeros and empty texts
    // with nothing selected).
    void LoadFromSelection();
    // Every control into the selection; false (with the system's message)
    // when a text is too long, and then nothing is written.
    bool ApplyToSelection();
    // 1015 "save": apply, then every element's anchors from its position.
    void OnSave();
    // 1016 "cancle": hides the window; it keeps its state.
    void OnCancel();

    // The animation preview on the selection, and its end.
    void PreparePreview();
    void StopPreview();

private:
    CLayoutEditor& m_editor;
    CFacePropertySheet* m_sheet = nullptr;
};
