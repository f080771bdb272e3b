// The climbing dialog's flow: the deal animation and its waits (held
// messages wait for it), the sound and effect of a play, the own-turn
// follow-ups that pass for a hand that cannot beat, the auto-play ticks and
// their one-shot moves, the two time-outs of a hand, and the settings.
#include "tests/cards/CardText.h"
#include "tests/games/climb/ClimbTestTable.h"

#include "games/common/GameSetDlg.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSettings>
#include <gtest/gtest.h>

using namespace ClimbTest;

namespace {

// Builds a card row from space-separated card text such as "3 3 4", going through cardtext::Cards
// and then MakeClimbRow; every hand and play in these tests is written this way.
ClimbCardRow Row(const std::string& text)
{
    const auto cards = cardtext::Cards(text);
    return MakeClimbRow(cards);
}

// Counts the paints a widget receives.
class PaintCounter : public QObject {
public:
    // Paints seen since the last reset; the looker test zeroes it after flushing pending events so
    // that only paints caused by the play are counted.
    int count = 0;

protected:
    // Returning false lets every event, paints included, go on to the widget, so counting never
    // changes what is drawn.
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The comparison is 1 for a paint and 0 for anything else, so only paints raise the count.
        count += event->type() == QEvent::Paint;
        return false;
    }
};

// Each test gets a fresh ClimbTable; SetUp stops the test at once if the table fails to start, so
// no test body runs against a half-built dialog.
class ClimbFlowTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(t.Start()); }

    // Deals the given hand to the own seat with actSeat to act, in the playing state unless told
    // otherwise, then clears the recorded waits, sleeps and sent bodies so that assertions see
    // only what follows the deal.
    void DealTo(const std::string& hand, int actSeat, int state = kStatePlaying)
    {
        t.Deliver(CLM_DEAL, Deal(t.Own(), Row(hand), actSeat, state).Encode());
        t.waits.clear();
        t.sleeps.clear();
        t.Dlg().sent.clear();
    }
    // Delivers a play of the given cards by seat, handing the turn to next; the seat is a signed
    // byte and the next seat an unsigned one, as the body declares.
    void Play(int seat, int next, const std::string& cards)
    {
        ClimbPlayBody p;
        p.seat = std::int8_t(seat);
        p.nextSeat = std::uint8_t(next);
        p.cards = Row(cards);
        t.Deliver(CLM_PLAY, p.Encode());
    }
    // A pass carries only the seat that acts next; the passing seat is not in the body.
    void Pass(int next)
    {
        ClimbPassBody p;
        p.nextSeat = std::uint8_t(next);
        t.Deliver(CLM_PASS, p.Encode());
    }
    // Runs the turn clock out: the next tick shows 00, the expiry.
    void TurnClockRunsOut()
    {
        // The clock counts down on each tick, so with zero seconds left the next TIMER_TURN tick
        // is the one that shows 00, whichever seat the clock belongs to.
        t.View().Clock().m_nSeconds = 0;
        t.Dlg().OnClimbTimer(CClimbDlg::TIMER_TURN);
    }
    // How many bodies the dialog has sent under the given message id since the last clear of its
    // sent list.
    std::size_t Count(std::uint32_t id) const { return t.app.Dlg()->Bodies(id).size(); }
    // Sounds are recorded by full path, so the file name is joined to the app's sound directory
    // before counting.
    int SoundCount(const QString& file) const { return int(t.app.sounds.count(t.app.GetSoundDir() + file)); }

    ClimbTable t;
};

} // namespace

TEST_F(ClimbFlowTest, DealShowsCardByCardAndAMessageArrivingMeanwhileWaitsForIt)
{
    const ClimbCardRow hand = Row("3 4 5 6 7 8 9 10 J Q K A 2");
    ClimbPlayBody play;
    play.seat = 0;
    play.nextSeat = 3;
    play.cards = Row("3");
    std::vector<int> shownDuringDeal;
    bool sent = false;
    // Each wait of the deal animation is logged with the number of deal cards on screen at that
    // moment; the first wait also delivers a play through the lobby, which must not touch the hand
    // or the acting seat until the deal is over.
    t.View().SetWaitForTests([&](int ms) {
        t.waits.push_back(ms);
        shownDuringDeal.push_back(t.CountShown(QStringLiteral("new_发")));
        if (!sent) {
            sent = true;
            t.DeliverByLobby(CLM_PLAY, play.Encode());
            EXPECT_EQ(t.Table().CountHandCards(0), 13) << "held until the deal is done";
            EXPECT_EQ(t.Table().ActSeat(), 0);
        }
    });
    t.app.sounds.clear();
    // The deal gives the own seat thirteen cards and seat 0 the turn; the held play from seat 0
    // then hands the turn to seat 3.
    t.DeliverByLobby(CLM_DEAL, Deal(0, hand, 0).Encode());

    // Thirteen own cards and 3 x 52 placeholders, one 5 ms step each.
    EXPECT_EQ(t.waits, std::vector<int>(13 + 3 * 52, CClimbDlg::kDealStepMs));
    // One count per wait: the first wait sees a single card, the last sees 13 + 3 x 52 = 169, so
    // each step adds exactly one card.
    ASSERT_EQ(shownDuringDeal.size(), t.waits.size());
    EXPECT_EQ(shownDuringDeal.front(), 1);
    EXPECT_EQ(shownDuringDeal.back(), 13 + 3 * 52);
    // The deal sound plays 52 times over the whole animation, while the closing pia sound plays
    // once.
    EXPECT_EQ(SoundCount(QStringLiteral("发牌.wav")), 52);
    EXPECT_EQ(SoundCount(QStringLiteral("pia.wav")), 1);
    EXPECT_EQ(t.CountShown(QStringLiteral("new_中间牌")), 0) << "the pile is gone once dealt";
    // The sort mode is checked against 255 once the deal has finished.
    EXPECT_NE(t.Table().m_Scene.m_bySortMode, 255) << "the sort mode comes back";

    // The held play came after the deal.
    EXPECT_EQ(t.Table().CountHandCards(0), 12);
    EXPECT_EQ(t.Table().ActSeat(), 3);
    EXPECT_EQ(t.CountShown(QStringLiteral("new_发3_")), 12);
}

TEST_F(ClimbFlowTest, APlaySoundsAndExplodesByItsKind)
{
    // Singles, pairs and runs are thrown; four to seven of a kind and runs of triples count as
    // small bombs; eight of a kind and runs of quads count as big bombs.
    const struct {
        const char* cards;
        CClimbDlg::PlayEffect effect;
    } cases[] = {
        { "7", CClimbDlg::PlayEffect::Throw },
        { "9 9", CClimbDlg::PlayEffect::Throw },
        { "3 4 5 6 7", CClimbDlg::PlayEffect::Throw },
        { "8 8 8 8", CClimbDlg::PlayEffect::SmallBomb },
        { "8 8 8 8 8 8 8", CClimbDlg::PlayEffect::SmallBomb },
        { "5 5 5 10 10 10 K K K", CClimbDlg::PlayEffect::SmallBomb },
        { "8 8 8 8 8 8 8 8", CClimbDlg::PlayEffect::BigBomb },
        { "5 5 5 5 10 10 10 10 K K K K", CClimbDlg::PlayEffect::BigBomb },
    };
    // EffectOfPlay is checked on its own first, before the same kinds go through a delivered play.
    for (const auto& c : cases)
        EXPECT_EQ(t.Dlg().EffectOfPlay(Row(c.cards)), c.effect) << c.cards;

    // Seat 1 acts, so the plays below come from other seats and start no own-turn follow-up.
    DealTo("3 4", 1);
    t.app.sounds.clear();
    Play(1, 2, "8 8 8 8 8 8 8 8");
    EXPECT_EQ(SoundCount(QStringLiteral("炸弹678.wav")), 1);
    Play(2, 3, "7");
    EXPECT_EQ(SoundCount(QStringLiteral("throw.wav")), 1);
    // The big bomb's explosion is still running after the next play has been handled, and it is
    // drawn above everything at order 9999.
    const LayoutElement* bomb = t.Layout().FindElementByName(QStringLiteral("爆炸1-00"));
    ASSERT_TRUE(bomb);
    EXPECT_TRUE(bomb->m_bAnimating) << "the big explosion plays on without holding the table";
    EXPECT_EQ(bomb->m_nOrder, 9999);
}

TEST_F(ClimbFlowTest, OwnTurnFollowUpsPassForAHandThatCannotBeat)
{
    const struct {
        const char* name;
        const char* hand;
        // With byPass set, the standing play comes from seat 3 and two passes bring the turn round
        // to the own seat.
        bool byPass; // the turn comes by a pass instead of a play
        const char* standing;
        // Length of the single wait before the automatic pass: 1000 ms when the hand has too few
        // cards, 3000 ms after a play nothing beats, and 1800 ms when the turn arrives by a pass.
        int waitMs; // 0: the client waits for the player
        bool sign;
        bool plays;
    } cases[] = {
        { "two cards against three", "K K", false, "5 5 5", 1000, false, false },
        { "nothing beats a play", "3 4 6 7", false, "2 2 2 2", 3000, true, false },
        { "nothing beats after a pass", "3 4 6 7", true, "2 2 2 2", 1800, true, false },
        { "the hand can beat", "3 4 6 7 2", false, "K", 0, false, false },
    };
    // Records whether the no-beat sign is on screen during each wait and saves a screenshot when
    // it is, so the sign can be checked by eye.
    bool signDuringWait = false;
    t.View().SetWaitForTests([&](int ms) {
        t.waits.push_back(ms);
        signDuringWait = t.CountShown(QStringLiteral("没牌大过-00")) == 1;
        if (signDuringWait) {
            t.View().PaintAll();
            t.View().Screen().save(QDir::currentPath() + QStringLiteral("/climb-no-beat.png"));
        }
    });
    // The own seat is 0; each case deals afresh with seat 3 to act, and DealTo clears what the
    // last case left behind.
    for (const auto& c : cases) {
        DealTo(c.hand, 3);
        signDuringWait = false;
        if (c.byPass) {
            Play(3, 2, c.standing);
            // Seat 2's pass hands the turn to seat 1, which is not the own seat, so no follow-up
            // wait may start yet.
            Pass(1);
            ASSERT_TRUE(t.waits.empty()) << c.name;
            t.Dlg().sent.clear();
            Pass(0);
        } else {
            Play(3, 0, c.standing);
        }
        // A hand that can beat gets no follow-up: nothing is waited for, nothing is sent, and the
        // turn stays with the own seat for the player.
        if (c.waitMs == 0) {
            EXPECT_TRUE(t.waits.empty()) << c.name;
            EXPECT_TRUE(t.Dlg().sent.empty()) << c.name;
            EXPECT_EQ(t.Table().ActSeat(), 0) << c.name;
            continue;
        }
        // Exactly one wait of the expected length; the sign appears during it only when nothing in
        // the hand beats the standing play, and it is gone again afterwards.
        EXPECT_EQ(t.waits, std::vector<int> { c.waitMs }) << c.name;
        EXPECT_EQ(signDuringWait, c.sign) << c.name;
        EXPECT_EQ(t.CountShown(QStringLiteral("没牌大过-00")), 0) << c.name;
        // The follow-up ends in exactly one pass and never a play, and the turn leaves the own
        // seat.
        EXPECT_EQ(Count(CLM_C_PASS), 1u) << c.name;
        EXPECT_EQ(Count(CLM_C_PLAY), c.plays ? 1u : 0u) << c.name;
        EXPECT_NE(t.Table().ActSeat(), 0) << c.name;
    }
}

TEST_F(ClimbFlowTest, FollowUpStandsAsideOnAutoPlayAndWhenTheTurnMovedDuringTheWait)
{
    DealTo("3 4 6 7", 3);
    // With auto-play on, a standing play that nothing beats starts no wait and no pass, since the
    // auto-play timer makes the move.
    t.Dlg().SetAutoPlayOn(0, false);
    Play(3, 0, "2 2 2 2");
    EXPECT_TRUE(t.waits.empty()) << "auto-play moves for the player";
    EXPECT_EQ(Count(CLM_C_PASS), 0u);

    t.Dlg().SetAutoPlayOff(0, false);
    DealTo("3 4 6 7", 3);
    ClimbTrickOverBody over;
    over.leadSeat = 3;
    over.winnerSeat = 3;
    // This hook stays in place for the rest of the test: during the wait it ends the trick with
    // seat 3 to lead, so the turn is no longer the own seat's when the wait is over.
    t.View().SetWaitForTests([&](int ms) {
        t.waits.push_back(ms);
        // The server moved on meanwhile (a time-out of its own).
        t.Dlg().OnTrickOver(over);
    });
    Play(3, 0, "2 2 2 2");
    // The 3000 ms wait for a play nothing beats still happens, but the pass after it is dropped.
    EXPECT_EQ(t.waits, std::vector<int> { 3000 });
    EXPECT_EQ(Count(CLM_C_PASS), 0u) << "the turn had moved on: no pass out of turn";
}

TEST_F(ClimbFlowTest, AutoPlayTicksArmOneShotMovesThatRefuseOrPlay)
{
    // Declaring with seat 2 to act; the declaring state arms the move whichever seat acts.
    DealTo("3 3 4 8 9 K", 2, kStateDeclaring);
    // Turning auto-play on starts the repeating TIMER_AUTOPLAY.
    t.Dlg().SetAutoPlayOn(0, false);
    EXPECT_TRUE(t.View().Timers().IsTimerActive(CClimbDlg::TIMER_AUTOPLAY));

    // Declaring: a tick arms the one-shot move whoever acts; a second tick
    // arms nothing more.
    t.Dlg().OnClimbTimer(CClimbDlg::TIMER_AUTOPLAY);
    EXPECT_TRUE(t.View().Timers().IsTimerActive(CClimbDlg::TIMER_AUTOMOVE));
    // The second TIMER_AUTOPLAY tick arms nothing more, and firing the move clears TIMER_AUTOMOVE,
    // so only one declare body is sent.
    t.Dlg().OnClimbTimer(CClimbDlg::TIMER_AUTOPLAY);
    t.Dlg().OnClimbTimer(CClimbDlg::TIMER_AUTOMOVE);
    EXPECT_FALSE(t.View().Timers().IsTimerActive(CClimbDlg::TIMER_AUTOMOVE)) << "one shot";
    const auto refusals = t.Dlg().Bodies(CLM_C_DECLARE);
    ASSERT_EQ(refusals.size(), 1u);
    // The refusal is compared with a fixed two-byte body.
    EXPECT_EQ(refusals[0], QByteArray("\x00\x00", 2));

    // Playing, another seat to act: nothing is armed.
    DealTo("3 3 4 8 9 K", 2);
    t.Dlg().SetAutoPlayOn(0, false);
    t.Dlg().OnClimbTimer(CClimbDlg::TIMER_AUTOPLAY);
    EXPECT_FALSE(t.View().Timers().IsTimerActive(CClimbDlg::TIMER_AUTOMOVE));

    // The own lead: the lowest group after the plain pause.
    ClimbTrickOverBody over;
    over.leadSeat = 0;
    over.winnerSeat = 2;
    // A trick won by seat 2 with the own seat to lead gives seat 0 the lead; the tick and the move
    // then send one play of one card after one pause of kAutoMovePauseMs.
    t.Dlg().OnTrickOver(over);
    t.Dlg().OnClimbTimer(CClimbDlg::TIMER_AUTOPLAY);
    t.Dlg().OnClimbTimer(CClimbDlg::TIMER_AUTOMOVE);
    const auto plays = t.Dlg().Bodies(CLM_C_PLAY);
    ASSERT_EQ(plays.size(), 1u);
    const auto lead = ClimbClientPlayBody::Decode(plays[0].constData(), plays[0].size());
    ASSERT_TRUE(lead);
    EXPECT_EQ(CountClimbCards(lead->cards), 1);
    EXPECT_EQ(t.sleeps, std::vector<int> { CClimbDlg::kAutoMovePauseMs });

    // The partner's play stands: a pass at once, though the hand could beat.
    DealTo("3 3 4 8 9 K", 2);
    t.Dlg().SetAutoPlayOn(0, false);
    Play(2, 0, "5");
    t.Dlg().AutoPlayMove(0);
    EXPECT_EQ(Count(CLM_C_PASS), 1u);
    EXPECT_EQ(Count(CLM_C_PLAY), 0u);
    EXPECT_TRUE(t.sleeps.empty());

    // Switched off: the tick kills its timer.
    t.Dlg().SetAutoPlayOff(0, false);
    EXPECT_FALSE(t.View().Timers().IsTimerActive(CClimbDlg::TIMER_AUTOPLAY));
}

TEST_F(ClimbFlowTest, OnAutoPlayAPlayNothingBeatsIsPassedWithoutWaitingForTheClock)
{
    DealTo("3 4 5 5 6 7 9 9 9 9 J Q A 2", 3);
    ClimbAutoPlayStateBody on;
    on.seat = 0;
    on.on = 1;
    // Auto-play is switched on by the server's state message, not by a local call, and sent is
    // cleared so that only the moves below are counted.
    t.Deliver(MSG_AUTOPLAY_STATE, on.Encode());
    t.Dlg().sent.clear();
    // An opponent's eight kings: the four nines cannot beat them.
    Play(3, 0, "K K K K K K K K");
    ASSERT_EQ(t.Table().ActSeat(), 0);
    EXPECT_TRUE(t.waits.empty()) << "no follow-up of its own on auto-play";
    // The next tick arms the move, the move passes.
    ASSERT_TRUE(t.View().Timers().Fire(CClimbDlg::TIMER_AUTOPLAY));
    ASSERT_TRUE(t.View().Timers().Fire(CClimbDlg::TIMER_AUTOMOVE));
    EXPECT_EQ(Count(CLM_C_PASS), 1u);
    EXPECT_EQ(Count(CLM_C_PLAY), 0u);
    EXPECT_NE(t.Table().ActSeat(), 0);
    // A pass made by auto-play is not a time-out, so the counter stays at zero.
    EXPECT_EQ(t.Dlg().Timeouts(), 0);
}

TEST_F(ClimbFlowTest, TheSecondOwnTimeOutOfAHandSwitchesAutoPlayOn)
{
    DealTo("3 3 4 8 9 K", 3);
    // Another seat's clock: nothing sent, nothing counted.
    TurnClockRunsOut();
    EXPECT_TRUE(t.Dlg().sent.empty());
    EXPECT_EQ(t.Dlg().Timeouts(), 0);

    // The first own expiry while following passes.
    Play(3, 0, "A");
    // Following a single A with no wait of its own, the first own expiry passes and counts one
    // time-out.
    TurnClockRunsOut();
    EXPECT_EQ(Count(CLM_C_PASS), 1u);
    EXPECT_EQ(t.Dlg().Timeouts(), 1);

    // Not only consecutive ones count: the next own expiry, a lead, is the
    // second of the hand.
    ClimbTrickOverBody over;
    over.leadSeat = 0;
    over.winnerSeat = 3;
    // The trick ends with the own seat to lead; its expiry is the second of the hand even though a
    // lead comes between the two.
    t.Dlg().OnTrickOver(over);
    t.Dlg().sent.clear();
    TurnClockRunsOut();
    EXPECT_TRUE(t.Dlg().sent.empty()) << "auto-play makes the move, not the clock";
    // The second time-out asks for auto-play once, turns it on for seat 0 and resets the counter;
    // the clock itself sends no move.
    EXPECT_EQ(t.Dlg().autoPlays, std::vector<std::int32_t> { 1 });
    EXPECT_TRUE(t.Dlg().IsAutoPlay(0));
    EXPECT_EQ(t.Dlg().Timeouts(), 0);

    // A first expiry while leading plays the lowest group.
    t.Dlg().SetAutoPlayOff(0, false);
    // A new hand with the own seat leading: its first expiry plays instead of passing and counts
    // one time-out.
    DealTo("3 3 4 8 9 K", 0);
    TurnClockRunsOut();
    const auto plays = t.Dlg().Bodies(CLM_C_PLAY);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(t.Dlg().Timeouts(), 1);
}

TEST_F(ClimbFlowTest, AnOwnTurnOfTwentyFiveSecondsRunsOutOnTheTwentyFifthTick)
{
    DealTo("3 3 4 8 9 K", 3);
    Play(3, 0, "A");
    ASSERT_TRUE(t.View().Timers().IsTimerActive(CClimbDlg::TIMER_TURN));
    // A 25-second clock shows its two digits as separate elements, 2 and 5.
    EXPECT_TRUE(t.IsShown(QStringLiteral("new_时间_0_2")));
    EXPECT_TRUE(t.IsShown(QStringLiteral("new_时间_1_5")));
    // Ticks 1 to 24 count down to 01 without a pass; the units element then shows 1.
    for (int tick = 1; tick < 25; ++tick) {
        t.View().Timers().Fire(CClimbDlg::TIMER_TURN);
        ASSERT_EQ(Count(CLM_C_PASS), 0u) << "tick " << tick;
    }
    EXPECT_TRUE(t.IsShown(QStringLiteral("new_时间_1_1")));

    // The tick that shows 00 is the time-out: the pass goes, and the clock
    // starts afresh for the next seat.
    t.View().Timers().Fire(CClimbDlg::TIMER_TURN);
    EXPECT_EQ(Count(CLM_C_PASS), 1u);
    EXPECT_EQ(t.Dlg().Timeouts(), 1);
    // After the time-out the clock belongs to another seat, and its seconds read 24 once the pass
    // has been handled.
    EXPECT_NE(t.View().Clock().m_nViewPos, CClimbView::kOwnPos);
    EXPECT_EQ(t.View().Clock().m_nSeconds, 24);

    // A tick of a clock that has already shown 00 moves nothing.
    Play(2, 0, "2");
    t.Dlg().sent.clear();
    // Minus one stands for a clock that has already shown 00; its tick sends nothing and counts no
    // time-out.
    t.View().Clock().m_nSeconds = -1;
    t.Dlg().OnClimbTimer(CClimbDlg::TIMER_TURN);
    EXPECT_EQ(Count(CLM_C_PASS), 0u);
    EXPECT_EQ(t.Dlg().Timeouts(), 1);
}

TEST_F(ClimbFlowTest, SettingsSaveBackSoundThenSoundAndSilenceTheTableAtOnce)
{
    CGameSetDlg* set = t.View().SetDlg();
    ASSERT_TRUE(set);
    // No "GameSet" section yet: both on.
    set->LoadSettings();
    EXPECT_TRUE(set->IsSoundOn());
    EXPECT_TRUE(set->m_bBackSound);

    set->SetChecked(CGameSetDlg::IDC_SOUND, false);
    set->SetChecked(CGameSetDlg::IDC_BACKSOUND, true);
    set->accept();
    QFile ini(set->ConfigPath());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QString text = Gbk::Decode(ini.readAll());
    // backsound comes before sound in the written file, and the sound key is searched with its
    // leading newline so the tail of "backsound=..." cannot match it.
    const qsizetype back = text.indexOf(QStringLiteral("backsound=1"));
    const qsizetype sound = text.indexOf(QStringLiteral("\nsound=0"));
    ASSERT_GE(back, 0) << text.toStdString();
    ASSERT_GE(sound, 0) << text.toStdString();
    EXPECT_LT(back, sound) << "backsound is written first";
    // Only the two switches are written; no key containing "large" appears.
    EXPECT_FALSE(text.contains(QStringLiteral("large")));

    // From the next sound on, without a restart.
    DealTo("3 4", 1);
    t.app.sounds.clear();
    ClimbBonusBody bonus;
    bonus.seat = 1;
    bonus.count = 2;
    // A bonus message would play fen.wav, but with game sound off nothing plays, without a
    // restart.
    t.Deliver(CLM_BONUS, bonus.Encode());
    EXPECT_TRUE(t.app.sounds.isEmpty());

    set->SetChecked(CGameSetDlg::IDC_SOUND, true);
    set->accept();
    // Saving with sound on lets the very next bonus play its sound once.
    t.Deliver(CLM_BONUS, bonus.Encode());
    EXPECT_EQ(SoundCount(QStringLiteral("fen.wav")), 1);
}

TEST_F(ClimbFlowTest, SavingTheMusicSwitchOnDuringAHandStartsTheMusic)
{
    CGameSetDlg* set = t.View().SetDlg();
    ASSERT_TRUE(set);
    set->Create();
    set->SetChecked(CGameSetDlg::IDC_SOUND, true);
    // Sets the music switch, saves the dialog and returns how often the background music started
    // during that save.
    auto save = [&](bool music) {
        set->SetChecked(CGameSetDlg::IDC_BACKSOUND, music);
        t.app.sounds.clear();
        set->accept();
        return SoundCount(QStringLiteral("背景.wav"));
    };
    // The table names no music of its own: the switch is only stored.
    save(false);
    EXPECT_EQ(save(true), 0);
    EXPECT_TRUE(t.app.sounds.isEmpty());

    t.View().m_strMusic = QStringLiteral("背景.wav");
    save(false);
    EXPECT_EQ(save(true), 0) << "no hand: no music";
    // Once a hand is dealt, only a change from off to on starts the music; saving on over on does
    // not restart it, and saving off never starts it.
    DealTo("3 4", 1);
    const struct {
        bool before, after;
        int plays;
    } cases[] = { { false, true, 1 }, { true, true, 0 }, { true, false, 0 }, { false, false, 0 } };
    for (const auto& c : cases) {
        save(c.before);
        EXPECT_EQ(save(c.after), c.plays) << c.before << " to " << c.after;
    }
}

TEST_F(ClimbFlowTest, TheReadyCountdownLeavesOnTheTickAfterZeroAndSaysWhy)
{
    // A 30-second ready countdown: after 30 ticks it shows 0 and the player is still at the table.
    t.View().Clock().Start(CClimbView::kOwnPos, 30, CClimbDlg::TIMER_READY);
    for (int tick = 0; tick < 30; ++tick)
        t.Dlg().OnClimbTimer(CClimbDlg::TIMER_READY);
    EXPECT_EQ(t.Dlg().leaves, 0) << "0 is still shown";
    EXPECT_TRUE(t.Dlg().EndReason().isEmpty());
    // The 31st tick leaves the table and records a reason that names the ready countdown.
    t.Dlg().OnClimbTimer(CClimbDlg::TIMER_READY);
    EXPECT_EQ(t.Dlg().leaves, 1);
    EXPECT_TRUE(t.Dlg().EndReason().contains(QStringLiteral("ready countdown")));
}

namespace {
// The dialog-unit measure the settings templates are laid out in.
struct DialogUnits : CGameSetDlg {
    using CGameSetDlg::DialogUnitsToPixels;
};
} // namespace

TEST_F(ClimbFlowTest, SettingsHaveTheTwoSwitchesOnlyAndAnOffValueLeavesItsBox)
{
    // ShowSettings creates the dialog, so its controls and size can be checked.
    t.Dlg().ShowSettings();
    CGameSetDlg* set = t.View().SetDlg();
    ASSERT_TRUE(set && set->IsCreated());
    EXPECT_TRUE(set->Control(CGameSetDlg::IDC_SOUND));
    EXPECT_TRUE(set->Control(CGameSetDlg::IDC_BACKSOUND));
    EXPECT_EQ(set->Control(CGameSetDlg::IDC_LARGE), nullptr) << "no 自动放大";
    // The client area, the dialog size minus its four borders, equals a 184 x 86 dialog-unit
    // rectangle converted to pixels.
    const QSize units = DialogUnits::DialogUnitsToPixels(0, 0, 184, 86).size();
    EXPECT_EQ(set->width() - set->GetLeftBorderWidth() - set->GetRightBorderWidth(), units.width());
    EXPECT_EQ(set->height() - set->GetTopBorderHeight() - set->GetBottomBorderHeight(), units.height());
    set->hide();

    // The file says off: the switches are off, the boxes stay as they were.
    ASSERT_TRUE(set->IsChecked(CGameSetDlg::IDC_SOUND));
    {
        QSettings ini(set->ConfigPath(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("GameSet/sound"), 0);
        ini.setValue(QStringLiteral("GameSet/backsound"), 0);
    }
    // Loading off values turns both switches off but leaves both check boxes ticked as they were.
    set->LoadSettings();
    EXPECT_FALSE(set->IsSoundOn());
    EXPECT_FALSE(set->m_bBackSound);
    EXPECT_TRUE(set->IsChecked(CGameSetDlg::IDC_SOUND));
    EXPECT_TRUE(set->IsChecked(CGameSetDlg::IDC_BACKSOUND));
}

TEST_F(ClimbFlowTest, TheGameSoundSwitchSilencesTheTableButNotContinuesClick)
{
    CGameSetDlg* set = t.View().SetDlg();
    ASSERT_TRUE(set);
    set->Create();
    set->SetChecked(CGameSetDlg::IDC_SOUND, false);
    // Saving game sound off leaves the application's own sound switch on.
    set->accept();
    ASSERT_FALSE(set->IsSoundOn());
    EXPECT_TRUE(t.app.m_bSoundOn) << "the frame's own sounds keep their gate";

    DealTo("3 4", 1);
    ClimbResult r;
    r.seats[0].m_bWon = 1;
    t.app.sounds.clear();
    // A won result would play win.wav; with game sound off it plays nothing.
    t.Deliver(CLM_RESULT, r.Encode());
    EXPECT_EQ(SoundCount(QStringLiteral("win.wav")), 0);
    // The continue click still plays Hit.wav through the application's switch and sends one ready.
    t.View().ResultDlg()->OnContinue();
    EXPECT_EQ(SoundCount(QStringLiteral("Hit.wav")), 1);
    EXPECT_EQ(t.Dlg().readies, 1);
}

TEST(ClimbStartUp, ALowScreenStartsWithoutTheUserList)
{
    // At a screen height of 600 or less the user panel starts hidden, and at 768 it is shown.
    for (const int height : { 600, 768 }) {
        CGameFrameDlg::SetScreenHeightForTests(height);
        ClimbTable t;
        ASSERT_TRUE(t.Start());
        EXPECT_EQ(t.Dlg().IsPanelHidden(), height <= 600) << height;
        // The height override is reset so that the next table is built with the real screen
        // height.
        CGameFrameDlg::SetScreenHeightForTests(0);
    }
}

TEST(ClimbLooker, ALookerWaitsWithTheTableAndSeesTheWatchedPlaysRise)
{
    ClimbTable t;
    // The start arguments carry a looker id, so the client watches a seat instead of taking one.
    ASSERT_TRUE(t.StartWith({ QStringLiteral("/GameType:1"), QStringLiteral("/UserID:99"),
        QStringLiteral("/LookerID:11"), QStringLiteral("/RoomName:一号房") }));
    t.SeatFourUsers(0);
    ASSERT_TRUE(t.Dlg().IsLooker());
    ASSERT_EQ(t.Dlg().OwnSeat(), 0);

    // 开始 only stops the clock: a looker is never ready.
    t.View().Clock().Start(CClimbView::kOwnPos, 30, CClimbDlg::TIMER_READY);
    // For a looker, 开始 stops the ready clock and hides its digits but sends no ready.
    t.Dlg().OnStart();
    EXPECT_EQ(t.Dlg().readies, 0);
    EXPECT_FALSE(t.View().Clock().IsRunning());
    EXPECT_EQ(t.CountShown(QStringLiteral("new_时间")), 0);

    // The declarations: no buttons, the waiting line.
    t.Deliver(CLM_DEAL, Deal(0, Row("3 4 5 5 K"), 0, kStateDeclaring).Encode());
    EXPECT_EQ(t.CountShown(QStringLiteral("等待亮牌-00")), 1);
    EXPECT_FALSE(t.View().Button(CClimbView::IDC_DECLARE)->isVisibleTo(&t.View()));

    // The watched seat plays: the cards rise, a plain pause, then they go.
    ClimbPlayBeginBody begin;
    begin.leadSeat = 0;
    begin.turnSeconds = 25;
    t.Deliver(CLM_PLAY_BEGIN, begin.Encode());
    t.sleeps.clear();
    ClimbPlayBody play;
    play.seat = 0;
    play.nextSeat = 3;
    play.cards = Row("5 5");
    int risen = 0;
    // The pause holds the event loop: what the looker sees in it is what
    // was painted before it.
    PaintCounter paints;
    // The filter counts paints of the view until it is removed right after the play has been
    // handled.
    t.View().installEventFilter(&paints);
    int paintedBeforePause = 0;
    // At the pause, the sleeper counts how many of the played cards are raised, skipping -1
    // entries, and notes the paints seen so far.
    t.Dlg().SetSleeperForTests([&](int ms) {
        t.sleeps.push_back(ms);
        for (CardId c : play.cards)
            risen += c != -1 && t.View().IsCardRaised(c);
        paintedBeforePause = paints.count;
    });
    // Pending paints are flushed before the counter is zeroed, so any paint counted at the pause
    // was caused by the play.
    QCoreApplication::processEvents();
    paints.count = 0;
    t.Deliver(CLM_PLAY, play.Encode());
    t.View().removeEventFilter(&paints);
    // The looker pauses once for 500 ms with both played cards raised, then the hand drops from 5
    // to 3 cards and no play is sent on the looker's behalf.
    EXPECT_EQ(t.sleeps, std::vector<int> { 500 });
    EXPECT_EQ(risen, 2);
    EXPECT_GT(paintedBeforePause, 0) << "the raised cards reach the screen before the pause";
    EXPECT_EQ(t.Table().CountHandCards(0), 3);
    EXPECT_TRUE(t.Dlg().Bodies(CLM_C_PLAY).empty());
}

namespace {
UserRecord Seated(int seat)
{
    UserRecord u = UserRecord::Empty();
    // Seat 0 gets user id 11, which matches /UserID:11 in the start arguments and so makes it the
    // own record; other seats get 900001 plus the seat.
    u.userId = seat == 0 ? 11u : 900001u + std::uint32_t(seat);
    u.nickname = seat == 0 ? QStringLiteral("我自己") : QStringLiteral("电脑%1").arg(seat);
    u.seat = std::uint8_t(seat);
    // The own user is only seated while the others are ready, so the own seat still has to press
    // start.
    u.status = seat == 0 ? UserStatusCode::Seated : UserStatusCode::Ready;
    return u;
}
// A room event as the lobby hands it to the frame.
void RoomEventOf(ClimbTable& t, std::uint32_t code, const UserRecord& u)
{
    RoomEvent e;
    e.seat = u.seat;
    e.user = u;
    ChannelHeader h;
    h.main = Wire::kMainRoomEvent;
    const QByteArray body = Wire::BuildRoomEventBody(code, e.Encode());
    // The body length is passed as a 16-bit size, as OnLobbyData takes it.
    t.Dlg().OnLobbyData(&h, body.constData(), std::uint16_t(body.size()), 0);
}
} // namespace

TEST(ClimbStartUp, TheReadyCountdownRunsWhileTheOwnRecordChangesBetweenHands)
{
    ClimbTable t;
    ASSERT_TRUE(t.StartWith(
        { QStringLiteral("/GameType:1"), QStringLiteral("/UserID:11"), QStringLiteral("/RoomName:一号房") }));
    // The lobby sits the users down, the own one first.
    for (int seat = 0; seat < kSeats; ++seat)
        RoomEventOf(t, RoomEventCode::UserSit, Seated(seat));
    CSkinButton* start = t.View().Button(CClimbView::IDC_START);
    EXPECT_TRUE(start->isVisibleTo(&t.View()));
    EXPECT_TRUE(t.View().Clock().IsRunning());
    EXPECT_EQ(t.CountShown(QStringLiteral("new_时间")), 2);

    // The own record changes (the frame refreshes the table): the countdown
    // goes on.
    RoomEventOf(t, RoomEventCode::UserUpdate, Seated(0));
    EXPECT_TRUE(t.View().Clock().IsRunning());
    EXPECT_EQ(t.CountShown(QStringLiteral("new_时间")), 2);

    // 开始 stops it, the deal replaces it by the turn clock.
    t.Dlg().OnStart();
    EXPECT_FALSE(t.View().Clock().IsRunning());
    t.Deliver(CLM_DEAL, Deal(0, Row("3 4 5"), 1).Encode());
    // The deal replaces the ready countdown with the turn clock.
    EXPECT_EQ(unsigned(t.View().Clock().m_nTimerId), CClimbDlg::TIMER_TURN);

    // After the hand: the sheet's countdown outlives the booking of the gold.
    t.Deliver(CLM_RESULT, ClimbResult {}.Encode());
    // The result starts the ready countdown again, and a later update of the own record leaves it
    // running.
    ASSERT_EQ(unsigned(t.View().Clock().m_nTimerId), CClimbDlg::TIMER_READY);
    RoomEventOf(t, RoomEventCode::UserUpdate, Seated(0));
    EXPECT_TRUE(t.View().Clock().IsRunning());
    // Ticks 0 to 30 make 31 ticks; the last one, after zero, leaves the table once.
    for (int tick = 0; tick <= 30; ++tick)
        t.Dlg().OnClimbTimer(CClimbDlg::TIMER_READY);
    EXPECT_EQ(t.Dlg().leaves, 1);
}

TEST(ClimbStartUp, TheOwnRecordChangingMidHandLeavesTheTableAsItIs)
{
    ClimbTable t;
    ASSERT_TRUE(t.StartWith(
        { QStringLiteral("/GameType:1"), QStringLiteral("/UserID:11"), QStringLiteral("/RoomName:一号房") }));
    for (int seat = 0; seat < kSeats; ++seat)
        RoomEventOf(t, RoomEventCode::UserSit, Seated(seat));
    t.Deliver(CLM_DEAL, Deal(0, Row("3 4 5 5 K"), 1).Encode());
    ClimbPlayBody play;
    play.seat = 1;
    play.nextSeat = 0;
    play.cards = Row("9");
    t.Deliver(CLM_PLAY, play.Encode());
    ASSERT_EQ(t.CountShown(QStringLiteral("new_发3_")), 5);
    ASSERT_EQ(t.CountShown(QStringLiteral("new_中间牌")), 0);

    // Coming back to the table, the own status moves: the frame refreshes.
    UserRecord own = Seated(0);
    own.status = UserStatusCode::Playing;
    RoomEventOf(t, RoomEventCode::UserUpdate, own);
    EXPECT_EQ(t.CountShown(QStringLiteral("new_发3_")), 5);
    EXPECT_EQ(t.CountShown(QStringLiteral("new_出_")), 1);
    EXPECT_EQ(t.CountShown(QStringLiteral("new_中间牌")), 0);
    EXPECT_TRUE(t.View().Clock().IsRunning());
}

TEST(ClimbStartUp, ComingBackToAHandInPlayEndsTheReadyCountdown)
{
    ClimbTable t;
    ASSERT_TRUE(t.StartWith(
        { QStringLiteral("/GameType:1"), QStringLiteral("/UserID:11"), QStringLiteral("/RoomName:一号房") }));
    // The lobby tells the client who sits here, then the table as it stands.
    for (int seat = 0; seat < kSeats; ++seat)
        RoomEventOf(t, RoomEventCode::UserSit, Seated(seat));
    ASSERT_TRUE(t.View().Timers().IsTimerActive(CClimbDlg::TIMER_READY));
    // In both the declaring and the playing state, restoring a hand in progress stops the ready
    // countdown and runs the turn clock.
    for (std::uint8_t state : { kStateDeclaring, kStatePlaying }) {
        ClimbRestoreBody restore;
        restore.scene.m_byState = state;
        restore.scene.m_nActSeat = 1;
        restore.scene.m_Seats[0].m_Hand = Row("3 4 5");
        restore.play.m_nTurnSeconds = 25;
        t.Deliver(CLM_RESTORE, restore.Encode());
        EXPECT_FALSE(t.View().Timers().IsTimerActive(CClimbDlg::TIMER_READY)) << int(state);
        EXPECT_TRUE(t.View().Timers().IsTimerActive(CClimbDlg::TIMER_TURN)) << int(state);
    }
}

TEST(ClimbStartUp, TheTableBeforeTheSeatsStillNoReadyCountdown)
{
    ClimbTable t;
    ASSERT_TRUE(t.StartWith(
        { QStringLiteral("/GameType:1"), QStringLiteral("/UserID:11"), QStringLiteral("/RoomName:一号房") }));
    // The table is restored before any seat is known.
    ClimbRestoreBody restore;
    restore.scene.m_byState = kStatePlaying;
    restore.scene.m_nActSeat = 1;
    restore.scene.m_Seats[0].m_Hand = Row("3 4 5");
    restore.play.m_nTurnSeconds = 25;
    t.Deliver(CLM_RESTORE, restore.Encode());
    // The users sit down only after the restore, and their sitting must not start a ready
    // countdown or change the state of the restored hand.
    for (int seat = 0; seat < kSeats; ++seat)
        RoomEventOf(t, RoomEventCode::UserSit, Seated(seat));
    EXPECT_FALSE(t.View().Timers().IsTimerActive(CClimbDlg::TIMER_READY));
    EXPECT_EQ(t.Table().m_Scene.m_byState, kStatePlaying);
}
