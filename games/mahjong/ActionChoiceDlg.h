#pragma once
// The claim popup: when the server offers the own player claims on a
// discard (吃, 碰, 杠, 胡, 躺) or asks whether to insist after a three-chows
// claim, a small popup above the own hand lists the offers as rows of small
// tile pictures with the claim's word, counts down ten seconds and then
// passes by itself; a click on a row answers with that offer, the cancel
// button passes. Its pictures are the table layout's elements.
#include "foundation/skin/SkinButton.h"
#include "foundation/skin/SkinShapeDlg.h"
#include "games/mahjong/rules/MahjongAutoPlay.h"
#include "games/mahjong/rules/MahjongMessages.h"
#include "games/mahjong/rules/MahjongRules.h"

#include <QRect>
#include <QRgb>
#include <array>
#include <optional>
#include <vector>

class CMahjongView;
class LayoutElement;

class CActionChoiceDlg : public CSkinShapeDlg {
    Q_OBJECT
public:
    static constexpr int IDD = 2043;
    static constexpr int IDC_CANCEL = 1002;
    static constexpr int kRows = 10;
    static constexpr int kWidth = 190;
    static constexpr int kCountdown = 10;
    static constexpr unsigned kTimer = 1;

    explicit CActionChoiceDlg(CMahjongView* view);
    ~CActionChoiceDlg() override;

    void SetSeat(int seat) { m_nSeat = seat; }
    int Seat() const { return m_nSeat; }
    void SetOptions(const std::vector<ChoiceOption>& options) { m_Options = options; }
    const std::vector<ChoiceOption>& Options() const { return m_Options; }

    // The height the options need: 70, plus 56 per option of up to four
    // tiles and 112 per option of more.
    static int HeightFor(const std::vector<ChoiceOption>& options);
    // The automatic answer: 胡, else a kong, else 碰, else a pass.
    static int AutoChoiceIndex(const std::vector<ChoiceOption>& options);

    void Place(int viewPos);
    void OnCancel();
    void AutoChoose();
    // One countdown tick (the popup's timer 1).
    void OnCountdownTick();
    int Ticks() const { return m_nTicks; }

    struct Row {
        int option = -1;
        QRect rect;
        bool hover = false;
    };
    const std::array<Row, kRows>& Rows() const { return m_Rows; }
    // The row under a client point, -1 for none.
    int RowAt(const QPoint& p) const;
    void Choose(int row);
    void HoverAt(const QPoint& p);

protected:
    bool OnInitDialog() override;
    void OnDrawContent(QPainter& painter) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    const QImage* Picture(const LayoutElement* e) const;
    const QImage* Picture(const QString& name) const;
    void DrawPicture(
        QPainter& p, const QString& name, int x, int y, std::optional<QRgb> keyColor = std::nullopt) const;
    void LiftHandTile(int tile, bool lift);
    void DropLiftedTiles();

    CMahjongView* m_pView;
    CSkinButton m_btnCancel;
    int m_nTicks = kCountdown;
    QRect m_rcCount;
    int m_nSeat = -1;
    std::array<Row, kRows> m_Rows {};
    bool m_bHover = false;
    std::vector<ChoiceOption> m_Options;
    int m_nTimer = 0;
    // Hand copies lifted by a hovered row, with their saved tops.
    std::vector<std::pair<TileId, int>> m_Lifted;
};
