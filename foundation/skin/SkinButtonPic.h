#pragma once
// The older toolkit's picture button. Like CSkinButton it draws one of five
// equal frames of a horizontal strip (normal, pressed, focus, hover,
// disabled), but it falls back to the program's built-in strip 228 instead
// of the skin's default strip file, takes the size of one frame unless its
// size is fixed, and follows the skin: when the skin's button picture or text
// colour changes, the next paint loads the new picture.
#include "foundation/pictures/SkinImage.h"
#include "foundation/skin/SkinButton.h"

#include <QIcon>

class CSkinButtonPic : public CButtonBase {
    Q_OBJECT
public:
    static constexpr unsigned kDefaultResource = 228;

    struct Look {
        int frame = 0;
        bool greyText = false;
        bool lowered = false;
        friend bool operator==(const Look&, const Look&) = default;
    };
    // Which frame a draw shows: disabled, pressed, hover, focus, normal in
    // that order; a button held pushed in shows the normal frame (the
    // disabled one while disabled).
    static Look ChooseFrame(unsigned itemState, bool hover, bool pushedIn);

    // The skin's button picture and text colour, set when a skin is applied.
    // Buttons compare them with what they were loaded with on each paint.
    static void SetSkinPicture(const QString& path, COLORREF textColour);
    static const QString& SkinPicturePath();
    static COLORREF SkinTextColour();

    explicit CSkinButtonPic(QWidget* parent = nullptr);
    ~CSkinButtonPic() override;

    // A strip file. False for an empty path; a file that cannot be read
    // falls back to the built-in strip 228 (still true).
    bool SetBitmapFile(const QString& path, bool stretch = false, const QIcon& icon = QIcon());
    // A built-in strip of a module; false for id 0.
    bool SetBitmapResource(
        const QString& module, unsigned id, bool stretch = false, const QString& text = QString());
    // Loads the skin's button picture when forced or when the button was
    // loaded from another path.
    void SetBitmap(bool force);

    void SetFixedSize(bool on) { m_bFixedSize = on; }
    void SetTransparent(bool on) { m_bTransparent = on; }
    void SetPushedIn(bool on);
    void SetButtonIcon(const QIcon& icon);
    void SetTextColor(COLORREF colour) { m_crText = colour; }
    void SetTextOffset(int dx, int dy);

    void DrawItem(QPainter& painter, unsigned itemState);

    const CSkinImage& Image() const { return m_image; }
    const QString& PicturePath() const { return m_strPath; }
    bool IsStretch() const { return m_bStretch; }
    int FrameWidth() const { return m_image.Width() / 5; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool LoadFile(const QString& path);
    void LoadDefault();
    void AfterLoad();

    CSkinImage m_image;
    QString m_strPath;
    QString m_strText;
    QIcon m_hIcon;
    COLORREF m_crText = RGB(255, 255, 255);
    COLORREF m_crLoadedSkinText = 0;
    QString m_strLoadedSkinPath;
    bool m_bStretch = false;
    bool m_bFixedSize = false;
    bool m_bTransparent = true;
    bool m_bPushedIn = false;
    int m_nTextOffsetX = 0;
    int m_nTextOffsetY = 0;
};
