// The room user list: columns and row texts by list type, status letters and
// rates, the sort order, clicks, and a rendered screenshot.
#include "frame/UserListCtrl.h"
#include "foundation/core/Helpers.h"
#include "foundation/core/SkinPaths.h"
#include "foundation/skin/AvatarSet.h"
#include "foundation/skin/UiGlobals.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPainter>

#include <deque>
#include <random>

namespace {

// The frame's side: a seat table, a list array, the own ids and the chat
// target.
class CFakeHost : public IUserListHost {
public:
    // Prefers the seat copy over the room list entry, so a user who was given a seat is returned
    // with the group and seat that Seat stored. For any id only in the list, the list entry is
    // returned; for an unknown id, null.
    const UserRecord* FindUserById(std::uint32_t id) const override
    {
        if (const UserRecord* s = FindSeatUser(id))
            return s;
        for (const UserRecord& u : list)
            if (u.userId == id)
                return &u;
        return nullptr;
    }
    // Scans only the seat table. A user added to the list but never passed to Seat is not found
    // here.
    const UserRecord* FindSeatUser(std::uint32_t id) const override
    {
        for (const UserRecord& s : seats)
            if (s.userId == id)
                return &s;
        return nullptr;
    }
    // A nonzero looker id wins over the own id. Setting lookerId therefore makes the watched
    // player the "own" record, and FindUserById returns his seat copy if he has one.
    const UserRecord* GetMyUser() const override { return FindUserById(lookerId ? lookerId : userId); }
    bool IsPlaying() const override { return playing; }
    std::uint32_t GetUserId() const override { return userId; }
    std::uint32_t GetLookerId() const override { return lookerId; }
    float GetRankFold() const override { return rankFold; }
    int GetRightPanelWidth() const override { return panelWidth; }
    void SetChatTarget(std::uint32_t id) override { chatTarget = id; }
    void AddressChatTarget() override { ++addressed; }
    // Records 0 for a null user, so the test can tell a right click on no row from one on a user.
    void OnUserListRightClick(const UserRecord* u) override { rightClicked.push_back(u ? u->userId : 0); }
    CAvatarSet* GetAvatarSet() override { return avatars; }

    // A list entry, and optionally its seat copy.
    UserRecord& Add(std::uint32_t id, const char* name, std::uint32_t slot)
    {
        // Starts from Empty so that every field the test does not set has the record's empty
        // value.
        UserRecord u = UserRecord::Empty();
        u.userId = id;
        u.nickname = QString::fromUtf8(name);
        u.roomSlot = slot;
        // Callers keep the returned reference across later Add calls. That is valid only because
        // push_back on a deque never moves existing elements.
        list.push_back(u);
        return list.back();
    }
    void Seat(const UserRecord& u, std::int32_t group, std::uint8_t seat)
    {
        // The seat entry is a copy. Fields changed on the list entry after this call do not reach
        // it.
        UserRecord s = u;
        s.group = group;
        s.seat = seat;
        seats.push_back(s);
    }

    std::deque<UserRecord> list; // stable addresses, as the frame's heap copies
    // A vector is enough here: Seat returns nothing, so no caller holds an address into it.
    std::vector<UserRecord> seats;
    std::uint32_t userId = 0;
    std::uint32_t lookerId = 0;
    bool playing = false;
    // Matches the 227-pixel width the fixture gives the list in SetUp.
    int panelWidth = 227;
    float rankFold = 1.0f;
    std::uint32_t chatTarget = 0;
    int addressed = 0;
    std::vector<std::uint32_t> rightClicked;
    CAvatarSet* avatars = nullptr;
};

// Declared ahead because ExpectFills uses it before its definition further down.
QImage Render(QWidget& w);

class UserListTest : public ::testing::Test {
protected:
    // The host must be set before the list is sized or filled, because the list reads the panel
    // width and users through it.
    void SetUp() override
    {
        list.SetHost(&host);
        list.resize(227, 200);
    }
    // Adds every room list entry in list order. Any refused record fails the test at once.
    void AddAll()
    {
        for (const UserRecord& u : host.list)
            ASSERT_TRUE(list.AddUser(&u));
    }
    // Users 5 to 7 are known to the host (the own user, one at the table,
    // one only in the room), user 8 is not: only 8's row keeps the plain
    // background, whether or not a game runs.
    template <typename Probe> void ExpectFills(Probe probeIn)
    {
        // Each row is checked twice, once with no game and once with a game running, so a fill
        // that depends on the play state shows up.
        for (bool playing : { false, true }) {
            host.playing = playing;
            // Requests a repaint so the new play state is drawn before the render.
            list.viewport()->update();
            const QImage shot = Render(list);
            for (int r = 0; r < list.RowCount(); ++r) {
                const std::uint32_t id = list.RowUser(r)->userId;
                // The row rectangle is in viewport coordinates, while Render draws the whole
                // widget including the header. The probe is therefore mapped from the viewport
                // into the list's own coordinates.
                const QPoint probe
                    = list.viewport()->mapTo(&list, probeIn(list.visualItemRect(list.topLevelItem(r))));
                EXPECT_EQ(shot.pixelColor(probe), id == 8 ? QColor(233, 233, 233) : QColor(250, 212, 158))
                    << "user " << id << " playing " << playing;
            }
        }
    }
    // Reads the rows top to bottom as user ids, so a sort result can be compared with one vector.
    std::vector<std::uint32_t> Order() const
    {
        std::vector<std::uint32_t> ids;
        for (int r = 0; r < list.RowCount(); ++r)
            ids.push_back(list.RowUser(r)->userId);
        return ids;
    }

    CFakeHost host;
    CUserListCtrl list;
};

// One layout expectation: the list type, then one heading and one pixel width per column, where a
// width of 0 marks a column with zero width.
struct LayoutCase {
    std::uint8_t type;
    std::vector<const char*> headings;
    std::vector<int> widths;
};

class ListLayouts : public UserListTest, public ::testing::WithParamInterface<LayoutCase> { };

// Checks the column count first, so the per-column loop never indexes past either vector.
TEST_P(ListLayouts, ColumnsFollowTheListType)
{
    const LayoutCase& c = GetParam();
    list.SetListType(c.type);
    ASSERT_EQ(list.ColumnCount(), int(c.headings.size()));
    for (int i = 0; i < list.ColumnCount(); ++i) {
        EXPECT_EQ(list.HeadingText(i), QString::fromUtf8(c.headings[size_t(i)]))
            << int(c.type) << " column " << i;
        EXPECT_EQ(list.ColumnWidthOf(i), c.widths[size_t(i)]) << int(c.type) << " column " << i;
    }
}

// The fourteen widths of the score and gold lists. Columns 0 to 5 add up to 15+20+20+85+54+40 =
// 234.
const std::vector<int> kWide = { 15, 20, 20, 85, 54, 40, 40, 40, 40, 40, 40, 40, 200, 200 };
// Same as kWide except that column 5, the level, has width 0.
const std::vector<int> kMatch = { 15, 20, 20, 85, 54, 0, 40, 40, 40, 40, 40, 40, 200, 200 };
// Every wide layout shares these headings and differs only in the score column's heading.
std::vector<const char*> Wide(const char* score)
{
    return { "", "", "", "昵称", score, "等级", "人气", "胜", "负", "和", "胜率", "逃跑率", "个性签名",
        "家族" };
}

// Types 0 and 4 share one score heading, 1 and 5 another, and 2, 3 and 6 a third with a zero-width
// level column. Types 7 and 9 have four columns.
INSTANTIATE_TEST_SUITE_P(Types, ListLayouts,
    ::testing::Values(LayoutCase { 0, Wide("积分"), kWide }, LayoutCase { 4, Wide("积分"), kWide },
        LayoutCase { 1, Wide("金币"), kWide }, LayoutCase { 5, Wide("金币"), kWide },
        LayoutCase { 2, Wide("赛分"), kMatch }, LayoutCase { 3, Wide("赛分"), kMatch },
        LayoutCase { 6, Wide("赛分"), kMatch },
        LayoutCase { 7, { "", "", "昵称", "财富等级" }, { 15, 0, 85, 64 } },
        LayoutCase { 9, { "", "", "昵称", "财富等级" }, { 15, 0, 85, 64 } }));

TEST_F(UserListTest, NarrowPanelAndScoreOnlyEditionChangeTheWealthLayout)
{
    // A 200-pixel right panel narrows type 8's nickname and wealth columns to 78 and 65.
    host.panelWidth = 200;
    list.SetListType(8);
    EXPECT_EQ(list.ColumnWidthOf(2), 78);
    EXPECT_EQ(list.ColumnWidthOf(3), 65);
    // With m_bWealthLayouts off, type 7 falls back to the fourteen-column layout with the heading
    // used by types 2, 3 and 6.
    list.m_bWealthLayouts = false;
    list.SetListType(7);
    EXPECT_EQ(list.ColumnCount(), 14);
    EXPECT_EQ(list.HeadingText(4), QStringLiteral("赛分"));
}

// Each case re-adds the same record after switching the list type. A new type removes every row,
// so the record is always row 0.
TEST_F(UserListTest, RowTextsByListType)
{
    UserRecord& u = host.Add(7, "张三", 1);
    u.points = 1234;
    u.gold = 5000000000LL; // beyond 32 bits
    u.matchPoints = 88;
    u.wealth = 100000;
    u.popularity = 9;
    u.wins = 3;
    u.losses = 1;
    u.status = 3;
    u.signature = QStringLiteral("签名");
    u.family = QStringLiteral("家族一");
    struct Case {
        std::uint8_t type;
        int column;
        QString text;
    };
    // Uses a fold of 1.0, the fake host's default rankFold, so the expected text matches what the
    // list computes.
    const QString level = QStringLiteral("%1级").arg(GetLevelByScore(1.0f, 1234, nullptr, nullptr));
    // The win rate text follows from wins 3, losses 1, draws and escapes 0: 3*100/4 = 75, so
    // "75%". No escapes gives "0%".
    const Case cases[] = { { 0, 1, QStringLiteral("玩") }, { 0, 3, QStringLiteral("张三") },
        { 0, 4, QStringLiteral("1234") }, { 2, 4, QStringLiteral("1234") },
        { 1, 4, QStringLiteral("5000000000") }, { 5, 4, QStringLiteral("5000000000") },
        { 3, 4, QStringLiteral("88") }, { 6, 4, QStringLiteral("88") }, { 0, 5, level },
        { 0, 6, QStringLiteral("9") }, { 0, 7, QStringLiteral("3") }, { 0, 8, QStringLiteral("1") },
        { 0, 9, QStringLiteral("0") }, { 0, 10, QStringLiteral("75%") }, { 0, 11, QStringLiteral("0%") },
        { 0, 12, QStringLiteral("签名") }, { 0, 13, QStringLiteral("家族一") }, { 7, 0, QString() },
        { 7, 2, QStringLiteral("张三") }, { 7, 3, GetRankTitle(100000) } };
    for (const Case& c : cases) {
        list.SetListType(c.type);
        ASSERT_TRUE(list.AddUser(&u));
        EXPECT_EQ(list.CellText(0, c.column), c.text) << "type " << int(c.type) << " column " << c.column;
    }
}

// DeleteAllItems before each add keeps exactly one row, so row 0 always shows the current fold and
// points.
TEST_F(UserListTest, LevelsFollowTheRankFoldAndAreZeroWithoutOne)
{
    UserRecord& u = host.Add(7, "张三", 1);
    list.SetListType(0);
    struct Case {
        float fold;
        int points;
        const char* level;
    } cases[] = { { 1.0f, 1234, "9级" }, { 1.0f, 100000, "20级" }, { 2.0f, 100000, "17级" },
        { 0.0f, 0, "0级" }, { 0.0f, 1234, "0级" }, { 0.0f, 100000, "0级" } };
    // A fold of 0 gives level 0 for 0, 1234 and 100000 points alike. With fold 2, 100000 points
    // drop from level 20 to 17.
    for (const Case& c : cases) {
        host.rankFold = c.fold;
        u.points = c.points;
        list.DeleteAllItems();
        ASSERT_TRUE(list.AddUser(&u));
        EXPECT_EQ(list.CellText(0, 5), QString::fromUtf8(c.level)) << c.fold << " " << c.points;
    }
}

// Several status codes share one letter, status 10 depends on the list type, and 0, 15 and 255
// give no letter.
TEST_F(UserListTest, StatusLetters)
{
    struct Case {
        std::uint8_t status;
        std::uint8_t type;
        const char* letter;
    };
    // Status 10 reads as resting only in types 4, 5 and 8; in 0, 1 and 7 it reads as waiting.
    const Case cases[] = { { 1, 0, "等" }, { 2, 0, "休" }, { 7, 0, "休" }, { 3, 0, "玩" }, { 12, 0, "玩" },
        { 4, 0, "出" }, { 5, 0, "观" }, { 11, 0, "观" }, { 6, 0, "离" }, { 8, 0, "准" }, { 14, 0, "准" },
        { 9, 0, "坐" }, { 13, 0, "坐" }, { 10, 4, "休" }, { 10, 5, "休" }, { 10, 8, "休" }, { 10, 0, "等" },
        { 10, 1, "等" }, { 10, 7, "等" }, { 0, 0, "" }, { 15, 0, "" }, { 255, 0, "" } };
    UserRecord u = UserRecord::Empty();
    for (const Case& c : cases) {
        u.status = c.status;
        EXPECT_EQ(CUserListCtrl::StatusText(u, c.type), QString::fromUtf8(c.letter))
            << int(c.status) << " in type " << int(c.type);
    }
    // An offline record shows the disconnect letter even with status 3, which otherwise reads as
    // playing.
    u.offline = 1;
    u.status = 3;
    EXPECT_EQ(CUserListCtrl::StatusText(u, 0), QStringLiteral("断"));
}

// The rates are whole per cent, truncated.
TEST(UserListRates, WholePerCentAndNoOverflow)
{
    UserRecord u = UserRecord::Empty();
    EXPECT_EQ(CUserListCtrl::WinRate(u), 0);
    EXPECT_EQ(CUserListCtrl::EscapeRate(u), 0);
    u.wins = 1;
    u.losses = 1;
    u.escapes = 1;
    // Total 1+1+1 = 3, so 1*100/3 = 33 for wins and escapes alike.
    EXPECT_EQ(CUserListCtrl::WinRate(u), 33);
    EXPECT_EQ(CUserListCtrl::EscapeRate(u), 33);
    // Counts near the 32-bit limit: the total and the product do not wrap.
    u.wins = 2000000000;
    u.losses = 2000000000;
    u.escapes = 0;
    u.draws = 0;
    // 2000000000 + 2000000000 = 4000000000 exceeds a signed 32-bit int. The expected 50 shows the
    // total and the product are formed without wrapping.
    EXPECT_EQ(CUserListCtrl::WinRate(u), 50);
    // Negative counts from a bad record give 0, never a negative rate.
    u.wins = -5;
    u.losses = 10;
    EXPECT_EQ(CUserListCtrl::WinRate(u), 0);
    // A positive count over a total of zero divides by nothing.
    u.wins = 5;
    u.losses = -5;
    EXPECT_EQ(CUserListCtrl::WinRate(u), 0);
    u.escapes = 7;
    u.losses = -7;
    u.wins = 0;
    EXPECT_EQ(CUserListCtrl::EscapeRate(u), 0);
}

// Covers the refusals: a null pointer, a user id of 0, an update of a user with no row, and a
// second removal.
TEST_F(UserListTest, AddUpdateRemoveRefuseWhatTheyCannotDo)
{
    list.SetListType(0);
    EXPECT_FALSE(list.AddUser(nullptr));
    UserRecord& zero = host.Add(0, "无名", 1);
    EXPECT_FALSE(list.AddUser(&zero));
    UserRecord& a = host.Add(5, "甲", 2);
    EXPECT_FALSE(list.UpdateUser(&a)); // no row yet
    EXPECT_EQ(list.RowCount(), 0);
    EXPECT_TRUE(list.AddUser(&a));
    // Adding a record that already has a row returns true but adds no second row.
    EXPECT_TRUE(list.AddUser(&a)); // the same record: still one row
    EXPECT_EQ(list.RowCount(), 1);
    a.nickname = QStringLiteral("甲乙");
    EXPECT_TRUE(list.UpdateUser(&a));
    EXPECT_EQ(list.CellText(0, 3), QStringLiteral("甲乙"));
    EXPECT_TRUE(list.RemoveUser(&a));
    EXPECT_FALSE(list.RemoveUser(&a));
    EXPECT_EQ(list.RowCount(), 0);
    // A new list type removes every row.
    list.AddUser(&a);
    list.SetListType(1);
    EXPECT_EQ(list.RowCount(), 0);
}

// Own user 10 sits in group 4 at seat 1. Group 4 follows by seat, 22 at seat 0 then 21 at seat 2.
// The rest follow by room slot: 23 (1), 25 (2), 24 (7).
TEST_F(UserListTest, OwnUserFirstThenOwnGroupBySeatThenTheRestBySlot)
{
    list.SetListType(0);
    host.userId = 10;
    const UserRecord& me = host.Add(10, "我", 50);
    const UserRecord& s2 = host.Add(21, "座2", 3);
    const UserRecord& s0 = host.Add(22, "座0", 90);
    const UserRecord& other = host.Add(23, "别桌", 1);
    host.Add(24, "闲1", 7);
    host.Add(25, "闲0", 2);
    host.Seat(me, 4, 1);
    host.Seat(s2, 4, 2);
    host.Seat(s0, 4, 0);
    host.Seat(other, 9, 0);
    AddAll();
    list.SortUsers();
    EXPECT_EQ(Order(), (std::vector<std::uint32_t> { 10, 22, 21, 23, 25, 24 }));

    // Watching: the watched player comes first; his group 9 holds no one
    // else, so the rest follow by room slot.
    host.lookerId = 23;
    list.SortUsers();
    // GetMyUser now returns 23's seat copy in group 9. With nobody else in group 9, all others
    // order by slot: 25 (2), 21 (3), 24 (7), 10 (50), 22 (90).
    EXPECT_EQ(Order(), (std::vector<std::uint32_t> { 23, 25, 21, 24, 10, 22 }));
}

// Id 99 is in neither table, so no row is "own" and the order is by room slot alone.
TEST_F(UserListTest, WithoutOwnRecordAllFollowTheRoomSlot)
{
    list.SetListType(0);
    host.userId = 99; // not in the room
    host.Add(1, "a", 30);
    host.Add(2, "b", 10);
    host.Add(3, "c", 0xFFFFFFF0u); // compared unsigned
    host.Add(4, "d", 20);
    AddAll();
    list.SortUsers();
    // Slots 10, 20, 30 then 0xFFFFFFF0 last. Compared as signed, that slot would be negative and
    // come first.
    EXPECT_EQ(Order(), (std::vector<std::uint32_t> { 2, 4, 1, 3 }));
}

// A fixed seed makes the forty users, their slots below 12 and their seats reproducible. Every
// third id is left unseated so seated and unseated users mix.
TEST_F(UserListTest, SortOrderIsAStrictWeakOrderAgreeingWithTheComparison)
{
    host.userId = 1;
    std::mt19937 rng(7);
    for (std::uint32_t id = 1; id <= 40; ++id) {
        UserRecord& u = host.Add(id, "x", rng() % 12);
        if (id % 3 != 0)
            host.Seat(u, std::int32_t(rng() % 3), std::uint8_t(rng() % 6));
    }
    // Two rows of the own user, which the comparison calls "first" both ways.
    host.Add(1, "dup", 5);
    // Copies the records so the checks below work on values, independent of any list rows.
    const std::vector<UserRecord> users(host.list.begin(), host.list.end());
    for (const UserRecord& a : users) {
        // Irreflexivity, asymmetry and transitive incomparability are the rules a strict weak
        // order must keep for ordered sorts.
        EXPECT_FALSE(list.SortsBefore(a, a));
        for (const UserRecord& b : users) {
            const bool ab = list.SortsBefore(a, b);
            const bool ba = list.SortsBefore(b, a);
            EXPECT_FALSE(ab && ba);
            // Where the comparison is consistent, the order agrees with it.
            const int cab = list.CompareUsers(a, b);
            const int cba = list.CompareUsers(b, a);
            // CompareUsers is checked in both directions because it can disagree with itself, as
            // the two rows of user 1 do. Only the consistent outcomes are required to match
            // SortsBefore.
            if (cab == -1 && cba == 1) {
                EXPECT_TRUE(ab);
            }
            if (cab == 1 && cba == -1) {
                EXPECT_TRUE(ba);
            }
            // A tie one way and "after" the other way must still put a first.
            if (cab == 0 && cba == 1) {
                EXPECT_TRUE(ab);
            }
            if (cab == 0 && cba == 0) {
                EXPECT_FALSE(ab || ba);
            }
            // Incomparability is transitive.
            for (const UserRecord& c : users) {
                // Runs over every triple of the 41 records, about 69,000 combinations.
                const bool abEq = !ab && !ba;
                const bool bcEq = !list.SortsBefore(b, c) && !list.SortsBefore(c, b);
                if (abEq && bcEq) {
                    EXPECT_FALSE(list.SortsBefore(a, c) || list.SortsBefore(c, a));
                }
            }
        }
    }
    // Sorting the real rows includes the duplicate own user; both rows of id 1 must come first.
    list.SetListType(0);
    AddAll();
    list.SortUsers(); // must not trip the sanitizers
    EXPECT_EQ(list.RowUser(0)->userId, 1u);
    EXPECT_EQ(list.RowUser(1)->userId, 1u);
}

TEST_F(UserListTest, SortKeepsTheSelectedRecord)
{
    list.SetListType(0);
    host.Add(1, "a", 3);
    const UserRecord& b = host.Add(2, "b", 1);
    host.Add(3, "c", 2);
    AddAll();
    // Selects user 2 while it sits in row 1; its slot 1 is the lowest, so sorting moves it to row
    // 0.
    list.topLevelItem(list.FindRow(&b))->setSelected(true);
    list.SortUsers();
    // The selection follows the record to its new row rather than staying on the old row index.
    EXPECT_EQ(list.FindRow(&b), 0);
    ASSERT_EQ(list.selectedItems().size(), 1);
    EXPECT_EQ(list.indexOfTopLevelItem(list.selectedItems().front()), 0);
}

TEST_F(UserListTest, ClicksSetTheChatTarget)
{
    list.SetListType(0);
    host.Add(5, "甲", 1);
    const UserRecord& b = host.Add(6, "乙", 2);
    AddAll();
    // The list must be shown and events processed before visualItemRect returns real geometry for
    // the click.
    list.show();
    QApplication::processEvents();

    const QRect second = list.visualItemRect(list.topLevelItem(1));
    QMouseEvent left(QEvent::MouseButtonPress, QPointF(second.center()),
        list.viewport()->mapToGlobal(QPointF(second.center())), Qt::LeftButton, Qt::LeftButton,
        Qt::NoModifier);
    // A real left press on the viewport sets the chat target and addresses it once, but reports no
    // right click.
    QApplication::sendEvent(list.viewport(), &left);
    EXPECT_EQ(host.chatTarget, 6u);
    EXPECT_EQ(host.addressed, 1);
    EXPECT_TRUE(host.rightClicked.empty());

    // A right click sets the target and reports the user to the host, but does not address the
    // chat target.
    list.RightClickRow(0);
    EXPECT_EQ(host.chatTarget, 5u);
    ASSERT_EQ(host.rightClicked.size(), 1u);
    EXPECT_EQ(host.rightClicked[0], 5u);
    EXPECT_EQ(host.addressed, 1);

    // A click beside the rows changes nothing.
    list.ClickRow(-1);
    list.ClickRow(7);
    EXPECT_EQ(host.chatTarget, 5u);
    EXPECT_EQ(host.addressed, 1);
    (void)b;
}

// Renders the list into an image.
QImage Render(QWidget& w)
{
    // The white fill defines every pixel that the widget itself does not paint.
    QImage out(w.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    // QWidget::render also draws child widgets by default, so the header and the viewport are both
    // in the image.
    w.render(&p);
    return out;
}

// Each case sets a width and a type. A nickname width of 0 means the test only requires columns 0
// to 5 to end exactly at the viewport's right edge.
TEST_F(UserListTest, TheScoreAndLevelHeadingsShowWholeInANarrowPanel)
{
    // Columns 0 to 5 (badge, status, portrait, nickname, score, level) take
    // 234 pixels at full width, more than the right panel gives the list.
    auto through = [&](int last) {
        // Sums the widths of columns 0 to last, which gives the x where column last ends.
        int sum = 0;
        for (int i = 0; i <= last; ++i)
            sum += list.ColumnWidthOf(i);
        return sum;
    };
    // Forty rows are enough to need a vertical scroll bar, which narrows the viewport the columns
    // must fit.
    for (int i = 0; i < 40; ++i)
        host.Add(std::uint32_t(100 + i), "某某某某某某某某", std::uint32_t(i));
    struct Case {
        int width;
        std::uint8_t type;
        int nickname; // 0: whatever fits
    } cases[] = { { 400, 1, 85 }, { 227, 1, 0 }, { 220, 0, 0 }, { 227, 3, 85 }, { 120, 1, 48 } };
    // Each case resizes the list, changes the type and re-adds all users, because a new type
    // removes the rows.
    list.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // At 227 pixels, type 1's 234 pixels of columns 0 to 5 do not fit, so the nickname column
        // gives up the difference. Type 3's zero-width level column sums to 194 and fits with the
        // nickname kept at 85.
        list.resize(c.width, 200);
        list.SetListType(c.type);
        AddAll();
        QApplication::processEvents();
        // Guards the premise: without a scroll bar the viewport would be wider than the case
        // intends.
        ASSERT_GT(list.RowCount() * CUserListCtrl::kRowHeight, list.viewport()->height()) << "scrolls";
        if (c.nickname)
            EXPECT_EQ(list.ColumnWidthOf(3), c.nickname);
        else
            EXPECT_EQ(through(5), list.viewport()->width()) << "the level's heading ends at the edge";
        // Whatever the width, the score column keeps its 54 pixels.
        EXPECT_EQ(list.ColumnWidthOf(4), 54);
    }
    // Wider again, the nickname gets its width back.
    list.resize(400, 200);
    QApplication::processEvents();
    EXPECT_EQ(list.ColumnWidthOf(3), 85);
}

// User 5 is in the room list but is not the own user (userId stays 0), so here the fill follows
// the play state.
TEST_F(UserListTest, PlayingUsersFillTheirRows)
{
    list.SetListType(0);
    host.Add(5, "甲", 1);
    AddAll();
    list.show();
    QApplication::processEvents();
    const QRect row = list.visualItemRect(list.topLevelItem(0));
    // The probe lands 170 pixels into the first row, mapped into the list's coordinates like the
    // probes in ExpectFills.
    const QPoint probe
        = list.viewport()->mapTo(&list, QPoint(row.left() + 60, row.top() + 1)) + QPoint(110, 0);
    // With no game, the row keeps the plain background; once playing, it must show the fill
    // colour.
    EXPECT_EQ(Render(list).pixelColor(probe), QColor(233, 233, 233));
    host.playing = true;
    list.viewport()->update();
    EXPECT_EQ(Render(list).pixelColor(probe), QColor(250, 212, 158));
}

// Covers the variant set by SetVariant, where type 7 has no wealth layout.
TEST_F(UserListTest, The2014EditionsRowForms)
{
    // The variant is set before the type, so SetListType builds that variant's columns.
    list.SetVariant(UserListVariant::Edition2014);
    // No wealth layout: type 7 is a score list.
    list.SetListType(7);
    EXPECT_EQ(list.ColumnCount(), 14);
    EXPECT_EQ(list.HeadingText(4), QStringLiteral("赛分"));
    // Status 10 rests only in the list types 4 and 5.
    struct Case {
        std::uint8_t type;
        const char* letter;
    } cases[] = { { 4, "休" }, { 5, "休" }, { 8, "等" }, { 0, "等" }, { 7, "等" } };
    // Status 10 reads as resting only in types 4 and 5 here; in type 8 it reads as waiting, unlike
    // the default variant.
    UserRecord u = UserRecord::Empty();
    u.status = 10;
    for (const Case& c : cases)
        EXPECT_EQ(
            CUserListCtrl::StatusText(u, c.type, UserListVariant::Edition2014), QString::fromUtf8(c.letter))
            << int(c.type);

    // Every user the frame finds by id (seat table or room list) and the
    // own user are filled whether or not a game runs; a row whose user the
    // frame does not know is not.
    host.userId = 5;
    UserRecord& me = host.Add(5, "甲", 1);
    host.Seat(me, 1, 0);
    UserRecord& seated = host.Add(6, "乙", 2);
    host.Seat(seated, 1, 1);
    host.Add(7, "丙", 3);
    // Users 5 (own, seated), 6 (seated) and 7 (room only) are known to the host.
    list.SetListType(0);
    AddAll();
    // The stranger is a local record never given to the host, so FindUserById returns null for it.
    UserRecord stranger = UserRecord::Empty();
    stranger.userId = 8;
    stranger.nickname = QStringLiteral("丁");
    ASSERT_TRUE(list.AddUser(&stranger));
    list.SortUsers();
    list.show();
    QApplication::processEvents();
    // ExpectFills requires the fill on every known user's row in both play states, here probed 170
    // pixels into each row.
    ExpectFills([](const QRect& row) { return QPoint(row.left() + 170, row.top() + 1); });
}

// Renders three lists side by side into user-list.png for visual inspection, after checking that
// the skin files exist.
TEST(UserListScreenshot, AFewUsers)
{
    InstallFontSubstitutes();
    // GAME_STAGE_DIR is a compile definition; the portrait check below fails with a message if the
    // skin files are not there.
    SkinPaths::SetRootDir(QStringLiteral(GAME_STAGE_DIR));
    ASSERT_TRUE(QFile::exists(QStringLiteral(GAME_STAGE_DIR "/Pic/share/Portrait/001_1.bmp")))
        << "the skin generator did not run";
    CAvatarSet avatars;
    avatars.Load(QStringLiteral(GAME_STAGE_DIR "/Pic/share/Portrait"));

    CFakeHost host;
    host.avatars = &avatars;
    host.userId = 100;
    host.playing = true;
    struct Row {
        std::uint32_t id;
        const char* name;
        std::int32_t points;
        std::uint8_t status;
        std::uint8_t badge;
        std::uint8_t portrait;
        int seat; // -1: not seated
        bool offline;
    };
    // The rows mix seated and unseated users, one offline user, badges 0 to 2 and several status
    // codes.
    const Row rows[]
        = { { 100, "我自己", 2680, 3, 2, 3, 0, false }, { 101, "张三丰", 15200, 3, 1, 40, 1, false },
              { 102, "李四", 880, 3, 0, 75, 2, true }, { 103, "王五六七八九十", 120, 1, 0, 10, -1, false },
              { 104, "Alice", 50, 5, 0, 90, -1, false }, { 105, "赵钱孙", 9999, 8, 2, 20, -1, false } };
    // Slots count down from 10, so the later rows get the lower slots.
    std::uint32_t slot = 10;
    for (const Row& r : rows) {
        UserRecord& u = host.Add(r.id, r.name, slot--);
        u.points = r.points;
        u.status = r.status;
        u.badge = r.badge;
        u.portrait = r.portrait;
        u.offline = r.offline;
        // Counts derived from the id give each row different numbers without extra table columns.
        u.wins = int(r.id % 7) + 3;
        u.losses = int(r.id % 5);
        u.popularity = int(r.id % 11);
        if (r.seat >= 0)
            host.Seat(u, 1, std::uint8_t(r.seat));
    }
    CUserListCtrl list;
    list.SetHost(&host);
    list.resize(227, 160);
    // The title images are loaded from the skin, so the header is drawn as it appears in the
    // client.
    list.Header().m_imgBack.SetFile(
        SkinPaths::SkinFile("\\landlord-client\\Image\\frame01\\List_Title_Back.bmp"), true);
    list.Header().m_imgLine.SetFile(
        SkinPaths::SkinFile("\\landlord-client\\Image\\frame01\\List_Title_Line.bmp"), true);
    list.ScrollSkin().LoadSkin(SkinPaths::SkinFile("\\landlord-client\\Image\\frame01\\scroll.bmp"));
    list.SetListType(0);
    for (const UserRecord& u : host.list)
        list.AddUser(&u);
    list.SortUsers();
    // Row 4 is selected after sorting, so the selection colour set next shows on a known row.
    list.topLevelItem(4)->setSelected(true);
    // Changes the focus background before the window is shown, so the first paint already uses it.
    list.m_crRowFocusBack = RGB(190, 210, 240);
    EXPECT_TRUE(list.m_imgBadgeRed.IsLoaded());
    EXPECT_TRUE(list.m_imgBadgeBlue.IsLoaded());
    list.show();
    QApplication::processEvents();

    // The wealth layout of the same users beside it.
    CUserListCtrl wealth;
    wealth.SetHost(&host);
    wealth.resize(227, 160);
    wealth.Header().m_imgBack.SetFile(
        SkinPaths::SkinFile("\\landlord-client\\Image\\frame01\\List_Title_Back.bmp"), true);
    wealth.Header().m_imgLine.SetFile(
        SkinPaths::SkinFile("\\landlord-client\\Image\\frame01\\List_Title_Line.bmp"), true);
    wealth.SetListType(7);
    // Records are non-const here because wealth is written before each add.
    for (UserRecord& u : host.list) {
        // Wealth grows with the id: user 100 gets 40000 and user 105 gets 240000. Only the list
        // entries change; the seat copies keep their earlier value.
        u.wealth = std::int32_t(u.userId - 99) * 40000;
        wealth.AddUser(&u);
    }
    wealth.SortUsers();
    wealth.show();
    QApplication::processEvents();

    const QImage mainShot = Render(list);
    const QImage wealthShot = Render(wealth);
    // The 2014 edition's rows of the same users, no game running: the users
    // at the table keep their fill, column 2 shows the portrait alone.
    host.playing = false;
    // The third list uses the variant with no game running, so the fill on rows of users at the
    // table does not come from the play state.
    CUserListCtrl rows2014;
    rows2014.SetVariant(UserListVariant::Edition2014);
    rows2014.SetHost(&host);
    rows2014.resize(227, 160);
    rows2014.Header().m_imgBack.SetFile(
        SkinPaths::SkinFile("\\landlord-client\\Image\\frame01\\List_Title_Back.bmp"), true);
    rows2014.Header().m_imgLine.SetFile(
        SkinPaths::SkinFile("\\landlord-client\\Image\\frame01\\List_Title_Line.bmp"), true);
    rows2014.SetListType(1);
    for (const UserRecord& u : host.list)
        rows2014.AddUser(&u);
    rows2014.SortUsers();
    rows2014.show();
    QApplication::processEvents();

    // Room for three 227-pixel lists and two 10-pixel gaps: 227*3+20 = 701 pixels.
    QImage out(list.width() * 3 + 20, list.height(), QImage::Format_RGB32);
    out.fill(Qt::white);
    {
        QPainter p(&out);
        p.drawImage(0, 0, mainShot);
        p.drawImage(list.width() + 10, 0, wealthShot);
        p.drawImage(2 * list.width() + 20, 0, Render(rows2014));
    }
    // The image is written beside the stage directory, not into it.
    const QString path = QDir(QStringLiteral(GAME_STAGE_DIR "/..")).absoluteFilePath("user-list.png");
    EXPECT_TRUE(out.save(path));
    // Clears the root directory set at the start of this test.
    SkinPaths::SetRootDir(QString());
}

} // namespace

// Sets an arena kind instead of a variant; status 2 reads as waiting here, like 1 and 10.
TEST_F(UserListTest, ArenaKindsFillTableRowsAndReadStatusTwoAsWaiting)
{
    // The free arena's status letters: 2 waits here, as 1 and 10.
    list.SetArenaKind(QStringLiteral("自由场(参)"));
    struct Case {
        std::uint8_t status;
        std::uint8_t offline;
        const char* letter;
    } cases[] = { { 0, 0, "" }, { 1, 0, "等" }, { 2, 0, "等" }, { 10, 0, "等" }, { 7, 0, "休" },
        { 15, 0, "" }, { 0, 1, "断" }, { 2, 1, "断" } };
    // Each case appends a row and reads the status column of the last row.
    for (const Case& c : cases) {
        // The id 100 + status*2 + offline is different for every case, e.g. status 2 gives 104
        // and, offline, 105.
        UserRecord& u = host.Add(100 + c.status * 2 + c.offline, "某", 1);
        u.status = c.status;
        u.offline = c.offline;
        ASSERT_TRUE(list.AddUser(&u));
        EXPECT_EQ(list.CellText(list.RowCount() - 1, 1), QString::fromUtf8(c.letter))
            << int(c.status) << " offline " << int(c.offline);
    }

    // The own user and every user the frame finds by id are filled, game
    // or not; a row whose user the frame does not know is not.
    host.list.clear();
    list.SetArenaKind(QStringLiteral("金币场(参)"));
    host.userId = 5;
    host.Add(5, "甲", 1);
    UserRecord& seated = host.Add(6, "乙", 2);
    host.Seat(seated, 1, 1);
    host.Add(7, "丙", 3);
    AddAll();
    UserRecord stranger = UserRecord::Empty();
    stranger.userId = 8;
    stranger.nickname = QStringLiteral("丁");
    ASSERT_TRUE(list.AddUser(&stranger));
    list.show();
    QApplication::processEvents();
    // The probe sits 16 pixels into each row, nearer the left edge than in the variant test's
    // probe.
    ExpectFills([](const QRect& row) { return QPoint(row.left() + 16, row.top() + 1); });
}
