#pragma once
// A skinned popup with a main text and five text items. The frame creates and
// configures one at start-up but never shows it. Painted, it draws its skin,
// the main text and the items; an item gets its rectangle when it is drawn,
// and a click on it reports the item to the owner.
#include "foundation/core/Geometry.h"

#include <QCursor>
#include <QFont>
#include <QImage>
#include <QWidget>
#include <array>

class CTaskbarNotifier : public QWidget {
    Q_OBJECT
public:
    struct Item {
        int a = 0;
        int b = 0;
        COLORREF crNormal = 0;
        COLORREF crHover = 0;
        QString text; // at most 63 bytes
        Rect rect;
    };
    static constexpr int kItems = 5;

    CTaskbarNotifier();
    ~CTaskbarNotifier() override;

    // Hidden popup at position and size 0, owned by the owner's window.
    bool Create(QWidget* owner);
    // A built-in bitmap; a component of -1 means no key colour and no region.
    bool SetSkin(unsigned resourceId, int red, int green, int blue);
    // Face and size in tenths of a point; style bits 1 bold, 2 italic,
    // 4 underline.
    void SetTextFont(const QString& face, int tenthsOfPoint, int normalStyle, int hoverStyle);
    void SetTextColor(COLORREF normal, COLORREF second);
    void SetItemTextColor(int ignored, COLORREF normal, COLORREF second);
    void SetTextRect(const Rect& rect) { m_rcText = rect; }
    void SetItemPos(int index, int a, int b);
    void SetItemText(int index, const QString& text);

    const Item& ItemAt(int index) const { return m_items[size_t(index)]; }
    const QFont& NormalFont() const { return m_fontNormal; }
    const QFont& HoverFont() const { return m_fontHover; }
    COLORREF TextColor() const { return m_crText; }
    COLORREF SecondColor() const { return m_crSecond; }
    const Rect& TextRect() const { return m_rcText; }
    int SkinWidth() const { return m_nSkinWidth; }
    int SkinHeight() const { return m_nSkinHeight; }
    // The system's hand cursor, loaded by Create.
    const QCursor& HandCursor() const { return m_hCursor; }

Q_SIGNALS:
    // A left click on an item: its index and the notifier itself (the owner
    // checks that the report comes from its own notifier).
    void ItemClicked(int index, QWidget* notifier);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::array<Item, kItems> m_items {};
    QWidget* m_pOwner = nullptr;
    QFont m_fontNormal;
    QFont m_fontHover;
    COLORREF m_crText = RGB(133, 146, 181);
    COLORREF m_crSecond = RGB(10, 36, 106);
    QImage m_skin;
    Rect m_rcSkin;
    int m_nSkinWidth = 0;
    int m_nSkinHeight = 0;
    Rect m_rcText;
    QString m_strText;
    QCursor m_hCursor { Qt::ArrowCursor };
};
