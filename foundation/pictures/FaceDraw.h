#pragma once
// The sprite of one layout element: where and how its picture (or text) is
// drawn, with colour effects, rotation and mirroring, and the straight-line
// motion track that animations move it along.
#include "foundation/core/Geometry.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <cstdint>

class CPictureStore;
struct PictureItem;
class QPainter;

struct MotionTrack {
    int m_nStep = -1; // current step; -1 = no track
    int m_nSteps = 0;
    int m_nStepX = 0; // signed whole pixels per step
    int m_nStepY = 0;
    std::uint8_t m_byRemX = 0; // one-pixel corrections still due (modulo 256)
    std::uint8_t m_byRemY = 0;
    Point m_ptStart;
    Point m_ptEnd;
    Point m_ptCur;
};

class CFaceDraw {
public:
    enum Mode { ModePlain = 0, ModeMasked = 2, ModeFrame = 3, ModeText = 4, ModeEffects = 5, ModeScaled = 6 };
    enum Kind { KindOther = 0, KindBmp = 1, KindJpg = 2, KindGif = 3, KindPng = 4, KindText = 5 };

    CFaceDraw();
    virtual ~CFaceDraw() = default;
    virtual void Idle() { }
    // Reads the picture's size into the picture, draw and current sizes.
    // Throws std::out_of_range when m_nPicture is outside the store's table.
    virtual void ReadPictureSize();

    void Reset();

    void ResetTrack(int index = -1);
    bool FindActiveTrack();
    // Moves the running track one step; the area to repaint (before and after).
    Rect StepTrack();
    void InitTrackBySteps(int track, Point from, Point to, int steps);
    void InitTrackBySpeed(int track, Point from, Point to, int speed);

    // Draws into the painter's device in one of the modes; other modes draw nothing.
    void Draw(QPainter& painter, int mode);

    PictureItem* GetPictureItem() const; // throws std::out_of_range
    // The entry's bitmap, null when it has none; throws as GetPictureItem.
    const QImage* GetPictureObject() const;
    void SetText(const QString& text) { m_strText = text; }

    std::uint8_t m_byMirror = 0;
    COLORREF m_crKey = RGB(255, 0, 255);
    bool m_bColorKey = false;
    int m_nSrcW = 0;
    int m_nSrcH = 0;
    int m_nRotate = 0;
    float m_fScale = 1.0f;
    float m_fAlpha = 1.0f;
    float m_fSaturation = 1.0f;
    float m_fZoom = 1.0f;
    float m_fHue = 0.0f;
    std::uint8_t m_byKind = 0;
    int m_nPicW = 0;
    int m_nPicH = 0;
    int m_nDrawW = 0;
    int m_nDrawH = 0;
    int m_nPrevW = 0;
    int m_nPrevH = 0;
    int m_nCurW = 0;
    int m_nCurH = 0;
    std::uint8_t m_byTrack = 0;
    int m_nPrevX = -1;
    int m_nPrevY = -1;
    int m_nDestX = 0;
    int m_nDestY = 0;
    int m_nSrcX = 0;
    int m_nSrcY = 0;
    int m_nElementId = 0;
    QString m_strFont; // font text; empty = the default font text
    QString m_strText;
    int m_nTextAngle = 0;
    int m_nTextAlign = 0;
    int m_nPicture = 0;
    std::uint32_t m_dwLastStep = 0;
    CPictureStore* m_pStore = nullptr;
    MotionTrack m_Track;

    // Neutral effect values (no rotation, brightness, opacity, saturation,
    // zoom or hue change).
    void ResetEffects();
    bool HasNeutralEffects() const;

private:
    // The source part with key and colour effects applied, kept for the next
    // drawing with the same inputs (static effect elements redraw often).
    const QImage& EffectPart(const PictureItem& item, const QRect& src, bool keyed, bool skipNeutralSteps);

    struct EffectKey {
        qint64 picture = 0;
        QRect src;
        bool keyed = false;
        COLORREF key = 0;
        float alpha = 0, scale = 0, saturation = 0, hue = 0;
        bool skip = false;
        bool operator==(const EffectKey&) const = default;
    };
    EffectKey m_effectKey;
    QImage m_effectPart;
    QPoint m_effectOffset; // where the part starts inside the source area

    void DrawPlain(QPainter& painter, const PictureItem& item);
    void DrawMasked(QPainter& painter, const PictureItem& item);
    void DrawText(QPainter& painter);
    void DrawEffects(QPainter& painter, const PictureItem& item, bool keyed);
    void DrawScaled(QPainter& painter, const PictureItem& item, bool keyed);
};

// The current millisecond clock as text ("%ld"); names new items.
QString MakeTimeStampName();
