// The mahjong messages from the server: each is taken only at its exact size
// (2007: 446 bytes and 20 per option), only when every seat byte it carries
// names a seat of the table (or none where none may be meant; otherwise it
// is dropped with a log line), then changes the table state and the table.
#include "games/mahjong/MahjongDlg.h"

#include "foundation/core/ByteIo.h"
#include "foundation/core/GbkCodec.h"
#include "foundation/core/Log.h"
#include "frame/ChatMarkup.h"
#include "frame/GameApp.h"
#include "games/mahjong/ActionChoiceDlg.h"

using namespace Mahjong;
using Wire::ByteReader;
using Wire::ByteWriter;

namespace {

std::uint8_t Byte(const QByteArray& b, int offset)
{
    return std::uint8_t(b.at(offset));
}

Tile Short(const QByteArray& b, int offset)
{
    return Tile(std::uint16_t(std::uint8_t(b.at(offset)) | (std::uint8_t(b.at(offset + 1)) << 8)));
}

bool IsSeat(int v)
{
    return v >= 0 && v < kSeats;
}

bool IsSeatOrNone(int v)
{
    return IsSeat(v) || v == 255;
}

int HuCode(int kind)
{
    switch (kind) {
    case 1: return -7;
    case 2: return -15;
    case 3: return -17;
    default: return -5;
    }
}

} // namespace

qsizetype CMahjongDlg::BodySize(std::uint32_t id)
{
    switch (id) {
    case MJM_ACTION: return 1282;
    case MJM_ANNOUNCE: return 680;
    case MJM_REFRESH: return 1098;
    case MJM_NEW_HAND: return 1200;
    case MJM_STEP: return 442;
    case MJM_THREE_CHOWS: return 1122;
    case MJM_DISCARD: return 446;
    case MJM_RESULT: return 2624;
    case MJM_THINK_TIME: return 8;
    case MJM_RESTORE: return 3696;
    case MJM_DRAW: return 436;
    case MJM_SUIT_DONE: return 1;
    case MJM_PLAY_BEGIN: return 12;
    case MJM_HU: return 450;
    case MJM_AUTOPLAY_STATE: return 8;
    default: return 0;
    }
}

bool CMahjongDlg::SeatsValid(std::uint32_t id, const QByteArray& b) const
{
    struct Check {
        int offset;
        bool noneAllowed;
    };
    std::vector<Check> checks;
    switch (id) {
    case MJM_ACTION: checks = { { 1, true }, { 2, false } }; break;
    case MJM_ANNOUNCE: checks = { { 0, false } }; break;
    case MJM_NEW_HAND: checks = { { 2, true }, { 3, true }, { 1168, true } }; break;
    case MJM_STEP: checks = { { 1, true }, { 4, false } }; break;
    case MJM_THREE_CHOWS: checks = { { 1, true }, { 666, false }, { 1120, false } }; break;
    case MJM_DISCARD: checks = { { 1, true }, { 2, false } }; break;
    case MJM_RESULT: checks = { { 0, true }, { 2528, true }, { 2529, true }, { 2530, true }, { 2531, true } }; break;
    case MJM_THINK_TIME: checks = { { 0, false } }; break;
    case MJM_RESTORE: checks = { { 15, true }, { 22, true }, { 23, true }, { 1438, true } }; break;
    case MJM_DRAW: checks = { { 0, true }, { 1, true } }; break;
    case MJM_SUIT_DONE: checks = { { 0, false } }; break;
    case MJM_PLAY_BEGIN: checks = { { 1, true } }; break;
    case MJM_HU: checks = { { 0, false } }; break;
    case MJM_AUTOPLAY_STATE: {
        ByteReader r(b);
        const std::uint32_t seat = r.U32();
        if (seat < 4)
            return true;
        WriteLog("mahjong message %u dropped: seat %u is not a seat of the table", unsigned(id), unsigned(seat));
        return false;
    }
    default: break;
    }
    for (const Check& c : checks) {
        const int v = Byte(b, c.offset);
        if (c.noneAllowed ? IsSeatOrNone(v) : IsSeat(v))
            continue;
        WriteLog("mahjong message %u dropped: byte %d names seat %d, not a seat of the table", unsigned(id), c.offset, v);
        return false;
    }
    return true;
}

bool CMahjongDlg::OnGameMessage(std::uint32_t id, const void* body, std::uint32_t length)
{
    const qsizetype size = BodySize(id);
    if (size == 0 || !body)
        return true;
    const qsizetype n = qsizetype(length);
    if (id == MJM_DISCARD ? (n < size || (n - size) % ChoiceOption::kSize != 0) : n != size)
        return true;
    const QByteArray b(static_cast<const char*>(body), n);
    if (!SeatsValid(id, b))
        return true;
    switch (id) {
    case MJM_ACTION: OnActionApplied(b); break;
    case MJM_ANNOUNCE: OnActionAnnounced(b); break;
    case MJM_REFRESH: OnHandsRefresh(b); break;
    case MJM_NEW_HAND: OnNewHand(b); break;
    case MJM_STEP: OnDrawDiscard(b); break;
    case MJM_THREE_CHOWS: OnThreeChows(b); break;
    case MJM_DISCARD: OnDiscardOptions(b); break;
    case MJM_RESULT: OnHandResult(b); break;
    case MJM_THINK_TIME: OnThinkTime(b); break;
    case MJM_RESTORE: OnRestore(b); break;
    case MJM_DRAW: OnDraw(b); break;
    case MJM_SUIT_DONE: OnSuitDeclared(b); break;
    case MJM_PLAY_BEGIN: OnPlayBegins(b); break;
    case MJM_HU: OnHuAnnounced(b); break;
    case MJM_AUTOPLAY_STATE: OnAutoPlayState(b); break;
    default: break;
    }
    return true;
}

void CMahjongDlg::ApplySeatTiles(Wire::ByteReader& r)
{
    for (MahjongSeat& seat : m_State.m_Seats)
        seat.tiles = ReadSeatTiles(r);
}

int CMahjongDlg::ShowHuAction(int seat, int kind)
{
    const int code = HuCode(kind);
    m_View.ShowAction(seat, code, nullptr, true);
    return code;
}

void CMahjongDlg::OnActionApplied(const QByteArray& b)
{
    ByteReader r(b);
    m_State.m_byState = r.U8();
    m_State.m_nCurrentSeat = r.U8();
    const int actor = r.U8();
    const int code = r.U8();
    r.Skip(10);
    const Tile newLie = Tile(r.U16());
    r.Skip(2);
    const Tile lyingLie = Tile(r.U16());
    ApplySeatTiles(r);
    m_State.m_Wall = ReadWall(r);
    r.Skip(2);
    for (auto& row : m_State.m_LyingTiles)
        for (Tile& t : row)
            t = Tile(r.U16());
    for (auto& v : m_State.m_bLying)
        v = r.U8();
    for (auto& v : m_State.m_nWindCount)
        v = std::int16_t(r.U16());
    for (auto& v : m_State.m_nRainCount)
        v = std::int16_t(r.U16());
    ShowWindRainCounts(true);
    m_View.DestroyChoicePopup();
    m_View.update();
    const int mine = OwnSeat();
    if (m_State.m_bLying[std::size_t(actor)] && actor == mine)
        m_nLieTile = lyingLie;
    int picture = 0;
    switch (code) {
    case 1: picture = -2; break;
    case 2: picture = -3; break;
    case 3:
    case 11: picture = -4; break;
    case 5: picture = -9; break;
    case 6: picture = -10; break;
    case 12:
        picture = -19;
        if (actor == mine)
            m_nLieTile = newLie;
        break;
    default: break;
    }
    if (picture != 0)
        m_View.ShowAction(actor, picture, nullptr, true);
    m_View.RedrawTable(true, false);
    const int cur = m_State.m_nCurrentSeat;
    if (IsSeat(cur))
        m_View.Clock().Start(PosOf(cur), m_nThinkTime[std::size_t(cur)], CMahjongView::TIMER_CLOCK);
    if (mine >= 0 && m_State.m_bLying[std::size_t(mine)] && cur == mine)
        m_View.SetTimer(CMahjongView::TIMER_LIE, 300);
}

void CMahjongDlg::OnActionAnnounced(const QByteArray& b)
{
    ByteReader r(b);
    const int seat = r.U8();
    const int code = r.U8();
    r.Skip(14);
    ApplySeatTiles(r);
    switch (code) {
    case 1: m_View.ShowAction(seat, -2, nullptr, true); break;
    case 2: m_View.ShowAction(seat, -3, nullptr, true); break;
    case 3:
    case 5:
    case 6:
    case 11: m_View.ShowAction(seat, -4, nullptr, true); break;
    case 4: m_View.ShowAction(seat, -5, nullptr, true); break;
    case 7:
        m_State.m_byStatus[std::size_t(seat)] = 7;
        m_View.ShowAction(seat, -11, nullptr, false);
        break;
    case 8:
        m_State.m_byStatus[std::size_t(seat)] = 8;
        m_View.ShowAction(seat, -12, nullptr, false);
        break;
    default: break;
    }
    m_View.RedrawTable(true, false);
    if (code == 7 || code == 8)
        m_View.Clock().Hide(true, true);
    else
        m_View.Clock().Start(PosOf(seat), m_nThinkTime[std::size_t(seat)], CMahjongView::TIMER_CLOCK);
}

void CMahjongDlg::OnHandsRefresh(const QByteArray& b)
{
    ByteReader r(b);
    r.Skip(2);
    ApplySeatTiles(r);
    m_State.m_Wall = ReadWall(r);
    m_View.RedrawTable(true, false);
}

void CMahjongDlg::OnNewHand(const QByteArray& b)
{
    m_ResultDlg.reset();
    for (int i = 0; i < kWallSize; ++i)
        m_State.m_Wall[std::size_t(i)] = { std::uint8_t(i), 0, -1 };
    m_State.m_nWindCount = {};
    m_State.m_nRainCount = {};
    m_View.DrawWall(m_State.m_Wall, false);
    m_View.Clock().Hide(false, true);
    m_View.ClearActionMarks(false, true);
    ShowWindRainCounts(false);
    for (int v = 0; v < 4; ++v)
        for (const char* group : { "图片万", "图片条", "图片筒" })
            m_View.Layout().ShowElement(m_View.Layout().FindElement("%s-%02d", group, v), false, false);
    ResetHandState();

    ByteReader r(b);
    m_State.m_byState = 1;
    m_State.m_Reserved0[0] = r.U8();
    m_State.m_Reserved0[1] = r.U8();
    m_State.m_nCurrentSeat = r.U8();
    m_State.m_byDealer = r.U8();
    m_State.m_byReserved4 = r.U8();
    m_State.m_byReserved1226 = r.U8();
    for (MahjongSeat& seat : m_State.m_Seats)
        seat = ReadSeat(r);
    m_State.m_Wall = ReadWall(r);
    m_byDice1 = r.U8();
    m_byDice2 = r.U8();
    m_byDiceSeat = r.U8();
    r.Skip(1);
    m_Reserved3 = r.U8();
    r.Skip(1);
    m_State.m_nWildTile = Tile(r.U16());
    m_State.m_nWildIndicator = Tile(r.U16());
    m_State.m_nWildPos = Tile(r.U16());
    r.Skip(2);
    for (auto& v : m_State.m_Reserved1215)
        v = r.U8();
    r.Skip(1);
    for (auto& t : m_nThinkTime)
        t = r.U16();
    m_State.m_nSuitSeconds = std::int16_t(r.U16());
    r.Skip(2);
    m_State.m_nBaseScore = r.U32();
    m_State.m_bHu = {};
    m_State.m_nMissingSuit = { -1, -1, -1, -1 };
    for (auto& row : m_State.m_LyingTiles)
        row.fill(-1);
    m_State.m_bLying = {};
    m_State.m_nWindCount = {};
    m_State.m_nRainCount = {};
    m_nLieTile = -1;
    m_Hu = {};
    m_Rules.BuildTileTable(m_Rules.WildKindOf(m_State.m_nWildIndicator));
    m_View.ShowTableLabels(true);
    if (IsSeat(m_State.m_byDealer))
        m_View.ShowDealerMark(PosOf(m_State.m_byDealer), true);
    m_View.Pause(500);
    m_View.RollDice(m_byDiceSeat, m_byDice1, m_byDice2, [this] { m_View.StartDeclaringPhase(); });
}

void CMahjongDlg::OnDrawDiscard(const QByteArray& b)
{
    ByteReader r(b);
    m_State.m_byState = r.U8();
    m_State.m_nCurrentSeat = r.U8();
    r.Skip(1);
    m_Reserved4 = r.U8();
    const int discarder = r.U8();
    r.Skip(1);
    const Tile tile = Tile(r.U16());
    const Tile drawn = Tile(r.U16());
    const int cur = m_State.m_nCurrentSeat;
    m_nLastDiscardSeat = std::uint8_t(discarder);
    if (drawn != -1 && IsSeat(cur)) {
        auto& hand = m_State.m_Seats[std::size_t(cur)].tiles.hand;
        if (std::find(hand.begin(), hand.end(), drawn) == hand.end()) {
            const auto slot = std::find(hand.begin(), hand.end(), Tile(-1));
            if (slot != hand.end())
                *slot = drawn;
        }
        if (m_State.m_bLying[std::size_t(cur)] && cur == OwnSeat())
            m_nLieTile = drawn;
    }
    TakeDiscard(discarder, tile, true);
    m_State.m_nLastDiscard = tile;
    m_State.m_Wall = ReadWall(r);
    m_View.UpdateSeatHand(discarder, false, false);
    m_View.RedrawSeatHand(discarder);
    m_View.update();
    m_View.ShowAction(discarder, tile, nullptr, true);
    m_View.RedrawTable(true, false);
    if (IsSeat(cur))
        m_View.Clock().Start(PosOf(cur), m_nThinkTime[std::size_t(cur)], CMahjongView::TIMER_CLOCK);
    const int mine = OwnSeat();
    if (mine >= 0 && m_State.m_bLying[std::size_t(mine)] && cur == mine)
        m_View.SetTimer(CMahjongView::TIMER_LIE, 300);
}

void CMahjongDlg::OnThreeChows(const QByteArray& b)
{
    ByteReader r(b);
    m_State.m_byState = r.U8();
    m_State.m_nCurrentSeat = r.U8();
    ApplySeatTiles(r);
    const int contractor = r.U8();
    r.Skip(17);
    m_State.m_Wall = ReadWall(r);
    for (auto& v : m_bQuestionPending)
        v = r.U8();
    const int other = r.U8();
    m_View.DestroyChoicePopup();
    m_View.update();
    m_View.Clock().Hide(true, true);
    m_View.ShowAction(contractor, -13, nullptr, true);
    AddChatLine(QStringLiteral("<c=255>吃三摊，问其它两家是否坚持"));
    m_State.m_byStatus[std::size_t(contractor)] = 9;
    m_State.m_byStatus[std::size_t(other)] = 10;
    m_View.RedrawTable(true, false);
    if (m_State.m_byState == 4) {
        m_View.RedrawTable(true, false);
        m_View.ShowQuestionPopup();
    }
}

void CMahjongDlg::OnDiscardOptions(const QByteArray& b)
{
    const int n = int((b.size() - 446) / ChoiceOption::kSize);
    ByteReader r(b);
    m_State.m_byState = r.U8();
    m_State.m_nCurrentSeat = r.U8();
    const int discarder = r.U8();
    r.Skip(1);
    const Tile tile = Tile(r.U16());
    const Tile drawn = Tile(r.U16());
    const bool quiet = r.U8() != 0;
    for (auto& v : m_bChoicePending)
        v = r.U8();
    r.Skip(1);
    const Wall wall = ReadWall(r);
    std::vector<ChoiceOption> options;
    for (int i = 0; i < n; ++i)
        options.push_back(ReadOption(r));
    m_nLastDiscardSeat = std::uint8_t(discarder);
    m_State.m_nLastDiscard = tile;
    TakeDiscard(discarder, tile, drawn == -1);
    if (!quiet)
        m_View.ShowAction(discarder, tile, nullptr, true);
    m_View.UpdateSeatHand(discarder, false, true);
    m_View.RedrawSeatHand(discarder);
    // The wait keeps the window alive; a message that arrives meanwhile is
    // held by the frame and handled after this one.
    m_View.Pause(300);
    m_State.m_Wall = wall;
    const int cur = m_State.m_nCurrentSeat;
    if (drawn != -1 && IsSeat(cur)) {
        auto& hand = m_State.m_Seats[std::size_t(cur)].tiles.hand;
        if (std::find(hand.begin(), hand.end(), drawn) == hand.end()) {
            const auto slot = std::find(hand.begin(), hand.end(), Tile(-1));
            if (slot != hand.end())
                *slot = drawn;
        }
    }
    m_View.RedrawTable(true, false);
    m_View.ShowClockWaiting();
    m_View.ShowChoicePopup(options);
}

void CMahjongDlg::WriteResultChat(const QByteArray& result)
{
    const MahjongResult::Record rec = MahjongResult::Record::Decode(result);
    m_ChatOut.AddText(QStringLiteral("本局游戏结果："), true);
    const int mine = OwnSeat();
    if (mine < 0)
        return;
    CGameApp* app = CGameApp::Instance();
    const int width = m_nPanelWidth > 180 ? 20 : 14;
    QString lines;
    int seat = app ? app->PrevSeat(std::uint8_t(mine)) : (mine + 3) % 4;
    for (int i = 0; i < 4; ++i) {
        const QString name = ChatPlainText(NameOf(seat));
        const qsizetype used = Gbk::Encode(name).size();
        const QString padded = name + QString(std::max<qsizetype>(0, width - used), QLatin1Char(' '));
        const std::int64_t amount = m_nGameType == 1 ? rec.amount[std::size_t(seat)] : rec.total[std::size_t(seat)];
        lines += QStringLiteral(" ") + padded + QStringLiteral(" ") + QString::number(amount) + QStringLiteral("\r\n");
        seat = app ? app->PrevSeat(std::uint8_t(seat)) : (seat + 3) % 4;
    }
    m_ChatOut.AddText(lines, true);
}

void CMahjongDlg::OnHandResult(const QByteArray& b)
{
    m_LastResult = b;
    const MahjongResult::Record rec = MahjongResult::Record::Decode(b);
    m_View.m_RaisedSet.clear();
    m_View.m_DimmedSet.clear();
    m_View.m_LyingSet.clear();
    if (IsSeat(rec.winner)) {
        ShowHuAction(rec.winner, rec.huKind[rec.winner]);
        const int supplier = rec.supplier[rec.winner];
        if (IsSeat(supplier))
            m_View.ShowAction(supplier, rec.supplierCode[rec.winner], nullptr, false);
    }
    m_State.m_HandExtras = {};
    for (int i = 0; i < 32; ++i)
        m_State.m_HandExtras[std::size_t(i)] = std::uint8_t(rec.handExtras.at(i));
    m_State.m_Seats = rec.seats;
    m_View.Pause(1000);
    m_View.StopAllAutoPlay();
    m_View.DestroyChoicePopup();
    m_View.Clock().Hide(true, true);
    m_State.m_byState = 0;
    m_View.RedrawTable(true, true);
    ShowResult(m_LastResult);
    m_State.m_byState = 0;
    WriteResultChat(m_LastResult);
}

void CMahjongDlg::OnThinkTime(const QByteArray& b)
{
    m_nThinkTime[Byte(b, 0)] = std::uint16_t(Short(b, 4));
}

void CMahjongDlg::OnRestore(const QByteArray& b)
{
    ByteReader r(b);
    r.Skip(8);
    m_Reserved1 = r.U32();
    m_Reserved2 = r.U8();
    m_byDice1 = r.U8();
    m_byDice2 = r.U8();
    m_byDiceSeat = r.U8();
    m_Reserved3 = r.U8();
    r.Skip(3);
    m_State = MahjongTableState::Decode(b.constData() + 20);
    m_Rules.BuildTileTable(m_Rules.WildKindOf(m_State.m_nWildIndicator));
    r.Skip(MahjongTableState::kSize);
    m_Reserved4 = r.U8();
    r.Skip(1);
    m_nLastDiscardSeat = r.U8();
    r.Skip(1);
    for (auto& t : m_nThinkTime)
        t = r.U16();
    m_TurnReserved = r.Raw(4);
    for (auto& v : m_bChoicePending)
        v = r.U8();
    for (auto& v : m_bQuestionPending)
        v = r.U8();
    std::vector<ChoiceOption> options;
    for (int i = 0; i < 22; ++i) {
        const ChoiceOption o = ReadOption(r);
        if (o.code != 0)
            options.push_back(o);
    }
    std::array<HuRecord, 4> hu;
    ByteReader h(b.constData() + 3664, 32);
    for (auto& rec : hu)
        rec.supplier = h.U8();
    for (auto& rec : hu)
        rec.tile = Tile(h.U16());
    h.Skip(1);
    std::array<int, 4> kinds {};
    for (int& k : kinds)
        k = h.U8();
    if (!IsLooker()) {
        ShowFloatingText(QStringLiteral("系统消息：您回到游戏中"));
        AddChatLine(QStringLiteral("<c=255>系统消息：您回到游戏中"));
    }
    const int state = m_State.m_byState;
    if (state == 0) {
        m_View.StopAllAutoPlay();
        m_View.ClearWall(false);
        m_View.Clock().Hide(false, true);
    }
    if (state == 2) {
        ShowWindRainCounts(false);
        m_View.ShowTableLabels(false);
        if (IsSeat(m_State.m_byDealer))
            m_View.ShowDealerMark(PosOf(m_State.m_byDealer), false);
        const int cur = m_State.m_nCurrentSeat;
        if (IsSeat(cur))
            m_View.Clock().Start(PosOf(cur), m_nThinkTime[std::size_t(cur)], CMahjongView::TIMER_CLOCK);
        ShowMissingSuitMarks(false);
        m_View.ClearActionMarks(false, true);
        for (int seat = 0; seat < 4; ++seat) {
            if (!m_State.m_bHu[std::size_t(seat)])
                continue;
            ShowHuAction(seat, kinds[std::size_t(seat)]);
            m_Hu[std::size_t(seat)] = hu[std::size_t(seat)];
        }
    }
    if (state != 0)
        m_View.RedrawTable(false, false);
    const int mine = OwnSeat();
    if (!IsLooker() && mine >= 0 && m_bChoicePending[std::size_t(mine)] && !options.empty())
        m_View.ShowChoicePopup(options);
    m_View.Layout().RedrawRect(m_View.ClientRect(), false);
    m_View.update();
}

void CMahjongDlg::OnDraw(const QByteArray& b)
{
    ByteReader r(b);
    m_State.m_nCurrentSeat = r.U8();
    m_nLastDiscardSeat = r.U8();
    const Tile drawn = Tile(r.U16());
    m_State.m_Wall = ReadWall(r);
    const int cur = m_State.m_nCurrentSeat;
    if (drawn != -1 && IsSeat(cur)) {
        auto& hand = m_State.m_Seats[std::size_t(cur)].tiles.hand;
        if (std::find(hand.begin(), hand.end(), drawn) == hand.end()) {
            const auto slot = std::find(hand.begin(), hand.end(), Tile(-1));
            if (slot != hand.end())
                *slot = drawn;
        }
    }
    m_View.SetTimer(CMahjongView::TIMER_DRAW, 550);
}

void CMahjongDlg::OnSuitDeclared(const QByteArray& b)
{
    AddChatLine(QStringLiteral("<c=8421504>%1 <>已经完成定缺了").arg(ChatPlainText(NameOf(Byte(b, 0)))));
    m_View.update();
}

void CMahjongDlg::OnPlayBegins(const QByteArray& b)
{
    ByteReader r(b);
    m_State.m_byReserved1226 = r.U8();
    m_State.m_nCurrentSeat = r.U8();
    m_State.m_byState = r.U8();
    r.Skip(1);
    for (auto& s : m_State.m_nMissingSuit)
        s = std::int16_t(r.U16());
    HideMissingSuitChoice();
    ShowMissingSuitMarks(true);
    m_View.RedrawTable(true, false);
    const int cur = m_State.m_nCurrentSeat;
    if (IsSeat(cur))
        m_View.Clock().Start(PosOf(cur), m_nThinkTime[std::size_t(cur)], CMahjongView::TIMER_CLOCK);
}

void CMahjongDlg::OnHuAnnounced(const QByteArray& b)
{
    const int seat = Byte(b, 0);
    m_Hu[std::size_t(seat)] = { Byte(b, 442), Short(b, 444) };
    ShowHuAction(seat, Byte(b, 446));
    m_State.m_bHu[std::size_t(seat)] = 1;
    m_View.UpdateSeatHand(seat, false, true);
    m_View.RedrawSeatHand(seat);
    if (seat == OwnSeat())
        m_View.DestroyChoicePopup();
}

void CMahjongDlg::OnAutoPlayState(const QByteArray& b)
{
    ByteReader r(b);
    const int seat = int(r.U32());
    const bool on = r.U32() != 0;
    const QString name = ChatPlainText(NameOf(seat));
    if (on) {
        m_View.AutoPlayOn(seat, true);
        AddChatLine(QStringLiteral("<c=8421504>%1 已托管").arg(name));
    } else {
        m_View.AutoPlayOff(seat, true);
        AddChatLine(QStringLiteral("<c=8421504>%1 取消托管").arg(name));
    }
}
