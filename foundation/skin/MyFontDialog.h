#pragma once
// The font dialog with a text-angle field, a live line showing the chosen
// font as font text, and a choice of text colour.
#include "foundation/pictures/FontDesc.h"

#include <QFontDialog>
#include <functional>

class CTimerHost;
class QComboBox;
class QLabel;
class QLineEdit;
class QTextEdit;

class CMyFontDialog : public QFontDialog {
    Q_OBJECT
public:
    CMyFontDialog(const LogFont& initial, COLORREF color, QWidget* parent = nullptr);
    ~CMyFontDialog() override;

    // The dialog's current font as the first fourteen fields of a font text.
    virtual QString GetFontText() const;
    // The dialog's current font as a record (fields the dialog has no
    // control for come from the initial record).
    LogFont CurrentLogFont() const;
    COLORREF Color() const;
    int Angle() const { return m_nAngle; }

    QTextEdit* PreviewEdit() const { return m_edPreview; }
    QLineEdit* AngleEdit() const { return m_edAngle; }
    QComboBox* ColorChoice() const { return m_cbColor; }
    CTimerHost* Timers() const { return m_timers; }

    // How the dialog is run: by default exec(). Tests install a runner that
    // answers the dialog and returns QDialog::Accepted or Rejected; an empty
    // runner restores exec().
    using Runner = std::function<int(CMyFontDialog&)>;
    static void SetRunner(Runner runner);
    static int Run(CMyFontDialog& dialog);

private:
    void OnTimer(unsigned id);
    void OnOwnControlChanged();

    LogFont m_initial;
    int m_nAngle = 0;
    QTextEdit* m_edPreview = nullptr;
    QLineEdit* m_edAngle = nullptr;
    QLabel* m_stAngle = nullptr;
    QComboBox* m_cbColor = nullptr;
    CTimerHost* m_timers = nullptr;
};
