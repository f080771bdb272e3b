// The arena client's built-in layout ("MAP" 150 and 151) and its pictures:
// every element the arena frame, view, game and result dialog look up by
// name is there, every picture it names loads at its element's size, the
// rows of a seat panel and the result dialog's buttons stand apart, and the
// pictures the arena code loads by file name are staged.
#include "tests/assets/LandlordTable.h"

#include "layout/AnimationMap.h"
#include "layout/LayoutMap.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QResizeEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using LandlordTable::StageDir;

namespace {

const QString kProgram = QStringLiteral("landlord-arena-client");

QString ProgramDir()
{
    return StageDir() + u'/' + kProgram;
}

// The arena table as the client loads it: from the program's resources,
// through temporary files in a folder of the test's own.
class ArenaTable {
public:
    ArenaTable()
    {
        InstallFontSubstitutions();
        LandlordTable::RegisterCardLibrary();
        ElementPictures::SetProgramFolder(ProgramDir());
        m_view.resize(1024, 768);
        m_loaded = m_dir.isValid() && m_view.Layout().LoadLayoutFromResources(m_dir.path(), false);
    }
    ~ArenaTable() { ElementPictures::SetProgramFolder(QString()); }

    bool Loaded() const { return m_loaded; }
    CGameView& View() { return m_view; }
    const LayoutElement* Find(const QString& name) { return m_view.Layout().FindElementByName(name); }
    Rect RectOf(const QString& name)
    {
        const LayoutElement* e = Find(name);
        return e ? e->m_rcPos : Rect {};
    }

private:
    QTemporaryDir m_dir;
    CGameView m_view;
    bool m_loaded = false;
};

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

const Names kArenaLookups[] = {
    // The game's hands, plays and marks.
    { "居中-%02d", 0, 2 },
    { "出牌位-%02d", 0, 2 },
    { "扣底提示-00" },
    { "位置张数-%02d", 0, 2 },
    { "正面大牌-%02d", 0, 53 },
    { "背面小牌-%02d", 0, 3 },
    { "时间-%02d", 0, 9 },
    { "按钮出牌-00" },
    { "按钮托管-00" },
    // The view's buttons.
    { "按钮查看成绩-00" },
    { "按钮关闭成绩-00" },
    { "按钮开始-00" },
    { "按钮本土话-00" },
    { "按钮本土话" },
    // Seat panels and speech.
    { "名字-%02d", 0, 2 },
    { "等级-%02d", 0, 2 },
    { "准备-%02d", 0, 2 },
    { "金币文字-%02d", 0, 2 },
    { "血条位置-%02d", 0, 2 },
    { "血条文字-%02d", 0, 2 },
    { "血条-%02d", 0, 1 },
    { "说话-%02d", 0, 2 },
    { "说话文字-%02d", 0, 2 },
    { "秀圆心-%02d", 0, 2 },
    // The match panel and the frame's texts.
    { "查看成绩-00" },
    { "比赛信息-%02d", 0, 3 },
    { "中间银子-00" },
    { "中间银文-00" },
    { "飘动文字-00" },
    { "静止文字-00" },
    // The result dialog's places.
    { "结果图片-00" },
    { "结果加血-00" },
    { "结果继续-00" },
    { "结果退出-00" },
    { "结果换桌-00" },
};

} // namespace

TEST(ArenaLayout, HoldsEveryElementTheArenaClientLooksUp)
{
    ArenaTable table;
    ASSERT_TRUE(table.Loaded()) << "the program carries no arena layout";
    for (const Names& n : kArenaLookups)
        for (const QString& name : Expand(n))
            EXPECT_NE(table.Find(name), nullptr) << name.toStdString();

    const CLayoutMap& map = table.View().Layout().Map();
    std::set<QByteArray> seen;
    for (int i = 0; i < map.Count(); ++i) {
        const QByteArray name = map.GetElement(i)->Name();
        EXPECT_FALSE(name.startsWith("new_")) << Gbk::Decode(name).toStdString();
        EXPECT_TRUE(seen.insert(name).second) << "twice: " << Gbk::Decode(name).toStdString();
        EXPECT_LT(name.size(), LAYOUT_NAME_MAX);
    }
}

TEST(ArenaLayout, EveryPictureLoadsAtItsElementsSize)
{
    ArenaTable table;
    ASSERT_TRUE(table.Loaded());
    const CLayoutMap& map = table.View().Layout().Map();
    for (int i = 0; i < map.Count(); ++i) {
        const LayoutElement* e = map.GetElement(i);
        if (e->Picture().isEmpty() && e->Dll().isEmpty())
            continue;
        const std::string name = Gbk::Decode(e->Name()).toStdString();
        ASSERT_TRUE(e->m_bHasPicture) << name << ": " << e->Picture().toStdString();
        if (!e->m_bTile) {
            EXPECT_EQ(e->m_rcPic.Width(), e->m_rcPos.Width()) << name;
            EXPECT_EQ(e->m_rcPic.Height(), e->m_rcPos.Height()) << name;
        }
    }
    // The bar's fill is 63 pixels at most and lies inside the background,
    // which the seat's bar place holds.
    EXPECT_EQ(table.RectOf(QStringLiteral("血条-01")).Width(), 63);
    for (int v = 0; v < 3; ++v) {
        const Rect place = table.RectOf(QString::asprintf("血条位置-%02d", v));
        EXPECT_EQ(place.Width(), table.RectOf(QStringLiteral("血条-00")).Width()) << v;
        EXPECT_EQ(place.Height(), table.RectOf(QStringLiteral("血条-00")).Height()) << v;
        EXPECT_GE(place.Height(), table.RectOf(QStringLiteral("血条-01")).Height() + 4) << v;
    }
}

TEST(ArenaLayout, SeatPanelRowsAndResultButtonsStandApart)
{
    ArenaTable table;
    ASSERT_TRUE(table.Loaded());
    const Rect view { 0, 0, 1024, 768 };
    for (int v = 0; v < 3; ++v) {
        // The bar and the coins share a place (never shown at once); the
        // other rows each have their own.
        std::vector<Rect> rows;
        for (const char* row : { "座位底板", "名字", "等级", "血条位置", "位置张数" })
            rows.push_back(table.RectOf(QString::fromUtf8(row) + QString::asprintf("-%02d", v)));
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_FALSE(rows[i].IsEmpty()) << v << " row " << i;
            EXPECT_EQ(rows[i].Intersected(view), rows[i]) << v << " row " << i << " leaves the view";
            for (std::size_t j = i + 1; j < rows.size(); ++j)
                EXPECT_FALSE(rows[i].Intersects(rows[j])) << "seat " << v << ": rows " << i << " and " << j;
        }
    }
    const Rect sheet = table.RectOf(QStringLiteral("结果图片-00"));
    std::vector<Rect> buttons;
    for (const char* b : { "结果继续-00", "结果加血-00", "结果换桌-00", "结果退出-00" })
        buttons.push_back(table.RectOf(QString::fromUtf8(b)));
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i].Intersected(sheet), buttons[i]) << i << " leaves the sheet";
        for (std::size_t j = i + 1; j < buttons.size(); ++j)
            EXPECT_FALSE(buttons[i].Intersects(buttons[j])) << i << " and " << j;
    }
}

TEST(ArenaLayout, FloatingTextsAnimateAndTheNamedPicturesAreStaged)
{
    QFile file(QStringLiteral(":/res/MAP/151"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("AniMap.xml"));
    ASSERT_TRUE(file.copy(path));
    CAnimationMap animations;
    animations.Load(path);
    const AnimationItem* floating = animations.FindItemByName(Gbk::Encode(QStringLiteral("浮动字")));
    ASSERT_NE(floating, nullptr);
    EXPECT_EQ(floating->anitype, 8);
    EXPECT_EQ(floating->anispeed, 60);
    EXPECT_TRUE(floating->aniendframeshow);
    EXPECT_EQ(floating->fparm[0], 1.0f);
    // The editor's nine types; the stop clock is the mahjong table's.
    ASSERT_EQ(animations.TypeCount(), 9);
    EXPECT_EQ(Gbk::Decode(animations.Type(8)->Name()), QStringLiteral("浮动后消失"));

    // Five-state strips, one fifth of the width per state; the result
    // sheet's outside is the magenta key.
    const struct {
        const char* file;
        int states;
    } pictures[] = { { "Image/Common/加血.bmp", 5 }, { "Image/Common/继续.bmp", 5 },
        { "Image/Common/离开.bmp", 5 }, { "Image/Common/换桌.bmp", 5 }, { "Image/Pic01/确定.bmp", 5 },
        { "Image/frame01/按钮比赛信息.bmp", 5 }, { "Image/frame01/按钮关闭信息.bmp", 5 },
        { "Image/frame01/开始.bmp", 5 }, { "Image/Pic01/result.bmp", 1 } };
    for (const auto& p : pictures) {
        const QImage image(ProgramDir() + u'/' + QString::fromUtf8(p.file));
        ASSERT_FALSE(image.isNull()) << p.file;
        EXPECT_EQ(image.width() % p.states, 0) << p.file;
    }
    const QImage sheet(ProgramDir() + QStringLiteral("/Image/Pic01/result.bmp"));
    EXPECT_EQ(sheet.pixelColor(0, 0), QColor(255, 0, 255));
    EXPECT_NE(sheet.pixelColor(sheet.width() / 2, sheet.height() / 2), QColor(255, 0, 255));

    // The toolkit's built-in pictures and the dialect clips.
    for (int id : { 207, 208, 209, 210, 211, 212, 215, 216, 217, 218, 219, 220, 228, 2258, 2259, 2260, 2261,
             10002, 10003, 10004 })
        EXPECT_FALSE(QImage(QStringLiteral(":/res/%1.bmp").arg(id)).isNull()) << id;
    const QStringList clips = QDir(ProgramDir() + QStringLiteral("/Sound/本土话"))
                                  .entryList({ QStringLiteral("*.wav") }, QDir::Files);
    EXPECT_EQ(clips.size(), 2);
}

TEST(ArenaLayout, TheMatchPanelStaysClearOfTheBottomCardsAtEveryTableWidth)
{
    ArenaTable table;
    ASSERT_TRUE(table.Loaded());
    // The arena view is the window less the 227 px panel: 797 px on a
    // 1024 px screen, 1053 on 1280.
    for (const int width : { 700, 760, 797, 900, 1053, 1400 }) {
        SCOPED_TRACE(width);
        table.View().resize(width, 700);
        QResizeEvent resized(QSize(width, 700), QSize());
        QCoreApplication::sendEvent(&table.View(), &resized);
        const Rect panel = table.RectOf(QStringLiteral("查看成绩-00"));
        ASSERT_FALSE(panel.IsEmpty());
        // The bottom cards as the table lays them out: three cards 80 px
        // apart, centred, on their background.
        const Rect anchor = table.RectOf(QStringLiteral("位置底牌-00"));
        const int left = (width - anchor.Width() - 160) / 2;
        const Rect cards { left, anchor.top, left + 160 + anchor.Width(), anchor.bottom };
        EXPECT_FALSE(panel.Intersects(cards));
        EXPECT_FALSE(panel.Intersects(table.RectOf(QStringLiteral("分背景-00"))));
        if (width >= 797) {
            EXPECT_LE(panel.right, width);
        }
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(table.RectOf(QString::asprintf("比赛信息-%02d", i)).Intersected(panel),
                table.RectOf(QString::asprintf("比赛信息-%02d", i)))
                << i;
    }
}

TEST(ArenaLayout, LoadingTheBuiltInLayoutClearsTheBaseFoldersOfBothMaps)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CGameView view;
    view.Layout().Map().SetBaseFolder(QStringLiteral("C:\\old\\"));
    view.Layout().Animations().SetBaseFolder(QStringLiteral("C:\\old\\"));
    ASSERT_TRUE(view.Layout().LoadLayoutFromResources(dir.path(), false));
    EXPECT_TRUE(view.Layout().Map().BaseFolder().isEmpty());
    EXPECT_TRUE(view.Layout().Animations().BaseFolder().isEmpty());
}
