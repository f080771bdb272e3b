#pragma once
// The skinned message boxes: SkinMessageBox (modal) and the program-wide
// modeless box with its queue (ShowMessageBoxModeless). Types and result
// codes are those of the system's message box; 0 means closed without a
// button (countdown, Esc, the close button).
#include "foundation/skin/MsgBoxCore.h"
#include "foundation/skin/SkinFrameDlg.h"

class CSkinMsgBoxDlg : public CSkinFrameDlg {
    Q_OBJECT
public:
    // Client size of the box.
    static constexpr int kWidth = 280;
    static constexpr int kHeight = 150;

    explicit CSkinMsgBoxDlg(QWidget* parent = nullptr);
    ~CSkinMsgBoxDlg() override;

    int DoModalBox(const QString& text, const QString& caption, int type, int seconds);
    // Shows the request at once, or, with queue set while the box is busy
    // (shown, or with requests waiting), queues it and returns 1.
    int ShowModeless(const QString& text, const QString& caption, int type, int ignored, int seconds,
        bool queue, const Rect* place = nullptr);
    void LayoutButtons();
    // The arena's toolkit chimes (built-in wave "7") each time a framed box
    // is shown, whatever its icon; the other editions are silent.

    MsgBoxCore& Box() { return m_box; }
    int Result() const { return m_box.m_nResult; }
    int Seconds() const { return m_box.m_nSeconds; }
    const QString& Text() const { return m_box.m_strText; }
    CSkinButton* Button(int code) const { return m_box.Button(code); }
    size_t QueueSize() const { return m_box.m_arQueue.size(); }

    void done(int result) override;

protected:
    bool OnInitDialog() override;
    void OnDrawContent(QPainter& painter) override;

    MsgBoxCore m_box;
};

// Returns 0 without showing anything when the parent's window was destroyed
// (MarkWindowDestroyed).
int SkinMessageBox(const QString& text, const QString& caption, int type = MB_OK, QWidget* parent = nullptr,
    int seconds = 0);
int ShowMessageBoxModeless(const QString& text, const QString& caption, int type = MB_OK,
    QWidget* parent = nullptr, int seconds = 0, bool queue = false);
// The program-wide modeless box, made on first use (after the application
// object) and destroyed with it.
CSkinMsgBoxDlg& theMsgBox();

// Lets tests answer modal boxes: when set, SkinMessageBox lays the box out
// and hands it to the hook instead of running it; the hook presses a button,
// runs the countdown or closes it.
using ModalBoxHook = std::function<void(CSkinMsgBoxDlg& box)>;
void SetModalBoxHook(ModalBoxHook hook);
