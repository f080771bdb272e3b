// The landlord client against the real game server and two computer
// players, offscreen and on auto-play, for whole hands: over TCP (game type
// 7), through the lobby's channel (game type 1), and with the connection
// dropped in the middle of a hand (the client reconnects, the restore
// rebuilds the hand, which plays to its end). A test fails on a move the
// server refused, a crash, a table that stops moving, or a hand whose
// result the client and the server see differently.
#include "peers/landlord/LandlordTableEngine.h"
#include "tests/e2e/EndToEndSupport.h"
#include "tests/games/landlord/LandlordTestTable.h"
#include "tests/peers/PeerTestClient.h"

#include <algorithm>
#include <map>
#include <memory>

using namespace LandlordTest;
using namespace Landlord;
using EndToEnd::kOwnId;

namespace {

// What the client held just before a hand's result came.
struct HandEnd {
    LandlordState before;
    GameOverBody result;
};

constexpr int kHands = 3;
constexpr int kGuardMs = 45000;

class LandlordEndToEnd : public EndToEnd::Peers, public ::testing::Test {
protected:
    void StartServer(int computerDelayMs)
    {
        LandlordEngineConfig engine;
        engine.seed = 4242;
        engine.computerDelayMs = computerDelayMs;
        GameServerConfig sc = EndToEnd::OneTable(3);
        sc.engineFactory = EndToEnd::EngineMaker(engine, &m_engine);
        Peers::StartServer(sc);
    }

    // The client on auto-play: every message it gets is watched, its sends
    // go out for real, its pauses are skipped.
    void Prepare()
    {
        t.Dlg().live = true;
        t.View().SetWaitForTests([](int) {});
        t.Dlg().onMessage = [this](std::uint32_t id, const QByteArray& body) {
            answeredMoves = OwnMoves();
            if (id == LLM_RESTORE && body.size() == RestoreBody::kSize)
                ++restores;
            if (id != LLM_GAME_OVER)
                return;
            if (const auto result = GameOverBody::Decode(body.constData(), body.size()))
                ends.push_back({ t.State(), *result });
        };
    }

    void StartClientOverTcp()
    {
        ASSERT_TRUE(t.StartWith({ QStringLiteral("/GameType:7"), QStringLiteral("/UserID:11"),
            QStringLiteral("/IP:127.0.0.1"), QStringLiteral("/Port:%1").arg(server->Port()),
            QStringLiteral("/StationName:本机"), QStringLiteral("/RoomName:一号房") }));
        Prepare();
        LogIn();
    }

    void StartClientThroughLobby()
    {
        ASSERT_TRUE(StartLobby(ClientEdition::Main, 1, QStringLiteral("e2e-")));
        ASSERT_TRUE(t.StartWith(LobbySwitches()));
        Prepare();
        ASSERT_TRUE(Pump([&] { return t.Dlg().GetMySeat() != 255; }, 10000)) << "the lobby seats the client";
    }

    // Over TCP: the login a second after the connection (the timer is
    // fired rather than waited for).
    void LogIn()
    {
        ASSERT_TRUE(Pump([&] { return t.Dlg().Timers().IsTimerActive(CGameFrameDlg::TIMER_LOGIN); }, 5000));
        t.Dlg().Timers().Fire(CGameFrameDlg::TIMER_LOGIN);
        ASSERT_TRUE(Pump([&] { return t.Dlg().GetMySeat() != 255; }, 5000));
    }

    // The own seat's auto-play ticks are fired at once instead of every
    // half second, and the player says ready whenever the table offers it.
    void Drive() override
    {
        if (!t.app.Dlg() || !t.Dlg().IsInitialised())
            return;
        CLandlordView& view = t.View();
        const int mine = t.Dlg().GetMySeat();
        if (!IsSeat(mine))
            return;
        if (autoPlay && !view.IsAutoPlay(mine) && t.State().m_byPhase != kPhaseNone)
            view.SetAutoPlayOn(mine, false); // the client's own auto-play; the server waits for its moves
        // A move on its way to the server is not made again: the client's
        // half-second tick would wait for the answer, the fired one does not.
        if (OwnMoves() > answeredMoves)
            return;
        for (unsigned timer : { CLandlordView::TIMER_AUTOPLAY + unsigned(mine),
                 CLandlordView::TIMER_AUTOMOVE + unsigned(mine) }) {
            if (view.Timers().IsTimerActive(timer))
                view.Timers().Fire(timer);
        }
        if (int(ends.size()) >= handsWanted)
            return;
        if (CSkinRgnButton* start = view.Button(CLandlordView::IDC_START); start && start->isVisible())
            start->click();
        if (CLandlordResultDlg* result = t.Dlg().ResultDlg();
            result && result->isVisible() && result->ContinueButton().isEnabled())
            result->ContinueButton().click();
    }

    std::size_t OwnMoves()
    {
        return t.Dlg().Bodies(LLM_C_BID).size() + t.Dlg().Bodies(LLM_C_PLAY).size()
            + t.Dlg().Bodies(LLM_C_PASS).size();
    }

    // kHands whole hands, none refused by the server, none restored.
    void PlayWholeHands()
    {
        ASSERT_TRUE(Pump([&] { return int(ends.size()) >= kHands; }, kGuardMs))
            << "hands finished: " << ends.size() << ", phase " << int(t.State().m_byPhase);
        ASSERT_NE(m_engine, nullptr);
        EXPECT_EQ(m_engine->RefusedMoves(), 0) << "the server refused a move of the client:\n"
                                               << t.LogText().toStdString();
        EXPECT_EQ(restores, 0);
    }

    // Every hand's result agrees with what the client saw being played.
    void CheckHands()
    {
        for (std::size_t h = 0; h < ends.size(); ++h) {
            const LandlordState& s = ends[h].before;
            const GameOverBody& r = ends[h].result;
            int winner = -1;
            for (int seat = 0; seat < kSeats; ++seat) {
                const CardRow& held = s.m_Hands[std::size_t(seat)].cards;
                EXPECT_EQ(CountCards(held), CountCards(r.hands[std::size_t(seat)].cards))
                    << "hand " << h << " seat " << seat << ": cards left";
                if (CountCards(held) == 0)
                    winner = seat;
            }
            ASSERT_TRUE(IsSeat(winner)) << "hand " << h << ": the client saw no seat run out of cards";
            ASSERT_TRUE(IsSeat(s.m_nLandlordSeat)) << "hand " << h;
            const bool landlordWon = winner == s.m_nLandlordSeat;
            for (int seat = 0; seat < kSeats; ++seat) {
                const bool sameSide = (seat == s.m_nLandlordSeat) == (winner == s.m_nLandlordSeat);
                EXPECT_EQ(r.hands[std::size_t(seat)].won != 0, sameSide) << "hand " << h << " seat " << seat;
            }
            // The stake the client counted (bid times every doubling).
            const int stake = std::max<int>(1, s.m_Bids.highestBid) * std::max<int>(1, s.m_nMultiplier);
            const int farmer = (s.m_nLandlordSeat + 1) % kSeats;
            EXPECT_EQ(std::abs(r.coins[std::size_t(farmer)]), stake) << "hand " << h;
            EXPECT_EQ(r.coins[std::size_t(s.m_nLandlordSeat)] > 0, landlordWon) << "hand " << h;
            // The own cards left are the ones the server names.
            const int mine = t.Dlg().GetMySeat();
            CardRow ownBefore = s.m_Hands[std::size_t(mine)].cards;
            CardRow ownAfter = r.hands[std::size_t(mine)].cards;
            std::sort(ownBefore.begin(), ownBefore.end());
            std::sort(ownAfter.begin(), ownAfter.end());
            EXPECT_EQ(ownBefore, ownAfter) << "hand " << h;
            // The client shows the same result it was sent.
            EXPECT_EQ(t.Dlg().LastResult().size(), GameOverBody::kSize);
        }
    }

    TableOptions options = [] {
        TableOptions o;
        o.gameType = 7;
        return o;
    }();
    LandlordTable t { options };
    CLandlordTableEngine* m_engine = nullptr;
    std::vector<HandEnd> ends;
    int restores = 0;
    bool autoPlay = true;
    // The own moves sent when the last game message came.
    std::size_t answeredMoves = 0;
    // The player says ready for this many hands, then no more.
    int handsWanted = 1 << 20;
};

} // namespace

TEST_F(LandlordEndToEnd, WholeHandsOverTcp)
{
    StartServer(20);
    StartClientOverTcp();
    EXPECT_TRUE(t.Dlg().UsesTcpRoad());
    ASSERT_NO_FATAL_FAILURE(PlayWholeHands());
    CheckHands();
    EXPECT_GE(m_engine->HandsPlayed(), kHands);
    // The client took part: it bid, played and said ready each time.
    EXPECT_FALSE(t.Dlg().Bodies(LLM_C_BID).empty());
    EXPECT_FALSE(t.Dlg().Bodies(LLM_C_PLAY).empty());
    EXPECT_GE(int(t.Dlg().Bodies(MsgId::ReadyOrStarted).size()), kHands);
}

TEST_F(LandlordEndToEnd, WholeHandsThroughTheLobby)
{
    StartServer(20);
    StartClientThroughLobby();
    EXPECT_FALSE(t.Dlg().UsesTcpRoad());
    ASSERT_NO_FATAL_FAILURE(PlayWholeHands());
    CheckHands();
    EXPECT_FALSE(t.Dlg().Bodies(LLM_C_PLAY).empty());
    EXPECT_GE(int(t.Dlg().Bodies(MsgId::ReadyLobby).size()), kHands);
}

TEST_F(LandlordEndToEnd, SeatsMoneyIsTheStakePlusEveryChangeTheServerSent)
{
    StartServer(20);
    StartClientOverTcp();
    // Someone in the room who is not at the table hears every change the
    // server sends, as the client does.
    PeerTest::TcpClient room;
    ASSERT_TRUE(room.Connect(server->Port()));
    ASSERT_TRUE(room.Login(kOwnId + 1, QStringLiteral("any")));
    ASSERT_TRUE(room.WaitFor(MsgId::UserList));
    const GameServerConfig start;
    const std::int64_t stake = start.startingGold;
    ASSERT_GT(stake, 0);
    for (int seat = 0; seat < kSeats; ++seat) {
        const UserRecord* u = t.Dlg().GetUserBySeat(std::uint8_t(seat));
        ASSERT_NE(u, nullptr);
        EXPECT_EQ(u->gold, stake) << "seat " << seat;
    }

    handsWanted = kHands;
    ASSERT_TRUE(
        Pump([&] { return room.Count(MsgId::ScoreDelta) >= kHands * kSeats && int(ends.size()) >= kHands; },
            kGuardMs))
        << "hands finished: " << ends.size();
    ASSERT_EQ(int(ends.size()), kHands);
    std::map<std::uint32_t, std::int64_t> changes;
    for (const PeerTest::Message& m : room.received)
        if (m.id == MsgId::ScoreDelta)
            if (const auto d = ScoreDelta::Decode(m.body.constData(), m.body.size()))
                changes[d->userId] += d->goldChange;
    ASSERT_EQ(changes.size(), std::size_t(kSeats));
    std::int64_t sum = 0;
    for (const auto& [user, change] : changes)
        sum += change;

    // What the client shows: the seat record, the seat panel and the list.
    auto shows = [&](int seat) {
        const UserRecord* u = t.Dlg().GetUserBySeat(std::uint8_t(seat));
        const UserRecord* listed = u ? t.Dlg().FindListUser(u->userId) : nullptr;
        const QString panel
            = t.TextOf(QString::asprintf("金币文字-%02d", t.app.SeatToView(std::uint8_t(seat))));
        return u && listed && u->gold == stake + changes[u->userId] && listed->gold == u->gold
            && listed->wealth == std::int32_t(u->gold) && panel == QStringLiteral("￥%1").arg(u->gold);
    };
    ASSERT_TRUE(Pump([&] { return shows(0) && shows(1) && shows(2); }, 5000));
    for (int seat = 0; seat < kSeats; ++seat) {
        const UserRecord* u = t.Dlg().GetUserBySeat(std::uint8_t(seat));
        EXPECT_EQ(u->gold, server->ScoresOf(u->userId)->gold) << "seat " << seat;
    }
    // The changes are the hands' own coins, and the table's gold is kept.
    std::int64_t coins = 0;
    for (const HandEnd& e : ends)
        for (int seat = 0; seat < kSeats; ++seat)
            coins += e.result.coins[std::size_t(seat)];
    EXPECT_EQ(sum, coins);
    std::int64_t own = 0;
    for (const HandEnd& e : ends)
        own += e.result.coins[std::size_t(t.Dlg().GetMySeat())];
    EXPECT_EQ(changes[kOwnId], own);
}

TEST_F(LandlordEndToEnd, AConnectionDroppedMidHandComesBackAndTheHandPlaysToItsEnd)
{
    // Slower computers, so the hand is still running when the client is
    // back.
    StartServer(150);
    StartClientOverTcp();
    ASSERT_TRUE(Pump([&] { return t.State().m_byPhase == kPhasePlaying; }, kGuardMs));
    const int session = server->SessionOfUser(kOwnId);
    ASSERT_GT(session, 0);
    server->Drop(session);
    ASSERT_TRUE(Pump([&] { return t.Dlg().Timers().IsTimerActive(CGameFrameDlg::TIMER_RECONNECT); }, 5000));
    EXPECT_EQ(t.Dlg().Timers().Period(CGameFrameDlg::TIMER_RECONNECT), 3000);
    t.Dlg().Timers().Fire(CGameFrameDlg::TIMER_RECONNECT);
    LogIn();
    ASSERT_TRUE(Pump([&] { return restores > 0; }, 5000)) << "the server restores the hand";
    EXPECT_TRUE(t.Dlg().ChatText().contains(QStringLiteral("您回到游戏中")));
    EXPECT_EQ(t.State().m_byPhase, kPhasePlaying);
    ASSERT_TRUE(Pump([&] { return !ends.empty(); }, kGuardMs)) << "the restored hand ends";
    CheckHands();
}
