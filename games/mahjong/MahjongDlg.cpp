// The mahjong main dialog: construction, start-up and skin, the own
// player's decisions (discard, missing suit, claim answers) with the own
// discard applied at once, the missing-suit choice and marks, the result
// sheet and the reset of a hand.
#include "games/mahjong/MahjongDlg.h"

#include "foundation/core/Log.h"
#include "foundation/skin/SkinButton.h"
#include "frame/ChatMarkup.h"
#include "frame/GameApp.h"
#include "frame/wire/MessageIds.h"
#include "games/mahjong/ActionChoiceDlg.h"
#include "games/mahjong/MahjongSetDlg.h"

using namespace Mahjong;

// Gives the result sheet access to the dialog's seats, state and clock through a narrow interface;
// each call forwards to the dialog, so the host must not outlive it.
class CMahjongDlg::ResultHost : public IMahjongResultHost {
public:
    explicit ResultHost(CMahjongDlg* dlg)
        : m_dlg(dlg)
    {
    }
    QString GetUserNameBySeat(std::uint8_t seat) const override { return m_dlg->GetUserNameBySeat(seat); }
    int OwnSeat() const override { return m_dlg->OwnSeat(); }
    int DealerSeat() const override { return m_dlg->m_State.m_byDealer; }
    bool OwnSeatWon() const override
    {
        const int mine = m_dlg->OwnSeat();
        // A seat outside 0 to 3 counts as not won instead of indexing past the seats.
        return mine >= 0 && m_dlg->m_State.m_Seats[std::size_t(mine)].won != 0;
    }
    bool IsLooker() const override { return m_dlg->IsLooker(); }
    int GameType() const override { return m_dlg->m_nGameType; }
    bool SendReady() override { return m_dlg->SendReady(nullptr, 0); }
    void PostClose() override { m_dlg->PostClose(); }
    CTurnClock* TableClock() override { return &m_dlg->m_View.Clock(); }

private:
    CMahjongDlg* m_dlg;
};

CMahjongDlg::CMahjongDlg()
    : CGameFrameDlg(&m_View, Edition::Edition2014())
    , m_View(this)
    , m_pResultHost(std::make_unique<ResultHost>(this))
{
    // The rules get their sizes first, and are pointed at m_State so that rule checks read the
    // dialog's own live state.
    m_Rules.Init(kSeats, kTiles);
    ResetHandState();
    m_State.m_byState = 0;
    // No seat has a missing suit yet, and -1 keeps ShowMissingSuitMarks from marking anyone.
    m_State.m_nMissingSuit = { -1, -1, -1, -1 };
    m_Rules.m_pState = &m_State;
}

CMahjongDlg::~CMahjongDlg()
{
    // The result sheet is destroyed first, while the host and view it points at still exist.
    m_ResultDlg.reset();
    m_Timers.KillAll();
}

int CMahjongDlg::OwnSeat() const
{
    const std::uint8_t seat = GetMySeat();
    // Any seat value of 4 or more becomes -1.
    return seat < 4 ? seat : -1;
}

MahjongTurnGroup CMahjongDlg::TurnGroup() const
{
    // Collects the per-turn fields into one value, copied rather than referenced.
    MahjongTurnGroup g;
    g.reserved4 = m_Reserved4;
    g.reserved1 = m_TurnReserved1;
    g.lastDiscardSeat = m_nLastDiscardSeat;
    g.reserved3 = m_TurnReserved3;
    g.thinkTime = m_nThinkTime;
    g.reserved12 = m_TurnReserved;
    g.choicePending = m_bChoicePending;
    g.questionPending = m_bQuestionPending;
    return g;
}

int CMahjongDlg::PosOf(int seat) const
{
    CGameApp* app = CGameApp::Instance();
    // Returns 255 for an invalid seat or when there is no application.
    if (seat < 0 || seat > 3 || !app)
        return 255;
    return app->SeatToView(std::uint8_t(seat));
}

// ---- Start-up ----------------------------------------------------------------------

bool CMahjongDlg::OnInitDialog()
{
    const bool ok = CGameFrameDlg::OnInitDialog();
    // A failed view creation makes start-up fail even when the base succeeded.
    if (m_bViewFailed)
        return false;
    return ok;
}

void CMahjongDlg::CreateGameView()
{
    CGameFrameDlg::CreateGameView();
    // When the view cannot load its pictures or layout, the failure is recorded for OnInitDialog
    // and the dialog asks to close.
    if (!m_View.OnCreate()) {
        // The view has told the player why; the program ends.
        m_bViewFailed = true;
        SetEndReason(
            QStringLiteral("the start-up failed: the table's pictures or layout files did not load"));
        PostClose();
    }
}

void CMahjongDlg::CalcPanelSizes()
{
    CGameFrameDlg::CalcPanelSizes();
    // Replaces whatever panel width the base computed with a fixed 180.
    m_nPanelWidth = 180;
}

void CMahjongDlg::LoadSkinBitmaps(const QString& skinFolder)
{
    CGameFrameDlg::LoadSkinBitmaps(skinFolder);
    // The lobby skin keeps only the base's pictures; the table buttons are skinned for other
    // skins.
    if (skinFolder.contains(QStringLiteral("LobbyView")))
        return;
    CGameApp* app = CGameApp::Instance();
    if (!app)
        return;
    const QString common = app->GetCommonImageDir();
    if (auto* start = qobject_cast<CSkinRgnButton*>(m_View.Button(CMahjongView::IDC_START)))
        start->SetBitmapFile(common + QStringLiteral("开始.bmp"), false);
    const std::pair<int, const char*> strips[]
        = { { CMahjongView::IDC_AUTOPLAY, "smallbutton.bmp" }, { CMahjongView::IDC_WAN, "按钮万.bmp" },
              { CMahjongView::IDC_TIAO, "按钮条.bmp" }, { CMahjongView::IDC_TONG, "按钮筒.bmp" } };
    for (const auto& [id, file] : strips)
        if (CSkinButton* b = m_View.Button(id))
            b->SetBitmapFile(common + QString::fromUtf8(file), false, 0, 0, b->text());
    m_View.PlaceButtons();
}

void CMahjongDlg::OnUserSeated(const UserRecord* seatRecord)
{
    // Reacts only when the own user becomes seated outside a game; other users' records and other
    // statuses are ignored.
    if (!seatRecord || seatRecord->userId != m_dwUserID || seatRecord->status != UserStatusCode::Seated
        || IsPlaying())
        return;
    if (CSkinButton* start = m_View.Button(CMahjongView::IDC_START))
        start->show();
    // Starts the ready countdown at the own view position, with 30 passed as its length.
    m_View.Clock().Start(CMahjongView::kOwnPos, 30, CMahjongView::TIMER_READY);
}

void CMahjongDlg::ShowSettings()
{
    CMahjongSetDlg* set = m_View.SetDlg();
    if (!set)
        return;
    // Created and loaded only on first use, so later openings keep the settings already on the
    // dialog.
    if (!set->IsCreated()) {
        set->Create();
        set->LoadSettings();
    }
    set->ShowCentered();
    set->show();
    set->raise();
}

// ---- Own decisions -------------------------------------------------------------------

void CMahjongDlg::SendDiscard()
{
    const int mine = OwnSeat();
    // Only the seat whose turn it is can discard, and only in state 2; lookers and unseated
    // players send nothing.
    if (m_State.m_byState != 2 || IsLooker() || mine < 0 || m_State.m_nCurrentSeat != mine)
        return;
    // The raised tile is the player's selection; with none raised, a system line asks for one.
    const int raised = m_View.GetRaisedTile(mine);
    if (raised == -1) {
        AddChatLine(QStringLiteral("<c=255>系统消息：请选择你要出的牌！"));
        return;
    }
    const TileId tile = TileId(raised);
    // The rules can refuse the tile with a reason, which is shown as a system line.
    const DiscardCheckResult check = m_Rules.CheckDiscard(mine, &tile, 1);
    if (check.refused) {
        AddChatLine(QStringLiteral("<c=255>系统消息：<c=100>%1！").arg(check.text));
        return;
    }
    // The lie tile may be stored with or without the drawn tile's +1000:
    // both name the same tile.
    if (m_State.m_bLying[std::size_t(mine)] && (m_nLieTile < 0 || tile % 1000 != m_nLieTile % 1000)) {
        // Reached when the seat is lying and the tile differs; a lie tile of 1005 with a chosen 5
        // would have matched, since both reduce to 5.
        AddChatLine(
            QStringLiteral("<c=255>系统消息：<c=100>躺下不能手动出牌  %1,%2").arg(tile).arg(m_nLieTile));
        return;
    }
    const auto& hand = m_State.m_Seats[std::size_t(mine)].tiles.hand;
    if (!m_Rules.CanDiscard(hand.data(), kHandSlots, m_State.m_nMissingSuit[std::size_t(mine)], tile))
        return;
    MahjongDiscardBody body;
    body.seat = std::uint8_t(mine);
    body.tile = tile;
    const QByteArray bytes = body.Encode();
    // Nothing changes locally unless the send succeeds. From here on the own discard is applied at
    // once instead of waiting for the server.
    if (SendGameMessage(MJM_C_DISCARD, bytes.constData(), std::uint32_t(bytes.size())) <= 0)
        return;
    // Strips the drawn-tile marker, so 1007 becomes 7.
    const TileId t = tile >= 1000 ? TileId(tile - 1000) : tile;
    CGameApp* app = CGameApp::Instance();
    // The turn moves to the previous seat; without an application the fallback is (mine + 3) % 4,
    // so seat 0 hands the turn to 3.
    m_State.m_nCurrentSeat = app ? app->PrevSeat(std::uint8_t(mine)) : std::uint8_t((mine + 3) % 4);
    m_nLastDiscardSeat = std::uint8_t(mine);
    // With the discard already in the row, the server's later echo finds it there and TakeDiscard
    // leaves the hand alone.
    TakeDiscard(mine, t, true);
    m_State.m_nLastDiscard = t;
    // The raised set holds the tile as chosen, possibly with its +1000, so that form is the one
    // erased.
    m_View.m_RaisedSet.erase(tile);
    m_View.UpdateSeatHand(mine, false, true);
    m_View.Clock().ShowWaiting();
    m_View.update();
    m_View.ShowAction(mine, t, nullptr, true);
    m_View.RedrawTable(true, false);
}

void CMahjongDlg::SendMissingSuit(int suit)
{
    const int mine = OwnSeat();
    // Only in state 1 and for suits 0 to 2; the choice buttons are hidden only after a successful
    // send.
    if (m_State.m_byState != 1 || IsLooker() || mine < 0 || suit < 0 || suit > 2)
        return;
    MahjongMissingSuitBody body;
    body.seat = std::uint8_t(mine);
    body.suit = std::int16_t(suit);
    const QByteArray bytes = body.Encode();
    if (SendGameMessage(MJM_C_MISSING_SUIT, bytes.constData(), std::uint32_t(bytes.size())) > 0)
        ShowMissingSuitChoice(false);
}

void CMahjongDlg::AutoChooseMissingSuit()
{
    const int mine = OwnSeat();
    const CSkinButton* wan = m_View.Button(CMahjongView::IDC_WAN);
    // Runs only while the suit buttons are showing, so an automatic choice never follows one the
    // player has already sent.
    if (m_State.m_byState != 1 || mine < 0 || !wan || !wan->isVisible())
        return;
    const auto& hand = m_State.m_Seats[std::size_t(mine)].tiles.hand;
    SendMissingSuit(MahjongAutoPlay::ChooseMissingSuit(hand.data(), kHandSlots));
}

bool CMahjongDlg::SendChoice(int, const ChoiceOption& option, bool popup)
{
    // Answers are accepted only in states 3 and 4.
    if (m_State.m_byState != 3 && m_State.m_byState != 4) {
        AddChatLine(QStringLiteral("<c=255>系统消息：当前不是选择状态！"));
        return false;
    }
    if (IsLooker()) {
        AddChatLine(QStringLiteral("<c=255>系统消息：旁观不能选择！"));
        return false;
    }
    const int mine = OwnSeat();
    MahjongChoiceBody body;
    // An unseated sender is encoded as kNoSeat.
    body.seat = std::uint8_t(mine < 0 ? kNoSeat : mine);
    body.option = option;
    const QByteArray bytes = body.Encode();
    // The same body goes out as an insist answer in the question state and as a claim choice
    // otherwise.
    const std::uint32_t id = m_State.m_byState == kStateQuestion ? MJM_C_INSIST : MJM_C_CHOICE;
    if (SendGameMessage(id, bytes.constData(), std::uint32_t(bytes.size())) > 0)
        m_State.m_byState = 5;
    if (popup && m_View.ChoicePopup()) {
        // The popup may be the caller: it goes once the call has returned.
        QMetaObject::invokeMethod(
            &m_View, [this] { m_View.DestroyChoicePopup(); }, Qt::QueuedConnection);
        // Hidden now so it vanishes at once, although its destruction waits for the queued call.
        if (m_View.ChoicePopup())
            m_View.ChoicePopup()->hide();
        m_View.update();
    }
    return true;
}

void CMahjongDlg::AutoDiscard()
{
    const int mine = OwnSeat();
    if (mine < 0 || m_State.m_nCurrentSeat != mine)
        return;
    // Lets the view choose the tile, then sends it through SendDiscard's usual checks.
    m_View.ChooseAutoDiscard(mine);
    SendDiscard();
}

// ---- Taking a discard ----------------------------------------------------------------

bool CMahjongDlg::TakeDiscard(int seat, TileId tile, bool clearHighlight)
{
    // Records a discard in a seat's row and removes one tile for it from the hand. Returns false
    // for a bad seat or a tile the row already holds.
    if (seat < 0 || seat > 3)
        return false;
    SeatTiles& t = m_State.m_Seats[std::size_t(seat)].tiles;
    bool appended = false;
    // A tile already in the row is not added twice, and a full row adds nothing; in both cases the
    // hand keeps its tiles.
    if (std::find(t.discards.begin(), t.discards.end(), tile) == t.discards.end()) {
        const auto slot = std::find(t.discards.begin(), t.discards.end(), TileId(-1));
        if (slot != t.discards.end()) {
            *slot = tile;
            appended = true;
        }
    }
    // The first hand tile carrying the +1000 marker loses it, so 1012 becomes 12; this happens
    // even when nothing was appended.
    if (clearHighlight)
        for (TileId& h : t.hand)
            if (h >= 1000 && h <= 1999) {
                h = TileId(h - 1000);
                break;
            }
    // A discard the row already held (the server's echo of the own discard,
    // or a repeated message) has left the hand already.
    if (!appended)
        return false;
    // Looks for the tile as it is, then with its +1000 marker, then a -2000 entry, and finally the
    // smallest tile below -9.
    auto it = std::find(t.hand.begin(), t.hand.end(), tile);
    if (it == t.hand.end() && tile >= 0)
        it = std::find(t.hand.begin(), t.hand.end(), TileId(tile + 1000));
    if (it == t.hand.end())
        it = std::find(t.hand.begin(), t.hand.end(), TileId(-2000));
    if (it == t.hand.end()) {
        // Only a face-down tile stands for an unseen discard: a face-up
        // tile the hand holds (一万 is id 0) is never taken in its place.
        for (auto h = t.hand.begin(); h != t.hand.end(); ++h)
            if (*h < -9 && (it == t.hand.end() || *h < *it))
                it = h;
    }
    // If nothing matched, the hand stays as it is, but the discard still counts as appended.
    if (it != t.hand.end())
        *it = -1;
    return true;
}

// ---- Missing suit ----------------------------------------------------------------------

void CMahjongDlg::ShowMissingSuitChoice(bool show)
{
    // Does nothing outside state 1.
    if (m_State.m_byState != 1)
        return;
    CLayoutController& layout = m_View.Layout();
    LayoutElement* text = layout.FindElementByName(QStringLiteral("静止文字-00"));
    LayoutElement* back = layout.FindElementByName(QStringLiteral("定缺底图-00"));
    auto buttons = [this](bool on) {
        for (int id : { CMahjongView::IDC_WAN, CMahjongView::IDC_TIAO, CMahjongView::IDC_TONG })
            if (CSkinButton* b = m_View.Button(id))
                b->setVisible(on);
        m_View.update();
    };
    // Lookers only see the waiting text, never the suit buttons.
    if (IsLooker()) {
        if (text) {
            text->SetText(QStringLiteral("等待其他玩家定缺。。。"));
            layout.ShowElement(text, true, true);
        }
        return;
    }
    if (show) {
        layout.ShowElement(text, false, true);
        layout.ShowElement(back, true, true);
        buttons(true);
        return;
    }
    // After a choice, the buttons go, the waiting text shows and the backdrop is hidden.
    buttons(false);
    if (text) {
        text->SetText(QStringLiteral("等待其他玩家定缺。。。"));
        layout.ShowElement(text, true, true);
    }
    layout.ShowElement(back, false, true);
}

void CMahjongDlg::HideMissingSuitChoice()
{
    CLayoutController& layout = m_View.Layout();
    // Hides everything regardless of state, unlike ShowMissingSuitChoice.
    layout.ShowElementByName(QStringLiteral("静止文字-00"), false, true);
    layout.ShowElementByName(QStringLiteral("定缺底图-00"), false, true);
    for (int id : { CMahjongView::IDC_WAN, CMahjongView::IDC_TIAO, CMahjongView::IDC_TONG })
        if (CSkinButton* b = m_View.Button(id))
            b->hide();
    m_View.update();
}

void CMahjongDlg::ShowMissingSuitMarks(bool redraw)
{
    static const char* const groups[3] = { "图片万", "图片条", "图片筒" };
    for (int seat = 0; seat < 4; ++seat) {
        // Seats with no choice (-1) or an out-of-range suit get no mark. The group name and view
        // position pick the element, so suit 1 at position 2 is 图片条-02.
        const int suit = m_State.m_nMissingSuit[std::size_t(seat)];
        if (suit < 0 || suit > 2)
            continue;
        m_View.Layout().ShowElement(
            m_View.Layout().FindElement("%s-%02d", groups[suit], PosOf(seat)), true, redraw);
    }
}

void CMahjongDlg::ShowWindRainCounts(bool redraw)
{
    CLayoutController& layout = m_View.Layout();
    for (int seat = 0; seat < 4; ++seat) {
        const int v = PosOf(seat);
        // Each seat's counts go to the elements at its view position; an element missing from the
        // layout is skipped.
        if (LayoutElement* wind = layout.FindElement("刮风-%02d", v)) {
            wind->SetText(QStringLiteral("刮风：%1").arg(m_State.m_nWindCount[std::size_t(seat)]));
            layout.ShowElement(wind, true, redraw);
        }
        if (LayoutElement* rain = layout.FindElement("下雨-%02d", v)) {
            rain->SetText(QStringLiteral("下雨：%1").arg(m_State.m_nRainCount[std::size_t(seat)]));
            layout.ShowElement(rain, true, redraw);
        }
    }
}

// ---- Reset and result ------------------------------------------------------------------

void CMahjongDlg::ResetHandState()
{
    for (MahjongSeat& seat : m_State.m_Seats) {
        seat.won = 0;
        seat.byte1 = 255;
        seat.tiles = SeatTiles();
    }
    m_State.m_byStatus = {};
    for (int i = 0; i < kWallSize; ++i)
        m_State.m_Wall[std::size_t(i)] = { std::uint8_t(i), 0, -1 };
    m_State.m_byDealer = 255;
    m_State.byte1214 = 255;
    m_State.bytes1215 = {};
    m_State.byte1218 = 0;
    m_State.m_nCurrentSeat = 255;
    m_State.m_nLastDiscard = -1;
    m_State.m_nWildIndicator = -1;
    m_State.m_nWildPos = -1;
    m_State.m_nWildTile = -1;
    m_State.short6 = 0;
    m_State.short1224 = -1;
    m_State.m_HandExtras = {};
    m_State.byte0 = 0;
    m_State.byte1 = 0;
    m_State.byte4 = 1;
    m_Reserved4 = 0;
    m_TurnReserved = {};
    m_TurnReserved1 = 0;
    m_TurnReserved3 = 0;
    m_bChoicePending = {};
    m_bQuestionPending = {};
    // Every seat's think time goes back to 15.
    m_nThinkTime = { 15, 15, 15, 15 };
    m_nLastDiscardSeat = 255;
    m_View.m_RaisedSet.clear();
    // The state is reset even before the view exists, as in the constructor; the view clean-up
    // below runs only once the view has been created.
    if (!m_View.IsCreatedView())
        return;
    m_View.HideDealerMarks(false);
    m_View.ClearSeatDiscards(-1, false);
    m_View.ClearSeatTiles(-1, false);
    m_View.Clock().Hide(false, true);
    m_View.Layout().RemoveElements(QStringLiteral("new_百搭"), false);
    m_View.DestroyChoicePopup();
    m_View.update();
}

void CMahjongDlg::ShowResult(const MahjongResult& result)
{
    // Any earlier sheet is destroyed first, so if the new result is refused, no sheet is shown at
    // all.
    m_ResultDlg.reset();
    auto dlg = std::make_unique<CMahjongResultDlg>(m_pResultHost.get(), &m_View, this);
    if (!dlg->SetResult(result))
        return;
    m_ResultDlg = std::move(dlg);
    m_ResultDlg->Create();
    m_ResultDlg->show();
    m_ResultDlg->update();
    // A minimized table window is restored and brought forward so that the result is seen.
    if (window()->isMinimized()) {
        window()->showNormal();
        window()->raise();
        window()->activateWindow();
    }
}
