// The climbing client against the real game server and three computer
// players, offscreen and on its own auto-play, through the lobby's channel
// (the 2014 edition's only road), for whole hands with and without the
// declarations. A test fails on a move the server refused, a crash, a table
// that stops moving, or a hand result that differs from the server's.
#include "peers/climb/ClimbTableEngine.h"
#include "tests/e2e/EndToEndSupport.h"
#include "tests/games/climb/ClimbTestTable.h"

using namespace ClimbTest;

namespace {

constexpr int kHands = 2;
constexpr int kGuardMs = 120000;

class ClimbEndToEnd : public EndToEnd::Peers, public ::testing::TestWithParam<bool> {
protected:
    void StartServer(bool declarations)
    {
        ClimbEngineConfig engine;
        engine.seed = 2024;
        engine.computerDelayMs = 0;
        engine.declarations = declarations;
        engine.turnSeconds = 30;
        engine.graceMs = -1;
        GameServerConfig sc = EndToEnd::OneTable(4);
        sc.engineFactory = EndToEnd::EngineMaker(engine, &m_engine);
        Peers::StartServer(sc);
    }

    void StartClientThroughLobby()
    {
        ASSERT_TRUE(StartLobby(ClientEdition::Edition2014, 1, QStringLiteral("e2e-climb-")));
        ASSERT_TRUE(t.StartWith(LobbySwitches()));
        t.Dlg().live = true;
        t.View().SetWaitForTests([](int) {});
        t.Dlg().onMessage = [this](std::uint32_t id, const QByteArray& body) {
            if (id != CLM_RESULT)
                return;
            const auto r = ClimbResult::Decode(body.constData(), body.size());
            ASSERT_TRUE(r.has_value());
            ASSERT_NE(m_engine, nullptr);
            // The server scores the hand; the client shows exactly that.
            if (!(*r == m_engine->Hand().Result()))
                ++mismatches;
            ++hands;
        };
        ASSERT_TRUE(Pump([&] { return t.Dlg().GetMySeat() != 255; }, 10000)) << "the lobby seats the client";
    }

    // The player on auto-play: its auto-play timer fires at once, and it
    // says ready whenever the table offers it.
    void Drive() override
    {
        if (!t.app.Dlg() || !t.Dlg().IsInitialised())
            return;
        CClimbView& view = t.View();
        const int mine = t.Dlg().OwnSeat();
        if (mine < 0)
            return;
        if (!t.Dlg().IsAutoPlay(mine) && t.Table().m_Scene.m_byState != kStateNone)
            t.Dlg().SetAutoPlayOn(mine, false);
        const unsigned timer = CClimbDlg::TIMER_AUTOPLAY + unsigned(mine);
        if (view.Timers().IsTimerActive(timer))
            view.Timers().Fire(timer);
        if (CSkinButton* start = view.Button(CClimbView::IDC_START); start && start->isVisible())
            start->click();
        if (CClimbResultDlg* result = view.ResultDlg();
            result && result->isVisible() && result->ContinueButton()->isEnabled())
            result->ContinueButton()->click();
    }

    ClimbTable t;
    CClimbTableEngine* m_engine = nullptr;
    int hands = 0;
    int mismatches = 0;
};

} // namespace

TEST_P(ClimbEndToEnd, WholeHandsThroughTheLobby)
{
    StartServer(GetParam());
    StartClientThroughLobby();
    EXPECT_FALSE(t.Dlg().UsesTcpRoad());
    ASSERT_TRUE(Pump([&] { return hands >= kHands; }, kGuardMs))
        << "hands finished: " << hands << ", state " << int(t.Table().m_Scene.m_byState);
    ASSERT_NE(m_engine, nullptr);
    EXPECT_EQ(m_engine->RefusedMoves(), 0) << "the server refused a move of the client";
    EXPECT_EQ(mismatches, 0) << "a result the client shows differs from the server's";
    EXPECT_FALSE(t.Dlg().Bodies(CLM_C_PLAY).empty());
    if (GetParam()) {
        EXPECT_FALSE(t.Dlg().Bodies(CLM_C_DECLARE).empty());
    }
    EXPECT_GE(t.Dlg().readies, kHands - 1);
}

INSTANTIATE_TEST_SUITE_P(Declarations, ClimbEndToEnd, ::testing::Values(true, false),
    [](const ::testing::TestParamInfo<bool>& info) {
        return info.param ? std::string("WithDeclarations") : std::string("WithoutDeclarations");
    });
