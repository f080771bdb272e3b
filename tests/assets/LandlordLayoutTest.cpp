// The staged landlord layout files: every element the landlord table and the
// frame look up is there, the files keep the layout writer's exact form,
// every picture they name loads at its element's size, the animations the
// table plays exist, and at every view size and card scale the table uses
// nothing that shows at the same time overlaps or leaves the view.
#include "tests/assets/LandlordTable.h"

#include "layout/AnimationMap.h"
#include "layout/LayoutMap.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using LandlordTable::Hidden;
using LandlordTable::Table;

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString MapPath(const char* kind)
{
    return LandlordTable::ProgramDir() + QStringLiteral("/landlord-client-%1.xml").arg(QLatin1String(kind));
}

// A name, or a printf pattern expanded for every number from..to.
struct Names {
    const char* pattern;
    int from = 0;
    int to = -1;
};

QStringList Expand(const Names& n)
{
    if (n.to < n.from)
        return { QString::fromUtf8(n.pattern) };
    QStringList out;
    for (int i = n.from; i <= n.to; ++i)
        out << QString::asprintf(n.pattern, i);
    return out;
}

const Names kLookedUp[] = {
    // Cards: backs, faces by card index, and the card areas' anchors.
    { "背面大牌-%02d", 0, 3 },
    { "背面小牌-%02d", 0, 3 },
    { "正面大牌-%02d", 0, 53 },
    { "正面小牌-%02d", 0, 53 },
    { "上侧小牌-%02d", 0, 53 },
    { "左侧小牌-%02d", 0, 53 },
    { "右侧小牌-%02d", 0, 53 },
    { "分小牌-%02d", 0, 53 },
    { "居中-%02d", 0, 2 },
    { "出牌位-%02d", 0, 2 },
    { "中间牌-00" },
    { "位置底牌-00" },
    { "分背景-00" },
    // Bidding, landlord, counts, top-left information, auto-play, bomb.
    { "位置叫分-%d0", 0, 2 },
    { "叫%d分-00", 1, 3 },
    { "图片不叫-%02d", 0, 2 },
    { "叫分底盘-00" },
    { "地主-00" },
    { "地主位-%02d", 0, 2 },
    { "位置张数-%02d", 0, 2 },
    { "左上角倍数-00" },
    { "左上角叫分-00" },
    { "左上角底分-00" },
    { "机器1-00" },
    { "位置托管-%02d", 0, 2 },
    { "托管中-00" },
    { "爆炸1-00" },
    { "文字叫分-00" },
    { "文字庄家-00" },
    { "文字扣底-00" },
    { "记分牌-00" },
    { "扣底提示-00" },
    // The buttons' places.
    { "按钮开始-00" },
    { "按钮出牌-00" },
    { "按钮提示-00" },
    { "按钮托管-00" },
    { "按钮放弃-00" },
    { "按钮看牌-00" },
    { "按钮本土话-00" },
    { "按钮不叫-00" },
    { "按钮1分-00" },
    { "按钮2分-00" },
    { "按钮3分-00" },
    { "按钮投降-00" },
    { "按钮看底-00" },
    // The turn clock.
    { "时间-%02d", 0, 9 },
    { "时间位置-00" },
    { "时间方向-%02d", 0, 2 },
    { "时间外框-00" },
    // The result sheet.
    { "结果图片-00" },
    { "结果图标-00" },
    { "结果文字-00" },
    { "结果昵称-%02d", 0, 3 },
    { "结果金币-%02d", 0, 3 },
    // The frame's and the view base's own: seat panels, speech bubbles, the
    // voice button, the match panel, notices and the tiled background.
    { "名字-%02d", 0, 2 },
    { "准备-%02d", 0, 2 },
    { "金币文字-%02d", 0, 2 },
    { "秀圆心-%02d", 0, 2 },
    { "说话-%02d", 0, 2 },
    { "说话文字-%02d", 0, 2 },
    { "按钮语音-00" },
    { "查看成绩-00" },
    { "比赛信息-%02d", 0, 3 },
    { "中间银子-00" },
    { "中间银文-00" },
    { "飘动文字-00" },
    { "静止文字-00" },
    { "平铺-00" },
};

} // namespace

TEST(LandlordLayout, HoldsEveryElementTheTableLooksUp)
{
    Table table(1024, 768);
    ASSERT_TRUE(table.Loaded()) << "the skin generator did not stage the landlord layout";
    for (const Names& n : kLookedUp)
        for (const QString& name : Expand(n))
            EXPECT_NE(table.Find(name), nullptr) << name.toStdString();

    // No element of the file could be taken for a run-time copy or clash
    // with another name, and every name fits its field.
    const CLayoutMap& map = table.Layout().Map();
    std::set<QByteArray> seen;
    for (int i = 0; i < map.Count(); ++i) {
        const QByteArray name = map.GetElement(i)->Name();
        EXPECT_FALSE(name.startsWith("new_")) << Gbk::Decode(name).toStdString();
        EXPECT_TRUE(seen.insert(name).second) << "twice: " << Gbk::Decode(name).toStdString();
        EXPECT_LT(name.size(), LAYOUT_NAME_MAX);
    }
}

TEST(LandlordLayout, ShowsOnlyTheTableAtStart)
{
    // Everything else waits for the game: a card template, mark or text
    // left visible would stand on every table.
    Table table(1024, 768);
    ASSERT_TRUE(table.Loaded());
    QStringList visible;
    const CLayoutMap& map = table.Layout().Map();
    for (int i = 0; i < map.Count(); ++i)
        if (!map.GetElement(i)->m_bHidden)
            visible << Gbk::Decode(map.GetElement(i)->Name());
    visible.sort();
    QStringList expected { "平铺-00", "记分牌-00", "左上角底分-00", "左上角倍数-00", "座位底板-00",
        "座位底板-01", "座位底板-02" };
    expected.sort();
    EXPECT_EQ(visible, expected);
    EXPECT_EQ(Gbk::Decode(table.Find("左上角底分-00")->Text()), QStringLiteral("未定"));
    EXPECT_EQ(Gbk::Decode(table.Find("左上角倍数-00")->Text()), QStringLiteral("1倍"));
}

TEST(LandlordLayout, FilesKeepTheLayoutWritersForm)
{
    // GBK with the declared code page, and byte for byte what the layout
    // editor writes back after loading them: saving never churns the files.
    const QByteArray gameMap = ReadAll(MapPath("GameMap"));
    const QByteArray aniMap = ReadAll(MapPath("AniMap"));
    ASSERT_FALSE(gameMap.isEmpty());
    ASSERT_FALSE(aniMap.isEmpty());
    for (const QByteArray* file : { &gameMap, &aniMap })
        EXPECT_TRUE(file->startsWith("<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<HEAD>\r\n"));
    EXPECT_TRUE(gameMap.contains(Gbk::Encode(QStringLiteral("t=\"正面大牌-53\""))));

    QTemporaryDir dir;
    CLayoutMap map;
    map.Load(MapPath("GameMap"));
    EXPECT_GT(map.Count(), 400);
    map.SetPath(dir.filePath(QStringLiteral("again-GameMap.xml")));
    ASSERT_TRUE(map.Save());
    EXPECT_EQ(ReadAll(map.Path()), gameMap);

    CAnimationMap animations;
    animations.Load(MapPath("AniMap"));
    animations.SetPath(dir.filePath(QStringLiteral("again-AniMap.xml")));
    ASSERT_TRUE(animations.Save());
    EXPECT_EQ(ReadAll(animations.Path()), aniMap);
}

TEST(LandlordLayout, EveryPictureLoadsAtItsElementsSize)
{
    Table table(1024, 768);
    ASSERT_TRUE(table.Loaded());
    const CLayoutMap& map = table.Layout().Map();
    int pictures = 0;
    for (int i = 0; i < map.Count(); ++i) {
        const LayoutElement* e = map.GetElement(i);
        if (e->Picture().isEmpty() && e->Dll().isEmpty())
            continue;
        ++pictures;
        const std::string name = Gbk::Decode(e->Name()).toStdString();
        ASSERT_TRUE(e->m_bHasPicture)
            << name << ": " << e->Picture().toStdString() << e->Dll().toStdString() << " " << e->m_nResId;
        const PictureItem* item = table.View().ElementPicture(e);
        ASSERT_NE(item, nullptr) << name;
        // Drawn at its own size: a frame of a strip, or the whole picture.
        if (!e->m_bTile) {
            EXPECT_EQ(e->m_rcPic.Width(), e->m_rcPos.Width()) << name;
            EXPECT_EQ(e->m_rcPic.Height(), e->m_rcPos.Height()) << name;
        }
    }
    EXPECT_GT(pictures, 54 * 6);
    // The card templates share their kind's size.
    for (const char* kind : { "正面大牌", "左侧小牌", "右侧小牌", "背面大牌", "背面小牌" }) {
        const Rect first = table.RectOf(QString::fromUtf8(kind) + QStringLiteral("-00"));
        EXPECT_FALSE(first.IsEmpty()) << kind;
        EXPECT_EQ(table.RectOf(QString::fromUtf8(kind) + QStringLiteral("-03")).Width(), first.Width())
            << kind;
    }
    EXPECT_EQ(table.RectOf("正面大牌-00").Width(), table.RectOf("背面大牌-03").Width());
    EXPECT_EQ(table.RectOf("左侧小牌-00").Height(), table.RectOf("背面小牌-00").Height());
}

TEST(LandlordLayout, HoldsTheAnimationsTheTablePlays)
{
    CAnimationMap animations;
    animations.Load(MapPath("AniMap"));
    const AnimationItem* floating = animations.FindItemByName(Gbk::Encode(QStringLiteral("浮动字")));
    ASSERT_NE(floating, nullptr);
    EXPECT_EQ(floating->anitype, 8);
    EXPECT_TRUE(floating->aniendframeshow);

    // The bomb runs its frames across the picture once and is gone.
    const AnimationItem* bomb = animations.FindItemByName(Gbk::Encode(QStringLiteral("爆炸1")));
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->anitype, 3);
    EXPECT_FALSE(bomb->aniseries);
    EXPECT_FALSE(bomb->aniendframeshow);
    Table table(1024, 768);
    const LayoutElement* effect = table.Find("爆炸1-00");
    ASSERT_NE(effect, nullptr);
    const PictureItem* strip = table.View().ElementPicture(effect);
    ASSERT_NE(strip, nullptr);
    const QImage* frames = table.View().Pictures().GetBitmap(effect->m_nPicture);
    ASSERT_NE(frames, nullptr);
    EXPECT_EQ(frames->width(), int(bomb->fparm[0]) * effect->m_rcPos.Width());
    EXPECT_EQ(effect->m_rcPicOrig.Width(), effect->m_rcPos.Width());
    // The editor's nine types: no stop clock plays at this table.
    EXPECT_EQ(animations.TypeCount(), 9);
}

namespace {

struct ViewSize {
    int width;
    int height;
    bool large;
};

class TableAtSize : public ::testing::TestWithParam<ViewSize> { };

using Group = std::pair<std::string, std::vector<Rect>>;

std::string Describe(const Rect& r)
{
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + ","
        + std::to_string(r.bottom) + ")";
}

void ExpectApart(const std::string& scene, const std::vector<Group>& groups, const Table& table)
{
    const Rect client { 0, 0, table.Width(), table.Height() };
    for (size_t i = 0; i < groups.size(); ++i) {
        for (const Rect& r : groups[i].second) {
            EXPECT_FALSE(r.IsEmpty()) << scene << ": " << groups[i].first;
            EXPECT_EQ(r.Intersected(client), r)
                << scene << ": " << groups[i].first << " leaves the view " << Describe(r);
        }
        for (size_t j = i + 1; j < groups.size(); ++j)
            for (const Rect& a : groups[i].second)
                for (const Rect& b : groups[j].second)
                    EXPECT_FALSE(a.Intersects(b)) << scene << ": " << groups[i].first << " " << Describe(a)
                                                  << " overlaps " << groups[j].first << " " << Describe(b);
    }
}

std::vector<Rect> Rects(Table& t, std::initializer_list<const char*> names)
{
    std::vector<Rect> out;
    for (const char* n : names)
        out.push_back(t.RectOf(QString::fromUtf8(n)));
    return out;
}

// What stands on every table: seat blocks, the score board, the corner
// buttons.
void AddFixtures(Table& t, std::vector<Group>& g)
{
    for (int v = 0; v < 3; ++v) {
        std::vector<Rect> seat;
        for (const char* part : { "座位底板", "名字", "金币文字", "位置张数", "地主位", "位置托管" })
            seat.push_back(t.RectOf(QString::fromUtf8(part) + QString::asprintf("-%02d", v)));
        g.push_back({ "seat " + std::to_string(v), seat });
    }
    g.push_back({ "score board", Rects(t, { "记分牌-00", "中间银子-00", "中间银文-00" }) });
    g.push_back({ "corner buttons", Rects(t, { "按钮托管-00", "按钮语音-00", "托管中-00" }) });
}

// A row button after the table rescales: its bottom on the top of the own
// hand's area, its left edge kept.
std::vector<Rect> RowButtons(Table& t, std::initializer_list<const char*> names)
{
    std::vector<Rect> out;
    const int top = t.Height() - t.CardSize(2).height() - 20;
    for (Rect r : Rects(t, names)) {
        r.Offset(0, top - r.bottom);
        out.push_back(r);
    }
    return out;
}

std::vector<int> Faces(int first, int count)
{
    std::vector<int> out;
    for (int i = 0; i < count; ++i)
        out.push_back((first + i * 7) % 54);
    return out;
}

std::vector<int> Backs(int seat, int count)
{
    std::vector<int> out;
    for (int i = 0; i < count; ++i)
        out.push_back(Hidden(seat, i));
    return out;
}

} // namespace

TEST_P(TableAtSize, NothingOverlapsThatShowsAtOnce)
{
    const ViewSize size = GetParam();
    {
        // Mid-hand, the own turn: the landlord's full hand with two cards
        // raised, both side rows played, the play buttons over the hand.
        Table t(size.width, size.height, size.large);
        ASSERT_TRUE(t.Loaded());
        std::vector<Group> g;
        const std::vector<int> own = Faces(3, 20);
        g.push_back({ "left hand", t.DrawHand(0, Backs(0, 17)) });
        g.push_back({ "right hand", t.DrawHand(1, Backs(1, 17)) });
        g.push_back({ "own hand", t.DrawHand(2, own, { own[4], own[5] }) });
        g.push_back({ "left played", t.ShowPlayed(0, Faces(0, 8)) });
        g.push_back({ "right played", t.ShowPlayed(1, Faces(1, 8)) });
        g.push_back({ "bottom cards", t.ShowBottom({ 5, 17, 53 }) });
        g.push_back({ "clock", t.ShowClock(2, 15) });
        g.push_back({ "play buttons", RowButtons(t, { "按钮放弃-00", "按钮提示-00", "按钮出牌-00" }) });
        AddFixtures(t, g);
        ExpectApart("own turn", g, t);
    }
    {
        // Another seat's turn: the own row stands where the buttons were.
        Table t(size.width, size.height, size.large);
        std::vector<Group> g;
        g.push_back({ "left hand", t.DrawHand(0, Backs(0, 9)) });
        g.push_back({ "right hand", t.DrawHand(1, Backs(1, 17)) });
        g.push_back({ "own hand", t.DrawHand(2, Faces(2, 10)) });
        g.push_back({ "left played", t.ShowPlayed(0, Faces(0, 8)) });
        g.push_back({ "own played", t.ShowPlayed(2, Faces(4, 10)) });
        g.push_back({ "bottom cards", t.ShowBottom({ 5, 17, 53 }) });
        g.push_back({ "clock", t.ShowClock(1, 8) });
        AddFixtures(t, g);
        ExpectApart("other turn", g, t);
    }
    {
        // Game over: every hand face up beside the last plays.
        Table t(size.width, size.height, size.large);
        std::vector<Group> g;
        g.push_back({ "left hand", t.DrawHand(0, Faces(0, 17)) });
        g.push_back({ "right hand", t.DrawHand(1, Faces(1, 17)) });
        g.push_back({ "own hand", t.DrawHand(2, Faces(2, 8)) });
        g.push_back({ "left played", t.ShowPlayed(0, Faces(3, 6)) });
        g.push_back({ "right played", t.ShowPlayed(1, Faces(4, 6)) });
        g.push_back({ "bottom cards", t.ShowBottom({ 5, 17, 53 }) });
        // The computers get ready while the last plays still stand.
        g.push_back({ "left ready", Rects(t, { "准备-00" }) });
        g.push_back({ "right ready", Rects(t, { "准备-01" }) });
        AddFixtures(t, g);
        ExpectApart("game over", g, t);
    }
    {
        // Bidding: marks at every seat, the bid buttons over the own hand.
        Table t(size.width, size.height, size.large);
        std::vector<Group> g;
        g.push_back({ "left hand", t.DrawHand(0, Backs(0, 17)) });
        g.push_back({ "right hand", t.DrawHand(1, Backs(1, 17)) });
        g.push_back({ "own hand", t.DrawHand(2, Faces(2, 17)) });
        g.push_back({ "bottom cards", t.ShowBottom({ -1 - 10, -1 - 11, -1 - 12 }) });
        g.push_back({ "clock", t.ShowClock(0, 20) });
        for (int v = 0; v < 3; ++v)
            g.push_back({ "bid mark " + std::to_string(v),
                { t.RectOf(QString::asprintf("位置叫分-%d0", v)),
                    t.RectOf(QString::asprintf("图片不叫-%02d", v)) } });
        g.push_back(
            { "bid buttons", RowButtons(t, { "按钮不叫-00", "按钮1分-00", "按钮2分-00", "按钮3分-00" }) });
        AddFixtures(t, g);
        ExpectApart("bidding", g, t);
    }
    {
        // Dealing: the deck in the middle while the hands fill up.
        Table t(size.width, size.height, size.large);
        std::vector<Group> g;
        g.push_back({ "left hand", t.DrawHand(0, Backs(0, 17)) });
        g.push_back({ "right hand", t.DrawHand(1, Backs(1, 17)) });
        g.push_back({ "own hand", t.DrawHand(2, Faces(2, 17)) });
        const Rect deck = t.RectOf("中间牌-00");
        const int deckLeft = (t.Width() - deck.Width()) / 2;
        g.push_back({ "deck", { Rect::FromXYWH(deckLeft, deck.top + 2, deck.Width(), deck.Height() + 28) } });
        g.push_back({ "bottom cards", t.ShowBottom({ -1 - 10, -1 - 11, -1 - 12 }) });
        AddFixtures(t, g);
        ExpectApart("dealing", g, t);
    }
    {
        // Before a hand: ready signs and the start button.
        Table t(size.width, size.height, size.large);
        std::vector<Group> g;
        for (int v = 0; v < 3; ++v)
            g.push_back({ "ready " + std::to_string(v), { t.RectOf(QString::asprintf("准备-%02d", v)) } });
        g.push_back({ "start", Rects(t, { "按钮开始-00" }) });
        AddFixtures(t, g);
        ExpectApart("ready", g, t);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, TableAtSize,
    ::testing::Values(ViewSize { 1024, 768, true }, ViewSize { 1024, 768, false },
        ViewSize { 760, 560, true }, ViewSize { 800, 600, true }, ViewSize { 900, 700, true },
        ViewSize { 1280, 960, true }));
