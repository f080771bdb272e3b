#pragma once
// A dialog with a bitmap frame: a title bar 26 pixels high with icon, caption
// and the three caption buttons (minimise 55102, restore or maximise 55101,
// close 55100), left, right and bottom borders, dragging by the title bar and
// maximising on a double-click there.
#include "foundation/pictures/SkinImage.h"
#include "foundation/skin/SkinBaseDlg.h"
#include "foundation/skin/SkinButton.h"
#include "foundation/skin/SkinButtonPic.h"

#include <QIcon>

// What a dialog template's style gives the frame.
struct DlgStyle {
    bool caption = true;
    bool sysMenu = true;
    bool maxBox = false;
    bool minBox = false;
};

class CSkinFrameDlg : public CSkinBaseDlg {
    Q_OBJECT
public:
    static constexpr int IDC_CLOSE = 55100;
    static constexpr int IDC_RESTORE = 55101;
    static constexpr int IDC_MIN = 55102;
    // Caption-button state flags.
    static constexpr int kShown = 1;
    static constexpr int kEnabled = 2;
    static constexpr int kDisabled = 4;
    static constexpr int kMaximized = 8;

    explicit CSkinFrameDlg(const DlgStyle& style = DlgStyle(), QWidget* parent = nullptr);
    ~CSkinFrameDlg() override;

    virtual void LoadSkinBitmaps(const QString& skinFolder);
    virtual void OnDrawContent(QPainter& painter);
    virtual void Restore();
    virtual void OnTitleBarChanged();
    virtual bool SetIcon(const QIcon& icon);
    virtual bool SetTitle(const QString& text, bool setWindowText);
    virtual void ShowTitleBar(bool show);
    virtual void Relayout();
    virtual bool HideBorders();
    virtual int GetLeftBorderWidth() const { return m_imgLeft.Width(); }
    virtual void Maximize();
    virtual bool IsMaximized() const { return m_bMaximized; }
    virtual void CloseWindow();
    virtual void ToggleMaximize();
    virtual void Minimize();
    virtual void DrawFrame(QPainter& painter);
    virtual void DrawTitleBar(QPainter& painter);
    virtual void DrawBottomBorder(QPainter& painter);
    virtual void DrawLeftBorder(QPainter& painter);
    virtual void DrawRightBorder(QPainter& painter);
    virtual bool InvalidateTitleBar();

    int GetTopBorderHeight() const { return m_imgTitle.Height(); }
    int GetRightBorderWidth() const { return m_imgRight.Width(); }
    int GetBottomBorderHeight() const { return m_imgBottom.Height(); }
    Rect GetClientArea() const;

    // A click or double-click in client coordinates, as the mouse handlers
    // take it (tests drive these directly).
    bool IsOnTitleBar(int y) const { return m_bSkinTitle && y <= m_nTitleHeight; }
    bool CanDragAt(int y) const { return IsOnTitleBar(y) && !IsMaximized(); }
    void TitleDoubleClick(int y);

    // The caption buttons' places after the last layout.
    Rect CloseRect() const { return m_rcClose; }
    Rect RestoreRect() const { return m_rcRestore; }
    Rect MinRect() const { return m_rcMin; }
    int CloseState() const { return m_nCloseState; }
    int RestoreState() const { return m_nRestoreState; }
    int MinState() const { return m_nMinState; }
    bool HasSkinTitle() const { return m_bSkinTitle; }
    CSkinRgnButton& CloseButton() { return m_btnClose; }
    CSkinRgnButton& RestoreButton() { return m_btnRestore; }
    CSkinRgnButton& MinButton() { return m_btnMin; }
    // The arena's toolkit draws its caption buttons as picture buttons on
    // its own strips (217 restore, 215 close, 216 minimise); the others are
    // hidden then.
    bool HasPictureCaption() const { return m_bPictureCaption; }
    CSkinButtonPic& CloseButtonPic() { return m_picClose; }
    CSkinButtonPic& RestoreButtonPic() { return m_picRestore; }
    CSkinButtonPic& MinButtonPic() { return m_picMin; }
    // The caption button of a command (IDC_CLOSE, IDC_RESTORE, IDC_MIN) as
    // it is shown, and its width.
    QPushButton& CaptionButton(int id);
    int CaptionButtonWidth(int id);
    // A skin's strip for a caption button; a picture button keeps its own
    // strip when the skin has no such file.
    void SetCaptionPicture(int id, const QString& path);
    const Rect& NormalRect() const { return m_rcNormal; }

protected:
    bool OnInitDialog() override;
    virtual void OnCommand(int id);
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

    CSkinButtonPic& CaptionPic(int id);
    CSkinRgnButton& CaptionRgn(int id);

    // A skin file below the root when it exists, else the program's bitmap.
    static void LoadFrameImage(
        CSkinImage& image, const char* file, unsigned resource, int fileW, int fileH, int resW, int resH);

    DlgStyle m_style;
    bool m_bSkinTitle = true;
    QIcon m_hIcon;
    bool m_bMaximized = false;
    Rect m_rcNormal;
    Rect m_rcMaxSize;
    QString m_strTitle;
    int m_nCloseState = 0;
    int m_nRestoreState = 0;
    int m_nMinState = 0;
    Rect m_rcClose;
    Rect m_rcRestore;
    Rect m_rcMin;
    int m_nTitleHeight = 26;
    bool m_bLeftBorder = true;
    bool m_bRightBorder = true;
    bool m_bBottomBorder = true;
    bool m_bShowIcon = true;
    bool m_bShowTitle = true;
    bool m_bFillBack = true;
    CSkinRgnButton m_btnClose;
    CSkinRgnButton m_btnRestore;
    CSkinRgnButton m_btnMin;
    CSkinButtonPic m_picClose;
    CSkinButtonPic m_picRestore;
    CSkinButtonPic m_picMin;
    bool m_bPictureCaption = false;
    CSkinImage m_imgTitleLeft;
    CSkinImage m_imgTitleRight;
    CSkinImage m_imgTitle;
    COLORREF m_crTitle = 0;
    CSkinImage m_imgLeft;
    CSkinImage m_imgRight;
    CSkinImage m_imgBottom;
    CSkinImage m_imgBottomLeft;
    CSkinImage m_imgBottomRight;

private:
    bool m_bDragging = false;
    QPoint m_dragOffset;
};

// Moves a widget; a width or height below 1 gives it size 0 x 0.
bool SafeMoveWindow(QWidget* window, int x, int y, int width, int height, bool repaint);
