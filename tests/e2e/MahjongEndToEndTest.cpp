// The mahjong client against the real game server and three computer
// players, offscreen and on its own auto-play, through the lobby's channel
// (the 2014 edition's only road), for whole hands in game types 1 and 0. A
// test fails on a move the server refused, a crash, a table that stops
// moving, or a hand result that differs from the one the server scored.
#include "peers/mahjong/MahjongTableEngine.h"
#include "tests/e2e/EndToEndSupport.h"
#include "tests/games/mahjong/MahjongTestTable.h"

using namespace MahjongTest;
using EndToEnd::kOwnId;

namespace {

constexpr int kHands = 2;
constexpr int kGuardMs = 150000;

class MahjongEndToEndBase : public EndToEnd::Peers {
protected:
    void StartServer()
    {
        MahjongEngineConfig engine;
        engine.seed = 777;
        engine.computerDelayMs = 5;
        engine.thinkSeconds = 30;
        engine.suitSeconds = 30;
        GameServerConfig sc = EndToEnd::OneTable(4);
        sc.engineFactory = EndToEnd::EngineMaker(engine, &m_engine);
        Peers::StartServer(sc);
    }

    void StartClientThroughLobby(int gameType) { StartClientThroughLobby(gameType, t); }

    void StartClientThroughLobby(int gameType, MahjongTable& table)
    {
        cur = &table;
        ASSERT_TRUE(StartLobby(ClientEdition::Edition2014, gameType, QStringLiteral("e2e-mj-")));
        ASSERT_TRUE(table.StartWith(LobbySwitches()));
        table.Dlg().live = true;
        table.View().SetWaitForTests([](int) {});
        table.Dlg().onMessage = [this](std::uint32_t id, const QByteArray& body) {
            if (id == MJM_RESTORE && body.size() == MahjongRestoreBody::kSize)
                ++restores;
            if (id != MJM_RESULT)
                return;
            const auto r = MahjongResultBody::Decode(body.constData(), body.size());
            ASSERT_TRUE(r.has_value());
            ASSERT_NE(m_engine, nullptr);
            // The server scores the hand; the client shows exactly that.
            if (!(r->result == m_engine->LastResult()))
                ++mismatches;
            ++hands;
        };
        ASSERT_TRUE(Pump([&] { return table.Dlg().GetMySeat() != 255; }, 10000))
            << "the lobby seats the client";
    }

    // The player on auto-play: its timers fire at once, it declares its
    // missing suit when asked and says ready whenever the table offers it.
    void Drive() override
    {
        MahjongTable& t = *cur;
        if (!t.app.Dlg() || !t.Dlg().IsInitialised())
            return;
        CMahjongView& view = t.View();
        const int mine = t.Dlg().OwnSeat();
        if (mine < 0)
            return;
        const int state = t.State().m_byState;
        if (!view.IsAutoPlay(mine) && state != kStateIdle)
            view.AutoPlayOn(mine, false);
        for (unsigned timer :
            { CMahjongView::TIMER_AUTOPLAY + unsigned(mine), CMahjongView::TIMER_AUTO_ANSWER + unsigned(mine),
                CMahjongView::TIMER_AUTO_DISCARD + unsigned(mine), CMahjongView::TIMER_DRAW,
                CMahjongView::TIMER_DECLARE, CMahjongView::TIMER_LIE, CMahjongView::TIMER_CLICK_DISCARD }) {
            if (view.Timers().IsTimerActive(timer))
                view.Timers().Fire(timer);
        }
        if (state == kStateDeclaring)
            t.Dlg().AutoChooseMissingSuit();
        if (CSkinButton* start = view.Button(CMahjongView::IDC_START); start && start->isVisible())
            start->click();
        if (CMahjongResultDlg* result = t.Dlg().ResultDlg();
            result && result->isVisible() && result->ContinueButton().isEnabled())
            result->ContinueButton().click();
    }

    MahjongTable t;
    // The table being driven.
    MahjongTable* cur = &t;
    CMahjongTableEngine* m_engine = nullptr;
    int restores = 0;
    int hands = 0;
    int mismatches = 0;
};

class MahjongEndToEnd : public MahjongEndToEndBase, public ::testing::TestWithParam<int> { };
class MahjongEndToEndRestart : public MahjongEndToEndBase, public ::testing::Test { };

} // namespace

TEST_P(MahjongEndToEnd, WholeHandsThroughTheLobby)
{
    StartServer();
    StartClientThroughLobby(GetParam());
    EXPECT_FALSE(t.Dlg().UsesTcpRoad());
    ASSERT_TRUE(Pump([&] { return hands >= kHands; }, kGuardMs))
        << "hands finished: " << hands << ", state " << int(t.State().m_byState);
    ASSERT_NE(m_engine, nullptr);
    EXPECT_EQ(m_engine->RefusedMoves(), 0) << "the server refused a move of the client";
    EXPECT_EQ(mismatches, 0) << "a result the client shows differs from the server's";
    // The client took part: it declared, discarded and said ready.
    EXPECT_FALSE(t.Dlg().Bodies(MJM_C_MISSING_SUIT).empty());
    EXPECT_FALSE(t.Dlg().Bodies(MJM_C_DISCARD).empty());
    EXPECT_GE(t.Dlg().readies, kHands - 1);
}

INSTANTIATE_TEST_SUITE_P(
    GameTypes, MahjongEndToEnd, ::testing::Values(1, 0), [](const ::testing::TestParamInfo<int>& info) {
        return QStringLiteral("GameType%1").arg(info.param).toStdString();
    });

TEST_F(MahjongEndToEndRestart, AClientClosedMidHandAndStartedAgainIsRestoredAndPlaysOn)
{
    StartServer();
    StartClientThroughLobby(1);
    ASSERT_TRUE(
        Pump([&] { return t.State().m_byState == kStatePlaying && !t.Dlg().Bodies(MJM_C_DISCARD).empty(); },
            kGuardMs));
    // The table closes in the middle of the hand; its lobby goes with it.
    t.app.ExitInstance();
    lobby.reset();
    ASSERT_TRUE(Pump([&] { return server->SessionOfUser(kOwnId) <= 0; }, 10000));
    MahjongTable again;
    StartClientThroughLobby(1, again);
    ASSERT_TRUE(Pump([&] { return restores > 0; }, 10000)) << "the server restores the hand";
    EXPECT_TRUE(again.Dlg().ChatText().contains(QStringLiteral("您回到游戏中")));
    EXPECT_NE(again.State().m_byState, kStateIdle);
    const int before = hands;
    ASSERT_TRUE(Pump([&] { return hands > before; }, kGuardMs)) << "the restored hand ends";
    EXPECT_EQ(m_engine->RefusedMoves(), 0);
    EXPECT_EQ(mismatches, 0);
    cur = &t;
}
