#pragma once
// Push buttons drawn from a strip of five equal states, left to right:
// normal, pressed, focused, hover, disabled. CButtonBase adds hover tracking,
// the hand cursor, the 新宋体 font and the click sound; CSkinButton draws the
// strip; CSkinRgnButton also cuts the button to the strip's non-magenta
// pixels.
#include "foundation/pictures/SkinImage.h"
#include "foundation/core/TimerHost.h"

#include <QIcon>
#include <QPushButton>
#include <QRegion>

class CButtonBase : public QPushButton {
    Q_OBJECT
public:
    // Item state bits of a draw.
    static constexpr unsigned ODS_SELECTED = 0x0001;
    static constexpr unsigned ODS_DISABLED = 0x0004;
    static constexpr unsigned ODS_FOCUS = 0x0010;

    explicit CButtonBase(QWidget* parent = nullptr);
    ~CButtonBase() override;

    // Paths of the two sounds become prefix + "Button_Click.wav" and
    // prefix + "Button_Move.wav".
    void SetSoundPrefix(const QString& prefix);
    void SetSound(bool on) { m_bSound = on; }
    bool IsHover() const { return m_bHover; }
    const QString& ClickSound() const { return m_szClickSound; }
    // Item state bits of the button now.
    unsigned CurrentItemState() const;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    virtual void OnClicked();

    bool m_bHover = false;
    QFont m_font;
    QString m_strSoundPrefix;
    bool m_bSound = false;
    QString m_szMoveSound;
    QString m_szClickSound;
};

class CSkinButton : public CButtonBase {
    Q_OBJECT
public:
    // The built-in strip, used when no strip file can be had.
    static constexpr unsigned kDefaultStripResource = 50027;

    // Which of the five states a draw shows, and with which look.
    struct Look {
        int state = 0;
        bool disabledLook = false;
        bool pressedLook = false;
        friend bool operator==(const Look&, const Look&) = default;
    };
    static Look ChooseState(unsigned itemState, bool hover, bool blink, bool blinkOn);

    explicit CSkinButton(QWidget* parent = nullptr);
    ~CSkinButton() override;

    // A strip file; width and height (when set) give the total strip width and
    // the button height. A missing file falls back to the default strip file,
    // then to the built-in strip; the result is then still true.
    virtual bool SetBitmapFile(const QString& path, bool stretch, int width, int height, const QString& text);
    virtual bool SetBitmapResource(
        const QString& module, unsigned resourceId, bool stretch, int width, int height);

    bool IsSkinReady() const { return m_image.HasSource(); }
    // Width of one state as the button occupies it.
    int GetStateWidth() const;
    // Height on screen: the explicit height, else the strip's.
    int GetButtonHeight() const { return m_nHeight != 0 ? m_nHeight : m_image.Height(); }

    void SetButtonIcon(const QIcon& icon);
    void SetTextColor(COLORREF normal) { m_crText = normal; }
    void SetTextOffset(int dx, int dy);
    void SetTransparent(bool on) { m_bTransparent = on; }
    // Blinking alternates the normal and the disabled state while the pointer
    // is away; the owner starts timer 1 with the period it wants.
    void SetBlink(bool on) { m_bBlink = on; }
    CTimerHost& Timers() { return m_timers; }
    virtual void OnTimer(unsigned id);

    // Draws the button's client area for the given item state.
    void DrawItem(QPainter& painter, unsigned itemState);

    CSkinImage& Image() { return m_image; }
    const QString& Text() const { return m_strText; }
    bool DrawsWindowText() const { return m_bWindowText; }
    bool IsStretch() const { return m_bStretch; }

    // The default strip file below the run-tree root.
    static QString DefaultStripFile();

protected:
    void paintEvent(QPaintEvent* event) override;
    void ResizeToState();

    bool m_bStretch = false;
    QIcon m_hIcon;
    bool m_bTransparent = true;
    int m_nTextOffsetX = 0;
    int m_nTextOffsetY = 0;
    bool m_bBlink = false;
    bool m_bBlinkOn = false;
    unsigned m_nItemState = 0;
    unsigned m_nWidth = 0;
    int m_nHeight = 0;
    QString m_strText;
    COLORREF m_crText = 0;
    COLORREF m_crTextDisabled = RGB(109, 109, 109);
    CSkinImage m_image;
    bool m_bWindowText = true;
    CTimerHost m_timers;
};

// The window shape of a strip's first frame: its pixels that are not
// magenta (the whole frame when the picture is not 8 or 24 bits deep).
QRegion StripShapeRegion(CSkinImage& image);

class CSkinRgnButton : public CSkinButton {
    Q_OBJECT
public:
    using CSkinButton::CSkinButton;
    using CSkinButton::SetBitmapFile;
    using CSkinButton::SetBitmapResource;

    virtual bool SetBitmapFile(const QString& path, bool stretch);
    virtual bool SetBitmapResource(const QString& module, unsigned resourceId, bool stretch);
    // Cuts the window to the first state's non-magenta pixels.
    void ApplyShapeRegion();
};
