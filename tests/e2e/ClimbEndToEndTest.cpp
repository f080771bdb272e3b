// The climbing client against the real game server and three computer
// players, offscreen and on its own auto-play, through the lobby's channel
// (the 2014 edition's only road), for whole hands with and without the
// declarations. A test fails on a move the server refused, a crash, a table
// that stops moving, or a hand result that differs from the server's.
#include "peers/ComputerPlayer.h"
#include "peers/GameServer.h"
#include "peers/LobbyProgram.h"
#include "peers/climb/ClimbTableEngine.h"
#include "tests/games/climb/ClimbTestTable.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QRandomGenerator>
#include <memory>

using namespace ClimbTest;

namespace {

constexpr std::uint32_t kOwnId = 11;
constexpr std::uint32_t kFirstComputer = 900001;
constexpr int kHands = 2;
constexpr int kGuardMs = 120000;

class ClimbEndToEnd : public ::testing::TestWithParam<bool> {
protected:
    void StartServer(bool declarations)
    {
        GameServerConfig sc;
        sc.acceptAnyUser = true;
        sc.seatCount = 4;
        sc.tableCount = 1;
        sc.keepAliveMs = 600000;
        ClimbEngineConfig engine;
        engine.seed = 2024;
        engine.computerDelayMs = 0;
        engine.declarations = declarations;
        engine.turnSeconds = 30;
        engine.graceMs = -1;
        sc.engineFactory = [engine, this] {
            auto e = std::make_unique<CClimbTableEngine>(engine);
            m_engine = e.get();
            return e;
        };
        server = std::make_unique<GameServer>(sc);
        ASSERT_TRUE(server->Listen());
        for (int i = 0; i < 3; ++i) {
            computers.push_back(std::make_unique<CComputerPlayer>(
                kFirstComputer + std::uint32_t(i), QStringLiteral("computer")));
            computers.back()->Connect(server->Port());
        }
        ASSERT_TRUE(Pump([&] { return server->SeatOf(kFirstComputer + 2) >= 0; }, 5000));
    }

    void StartClientThroughLobby()
    {
        LobbyConfig lc;
        lc.token = QStringLiteral("e2e-climb-%1").arg(QRandomGenerator::global()->generate());
        lc.edition = ClientEdition::Edition2014;
        lc.switches[QStringLiteral("/GameType:")] = QStringLiteral("1");
        lc.switches[QStringLiteral("/UserID:")] = QString::number(kOwnId);
        lc.switches[QStringLiteral("/StationName:")] = QStringLiteral("本机");
        lc.switches[QStringLiteral("/RoomName:")] = QStringLiteral("一号房");
        lc.switches[QStringLiteral("/ChannelIndex:")] = QStringLiteral("1");
        lc.serverPort = server->Port();
        lc.passwordDigest = QStringLiteral("local");
        lobby = std::make_unique<LobbyProgram>(lc);
        ASSERT_TRUE(lobby->Start());
        ASSERT_TRUE(t.StartWith(lobby->ClientArguments()));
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

    bool Pump(const std::function<bool()>& done, int guardMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > guardMs)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            Drive();
        }
        return true;
    }

    // The player on auto-play: its auto-play timer fires at once, and it
    // says ready whenever the table offers it.
    void Drive()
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

    std::unique_ptr<GameServer> server;
    std::vector<std::unique_ptr<CComputerPlayer>> computers;
    std::unique_ptr<LobbyProgram> lobby;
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
