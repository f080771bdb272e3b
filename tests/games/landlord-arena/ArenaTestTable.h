#pragma once
// An arena landlord table for the client's tests: the arena program in a
// run tree of its own (the staged skin linked in, no layout files beside
// it: the layout comes from the program), started with an arena kind on a
// command line aimed at no server. The sends, sounds and boxes are recorded
// instead of reaching a server, a speaker or a person; the frame's arena
// messages are routed as the socket would deliver them.
#include "frame/wire/ArenaIds.h"
#include "frame/wire/ArenaRecords.h"
#include "games/landlord-arena/ArenaLandlordApp.h"
#include "games/landlord-arena/ArenaLandlordDlg.h"
#include "games/landlord-arena/MatchResultDlg.h"
#include "games/landlord/rules/LandlordState.h"
#include "tests/support/EventLoopWait.h"
#include "tests/support/GameTestTable.h"

#include <QFileInfo>
#include <QPainter>
#include <gtest/gtest.h>
#include <vector>

namespace ArenaTest {

using TestSupport::kStage;
using TestSupport::Sent;
inline const QString kProgram = QStringLiteral("landlord-arena-client");
inline const QString kCoin = QStringLiteral("金币场(参)");
inline const QString kPoints = QStringLiteral("积分循环(参)");
inline const QString kFree = QStringLiteral("自由场(参)");
inline const QString kKnockout = QStringLiteral("淘汰赛(参)");

class CTestArenaDlg : public TestSupport::RecordingDlg<CArenaLandlordDlg> {
public:
    // A message of the server, as the socket hands it over.
    void Route(std::uint32_t id, const QByteArray& body) { RouteTcp(id, body); }
    using CGameFrameDlg::m_dwLookerID;
};

class CTestArenaApp : public TestSupport::TestGameApp<CArenaLandlordApp, CTestArenaDlg> {
public:
    void PlaySoundFile(const QString& path, int, bool) override { sounds << QFileInfo(path).fileName(); }
    void PlayWaveFile(const QString&, unsigned) override { }
    QStringList sounds;
};

class ArenaTable : public TestSupport::StagedTable<CTestArenaApp> {
public:
    ArenaTable()
        : StagedTable({ kProgram, false, true, {} })
    {
    }

    // Starts the client of an arena kind; a looker watches user 11.
    bool Start(const QString& kind = kCoin, bool looker = false)
    {
        QStringList args { kProgram, QStringLiteral("/RuleParmName:") + kind, QStringLiteral("/UserID:11"),
            QStringLiteral("/MatchID:5"), QStringLiteral("/RoomType:3"), QStringLiteral("/IP:255.255.255.255"),
            QStringLiteral("/Port:1") };
        if (looker)
            args << QStringLiteral("/LookerID:21");
        if (!app.InitInstance(args) || !app.Dlg())
            return false;
        if (!TestSupport::PumpUntil([&] { return Dlg().IsInitialised(); }))
            return false;
        View().SetWaitForTests([](int) {});
        View().resize(1024, 700);
        return true;
    }

    // Seats users 11 (the own), 12 and 13 with this health.
    void SeatUsers(std::int64_t ownHealth = 80, std::int64_t otherHealth = 60)
    {
        for (int seat = 0; seat < 3; ++seat) {
            UserRecord u = UserRecord::Empty();
            u.userId = 11u + std::uint32_t(seat);
            u.nickname = seat == 0 ? QStringLiteral("我自己") : QStringLiteral("玩家%1").arg(seat);
            u.seat = std::uint8_t(seat);
            u.sex = 1;
            u.status = UserStatusCode::Playing;
            u.gold = seat == 0 ? ownHealth : otherHealth;
            Dlg().m_Users[std::size_t(seat)] = u;
            View().UpdateSeatPanel(std::uint8_t(seat));
        }
    }

    // The room information with its health rules.
    void RoomInfo(std::int32_t minHealth, std::int32_t price)
    {
        ArenaRoomInfo room;
        room.roomName = QStringLiteral("金币场");
        room.state = ArenaRoomInfo::kRunning;
        room.normalLayout = 1;
        room.minHealth = minHealth;
        room.healthPrice = price;
        Dlg().Route(ArenaMsgId::RoomInfo, room.Encode());
    }

    void MatchInfo(std::int32_t maxHealth = 100, const QString& unit = QStringLiteral("金币"))
    {
        ArenaMatchInfo info;
        info.lines = { QStringLiteral("金币场 第1轮"), QStringLiteral("底注 10"), QStringLiteral("参赛 3 人"),
            QStringLiteral("祝您好运") };
        info.unit = unit;
        info.maxHealth = maxHealth;
        info.handNo = 1;
        info.pot = 30;
        Dlg().Route(ArenaMsgId::MatchInfo, info.Encode());
    }

    // The end-of-hand result: each seat's change and health.
    static QByteArray HandResultRecord(
        std::array<std::int32_t, 3> change, std::array<std::int32_t, 3> health, bool mayContinue)
    {
        HandResult r;
        r.mayContinue = mayContinue ? 1 : 0;
        for (std::size_t s = 0; s < 3; ++s) {
            r.change[s] = change[s];
            r.health[s] = health[s];
            r.score[s] = change[s];
        }
        return r.Encode();
    }
    void HandResultMsg(
        std::array<std::int32_t, 3> change, std::array<std::int32_t, 3> health, bool mayContinue)
    {
        Dlg().Route(ArenaMsgId::HandResult, HandResultRecord(change, health, mayContinue));
    }

    LandlordState& State() { return Dlg().State(); }
    CMatchResultDlg* Result() { return Dlg().ResultDialog(); }

    // The table and its visible child windows, as a player sees them.
    QImage Screenshot()
    {
        View().PaintAll();
        QImage shot = View().Screen().copy();
        QPainter p(&shot);
        for (QWidget* w : View().findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (w->isVisible() && !w->isWindow())
                w->render(&p, w->pos(), QRegion(), QWidget::DrawChildren);
        return shot;
    }
    static QString ScreenshotDir()
    {
        const QString dir = kStage + QStringLiteral("/../screenshots");
        QDir().mkpath(dir);
        return dir;
    }
};

// A card by rank step (0 = "3" ... 12 = "2") and suit.
constexpr CardId C(int rank, int suit)
{
    return CardId(suit * 13 + rank);
}
constexpr CardId Hidden(int seat, int i)
{
    return CardId(-64 * seat - 11 - i);
}

// Three hands of 17: the own seat 0 face up, the others face down.
inline std::array<HandRecord, 3> Hands(bool ownWon = false)
{
    std::array<HandRecord, 3> hands {};
    for (int seat = 0; seat < 3; ++seat) {
        hands[std::size_t(seat)].cards = EmptyRow();
        for (int i = 0; i < 17; ++i)
            hands[std::size_t(seat)].cards[std::size_t(i)] = seat == 0 ? C(i % 13, i / 13) : Hidden(seat, i);
    }
    hands[0].won = ownWon ? 1 : 0;
    return hands;
}

// The arena's 1002: the landlord record's first 172 bytes (ten bytes, the
// three hands), then 24 bytes that travel on to the result window.
inline QByteArray ArenaResult(const std::array<HandRecord, 3>& hands)
{
    GameOverBody b;
    b.hands = hands;
    return b.Encode().left(172) + QByteArray(24, '\x07');
}

} // namespace ArenaTest
