#pragma once
// The emote picker: a popup grid of 10 x 6 cells of 26 pixels, one per
// emote of the emote table. A click on a cell reports its index to the owner
// and closes the popup; losing the focus closes it without a report.
#include <QPointer>
#include <QSize>
#include <QWidget>

class QPainter;

class CFacePickerDlg : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColumns = 10;
    static constexpr int kRows = 6;
    static constexpr int kCell = 26;
    static constexpr int kNone = 60;

    explicit CFacePickerDlg(QWidget* parent = nullptr);
    ~CFacePickerDlg() override;

    // Makes the popup window for `owner` (hidden; the frame places and shows
    // it). False without an owner.
    bool CreatePopup(QWidget* owner);
    static QSize GetPopupSize() { return QSize(kColumns * kCell + 6, kRows * kCell + 6); }
    // The cell under a point (the margin is not subtracted).
    static int HitTest(int x, int y);
    void DrawCell(QPainter& painter, int column, int row, bool hover) const;

    int HoverIndex() const { return m_nHover; }
    QWidget* Owner() const { return m_pOwner; }

Q_SIGNALS:
    // WM_FACE_PICKED: the chosen emote's index, 0-59.
    void FacePicked(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void SetHover(int index);

    QPointer<QWidget> m_pOwner;
    int m_nHover = kNone;
};
