#pragma once
// A landlord table for the client's tests: a run tree of its own (the staged
// skin, layout, sounds and card picture library linked in, a settings file
// of the test's), the real application and main dialog started from a
// lobby command line, with the sends, sounds, leaves and boxes recorded
// instead of reaching a server, a speaker or a person. Three users sit at
// the table; the hands are dealt by the test.
#include "games/common/GameSetDlg.h"
#include "games/landlord/LandlordApp.h"
#include "games/landlord/LandlordDlg.h"
#include "tests/support/GameTestTable.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace LandlordTest {

using TestSupport::kStage;
using TestSupport::Sent;

class CTestLandlordDlg : public TestSupport::RecordingDlg<CLandlordDlg> {
public:
    using CGameFrameDlg::m_nPanelWidth;
};

class CTestLandlordApp : public TestSupport::TestGameApp<CLandlordApp, CTestLandlordDlg> {
public:
    void PlaySoundFile(const QString& path, int, bool) override
    {
        if (m_bSoundOn)
            sounds << QFileInfo(path).fileName();
    }
    void PlayWaveFile(const QString& path, unsigned) override
    {
        if (m_bSoundOn)
            waves << QFileInfo(path).fileName();
    }

    QStringList sounds;
    QStringList waves;
};

// A card by rank step (0 = "3" ... 11 = "A", 12 = "2") and suit (0 diamonds,
// 1 clubs, 2 hearts, 3 spades); 52 and 53 are the jokers.
constexpr CardId C(int rank, int suit)
{
    return CardId(suit * 13 + rank);
}
constexpr CardId kSmallJoker = 52;
constexpr CardId kBigJoker = 53;

// A face-down place of another seat's hand.
constexpr CardId Hidden(int seat, int i)
{
    return CardId(-64 * seat - 11 - i);
}

inline CardRow Row(std::initializer_list<CardId> cards)
{
    return MakeRow(std::span<const CardId>(cards.begin(), cards.size()));
}

struct TableOptions {
    int ownSeat = 0;
    int gameType = 1;
    bool looker = false;
    bool withCardArt = true;
    QByteArray gameSet; // lines of [GameSet], e.g. "large=0\r\n"
    QSize viewSize { 1024, 700 };
};

class LandlordTable : public TestSupport::StagedTable<CTestLandlordApp> {
public:
    explicit LandlordTable(const TableOptions& options = {})
        : StagedTable({ QStringLiteral("landlord-client"), true, options.withCardArt, options.gameSet })
        , opt(options)
    {
        g_bLargeTable = true;
    }

    ~LandlordTable() { g_bLargeTable = true; }

    // Starts the program; with users, seats the own user (id 11) and two
    // others (12 and 13) and fixes the view's size.
    bool Start(bool seatUsers = true)
    {
        QStringList args { QStringLiteral("/GameType:%1").arg(opt.gameType), QStringLiteral("/UserID:11"),
            QStringLiteral("/StationName:测试站"), QStringLiteral("/RoomName:一号房") };
        if (opt.looker)
            args << QStringLiteral("/LookerID:11");
        if (opt.gameType >= 7 && opt.gameType <= 9)
            args << QStringLiteral("/IP:255.255.255.255") << QStringLiteral("/Port:1");
        return StartWith(args, seatUsers);
    }

    // Starts the program with these switches (the lobby's command line).
    bool StartWith(const QStringList& switches, bool seatUsers = false)
    {
        if (!Launch(switches))
            return false;
        if (seatUsers) {
            for (int seat = 0; seat < 3; ++seat)
                SeatUser(seat, seat == opt.ownSeat ? 11u : 12u + std::uint32_t(seat),
                    seat == opt.ownSeat ? QStringLiteral("我自己") : QStringLiteral("玩家%1").arg(seat), 1);
        }
        View().resize(opt.viewSize);
        return true;
    }

    LandlordState& State() { return Dlg().State(); }
    int Own() const { return opt.ownSeat; }
    // The seats in turn order after the own one.
    int Next(int seat) const { return (seat + 2) % 3; }

    // A deal: the own hand face up, the others face down, the first bidder.
    GameStartBody Deal(const CardRow& ownHand, int firstBidder) const
    {
        GameStartBody b;
        b.actSeat = std::int8_t(firstBidder);
        b.sortMode = 0;
        b.bidSeconds = 20;
        for (int seat = 0; seat < 3; ++seat) {
            CardRow& row = b.hands[std::size_t(seat)].cards;
            row = EmptyRow();
            for (int i = 0; i < 17; ++i)
                row[std::size_t(i)] = seat == opt.ownSeat ? ownHand[std::size_t(i)] : Hidden(seat, i);
        }
        b.bottom = { Hidden(3, 0), Hidden(3, 1), Hidden(3, 2) };
        return b;
    }

    // Deals, then makes `landlord` the landlord with the bottom cards.
    void DealAndChoose(
        const CardRow& ownHand, int landlord, const BottomRow& bottom, std::int16_t turnSeconds = 30)
    {
        Deliver(Landlord::LLM_GAME_START, Deal(ownHand, landlord).Encode());
        LandlordChosenBody c;
        c.landlordSeat = std::int8_t(landlord);
        c.turnSeconds = { turnSeconds, turnSeconds, turnSeconds };
        c.firstTurnSeconds = turnSeconds;
        c.bottom = bottom;
        CardRow hand = EmptyRow();
        if (landlord == opt.ownSeat) {
            std::size_t n = 0;
            for (CardId card : ownHand)
                if (card != -1)
                    hand[n++] = card;
            for (CardId card : bottom)
                hand[n++] = card;
        } else {
            for (int i = 0; i < 20; ++i)
                hand[std::size_t(i)] = Hidden(landlord, i);
        }
        c.landlordHand = hand;
        Deliver(Landlord::LLM_LANDLORD, c.Encode());
    }

    // Raises exactly these own cards.
    void Raise(std::initializer_list<CardId> cards)
    {
        View().SetHandRaised(Own(), false, false, false);
        const std::vector<CardId> list(cards);
        View().RaiseCards(list.data(), int(list.size()), true, false, 0);
        Dlg().RefreshPlayButtons(true);
    }

    CSkinRgnButton& Button(int id) { return *View().Button(id); }

    TableOptions opt;
};

// The own hand most tests deal: a run from 3 to 8 of diamonds, a pair of
// threes, the hearts from 10 to 2, the 2 of spades, both jokers.
inline CardRow OwnHand()
{
    return Row({ C(0, 0), C(0, 1), C(1, 0), C(2, 0), C(3, 0), C(4, 0), C(5, 0), C(6, 3), C(7, 2), C(8, 2),
        C(9, 2), C(10, 2), C(11, 2), C(12, 2), C(12, 3), kSmallJoker, kBigJoker });
}

// A point on the visible strip of an own card.
inline QPoint OnOwnCard(LandlordTable& t, CardId card)
{
    for (int i = 0; i < t.Layout().Map().Count(); ++i) {
        const LayoutElement* e = t.Layout().Map().GetElement(i);
        if (e && !e->m_bFree && e->m_nTag == card && e->NameContains(Gbk::Encode(QStringLiteral("new_发2_"))))
            return { e->m_rcPos.left + 4, e->m_rcPos.top + 60 };
    }
    ADD_FAILURE() << "no element for card " << card;
    return {};
}

// The own cards raised now.
inline std::vector<CardId> RaisedCards(LandlordTable& t)
{
    CardRow row = EmptyRow();
    t.View().GetRaisedCards(t.Own(), row.data(), Landlord::kRowSlots);
    std::vector<CardId> out;
    for (CardId c : row)
        if (c != -1)
            out.push_back(c);
    return out;
}

} // namespace LandlordTest
