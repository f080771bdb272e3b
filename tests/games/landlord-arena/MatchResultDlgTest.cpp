// The arena result window: which buttons each arena kind gets, the buy
// menu's amounts and the 560020 it sends, the sends of 继续 and 换桌, and
// the countdown that closes the client.
#include "tests/games/landlord-arena/ArenaTestTable.h"

#include "foundation/core/ByteIo.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>

#include <limits>

using namespace ArenaTest;

namespace {
// One row of the ButtonsByArenaKind table, read by aggregate initialisation in declaration order.
// The flags run cont, leave, change, ok, buy, which differs from the order ShownButtons lists them
// in.
struct ButtonCase {
    const char* what;
    QString kind;
    bool looker;
    std::int32_t ownHealth;
    bool mayContinue;
    // Shown buttons and whether 继续 is enabled.
    bool cont, leave, change, ok, buy;
    bool continueOn;
};

// The buttons shown, as "继续 离开 ..." in id order.
QString ShownButtons(CMatchResultDlg& dlg)
{
    // Builds the comparison string from the buttons' actual visibility, so any button shown or
    // hidden beyond a row's flags changes the string and fails the check.
    QStringList shown;
    // The fixed order 继续 离开 确定 加血 换桌 must match the order the test appends its expected names,
    // because the two strings are compared whole.
    const std::pair<int, const char*> names[] = { { CMatchResultDlg::IDC_CONTINUE, "继续" },
        { CMatchResultDlg::IDC_LEAVE, "离开" }, { CMatchResultDlg::IDC_OK, "确定" },
        { CMatchResultDlg::IDC_BUY_HEALTH, "加血" }, { CMatchResultDlg::IDC_CHANGE_TABLE, "换桌" } };
    for (const auto& [id, name] : names)
        if (dlg.Button(id)->isVisible())
            shown << QString::fromUtf8(name);
    return shown.join(u' ');
}

// Opens the window after a hand with the own health and the room's
// minimum 20.
void FinishHand(ArenaTable& t, std::int32_t ownHealth, bool mayContinue)
{
    // The order matters. The seat's health and the room's minimum of 20 and price of 7 are set
    // before the result, so the window opens knowing both. Price 7 also gives the buy menu amounts
    // of 1, 3, 7 and 14.
    t.SeatUsers(ownHealth);
    t.RoomInfo(20, 7);
    const QByteArray record = ArenaResult(Hands());
    // The landlord game-over goes through OnGameMessage with the arena record first. The
    // HandResult that follows carries each seat's health and the continue flag the buttons depend
    // on.
    t.Dlg().OnGameMessage(Landlord::LLM_GAME_OVER, record.constData(), std::uint32_t(record.size()));
    t.HandResultMsg({ -5, 3, 2 }, { ownHealth, 60, 60 }, mayContinue);
}
} // namespace

TEST(MatchResultDlg, ButtonsByArenaKind)
{
    // Worked row: "coin arena, low health" reads cont, leave, change true, ok false, buy true,
    // continueOn false. The expected string is then "继续 离开 加血 换桌", with 继续 shown but disabled.
    const ButtonCase cases[] = {
        { "coin arena", kCoin, false, 80, true, true, true, true, false, false, true },
        { "coin arena, low health", kCoin, false, 10, true, true, true, true, false, true, false },
        // The server's boundary: exactly at the minimum (20) the seat buys
        // health before it goes on; one above, it goes on.
        { "coin arena, health at the minimum", kCoin, false, 20, false, true, true, true, false, true,
            false },
        { "coin arena, health above the minimum", kCoin, false, 21, true, true, true, true, false, false,
            true },
        { "coin arena, may not continue", kCoin, false, 80, false, true, true, true, false, false, false },
        { "points cycle", kPoints, false, 10, false, true, true, true, false, false, false },
        { "free arena", kFree, false, 10, false, true, true, false, false, false, true },
        { "knockout", kKnockout, false, 80, true, false, false, false, true, false, false },
        { "coin arena looker", kCoin, true, 10, true, false, false, false, true, false, false },
    };
    // Each case gets a fresh table, so no window or recorded send carries over from the previous
    // kind.
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.what);
        ArenaTable t;
        ASSERT_TRUE(t.Start(c.kind, c.looker));
        FinishHand(t, c.ownHealth, c.mayContinue);
        CMatchResultDlg* dlg = t.Result();
        ASSERT_NE(dlg, nullptr);
        QStringList expected;
        if (c.cont)
            expected << QStringLiteral("继续");
        if (c.leave)
            expected << QStringLiteral("离开");
        if (c.ok)
            expected << QStringLiteral("确定");
        if (c.buy)
            expected << QStringLiteral("加血");
        if (c.change)
            expected << QStringLiteral("换桌");
        EXPECT_EQ(ShownButtons(*dlg), expected.join(u' '));
        // Only a shown 继续 has its enabled state checked; for kinds without it, continueOn is not
        // consulted.
        if (c.cont) {
            EXPECT_EQ(dlg->Button(CMatchResultDlg::IDC_CONTINUE)->isEnabled(), c.continueOn);
        }
        // Whatever the kind, looker or health, the countdown starts full.
        EXPECT_EQ(dlg->Countdown(), CMatchResultDlg::kCountdownTicks);
    }
}

TEST(MatchResultDlg, BuyAmountsFollowTheBasePrice)
{
    // The largest int32 base checks the arithmetic at the top of the range, where doubling no
    // longer fits in 32 bits.
    const std::int32_t max = std::numeric_limits<std::int32_t>::max();
    const std::pair<std::int32_t, std::vector<std::int32_t>> cases[] = {
        { 7, { 1, 3, 7, 14 } }, // 0.2 x 7 = 1.4000001
        { 4, { 2, 4, 8 } }, // 0.2 x 4 = 0.8000001: no entry
        { 0, {} }, { -10, {} }, { max, { 429496735, max / 2, max } }, // 2 x base leaves 32 bits: no entry
    };
    for (const auto& [base, amounts] : cases)
        EXPECT_EQ(CMatchResultDlg::BuyAmounts(base), amounts) << base;
    EXPECT_EQ(CMatchResultDlg::BuyEntryText(14), QStringLiteral("加14金币"));
}

TEST(MatchResultDlg, TheBuyMenuSendsTheChosenAmountAndHealthBringsContinueBack)
{
    ArenaTable t;
    ASSERT_TRUE(t.Start(kCoin));
    FinishHand(t, 10, true);
    CMatchResultDlg* dlg = t.Result();
    ASSERT_NE(dlg, nullptr);
    // 加血 is visible here because own health 10 is below the minimum of 20, so the click opens the
    // menu.
    dlg->Button(CMatchResultDlg::IDC_BUY_HEALTH)->click();
    ASSERT_NE(dlg->BuyMenu(), nullptr);
    QStringList entries;
    std::vector<int> ids;
    // Each action's data holds the id it is dispatched by, read alongside its text so both lists
    // can be checked in menu order.
    for (QAction* a : dlg->BuyMenu()->actions()) {
        entries << a->text();
        ids.push_back(a->data().toInt());
    }
    EXPECT_EQ(entries.join(u'|'), QStringLiteral("加1金币|加3金币|加7金币|加14金币"));
    EXPECT_EQ(ids, (std::vector<int> { 2000, 2001, 2002, 2003 }));

    // The third entry is 加7金币, so the coin field of the single 560020 body must be 7. The other
    // fields come from Start's /UserID:11, /RoomType:3 and /MatchID:5, each little-endian 32-bit.
    dlg->BuyMenu()->actions()[2]->trigger();
    const auto buys = t.Dlg().Bodies(ArenaMsgId::BuyHealth);
    ASSERT_EQ(buys.size(), 1u);
    // {user id, room type, match id, coins}
    EXPECT_EQ(buys[0].toHex(),
        QByteArray("0b000000"
                   "03000000"
                   "05000000"
                   "07000000"));

    // Health bought up to the minimum is not yet enough; above it, 继续
    // comes back.
    t.Dlg().Route(ArenaMsgId::HealthUpdate, HealthUpdate { 20, QString() }.Encode());
    // The already open window reacts in place to each HealthUpdate; the test keeps the same dlg
    // pointer throughout.
    EXPECT_FALSE(dlg->Button(CMatchResultDlg::IDC_CONTINUE)->isEnabled());
    EXPECT_TRUE(dlg->Button(CMatchResultDlg::IDC_BUY_HEALTH)->isVisible());
    t.Dlg().Route(ArenaMsgId::HealthUpdate, HealthUpdate { 21, QString() }.Encode());
    EXPECT_TRUE(dlg->Button(CMatchResultDlg::IDC_CONTINUE)->isEnabled());
    EXPECT_FALSE(dlg->Button(CMatchResultDlg::IDC_BUY_HEALTH)->isVisible());
}

// The buy menu opens upwards from 加血 and is its items and its one-pixel
// frame, with no empty band above, below or beside them; the skin's left
// bar runs its whole height.
TEST(MatchResultDlg, TheBuyMenuIsItsItemsWithNoEmptyBand)
{
    ArenaTable t;
    ASSERT_TRUE(t.Start(kCoin));
    FinishHand(t, 10, true);
    CMatchResultDlg* dlg = t.Result();
    ASSERT_NE(dlg, nullptr);
    CSkinButtonPic* buy = dlg->Button(CMatchResultDlg::IDC_BUY_HEALTH);
    ASSERT_TRUE(buy->isVisible());
    buy->click();
    QMenu* menu = dlg->BuyMenu();
    ASSERT_NE(menu, nullptr);
    // The menu may show asynchronously after the click, so events are pumped until it is visible
    // before its geometry is read.
    ASSERT_TRUE(TestSupport::PumpUntil([&] { return menu->isVisible(); }));

    QRect items;
    for (QAction* a : menu->actions())
        items = items.united(menu->actionGeometry(a));
    // The union of all item rectangles must fill the menu exactly inside a one-pixel frame,
    // leaving no padding band anywhere.
    EXPECT_EQ(items, menu->rect().marginsRemoved(QMargins(1, 1, 1, 1)));
    // The menu's bottom edge plus one equals the button's global top, so the menu sits directly
    // above 加血 and touches it.
    EXPECT_EQ(menu->geometry().bottom() + 1, buy->mapToGlobal(QPoint(0, 0)).y());

    QImage shot(menu->size(), QImage::Format_RGB32);
    menu->render(&shot);
    // The reference colour is taken at x = 1, inside the left bar, at mid-height.
    const QColor bar = shot.pixelColor(1, menu->height() / 2);
    for (int y = 0; y < menu->height(); ++y)
        ASSERT_EQ(shot.pixelColor(CGameFrameDlg::kMenuLeftBar / 2, y), bar) << "row " << y;
    // A pixel just right of the bar must differ, so the bar colour does not simply fill the whole
    // menu.
    EXPECT_NE(shot.pixelColor(CGameFrameDlg::kMenuLeftBar + 2, 1), bar);
    menu->close();
}

TEST(MatchResultDlg, ContinueChangeTableAndTheCountdown)
{
    ArenaTable t;
    ASSERT_TRUE(t.Start(kCoin));
    FinishHand(t, 80, true);
    CMatchResultDlg* dlg = t.Result();
    ASSERT_NE(dlg, nullptr);

    // Cleared so that only sounds caused by the 继续 click are counted.
    t.app.sounds.clear();
    dlg->Button(CMatchResultDlg::IDC_CONTINUE)->click();
    EXPECT_TRUE(t.app.sounds.contains(QStringLiteral("Hit.wav")));
    ASSERT_EQ(t.Dlg().Bodies(ArenaMsgId::Continue).size(), 1u);
    // The continue body is the buy body without the coin field: user 11, room type 3, match 5.
    EXPECT_EQ(t.Dlg().Bodies(ArenaMsgId::Continue)[0].toHex(), QByteArray("0b0000000300000005000000"));
    // One click disables 继续, but the window stays open, waiting for the next hand.
    EXPECT_FALSE(dlg->Button(CMatchResultDlg::IDC_CONTINUE)->isEnabled());
    EXPECT_TRUE(dlg->isVisible());

    dlg->Button(CMatchResultDlg::IDC_CHANGE_TABLE)->click();
    EXPECT_EQ(t.Dlg().Bodies(ArenaMsgId::ChangeTable).size(), 1u);
    // 换桌 hides the window and stops its countdown, so a hidden window never closes the client.
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_FALSE(dlg->Timers().IsTimerActive(CMatchResultDlg::TIMER_COUNTDOWN));

    // A new window counts down; at 0 the client closes.
    t.HandResultMsg({ 1, 0, -1 }, { 80, 60, 60 }, true);
    dlg = t.Result();
    ASSERT_NE(dlg, nullptr);
    // kCountdownTicks firings bring the count to exactly 0 without closing. Only the next firing
    // stops the timer and closes the client, and that close is awaited by pumping events.
    for (int tick = 0; tick < CMatchResultDlg::kCountdownTicks; ++tick)
        dlg->Timers().Fire(CMatchResultDlg::TIMER_COUNTDOWN);
    EXPECT_EQ(dlg->Countdown(), 0);
    EXPECT_FALSE(t.Dlg().IsWindowDestroyed());
    dlg->Timers().Fire(CMatchResultDlg::TIMER_COUNTDOWN);
    EXPECT_FALSE(dlg->Timers().IsTimerActive(CMatchResultDlg::TIMER_COUNTDOWN));
    EXPECT_TRUE(TestSupport::PumpUntil([&] { return t.Dlg().IsWindowDestroyed(); }));
}

TEST(MatchResultDlg, OneWindowIsKeptFromHandToHand)
{
    ArenaTable t;
    ASSERT_TRUE(t.Start(kCoin));
    FinishHand(t, 80, true);
    // The QPointer turns null if the window is deleted, so the later checks prove the same object
    // survived both hands.
    QPointer<CMatchResultDlg> first = t.Result();
    ASSERT_NE(first, nullptr);
    first->Button(CMatchResultDlg::IDC_CONTINUE)->click();
    ASSERT_FALSE(first->Button(CMatchResultDlg::IDC_CONTINUE)->isEnabled());
    // Five ticks are spent so that a reset to the full count can be told apart from a countdown
    // left running.
    for (int tick = 0; tick < 5; ++tick)
        first->Timers().Fire(CMatchResultDlg::TIMER_COUNTDOWN);

    // The next hand opens the same window afresh.
    t.Dlg().Route(ArenaMsgId::GameStart, Wire::EncodeI32(2));
    EXPECT_FALSE(first->isVisible());
    t.HandResultMsg({ 2, -1, -1 }, { 82, 59, 59 }, true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(t.Result(), first.data());
    EXPECT_TRUE(first->isVisible());
    // The next hand's result re-enables 继续 after the earlier click had disabled it.
    EXPECT_TRUE(first->Button(CMatchResultDlg::IDC_CONTINUE)->isEnabled());
    EXPECT_EQ(first->Countdown(), CMatchResultDlg::kCountdownTicks);
}

TEST(MatchResultDlg, EscLeavesThePlayerAWayOn)
{
    const std::pair<QString, bool> cases[] = {
        { kCoin, false }, // 继续, 离开, 换桌: Esc is swallowed
        { kPoints, false }, { kFree, false }, { kKnockout, true }, // 确定 alone: Esc closes as 确定 does
    };
    for (const auto& [kind, closes] : cases) {
        SCOPED_TRACE(kind.toStdString());
        ArenaTable t;
        ASSERT_TRUE(t.Start(kind));
        FinishHand(t, 80, true);
        CMatchResultDlg* dlg = t.Result();
        ASSERT_NE(dlg, nullptr);
        // sendEvent delivers the key synchronously, so visibility and the timer can be checked
        // right after.
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(dlg, &esc);
        EXPECT_EQ(dlg->isVisible(), !closes);
        // The countdown keeps running exactly while the window stays visible.
        EXPECT_EQ(dlg->Timers().IsTimerActive(CMatchResultDlg::TIMER_COUNTDOWN), !closes);
        if (!closes) {
            EXPECT_TRUE(dlg->Button(CMatchResultDlg::IDC_CONTINUE)->isVisible());
            EXPECT_TRUE(dlg->Button(CMatchResultDlg::IDC_LEAVE)->isVisible());
        }
    }
}
