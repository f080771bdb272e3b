#pragma once
// One named element of a table layout: where it stands, what picture and
// text it shows, how it is drawn, how it is anchored to the view's edges and
// what animation runs on it. Text fields hold GBK bytes in fixed fields of the
// sizes the layout files were made for.
#include "foundation/core/Geometry.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

constexpr int LAYOUT_UNSET = -9999;
constexpr float LAYOUT_UNSET_F = -9999.0f;
constexpr int LAYOUT_NAME_MAX = 48;

struct LayoutElement;
// Called when an element's animation ends or restarts: (element, 0).
using LayoutAnimEndFn = std::function<void(LayoutElement*, int)>;

struct LayoutElement {
    std::int32_t m_nId = 0;
    std::int32_t m_nOd = 0;
    Rect m_rcPos { 0, 0, 100, 100 };
    Rect m_rcHome {};
    Rect m_rcPic {};
    Rect m_rcPicOrig {};
    char m_szPicture[48] = {};
    char m_szName[LAYOUT_NAME_MAX] = {};
    bool m_bHidden = false;
    std::uint8_t m_bySelected = 0;
    std::uint8_t m_bySelectOrder = 0;
    std::int32_t m_nOrder = 0;
    bool m_bBackground = false;
    COLORREF m_crFrame = 0xFFFFFFFFu;
    bool m_bColorKey = true;
    COLORREF m_crKey = 0xFF00FF;
    bool m_bHasPicture = false;
    bool m_bHasSprite = false;
    bool m_bAnimating = false;
    Point m_ptAnimFrom {};
    Point m_ptAnimTo {};
    float m_fContrast = 1.0f;
    float m_fAlpha = 1.0f;
    float m_fSaturation = 1.0f;
    float m_fZoom = 1.0f;
    std::int16_t m_nHue = 0;
    std::int16_t m_nRotate = 0;
    std::int16_t m_nAnimItem = -1;
    bool m_bHalftone = false;
    bool m_bStretch = false;
    bool m_bTile = false;
    bool m_bPlainDraw = false;
    std::uint8_t m_byMirror = 0;
    float m_fAnchorX = LAYOUT_UNSET_F;
    float m_fAnchorY = LAYOUT_UNSET_F;
    std::int16_t m_nCenterX = LAYOUT_UNSET;
    std::int16_t m_nCenterY = LAYOUT_UNSET;
    std::int16_t m_nRightOff = LAYOUT_UNSET;
    std::int16_t m_nBottomOff = LAYOUT_UNSET;
    bool m_bFree = false;
    char m_szText[80] = {};
    char m_szFont[55] = {};
    std::int32_t m_nTextAngle = 0;
    std::uint8_t m_byTextAlign = 0;
    std::int16_t m_nTag = -1;
    LayoutAnimEndFn m_pfnAnimEnd;
    char m_szDll[16] = {};
    std::int32_t m_nResId = 0;
    std::int32_t m_nPicture = -1;
    std::int32_t m_nDrawnPicture = -1;

    // Text fields as GBK bytes (up to the terminator) and their setters,
    // which cut on a character boundary and always leave the terminator.
    QByteArray Name() const { return QByteArray(m_szName); }
    QByteArray Picture() const { return QByteArray(m_szPicture); }
    QByteArray Text() const { return QByteArray(m_szText); }
    QByteArray Font() const { return QByteArray(m_szFont); }
    QByteArray Dll() const { return QByteArray(m_szDll); }
    void SetName(const QByteArray& gbk) { SetField(m_szName, sizeof m_szName, gbk); }
    void SetPicture(const QByteArray& gbk) { SetField(m_szPicture, sizeof m_szPicture, gbk); }
    void SetFont(const QByteArray& gbk) { SetField(m_szFont, sizeof m_szFont, gbk); }
    void SetDll(const QByteArray& gbk) { SetField(m_szDll, sizeof m_szDll, gbk); }
    // The element's text: at most 79 bytes; nullptr changes nothing.
    void SetText(const char* gbk);
    void SetText(const QString& text);

    Rect GetRect() const { return m_rcPos; }
    void SetRect(const Rect& rc) { m_rcPos = rc; }
    void SetPosition(int x, int y) { m_rcPos = Rect::FromXYWH(x, y, m_rcPos.Width(), m_rcPos.Height()); }
    void MoveToElement(const LayoutElement* other)
    {
        if (other)
            SetPosition(other->m_rcPos.left, other->m_rcPos.top);
    }
    void CopyAnchors(const LayoutElement& other);
    // The colour field of the font text.
    COLORREF GetTextColor() const;
    // True when the name holds the text (GBK bytes); never for an empty name.
    bool NameContains(const QByteArray& gbk) const;

    static void SetField(char* field, std::size_t size, const QByteArray& gbk);
};

// Unset anchors hold exactly -9999 (compared bit for bit for the floats).
bool IsAnchorSet(float value);
bool IsAnchorSet(std::int16_t value);

// The colour (field 15) of a font text: fourteen fields are taken off at
// commas and the rest is read as a number.
COLORREF FontTextColor(const QByteArray& fontText);

// Resolves a relative Windows-form path against a base folder ending in a
// backslash: every "..\" takes one level off the base, ".\" parts vanish.
QByteArray ResolveRelativePath(const QByteArray& relative, const QByteArray& base);
QByteArray ResolvePicturePath(const LayoutElement* element, const QByteArray& base);
