// The arena table's drawing: cards at their pictures' size on the anchors
// "居中-0N" and "出牌位-0N", the hand step, the centre deck on a reset, the
// settings without the size switch; and screenshots of a coin-arena hand
// and its result window.
#include "tests/games/landlord-arena/ArenaTestTable.h"

#include "foundation/core/IniFile.h"
#include "games/common/GameSetDlg.h"
#include "games/common/HandPieces.h"
#include "games/landlord-arena/ArenaSetDlg.h"
#include "layout/editor/FacePropertyDlg.h"
#include "layout/editor/LayoutEditor.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QMouseEvent>

using namespace ArenaTest;

TEST(ArenaHandSpacing, StepByPositionAndFaceDownHands)
{
    // Builds a 22-slot row whose first n slots hold either the ids 0 to n-1 or Hidden(1, i), with
    // -1 after them; the full 22 slots are passed, so the spacing function itself must skip the -1
    // slots.
    auto row = [](int n, bool faceUp) {
        std::vector<CardId> cards(22, CardId(-1));
        for (int i = 0; i < n; ++i)
            cards[std::size_t(i)] = faceUp ? CardId(i) : Hidden(1, i);
        return cards;
    };
    struct Case {
        int pos;
        int held;
        bool faceUp;
        int step;
    } const cases[] = {
        { 2, 17, false, 19 },
        { 0, 17, true, 12 },
        { 1, 11, false, 3 },
        { 0, 10, false, 12 },
        { 1, 0, false, 12 },
    };
    // The expected steps show that the step depends on the position and on what is held, not only
    // on the count: position 1 with 11 face-down cards gives 3, while position 1 with an empty row
    // gives 12.
    for (const Case& c : cases) {
        const auto cards = row(c.held, c.faceUp);
        EXPECT_EQ(GetHandCardSpacing(c.pos, 2, cards.data(), int(cards.size())), c.step)
            << c.pos << " " << c.held << " " << c.faceUp;
    }
}

namespace {
// A coin-arena hand in progress: dealt, seat 1 the landlord, seat 1 played
// a pair of fives.
void PlayAHand(ArenaTable& t)
{
    // The seat and match setup comes first; the frame's GameStart must arrive before the landlord
    // records, which are fed straight to OnGameMessage rather than routed.
    t.SeatUsers(80, 45);
    t.MatchInfo(100);
    t.RoomInfo(20, 7);
    t.Dlg().Route(ArenaMsgId::GameStart, Wire::EncodeI32(1));
    GameStartBody start;
    start.actSeat = 0;
    start.hands = Hands();
    start.bottom = { Hidden(3, 0), Hidden(3, 1), Hidden(3, 2) };
    // The length passed is the body's fixed size constant, so Encode must produce exactly
    // GameStartBody::kSize bytes or the record is ignored.
    t.Dlg().OnGameMessage(Landlord::LLM_GAME_START, start.Encode().constData(), GameStartBody::kSize);
    LandlordChosenBody chosen;
    chosen.landlordSeat = 1;
    chosen.turnSeconds = { 20, 20, 20 };
    chosen.firstTurnSeconds = 20;
    chosen.bottom = { C(12, 3), C(11, 3), C(10, 3) };
    chosen.landlordHand = EmptyRow();
    // The landlord holds 20 cards, the 17 dealt plus the 3 bottom cards; all of them stay hidden
    // because seat 1 is not the own seat.
    for (int i = 0; i < 20; ++i)
        chosen.landlordHand[std::size_t(i)] = Hidden(1, i);
    t.Dlg().OnGameMessage(Landlord::LLM_LANDLORD, chosen.Encode().constData(), LandlordChosenBody::kSize);
    PlayBody play;
    play.seat = 1;
    play.nextSeat = 0;
    play.cards = EmptyRow();
    // Only the first two slots are filled; two cards of the same rank make the pair, and EmptyRow
    // leaves every other slot at -1.
    play.cards[0] = C(2, 0);
    play.cards[1] = C(2, 1);
    t.Dlg().OnGameMessage(Landlord::LLM_PLAY, play.Encode().constData(), PlayBody::kSize);
}

// A name that is not found gives an empty Rect, so the IsEmpty check on the anchor fails loudly
// instead of comparing against garbage positions.
Rect RectOf(ArenaTable& t, const QString& name)
{
    const LayoutElement* e = t.Layout().FindElementByName(name);
    return e ? e->m_rcPos : Rect {};
}
} // namespace

TEST(ArenaLandlordView, CardsStandOnTheAnchorsAtTheirOwnSize)
{
    ArenaTable t;
    ASSERT_TRUE(t.Start());
    PlayAHand(t);
    // View positions differ from seat numbers: the own seat is drawn at position 2, seat 2 at
    // position 1, and seat 1 at position 0, as the element names below show.
    const Rect own = RectOf(t, QStringLiteral("居中-02"));
    const Rect right = RectOf(t, QStringLiteral("居中-01"));
    const Rect played = RectOf(t, QStringLiteral("出牌位-00"));
    ASSERT_FALSE(own.IsEmpty());

    std::vector<LayoutElement*> cards;
    t.Layout().CollectElementsByName(QStringLiteral("new_发2_"), cards, 1);
    ASSERT_EQ(cards.size(), 17u);
    const int width = t.View().width();
    for (const LayoutElement* e : cards) {
        EXPECT_EQ(e->m_rcPos.top, own.top);
        EXPECT_FLOAT_EQ(e->m_fZoom, 1.0f);
    }
    std::sort(cards.begin(), cards.end(), [](auto* a, auto* b) { return a->m_rcPos.left < b->m_rcPos.left; });
    // The 17 cards span 16 steps of 19 plus one card of the anchor's width, centred in the view;
    // for example, a width of 1000 and a card width of 71 give (1000 - 304 - 71) / 2 = 312.
    EXPECT_EQ(cards[0]->m_rcPos.left, (width - 16 * 19 - own.Width()) / 2);
    EXPECT_EQ(cards[1]->m_rcPos.left - cards[0]->m_rcPos.left, 19);

    // Seat 2's face-down cards on the right: the first one lowest,
    // 3 pixels apart.
    std::vector<LayoutElement*> side;
    t.Layout().CollectElementsByName(QStringLiteral("new_发1_"), side, 1);
    ASSERT_GT(side.size(), 10u);
    std::vector<CardId> held;
    for (CardId c : t.State().m_Hands[2].cards)
        if (c != -1)
            held.push_back(c);
    // With equal counts, every side element matches one held card, and m_nTag carries the card id
    // that is looked up below.
    ASSERT_EQ(held.size(), side.size());
    const LayoutElement* first = nullptr;
    const LayoutElement* second = nullptr;
    for (const LayoutElement* e : side) {
        EXPECT_EQ(e->m_rcPos.left, right.left);
        if (e->m_nTag == held[0])
            first = e;
        if (e->m_nTag == held[1])
            second = e;
    }
    ASSERT_TRUE(first && second);
    // A positive difference means the first held card sits 3 pixels below the second, so the
    // column grows upward from its lowest card.
    EXPECT_EQ(first->m_rcPos.top - second->m_rcPos.top, 3);

    // The pair played by the landlord (seat 1, on the left) runs from its
    // anchor's left edge.
    std::vector<LayoutElement*> pair;
    t.Layout().CollectElementsByName(QStringLiteral("new_出_0_"), pair, 1);
    ASSERT_EQ(pair.size(), 2u);
    std::sort(pair.begin(), pair.end(), [](auto* a, auto* b) { return a->m_rcPos.left < b->m_rcPos.left; });
    // Played cards use the same 19-pixel step as the own hand, starting at the anchor's left edge
    // rather than being centred.
    EXPECT_EQ(pair[0]->m_rcPos.left, played.left);
    EXPECT_EQ(pair[1]->m_rcPos.left, played.left + 19);
    EXPECT_EQ(pair[0]->m_rcPos.top, played.top);

    // A reset clears the table and lays the face-down deck out in the middle.
    t.View().ResetTable();
    EXPECT_TRUE(t.Shown(QStringLiteral("new_发")).isEmpty());
    // 54 is the full deck, so the reset redraws every card face down in the centre after clearing
    // the dealt ones.
    EXPECT_EQ(t.Shown(QStringLiteral("new_中间牌")).size(), 54);
}

TEST(ArenaLandlordView, SettingsHaveNoSizeSwitchAndWriteTwoKeys)
{
    ArenaTable t;
    ASSERT_TRUE(t.Start());
    auto* set = dynamic_cast<CArenaSetDlg*>(t.View().SetDlg());
    ASSERT_NE(set, nullptr);
    // The dialog may not be built yet, and its controls can only be looked up after Create.
    if (!set->IsCreated())
        set->Create();
    EXPECT_EQ(set->Control(CGameSetDlg::IDC_LARGE), nullptr);
    ASSERT_NE(set->Control(CGameSetDlg::IDC_SOUND), nullptr);
    set->SetChecked(CGameSetDlg::IDC_SOUND, false);
    set->SetChecked(CGameSetDlg::IDC_BACKSOUND, true);
    set->SaveSettings();
    QFile file(t.program + QStringLiteral("/ClientConfig.ini"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray ini = file.readAll();
    // The keys are written in this order with CRLF line ends; the absence of "large" shows that
    // the size switch leaves no key behind.
    EXPECT_TRUE(ini.contains("[GameSet]\r\nbacksound=1\r\nsound=0\r\n")) << ini.constData();
    EXPECT_FALSE(ini.contains("large"));
}

TEST(ArenaLandlordView, ScreenshotsOfACoinArenaHandAndItsResult)
{
    ArenaTable t;
    ASSERT_TRUE(t.Start());
    PlayAHand(t);
    const QImage hand = t.Screenshot();
    ASSERT_FALSE(hand.isNull());
    EXPECT_TRUE(hand.save(ArenaTable::ScreenshotDir() + QStringLiteral("/arena-coin-hand.png")));

    const QByteArray record = ArenaResult(Hands());
    // The 1002 record alone opens nothing; the window comes only with the frame's hand result that
    // follows it.
    t.Dlg().OnGameMessage(Landlord::LLM_GAME_OVER, record.constData(), std::uint32_t(record.size()));
    t.HandResultMsg({ -20, 10, 10 }, { 60, 55, 55 }, true);
    CMatchResultDlg* dlg = t.Result();
    ASSERT_NE(dlg, nullptr);
    const QImage sheet = dlg->grab().toImage();
    ASSERT_FALSE(sheet.isNull());
    EXPECT_TRUE(sheet.save(ArenaTable::ScreenshotDir() + QStringLiteral("/arena-result.png")));
}

TEST(ArenaLandlordView, ADoubleClickInTheEditorOpensThePropertyWindow)
{
    ArenaTable t;
    ASSERT_TRUE(t.Start());
    auto* editor = dynamic_cast<CLayoutEditor*>(t.Layout().Editor());
    ASSERT_NE(editor, nullptr);
    // Any point of the table: the background is an element too.
    const QPointF point(500, 300);
    auto doubleClick = [&] {
        QMouseEvent event(QEvent::MouseButtonDblClick, point, t.View().mapToGlobal(point), Qt::LeftButton,
            Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&t.View(), &event);
    };
    // At the game table a double click is only a click.
    doubleClick();
    EXPECT_EQ(editor->PropertyDialog(), nullptr);
    // Only with the map's editing flag set does a double click reach the editor; the flag is
    // cleared again so the table is left as it was at the game.
    t.Layout().Map().m_bEditing = true;
    doubleClick();
    ASSERT_NE(editor->PropertyDialog(), nullptr);
    EXPECT_TRUE(editor->PropertyDialog()->isVisible());
    t.Layout().Map().m_bEditing = false;
}
