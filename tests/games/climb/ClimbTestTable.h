#pragma once
// A climbing table for the client's tests: a run tree of its own (the staged
// skin, layout and sounds linked in), the real application and main dialog
// started from a lobby command line, with the sends, readies and leaves
// recorded instead of reaching a server. Four users sit at the table.
#include "games/climb/ClimbApp.h"
#include "games/climb/ClimbDlg.h"
#include "games/climb/ClimbResultDlg.h"
#include "tests/support/GameTestTable.h"

#include <gtest/gtest.h>

namespace ClimbTest {

using namespace Climb;
using TestSupport::kStage;
using TestSupport::Sent;

using CTestClimbDlg = TestSupport::RecordingReadyDlg<CClimbDlg>;

class CTestClimbApp : public TestSupport::TestGameApp<CClimbApp, CTestClimbDlg> {
public:
    // The frame's own gate stands before every sound, as in the application.
    void PlaySoundFile(const QString& path, int, bool) override
    {
        if (m_bSoundOn)
            sounds << path;
    }
    QStringList sounds;
};

struct TableOptions {
    int ownSeat = 0;
    int gameType = 1;
    QSize viewSize { 1024, 768 };
};

class ClimbTable : public TestSupport::StagedTable<CTestClimbApp> {
public:
    explicit ClimbTable(const TableOptions& options = {})
        : StagedTable({ QStringLiteral("climb-client"), true, true, {} })
        , opt(options)
    {
        answer = IDOK;
    }

    bool Start()
    {
        const QStringList args { QStringLiteral("/GameType:%1").arg(opt.gameType),
            QStringLiteral("/UserID:11"), QStringLiteral("/StationName:测试站"),
            QStringLiteral("/RoomName:一号房") };
        if (!StartWith(args))
            return false;
        SeatFourUsers(opt.ownSeat);
        return true;
    }

    bool StartWith(const QStringList& args)
    {
        if (!Launch(args))
            return false;
        Dlg().SetSleeperForTests([this](int ms) { sleeps.push_back(ms); });
        View().resize(opt.viewSize);
        return true;
    }

    CClimbTable& Table() { return Dlg().Table(); }
    int Own() const { return opt.ownSeat; }

    // Elements whose name holds the text and that show.
    int CountShown(const QString& part)
    {
        std::vector<LayoutElement*> list;
        Layout().CollectElementsByName(part, list, -1);
        int n = 0;
        for (const LayoutElement* e : list)
            n += !e->m_bHidden;
        return n;
    }

    TableOptions opt;
    std::vector<int> sleeps;
};

// A deal: the own hand as given, the other hands as placeholders.
inline ClimbDealBody Deal(int own, const ClimbCardRow& hand, int actSeat, int state = kStatePlaying)
{
    ClimbDealBody d;
    d.state = std::uint8_t(state);
    d.actSeat = std::uint8_t(actSeat);
    d.mayDeclare = 1;
    d.turnSeconds = 25;
    d.baseStake = 10;
    for (int s = 0; s < kSeats; ++s) {
        ClimbCardRow& h = d.seats[std::size_t(s)].m_Hand;
        if (s == own) {
            h = hand;
        } else {
            h = EmptyClimbRow();
            for (int i = 0; i < 52; ++i)
                h[std::size_t(i)] = CardId(-10 - i);
        }
    }
    return d;
}

} // namespace ClimbTest
