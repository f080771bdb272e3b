/*
 * Arena match result window. The constructor makes the five picture buttons and routes each click
 * by its id. Open stores the record and runs OnInitDialog, again on each later open. OnInitDialog
 * reads the seat names, hides every button, loads the shape, centres the window over the view,
 * places the buttons from the layout or the template, applies the arena kind's rules and starts a
 * 1000 ms countdown. When the countdown reaches zero the close callback runs. 加血 pops up a menu of
 * amounts derived from the arena's health price.
 */
#include "games/landlord-arena/MatchResultDlg.h"

#include "foundation/core/Log.h"
#include "foundation/core/ProgramPaths.h"
#include "foundation/skin/DlgItem.h"
#include "frame/ArenaKind.h"
#include "frame/GameApp.h"
#include "frame/GameFrameDlg.h"
#include "frame/wire/ArenaRecords.h"
#include "layout/GameView.h"

#include <QMenu>
#include <QPainter>
#include <cmath>
#include <limits>

namespace {
// Layout element whose place the button elements are offset from; when it is absent, every button
// takes its template place.
const QString kSheetCorner = QStringLiteral("结果图片-00");

struct PlacedButton {
    int id;
    const char* caption;
    const char* element; // place relative to the sheet's corner element
    const char* picture; // strip in the common image folder
};
// The four buttons the layout places; 确定 is centred on 继续's line.
constexpr PlacedButton kPlaced[] = {
    { CMatchResultDlg::IDC_BUY_HEALTH, "加血", "结果加血-00", "加血.bmp" },
    { CMatchResultDlg::IDC_CONTINUE, "继续", "结果继续-00", "继续.bmp" },
    { CMatchResultDlg::IDC_LEAVE, "离开", "结果退出-00", "离开.bmp" },
    { CMatchResultDlg::IDC_CHANGE_TABLE, "换桌", "结果换桌-00", "换桌.bmp" },
};
} // namespace

CMatchResultDlg::CMatchResultDlg(CGameFrameDlg* frame, CGameView* view, std::function<void()> postClose)
    : CSkinShapeDlg(view)
    , m_pFrame(frame)
    , m_pView(view)
    , m_fnPostClose(std::move(postClose))
    , m_Timers([this](unsigned id) { OnTimer(id); })
{
    setWindowTitle(QStringLiteral("比赛结果"));
    setModal(false);
    m_font = QFont(QStringLiteral("宋体"));
    m_font.setPixelSize(12);
    static const char* const kCaptions[] = { "继续", "离开", "确定", "加血", "换桌" };
    // Ids run upward from IDC_CONTINUE, with the caption at the same index; Button maps an id back
    // by the same offset.
    for (int i = 0; i < 5; ++i) {
        auto* b = new CSkinButtonPic(this);
        const int id = IDC_CONTINUE + i;
        SetDlgItemId(b, id);
        b->setText(QString::fromUtf8(kCaptions[i]));
        b->setFocusPolicy(Qt::NoFocus);
        m_Buttons[std::size_t(i)] = b;
        connect(b, &QPushButton::clicked, this, [this, id] {
            switch (id) {
            case IDC_CONTINUE:
                OnContinue();
                break;
            case IDC_LEAVE:
                OnLeave();
                break;
            case IDC_OK:
                OnOk();
                break;
            case IDC_BUY_HEALTH:
                OnBuyHp();
                break;
            // Any id not listed above, which is the fifth button (换桌).
            default:
                OnChangeTable();
                break;
            }
        });
    }
}

CMatchResultDlg::~CMatchResultDlg() = default;

CSkinButtonPic* CMatchResultDlg::Button(int id) const
{
    const int i = id - IDC_CONTINUE;
    // An id outside the five gives nullptr.
    return i >= 0 && i < int(m_Buttons.size()) ? m_Buttons[std::size_t(i)] : nullptr;
}

std::vector<std::int32_t> CMatchResultDlg::BuyAmounts(std::int32_t base)
{
    std::vector<std::int32_t> amounts;
    // 0.2 is taken as a float and then widened, so the factor is float's nearest value to 0.2. For
    // base 1000 the amounts are 200, 500, 1000 and 2000. For base 3 they are 0, 1, 3 and 6, and
    // the 0 is skipped.
    for (const double k : { double(0.2f), 0.5, 1.0, 2.0 }) {
        // Truncates toward zero; a zero or negative base leaves the list empty.
        const double amount = std::trunc(k * double(base));
        // Nothing below one coin, nothing a 32-bit amount cannot carry.
        if (amount <= 0 || amount > double(std::numeric_limits<std::int32_t>::max()))
            continue;
        amounts.push_back(std::int32_t(amount));
    }
    return amounts;
}

QString CMatchResultDlg::BuyEntryText(std::int32_t coins)
{
    // The cast to long matches %ld on every platform.
    return QString::asprintf("加%ld金币", long(coins));
}

void CMatchResultDlg::PlaySound(const QString& file)
{
    if (CGameApp* app = CGameApp::Instance())
        app->PlaySoundFile(app->GetSoundDir() + file, -1, false);
}

bool CMatchResultDlg::OnInitDialog()
{
    CSkinShapeDlg::OnInitDialog();
    // A seat gets a name only when it is at or below the application's last seat and a frame
    // exists; every other seat stays blank.
    for (std::size_t seat = 0; seat < m_Names.size(); ++seat) {
        const CGameApp* app = CGameApp::Instance();
        const bool onTable = app && int(seat) <= app->GetLastSeat();
        m_Names[seat] = onTable && m_pFrame ? m_pFrame->GetUserNameBySeat(std::uint8_t(seat)) : QString();
    }
    for (CSkinButtonPic* b : m_Buttons)
        b->hide();

    const CGameApp* app = CGameApp::Instance();
    SetShapeFile(app ? app->GetPicDir() + QStringLiteral("result.bmp") : QString(), kShapeKey,
        kShapeTolerance, kFallbackWidth, kFallbackHeight);
    // A window still of zero size after loading the shape is forced to the fallback size.
    if (width() == 0 || height() == 0)
        resize(kFallbackWidth, kFallbackHeight);
    if (m_pView) {
        const QPoint centre = m_pView->mapToGlobal(m_pView->rect().center());
        // Centred on the view's centre in screen coordinates, then lifted by kRaise.
        move(centre.x() - width() / 2, centre.y() - height() / 2 - kRaise);
    }
    PlaceButtons();
    ApplyKind();

    // Each open restarts the countdown from the full count.
    m_nCountdown = kCountdownTicks;
    m_Timers.SetTimer(TIMER_COUNTDOWN, 1000);
    return true;
}

void CMatchResultDlg::PlaceButtons()
{
    const CGameApp* app = CGameApp::Instance();
    const CLayoutController* layout = m_pView ? &m_pView->Layout() : nullptr;
    const bool sheetLayout = layout && layout->FindElementByName(kSheetCorner);
    auto placeOf = [&](const char* element) {
        const Rect r
            = sheetLayout ? layout->GetElementOffsetRect(QString::fromUtf8(element), kSheetCorner) : Rect {};
        // An empty offset rectangle becomes a null QRect, which the caller replaces with the
        // template place.
        return r.IsEmpty() ? QRect() : r.ToQRect();
    };
    // The template's places, for a sheet without the layout's elements: a
    // row along the bottom, 加血 above 继续.
    const int y = height() - 36;
    const int cx = width() / 2;
    auto templatePlace = [&](int id) {
        switch (id) {
        case IDC_CONTINUE:
            return QRect(cx - 106, y, 64, 24);
        case IDC_CHANGE_TABLE:
            return QRect(cx + 42, y, 64, 24);
        case IDC_BUY_HEALTH:
            return QRect(cx - 106, y - 30, 64, 24);
        default:
            return QRect(cx - 32, y, 64, 24);
        }
    };
    auto load = [](CSkinButtonPic* b, const QString& path, const QString& caption, const QRect& place) {
        // A skin strip carries its label; the built-in strip that stands in
        // for a missing one shows the caption.
        const bool found = !path.isEmpty() && FileExists(path);
        b->SetFixedSize(true);
        // A skin strip is drawn at its size with its magenta corners left
        // out; only the built-in stand-in is stretched to the place.
        b->SetBitmapFile(found ? path : QStringLiteral("-"), !found);
        b->setText(found ? QString() : caption);
        b->setGeometry(place);
    };
    const QString common = app ? app->GetCommonImageDir() : QString();
    for (const PlacedButton& placed : kPlaced) {
        const QRect place = placeOf(placed.element);
        // Each placed id is one of the five, so Button returns a button here.
        load(Button(placed.id), common + QString::fromUtf8(placed.picture), QString::fromUtf8(placed.caption),
            place.isNull() ? templatePlace(placed.id) : place);
    }
    // 确定: one frame of its strip, centred on 继续's line.
    CSkinButtonPic* ok = Button(IDC_OK);
    const QString okPath = app ? app->GetPicDir() + QStringLiteral("确定.bmp") : QString();
    // Unlike the other four, 确定's strip comes from the picture folder.
    load(ok, okPath, QStringLiteral("确定"), templatePlace(IDC_OK));
    const QRect line = placeOf("结果继续-00");
    if (!line.isNull() && ok->Image().IsLoaded() && FileExists(okPath)) {
        // One frame of the strip, at least 1 pixel wide. For example, a 60-pixel frame in a
        // 300-pixel window sits at x = 120.
        const int w = std::max(1, ok->FrameWidth());
        ok->setGeometry((width() - w) / 2, line.top(), w, std::max(1, ok->Image().Height()));
    }
}

bool CMatchResultDlg::IsHealthTooLow() const
{
    const UserRecord* me = m_pFrame ? m_pFrame->GetMyUser() : nullptr;
    // No own user record means health does not count as too low.
    return me && !ArenaRoomInfo::HealthMayGoOn(me->gold, m_pFrame->ArenaMinHealth());
}

void CMatchResultDlg::ApplyKind()
{
    if (!m_pFrame)
        return;
    const bool looker = m_pFrame->IsLooker();
    // A looker sees only 确定; a player sees the buttons in the arena info's mask.
    const std::uint8_t shown = looker ? std::uint8_t(kResultOk) : m_pFrame->ArenaInfo().resultButtons;
    Button(IDC_CONTINUE)->setVisible(shown & kResultContinue);
    Button(IDC_LEAVE)->setVisible(shown & kResultLeave);
    Button(IDC_CHANGE_TABLE)->setVisible(shown & kResultChangeTable);
    Button(IDC_OK)->setVisible(shown & kResultOk);

    const ArenaKind kind = m_pFrame->GetArenaKind();
    const auto hand
        = HandResult::Decode(m_pFrame->HandResultBlock().constData(), m_pFrame->HandResultBlock().size());
    const bool mayContinue = hand && hand->mayContinue != 0;
    bool continueOn = true;
    // A hand result that does not decode counts as not allowing continue. A coin arena also needs
    // enough health, a points cycle needs only the flag, and other kinds always enable 继续.
    if (kind == ArenaKind::CoinArena)
        continueOn = mayContinue && !IsHealthTooLow();
    else if (kind == ArenaKind::PointsCycle)
        continueOn = mayContinue;
    Button(IDC_CONTINUE)->setEnabled(continueOn);
    // Low health in the coin arena: health can be bought here, so that the
    // player can go on.
    Button(IDC_BUY_HEALTH)->setVisible(!looker && kind == ArenaKind::CoinArena && IsHealthTooLow());
}

void CMatchResultDlg::EnableContinue(bool enable)
{
    Button(IDC_CONTINUE)->setEnabled(enable);
    // Once continuing is allowed, the 加血 button is hidden.
    if (enable)
        Button(IDC_BUY_HEALTH)->hide();
}

void CMatchResultDlg::OnTimer(unsigned id)
{
    if (id != TIMER_COUNTDOWN)
        return;
    // The counter goes down from kCountdownTicks, one step per tick. The tick that finds 0 stops
    // the timer and calls close, which happens only for a created window. The countdown area is
    // repainted on every tick.
    if (m_nCountdown == 0) {
        m_Timers.KillTimer(TIMER_COUNTDOWN);
        if (IsCreated() && m_fnPostClose)
            m_fnPostClose();
    }
    update(CountdownRect());
    --m_nCountdown;
}

void CMatchResultDlg::OnContinue()
{
    if (!m_pFrame || m_pFrame->IsLooker())
        return;
    // The sound plays even when the send fails. 继续 is disabled only after a successful send, so a
    // failed send can be tried again.
    PlaySound(QStringLiteral("Hit.wav"));
    if (m_pFrame->SendContinue())
        Button(IDC_CONTINUE)->setEnabled(false);
}

void CMatchResultDlg::OnLeave()
{
    if (m_fnPostClose)
        m_fnPostClose();
}

void CMatchResultDlg::OnOk()
{
    // Only hides the window: the object stays, and the next Open reinitialises it.
    m_Timers.KillTimer(TIMER_COUNTDOWN);
    if (m_pBuyMenu)
        m_pBuyMenu->close();
    hide();
}

void CMatchResultDlg::OnChangeTable()
{
    if (!m_pFrame || m_pFrame->IsLooker())
        return;
    // The window closes only when the table-change request was sent.
    if (m_pFrame->SendChangeTable())
        OnOk();
}

void CMatchResultDlg::OnBuyHp()
{
    if (!m_pFrame || m_pFrame->IsLooker())
        return;
    // Old amounts are cleared, so a slot not filled by this menu reads 0 and is ignored in
    // OnBuyHpChoice.
    m_BuyAmounts.fill(0);
    delete m_pBuyMenu;
    m_pBuyMenu = new QMenu(this);
    m_pBuyMenu->setAttribute(Qt::WA_DeleteOnClose);
    int slot = 0;
    for (const std::int32_t amount : BuyAmounts(m_pFrame->ArenaHealthPrice())) {
        // Command ids kFirstBuyCommand + slot map back to m_BuyAmounts. BuyAmounts gives at most
        // four amounts, so at most slots 0 to 3 are used.
        const int command = kFirstBuyCommand + slot;
        m_BuyAmounts[std::size_t(slot++)] = amount;
        QAction* entry = m_pBuyMenu->addAction(BuyEntryText(amount));
        entry->setData(command);
        connect(entry, &QAction::triggered, this, [this, command] { OnBuyHpChoice(command); });
    }
    // The menu's bottom-left corner at the button's top-left corner.
    CSkinButtonPic* buy = Button(IDC_BUY_HEALTH);
    const QPoint corner = buy->mapToGlobal(QPoint(0, 0));
    // The menu's height comes from its size hint, so its bottom edge meets the button's top.
    m_pBuyMenu->popup(QPoint(corner.x(), corner.y() - m_pBuyMenu->sizeHint().height()));
}

void CMatchResultDlg::OnBuyHpChoice(int commandId)
{
    const int slot = commandId - kFirstBuyCommand;
    // Out-of-range slots are ignored, and so are zero amounts, which mark unfilled slots.
    if (!m_pFrame || slot < 0 || slot >= int(m_BuyAmounts.size()))
        return;
    const std::int32_t amount = m_BuyAmounts[std::size_t(slot)];
    if (amount > 0)
        m_pFrame->SendBuyHealth(amount);
}

void CMatchResultDlg::Open(const QByteArray& record)
{
    SetRecord(record);
    // A second open reinitialises in place: names, shape, button places, visibility and countdown
    // are all set again.
    if (IsCreated())
        OnInitDialog();
    else
        Create();
    show();
    raise();
    update();
}

void CMatchResultDlg::reject()
{
    // Escape or close dismisses the window only while 确定 is shown; otherwise it is ignored.
    if (Button(IDC_OK)->isVisibleTo(this))
        OnOk();
}
