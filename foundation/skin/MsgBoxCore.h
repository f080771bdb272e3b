#pragma once
// What the framed and the shaped message box share: the request and its
// queue, the buttons of the type, the icon, the countdown, the drawing and
// the course of a show, from the request to the close.
#include "foundation/core/TimerHost.h"
#include "foundation/pictures/SkinImage.h"
#include "foundation/skin/SkinBaseDlg.h"
#include "foundation/skin/SkinButton.h"

#include <deque>
#include <functional>
#include <vector>

// Result codes of the boxes.
enum MsgBoxCode { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

// Types: low four bits the buttons, bits 4 to 7 the icon.
constexpr int MB_OK = 0x00;
constexpr int MB_OKCANCEL = 0x01;
constexpr int MB_ABORTRETRYIGNORE = 0x02;
constexpr int MB_YESNOCANCEL = 0x03;
constexpr int MB_YESNO = 0x04;
constexpr int MB_RETRYCANCEL = 0x05;
constexpr int MB_ICONHAND = 0x10;
constexpr int MB_ICONQUESTION = 0x20;
constexpr int MB_ICONEXCLAMATION = 0x30;
constexpr int MB_ICONASTERISK = 0x40;

struct MsgBoxItem {
    QString text; // at most 511 bytes
    QString caption; // at most 127 bytes
    int type = 0;
    int seconds = 0;
    int flag = 1;
};

class MsgBoxCore {
public:
    static constexpr unsigned kCountdownTimer = 1;
    static constexpr unsigned kQueueTimer = 22;
    static constexpr int kQueueDelayMs = 300;
    // The most requests that wait; a further one drops the oldest, so a
    // flood of notices cannot grow the queue without end.
    static constexpr std::size_t kMaxQueued = 32;
    // The shaped box's small eighth button, which answers Cancel.
    static constexpr int kSmallCloseControl = 50036;
    // Its id in the toolkit edition the program runs.
    static int SmallCloseControl();

    // Result codes of the buttons of a type, left to right.
    static std::vector<int> ButtonsOfType(int type);
    // Built-in bitmap of a type's icon.
    static unsigned IconOfType(int type);
    // Control id of the button that gives a code.
    static int ControlOfCode(int code);

    // Makes the seven buttons as children of the box; a press stores the
    // code and closes the box the way OK does. `layout` is the box's own
    // layout of its buttons: the shared one (LayoutButtons) and what the box
    // adds to it.
    MsgBoxCore(CSkinBaseDlg* box, std::function<void()> layout);

    void SetRequest(const QString& text, const QString& caption, int type, int seconds);
    // The box's part of the dialog initialisation: the countdown of the
    // request it was created for, its buttons and its window title.
    void InitDialog();
    // Shows the request at once, or, with queue set while the box is busy
    // (shown, or with requests waiting), queues it and returns 1. A shown
    // request starts without an answer and with the buttons of its type;
    // `beforeShow` runs before the box is created or laid out again.
    int ShowModeless(const QString& text, const QString& caption, int type, int seconds, bool queue,
        const Rect* place, const std::function<void()>& beforeShow = {});
    // Places the buttons of the type at the bottom and loads the icon.
    void LayoutButtons();
    // Draws icon, text (and countdown) in the text colour.
    void DrawContent(QPainter& painter, COLORREF textColour, const Rect& textRect) const;
    // One countdown tick; true when the box must close.
    bool Tick();
    // Starts the one-second countdown of a show, or stops a previous one.
    void StartCountdown(int seconds);
    void StopCountdown();
    // The box's timers: the countdown closes the box when it runs out; the
    // queue timer shows the next queued request.
    void OnTimer(unsigned id);
    void Enqueue(const QString& text, const QString& caption, int type, int seconds);
    bool TakeQueued(MsgBoxItem& item);
    // After a close: the next queued request comes up after a pause.
    void AfterClose();
    // The box shows something or has requests waiting.
    bool IsBusy() const;

    CSkinButton* Button(int code) const;
    // Binds a button that stores a code, as the given control (by default
    // the control of the code).
    void AddButton(CSkinButton* button, int code, int control = 0);

    QString m_strText;
    QString m_strCaption;
    int m_nType = 0;
    int m_nSeconds = 0;
    int m_nResult = 0;
    int m_nModalResult = 0;
    CSkinImage m_imgIcon;
    Rect m_rcCountdown { 250, 117, 270, 137 };
    std::deque<MsgBoxItem> m_arQueue;
    CTimerHost m_timers;

private:
    CSkinBaseDlg* m_box;
    std::function<void()> m_layout;
    std::vector<std::pair<CSkinButton*, int>> m_buttons;
    // Requests dropped since the queue last came down from its bound.
    int m_nDropped = 0;
};
