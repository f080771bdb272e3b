#pragma once
// The base of every dialog: frameless, painted by the program in the skin's
// background colour, with per-control text and background colours.
#include "foundation/core/Geometry.h"

#include <QDialog>
#include <vector>

// Skin colours, filled from the skin's settings before the first dialog
// opens: element 0 the title text colour, element 1 the background.
extern COLORREF theDialogColors[2];
// Default text colour of the dialogs' controls.
extern COLORREF theDialogTextColor;

struct CtlColorEntry {
    int id = 0;
    COLORREF crText = 0;
    COLORREF crBack = COLORREF(-1); // -1: the dialog's background
};

class CSkinBaseDlg : public QDialog {
    Q_OBJECT
public:
    explicit CSkinBaseDlg(QWidget* parent = nullptr);
    ~CSkinBaseDlg() override;

    // Runs the dialog initialisation once (also done on first show).
    bool Create();
    bool IsCreated() const { return m_bCreated; }

    void RepaintAll();
    // Centres the window on its parent's window, or on the screen's work
    // area when it has no parent.
    void CentreWindow();
    static void RepaintChildren(QWidget* window);

    // Colours of one control; applied at initialisation and at once when
    // the dialog already runs.
    void AddCtlColor(int id, COLORREF text, COLORREF back = COLORREF(-1));
    COLORREF BackColor() const { return m_crBack; }
    COLORREF TextColor() const { return m_crText; }

protected:
    virtual bool OnInitDialog();
    void ApplyCtlColors();
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    COLORREF m_crText = 0;
    COLORREF m_crBack = 0;
    std::vector<CtlColorEntry> m_arCtlColors;

private:
    bool m_bCreated = false;
};
