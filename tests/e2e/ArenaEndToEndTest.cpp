// The arena client against the real game server in its arena numbering, two
// computer players and the lobby program that starts the table, offscreen
// and on auto-play: coin-arena hands with 继续, a knockout played until the
// own player is out and gets the certificate, a connection dropped in the
// middle of a hand (reconnect, login, restore) and a free arena through the
// lobby's channel. A test fails on a protocol error, a crash, a table that
// stops moving, or health that differs from the server's.
#include "peers/arena/ArenaDialect.h"
#include "peers/landlord/LandlordTableEngine.h"
#include "tests/e2e/EndToEndSupport.h"
#include "tests/games/landlord-arena/ArenaTestTable.h"

#include <QRegularExpression>
#include <functional>
#include <utility>

using ArenaTest::kProgram;

namespace {

using EndToEnd::kOwnId;
constexpr int kGuardMs = 20000;

// Live: the sends reach the server (or the lobby).
class CE2eArenaDlg : public TestSupport::RecordingDlg<CArenaLandlordDlg> {
public:
    CE2eArenaDlg() { live = true; }
    void ShowResult() override
    {
        ++handResults;
        CArenaLandlordDlg::ShowResult();
    }
    bool OnGameMessage(std::uint32_t id, const void* body, std::uint32_t length) override
    {
        if (id == ArenaMsgId::Restore)
            ++restores;
        return RecordingDlg::OnGameMessage(id, body, length);
    }
    // With loseNextStart, the connection is lost as the next hand's start
    // (560014) arrives: onLost runs, and that message and every one after
    // it on the connection are gone with it.
    bool OnReceive(
        const PacketHeader* message, const void* body, std::uint32_t length, CClientSocket* socket) override
    {
        if (message && message->id == ArenaMsgId::GameStart && std::exchange(loseNextStart, false)) {
            losing = true;
            if (onLost)
                onLost();
        }
        return losing || RecordingDlg::OnReceive(message, body, length, socket);
    }
    bool OnClose(CClientSocket* socket) override
    {
        losing = false;
        return RecordingDlg::OnClose(socket);
    }

    int handResults = 0;
    int restores = 0;
    bool loseNextStart = false;
    bool losing = false;
    std::function<void()> onLost;
};

class CE2eArenaApp : public TestSupport::TestGameApp<CArenaLandlordApp, CE2eArenaDlg> {
public:
    void PlaySoundFile(const QString& path, int, bool) override { sounds << QFileInfo(path).fileName(); }
    void PlayWaveFile(const QString&, unsigned) override { }
    QStringList sounds;
};

class ArenaEndToEnd : public EndToEnd::Peers, public ::testing::Test {
protected:
    ArenaEndToEnd() { t.answer = IDOK; }

    void StartServer(ArenaRules rules, int computerDelayMs)
    {
        GameServerConfig sc = EndToEnd::OneTable(3);
        if (qEnvironmentVariableIsSet("ARENA_E2E_LOG"))
            sc.logFile = qEnvironmentVariable("ARENA_E2E_LOG");
        auto arena = std::make_shared<CArenaDialect>(rules);
        dialect = arena.get();
        sc.dialect = arena;
        LandlordEngineConfig engine;
        engine.seed = 5151;
        engine.computerDelayMs = computerDelayMs;
        sc.engineFactory = EndToEnd::EngineMaker(engine, &m_engine);
        Peers::StartServer(sc);
    }

    // The lobby starts the table with the arena's command line; the kind
    // decides whether the table talks to the server itself or through the
    // lobby.
    void StartClient(const QString& kind)
    {
        LobbyConfig lc;
        lc.token = QStringLiteral("arena-e2e-%1").arg(QRandomGenerator::global()->generate());
        lc.edition = ClientEdition::Arena;
        lc.switches[QStringLiteral("/UserID:")] = QString::number(kOwnId);
        lc.switches[QStringLiteral("/UserName:")] = QStringLiteral("我自己");
        lc.switches[QStringLiteral("/RuleParmName:")] = kind;
        lc.switches[QStringLiteral("/MatchID:")] = QStringLiteral("1");
        lc.switches[QStringLiteral("/RoomType:")] = QStringLiteral("1");
        lc.switches[QStringLiteral("/IP:")] = QStringLiteral("127.0.0.1");
        lc.switches[QStringLiteral("/Port:")] = QString::number(server->Port());
        lc.serverPort = server->Port();
        lobby = std::make_unique<LobbyProgram>(lc);
        ASSERT_TRUE(lobby->Start());
        ASSERT_TRUE(t.app.InitInstance(QStringList { kProgram } + LobbySwitches()));
        ASSERT_NE(t.app.Dlg(), nullptr);
        ASSERT_TRUE(Pump([&] { return Dlg().IsInitialised(); }, 5000));
        EXPECT_TRUE(t.systemBoxes.isEmpty()) << t.systemBoxes.join(u'|').toStdString();
        Dlg().View().SetWaitForTests([](int) {});
        if (Dlg().UsesTcpRoad())
            LogIn();
        ASSERT_TRUE(Pump([&] { return Dlg().GetMySeat() != 255; }, 10000)) << "the server seats the client";
    }

    // Over TCP: the login a second after the connection (the timer is
    // fired rather than waited for).
    void LogIn()
    {
        ASSERT_TRUE(Pump([&] { return Dlg().Timers().IsTimerActive(CGameFrameDlg::TIMER_LOGIN); }, 5000))
            << "the table does not connect to the server";
        Dlg().Timers().Fire(CGameFrameDlg::TIMER_LOGIN);
        ASSERT_TRUE(Pump([&] { return server->SessionOfUser(kOwnId) > 0; }, 5000)) << "no login";
    }

    // The own seat's auto-play ticks are fired at once instead of every
    // half second.
    void Drive() override
    {
        if (!t.app.Dlg() || !Dlg().IsInitialised())
            return;
        CLandlordView& view = Dlg().View();
        const int mine = Dlg().GetMySeat();
        if (mine < 0 || mine > 2)
            return;
        if (Dlg().IsPlaying() && !view.IsAutoPlay(mine))
            view.SetAutoPlayOn(mine, false);
        for (unsigned timer : { CLandlordView::TIMER_AUTOPLAY + unsigned(mine),
                 CLandlordView::TIMER_AUTOMOVE + unsigned(mine) }) {
            if (view.Timers().IsTimerActive(timer))
                view.Timers().Fire(timer);
        }
    }

    // Every seat's health as the client shows it is the server's.
    void ExpectHealthAsTheServers()
    {
        for (int seat = 0; seat < 3; ++seat) {
            const UserRecord* u = Dlg().GetUserBySeat(std::uint8_t(seat));
            ASSERT_NE(u, nullptr) << "seat " << seat;
            EXPECT_EQ(u->gold, dialect->HealthOf(u->userId)) << "seat " << seat << " user " << u->userId;
        }
    }

    // Plays hands until `hands` results came, saying ready, then 继续 in
    // the result window after each result.
    bool PlayHands(int hands, const std::function<bool()>& stop = nullptr)
    {
        int answered = Dlg().handResults;
        if (!Dlg().SendArenaReady())
            return false;
        while (Dlg().handResults < hands) {
            if (!Pump([&] { return Dlg().handResults > answered || (stop && stop()); }, kGuardMs))
                return false;
            if (stop && stop())
                return true;
            answered = Dlg().handResults;
            ExpectHealthAsTheServers();
            if (Dlg().handResults < hands && !PressContinue())
                return false;
        }
        return true;
    }

    // 继续 of the result window, as the player presses it; it turns off
    // once sent.
    bool PressContinue()
    {
        if (!Pump([&] { return Dlg().ResultDialog() && Dlg().ResultDialog()->isVisible(); }, 5000))
            return false;
        CSkinButtonPic* next = Dlg().ResultDialog()->Button(2301);
        // The knockout offers only 确定: the frame's continue goes out as
        // its next round would start it.
        if (!next || !next->isVisible())
            return Dlg().SendContinue();
        if (!next->isEnabled())
            return false;
        next->click();
        return !next->isEnabled();
    }

    CE2eArenaDlg& Dlg() { return t.Dlg(); }

    TestSupport::StagedTable<CE2eArenaApp> t { { kProgram, false, true, {} } };
    CArenaDialect* dialect = nullptr;
    CLandlordTableEngine* m_engine = nullptr;
};

} // namespace

TEST_F(ArenaEndToEnd, ArenaCoinHandsWithContinueKeepTheServersHealth)
{
    // Health enough for any three hands: 继续 is never refused.
    ArenaRules rules;
    rules.maxHealth = 600;
    StartServer(rules, 10);
    StartClient(QStringLiteral("金币场(参)"));
    EXPECT_TRUE(Dlg().UsesTcpRoad());
    EXPECT_TRUE(Dlg().IsArena());
    ASSERT_TRUE(PlayHands(3)) << "hands finished: " << Dlg().handResults;
    ASSERT_NE(m_engine, nullptr);
    EXPECT_EQ(m_engine->RefusedMoves(), 0) << "the server refused a move of the client";
    EXPECT_GE(m_engine->HandsPlayed(), 3);
    ExpectHealthAsTheServers();
}

TEST_F(ArenaEndToEnd, ArenaKnockoutEndsWithTheCertificate)
{
    // One point of health: the first hand lost knocks a player out.
    ArenaRules rules;
    rules.knockout = true;
    rules.maxHealth = 1;
    rules.minHealth = 0;
    rules.healthPerScore = 1;
    StartServer(rules, 10);
    StartClient(QStringLiteral("淘汰赛(参)"));
    const auto over = [&] { return Dlg().ChatText().contains(QStringLiteral("您已经结束比赛")); };
    ASSERT_TRUE(PlayHands(12, over)) << "hands finished: " << Dlg().handResults;
    ASSERT_TRUE(Pump(over, 5000)) << "no certificate after " << Dlg().handResults << " hands";
    EXPECT_EQ(dialect->HealthOf(kOwnId), 0);
    EXPECT_FALSE(Dlg().IsInMatch());
    EXPECT_EQ(m_engine->RefusedMoves(), 0);
}

TEST_F(ArenaEndToEnd, ArenaConnectionDroppedMidHandReconnectsAndRestores)
{
    StartServer(ArenaRules {}, 150);
    StartClient(QStringLiteral("金币场(参)"));
    ASSERT_TRUE(Dlg().SendArenaReady());
    ASSERT_TRUE(Pump(
        [&] { return Dlg().IsPlaying() && Dlg().State().m_byPhase == Landlord::kPhasePlaying; }, kGuardMs));
    const int session = server->SessionOfUser(kOwnId);
    ASSERT_GT(session, 0);
    server->Drop(session);
    // The arena reconnects at once after a close, and logs in a second
    // after the connection.
    LogIn();
    ASSERT_TRUE(Pump([&] { return Dlg().restores > 0; }, 5000)) << "the server restores the hand";
    ASSERT_TRUE(Pump([&] { return Dlg().handResults > 0; }, kGuardMs)) << "the restored hand ends";
    ExpectHealthAsTheServers();
    EXPECT_EQ(m_engine->RefusedMoves(), 0);
}

// The connection drops as the next hand starts: the client misses the
// start, reconnects and gets the hand back by the restore. The restore
// closes the last hand's result window as the start would have: its 换桌
// cannot leave the table in the middle of the hand. The result that ends
// it is that hand's own, not the last one again: its header and standings
// go to the chat and its sound plays.
TEST_F(ArenaEndToEnd, ArenaHandRestoredAfterItsStartWasLostGetsItsOwnResult)
{
    ArenaRules rules;
    rules.maxHealth = 600;
    StartServer(rules, 150);
    StartClient(QStringLiteral("金币场(参)"));
    ASSERT_TRUE(PlayHands(1));
    const auto headers
        = [&] { return Dlg().ChatText().count(QRegularExpression(QStringLiteral("第\\d+桌 第\\d+局"))); };
    const auto outcomeSounds = [&] {
        return t.app.sounds.count(QStringLiteral("win.wav")) + t.app.sounds.count(QStringLiteral("Lose.wav"));
    };
    ASSERT_EQ(headers(), 1);
    ASSERT_EQ(outcomeSounds(), 1);

    Dlg().loseNextStart = true;
    Dlg().onLost = [&] { server->Drop(server->SessionOfUser(kOwnId)); };
    ASSERT_TRUE(PressContinue());
    ASSERT_TRUE(Pump([&] { return !Dlg().loseNextStart && !Dlg().losing; }, kGuardMs))
        << "the next hand starts and the connection goes with its start";
    CMatchResultDlg* result = Dlg().ResultDialog();
    ASSERT_NE(result, nullptr);
    ASSERT_TRUE(result->isVisible()) << "the last hand's window is open while the client is away";
    LogIn();
    ASSERT_TRUE(Pump([&] { return Dlg().restores > 0; }, 5000)) << "the server restores the hand";
    EXPECT_TRUE(Dlg().IsPlaying());
    ASSERT_EQ(Dlg().handResults, 1) << "the restored hand is still running";
    EXPECT_FALSE(result->isVisible()) << "the last hand's result window over the restored hand";
    EXPECT_FALSE(result->Button(CMatchResultDlg::IDC_CHANGE_TABLE)->isVisible());
    EXPECT_FALSE(result->Timers().IsTimerActive(CMatchResultDlg::TIMER_COUNTDOWN));
    ASSERT_TRUE(Pump([&] { return Dlg().handResults > 1; }, kGuardMs)) << "the restored hand ends";
    EXPECT_EQ(Dlg().restores, 1);
    EXPECT_FALSE(Dlg().IsHandResultRepeated());
    EXPECT_EQ(headers(), 2);
    EXPECT_EQ(outcomeSounds(), 2);
    EXPECT_TRUE(result->isVisible()) << "the restored hand's result opens the window again";
    EXPECT_TRUE(Dlg().Bodies(ArenaMsgId::ChangeTable).empty());
    ExpectHealthAsTheServers();
    EXPECT_EQ(m_engine->RefusedMoves(), 0);
}

TEST_F(ArenaEndToEnd, ArenaFreeRunThroughTheLobby)
{
    ArenaRules rules;
    rules.maxHealth = 600;
    StartServer(rules, 10);
    StartClient(QStringLiteral("自由场(参)"));
    EXPECT_FALSE(Dlg().UsesTcpRoad());
    ASSERT_TRUE(PlayHands(2)) << "hands finished: " << Dlg().handResults;
    EXPECT_EQ(m_engine->RefusedMoves(), 0);
}

TEST_F(ArenaEndToEnd, ArenaChangeOfTableAtTheMinimumHealthBringsBackTheWayOn)
{
    ArenaRules rules;
    rules.maxHealth = 600;
    StartServer(rules, 10);
    StartClient(QStringLiteral("金币场(参)"));
    ASSERT_TRUE(PlayHands(1));
    CMatchResultDlg* result = Dlg().ResultDialog();
    ASSERT_NE(result, nullptr);
    // The hand cost the player all health down to the minimum; the others
    // keep theirs.
    std::vector<std::uint32_t> users(3, 0);
    GameEndBlock end;
    for (std::uint8_t seat = 0; seat < 3; ++seat) {
        const UserRecord* u = Dlg().GetUserBySeat(seat);
        ASSERT_NE(u, nullptr);
        users[seat] = u->userId;
        end.gameValue[seat] = u->gameValue;
        if (u->userId == kOwnId)
            end.gameValue[seat] -= dialect->HealthOf(kOwnId) - rules.minHealth;
    }
    dialect->OnHandEnd(users, end);
    ASSERT_EQ(dialect->HealthOf(kOwnId), rules.minHealth);

    // 换桌 closes the window; the server refuses the change at this health
    // and the window comes back with 加血, 继续 off.
    result->Button(CMatchResultDlg::IDC_CHANGE_TABLE)->click();
    EXPECT_FALSE(result->isVisible());
    ASSERT_TRUE(Pump([&] { return result->isVisible(); }, 5000)) << "no way on after 换桌";
    EXPECT_EQ(Dlg().GetMyUser()->gold, rules.minHealth);
    EXPECT_TRUE(result->Button(CMatchResultDlg::IDC_BUY_HEALTH)->isVisible());
    EXPECT_FALSE(result->Button(CMatchResultDlg::IDC_CONTINUE)->isEnabled());

    // Two points bought: 继续 comes on, and the next hand is played.
    result->OnBuyHp();
    result->OnBuyHpChoice(CMatchResultDlg::kFirstBuyCommand + 3);
    ASSERT_TRUE(Pump([&] { return result->Button(CMatchResultDlg::IDC_CONTINUE)->isEnabled(); }, 5000));
    EXPECT_EQ(dialect->HealthOf(kOwnId), rules.minHealth + 2);
    ExpectHealthAsTheServers();
    ASSERT_TRUE(PressContinue());
    ASSERT_TRUE(Pump([&] { return Dlg().handResults >= 3; }, kGuardMs)) << "the next hand ends";
    EXPECT_EQ(m_engine->RefusedMoves(), 0);
}
