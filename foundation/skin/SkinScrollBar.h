#pragma once
// Scroll bars drawn from one skin picture ("scroll.bmp"): arrows, track,
// thumb (two ends, a stretched middle and a grip) and the size corner, each
// state (normal, pressed, hot) from its own column of the picture.
#include "foundation/pictures/SkinImage.h"

#include <QPointer>
#include <vector>

class QAbstractScrollArea;
class QProxyStyle;
class QWidget;

class CSkinScrollBar {
public:
    // Bars and parts as the painter receives them.
    static constexpr int kBarHorz = 0;
    static constexpr int kBarVert = 1;
    static constexpr int kBarCorner = 3;
    static constexpr int kBarInserted = -2;
    static constexpr int kPartLineUp = 0;
    static constexpr int kPartLineDown = 1;
    static constexpr int kPartPageUp = 2;
    static constexpr int kPartPageDown = 3;
    static constexpr int kPartThumb = 5;
    static constexpr unsigned kStateSelected = 0x01;
    static constexpr unsigned kStateHot = 0x40;

    // One piece of the picture copied (stretched when the sizes differ).
    struct Piece {
        Rect src;
        Rect dst;
        friend bool operator==(const Piece&, const Piece&) = default;
    };
    // The pieces that draw one part into `rect`.
    static std::vector<Piece> PiecesOf(int bar, int part, unsigned state, const Rect& rect);

    CSkinScrollBar();
    ~CSkinScrollBar();
    CSkinScrollBar(const CSkinScrollBar&) = delete;
    CSkinScrollBar& operator=(const CSkinScrollBar&) = delete;

    bool LoadSkin(const QString& path, bool loadNow = true);
    // Draws the bars of a scroll area from the skin from now on.
    void Attach(QAbstractScrollArea* area, int flag = 1);
    // Draws one part; false without a skin picture (the default look stays).
    bool DrawPart(QPainter& painter, int bar, int part, unsigned state, const Rect& rect) const;
    // Repaints the attached bars (after a change of skin).
    void SendNcPaint(QWidget* window = nullptr);

    bool HasSkin() const { return m_imgSkin.HasSource(); }
    CSkinImage& Image() { return m_imgSkin; }

private:
    QString m_strPath;
    CSkinImage m_imgSkin;
    CSkinImageRef m_ref;
    QPointer<QAbstractScrollArea> m_hWnd;
    QProxyStyle* m_pStyle = nullptr;
};
