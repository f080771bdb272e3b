// The lobby road with a real lobby at the other end of the channel, sending
// at awkward moments: while the frame goes away, while a handler's own send
// waits for its answer, and a notice whose box a person must answer.
#include "frame/net/LobbyChannel.h"
#include "peers/LobbyProgram.h"
#include "tests/frame/TestGame.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <memory>

using namespace TestGame;

namespace {

QByteArray RelayBody(std::uint32_t id, const QByteArray& payload = {})
{
    return Wire::BuildRelayBody(id, payload.constData(), std::uint32_t(payload.size()), true);
}

class FrameLobbyRoad : public ::testing::TestWithParam<bool> {
protected:
    // The 2014 edition (mahjong, climbing) or the main one on a lobby-road
    // game type.
    bool Is2014() const { return GetParam(); }
    void SetUp() override
    {
        LobbyConfig lc;
        lc.token = QStringLiteral("road-%1").arg(QRandomGenerator::global()->generate());
        lc.edition = Is2014() ? ClientEdition::Edition2014 : ClientEdition::Main;
        lobby = std::make_unique<LobbyProgram>(lc);
        ASSERT_TRUE(lobby->Start());
        program = std::make_unique<Program>(Is2014() ? Edition::Edition2014() : Edition::Main());
        ASSERT_TRUE(program->Start(Offline(1) << QStringLiteral("/RoomToken:") + lc.token));
        ASSERT_TRUE(TestSupport::PumpUntil([&] { return lobby->ClientChannel() != 0; }));
        f().onGame = [this](std::uint32_t id) { handled.push_back(id); };
    }
    void TearDown() override
    {
        program.reset();
        lobby.reset();
    }
    CTestFrame& f() { return program->Frame(); }
    // Runs `act` each time the lobby takes a record of the given main
    // command from the client, inside the lobby's handling of it: the
    // client's send is still waiting then.
    void WhileTheClientSends(std::uint16_t main, std::function<void()> act)
    {
        QObject::connect(lobby.get(), &LobbyProgram::ClientRecord, lobby.get(),
            [main, act = std::move(act)](std::uint16_t m, std::uint16_t) {
                if (m == main)
                    act();
            });
    }

    std::unique_ptr<LobbyProgram> lobby;
    std::unique_ptr<Program> program;
    std::vector<std::uint32_t> handled;
};

} // namespace

TEST_P(FrameLobbyRoad, NothingReachesAFrameThatIsGoingAway)
{
    // The lobby keeps relaying while the client says goodbye: the channel's
    // close record waits for its answer as the frame's members go.
    int relayed = 0;
    WhileTheClientSends(Wire::kMainControl, [&] {
        for (int i = 0; i < 4; ++i)
            relayed += lobby->SendToClient(Wire::kMainGame, 0, RelayBody(2001, QByteArray(16, 'r')));
        relayed += lobby->SendRoomEvent(RoomEventCode::ResetTable, {});
    });
    program.reset();
    EXPECT_EQ(relayed, 5) << "the channel still took them on its way out";
}

TEST_P(FrameLobbyRoad, RecordsArrivingWhileAHandlersOwnSendWaitsComeAfterTheHandler)
{
    // A claim popup sends the player's choice from its own click; the
    // records the lobby relays meanwhile close the popup.
    struct Popup {
        int state = 0;
    };
    auto popup = std::make_unique<Popup>();
    f().onGame = [&](std::uint32_t id) {
        handled.push_back(id);
        if (id == 2001)
            popup.reset();
    };
    bool once = false;
    WhileTheClientSends(Wire::kMainGame, [&] {
        if (std::exchange(once, true))
            return;
        EXPECT_TRUE(lobby->SendToClient(Wire::kMainGame, 0, RelayBody(2001)));
        EXPECT_TRUE(lobby->SendToClient(Wire::kMainGame, 0, RelayBody(MsgId::KeepAlive)));
        EXPECT_TRUE(lobby->SendToClient(Wire::kMainGame, 0, RelayBody(2006, QByteArray(4, '\6'))));
        EXPECT_TRUE(
            lobby->SendRoomEvent(RoomEventCode::UserSit, EventRecord(User(12, QStringLiteral("对家"), 1))));
    });
    const auto click = [&] {
        Popup* self = popup.get();
        EXPECT_EQ(f().SendGameMessage(3001, "c", 1), 1);
        self->state = 5;
    };
    click();
    ASSERT_NE(popup, nullptr) << "nothing ran inside the click";
    EXPECT_EQ(popup->state, 5);
    EXPECT_TRUE(handled.empty());
    EXPECT_EQ(f().HeldCount(), 3u);
    ASSERT_FALSE(f().relayed.empty());
    EXPECT_EQ(f().relayed.back().id, MsgId::KeepAlive) << "the keep-alive is answered at once";

    ASSERT_TRUE(TestSupport::PumpUntil([&] { return f().HeldCount() == 0; }));
    EXPECT_EQ(handled, (std::vector<std::uint32_t> { 2001, 2006 })) << "in their order, after the click";
    EXPECT_EQ(popup, nullptr);
    EXPECT_EQ(f().m_Users[1].userId, 12u) << "the room event came in its turn";
}

TEST_P(FrameLobbyRoad, AnAnsweredNoticeFreesTheLobbyBeforeItsBoxShows)
{
    bool delivered = false;
    bool boxOpen = false;
    QStringList texts;
    SetModalBoxHook([&](CSkinMsgBoxDlg& box) {
        texts << box.Text();
        EXPECT_TRUE(delivered) << "the lobby's send came back before the box showed";
        // Relays go on while the person reads.
        boxOpen = true;
        EXPECT_TRUE(lobby->SendToClient(Wire::kMainGame, 0, RelayBody(2002)));
        boxOpen = false;
        box.Button(IDOK)->click();
    });
    f().onGame = [&](std::uint32_t id) {
        if (id == 2002) {
            EXPECT_TRUE(boxOpen) << "handled while the box is open";
        }
        handled.push_back(id);
    };
    const QByteArray notice = SystemNotice { 1, 4, QStringLiteral("比赛结束") }.Encode();
    ASSERT_TRUE(lobby->SendToClient(Wire::kMainGame, 0, RelayBody(MsgId::SystemNotice, notice)));
    delivered = true;
    EXPECT_TRUE(texts.isEmpty());
    ASSERT_TRUE(TestSupport::PumpUntil([&] { return f().IsWindowDestroyed(); }))
        << "the closing notice leaves the table once the box is answered";
    EXPECT_EQ(texts, QStringList { QStringLiteral("比赛结束") });
    EXPECT_EQ(handled, (std::vector<std::uint32_t> { MsgId::SystemNotice, 2002 }));
    SetModalBoxHook(nullptr);
}

TEST_P(FrameLobbyRoad, HeldMessagesPastTheirBoundAreDroppedAndTheLogSaysWhatHappens)
{
    f().SetHeldLimits(2, 1 << 20);
    f().onGame = [&](std::uint32_t id) {
        handled.push_back(id);
        if (id == 1) {
            for (int i = 0; i < 3; ++i)
                Relay(f(), 2);
        }
    };
    Relay(f(), 1);
    Relay(f(), 3);
    EXPECT_EQ(handled, (std::vector<std::uint32_t> { 1, 3 })) << "the held ones went, the road goes on";
    const QString log = program->LogText();
    EXPECT_TRUE(log.contains(QStringLiteral("dropped, the lobby road goes on with the messages after them")));
    EXPECT_FALSE(log.contains(QStringLiteral("starts again"))) << "nothing starts again on this road";
}

INSTANTIATE_TEST_SUITE_P(Editions, FrameLobbyRoad, ::testing::Values(true, false),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Edition2014" : "Main"; });
