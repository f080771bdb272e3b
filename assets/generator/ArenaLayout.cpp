// The arena client's layout, built into the program as "MAP" 150 (the
// GameMap) and 151 (the AniMap). It is the landlord table with the arena's
// seat panels: under each seat plate the name, the level, the health bar
// with its number (or the coins in the free arena, at the same place) and
// the card count; the match buttons beside the match panel, the templates
// of the health bar and the result dialog's button places on the sheet.
#include "assets/generator/ArenaSkin.h"
#include "assets/generator/Catalog.h"
#include "assets/generator/LandlordSkin.h"
#include "assets/generator/LayoutTable.h"
#include "assets/generator/Parts.h"

#include <cstdio>
#include <cstdlib>

using LayoutFile::Element;
using LayoutFile::H;
using LayoutFile::V;
using LayoutTable::kCentre;
using LayoutTable::Pos;

namespace {

constexpr int kMarksOrder = 3000;
constexpr int kPanelOrder = 30;
// The own seat block moves up this far to make room for the two new rows.
constexpr int kOwnBlockRaise = 20;
// Room between the bottom cards' background and the match panel.
constexpr int kPanelGap = 6;

class ArenaTable : public LayoutTable::ElementList {
public:
    using ElementList::ElementList;

    Element* Find(const QString& name)
    {
        for (Element& e : m_elements)
            if (e.name == name)
                return &e;
        return nullptr;
    }

    Element& Need(const QString& name)
    {
        Element* e = Find(name);
        if (!e) {
            std::fprintf(stderr, "skin generator: the landlord table has no %s\n", name.toUtf8().constData());
            std::exit(1);
        }
        return *e;
    }

    Element& Add(const Element& like, const QString& name, int x, int y, int w, int h, int order)
    {
        return Place(name, x, y, w, h, order, like.across, like.down);
    }
};

void AddSeatPanels(ArenaTable& t)
{
    using LayoutFile::FontText;
    const QString song = QStringLiteral("宋体");
    const QString levelFont = FontText(12, false, song, 170, 220, 255);
    const QString healthFont = FontText(11, true, song, 255, 255, 255);
    for (int view = 0; view < 3; ++view) {
        if (view == 2) {
            for (const char* family :
                { "位置托管", "地主位", "座位底板", "秀圆心", "名字", "金币文字", "位置张数" })
                t.Need(Pos(family, view)).y -= kOwnBlockRaise;
        }
        const Element& name = t.Need(Pos("名字", view));
        const int top = name.y - 124; // the block's top, as the landlord table has it
        const int left = name.x;
        const int width = name.w;
        Element& level = t.Add(name, Pos("等级", view), left, top + 142, width, 15, kPanelOrder);
        level.font = levelFont;
        level.align = kCentre;
        Element& coins = t.Need(Pos("金币文字", view));
        coins.y = top + 156;
        t.Need(Pos("位置张数", view)).y = top + 174;
        const int barX = left + (width - ArenaSkin::kBarW) / 2;
        t.Add(name, Pos("血条位置", view), barX, top + 158, ArenaSkin::kBarW, ArenaSkin::kBarH, kPanelOrder);
        Element& health = t.Add(name, Pos("血条文字", view), barX, top + 158, ArenaSkin::kBarW,
            ArenaSkin::kBarH, kPanelOrder + 10);
        health.font = healthFont;
        health.align = kCentre;
        if (view != 2) {
            // After a hand the last plays stay on the table while the seats
            // get ready: a side seat's ready sign stands under its block,
            // clear of its played cards.
            Element& ready = t.Need(Pos("准备", view));
            ready.x = left + (width - ready.w) / 2;
            ready.y = top + 196;
            ready.across = name.across;
            ready.down = name.down;
        }
    }
    // The templates the client clones per seat: the background, then the
    // fill above it.
    const QString tableText = LandlordSkin::kTableText;
    Element& anchor = t.Need(Pos("名字", 0));
    Element& back
        = t.Add(anchor, QStringLiteral("血条-00"), 0, 0, ArenaSkin::kBarW, ArenaSkin::kBarH, kPanelOrder + 1);
    back.picture = tableText + QString::fromLatin1(ArenaSkin::kBarBackFile);
    Element& fill = t.Add(
        anchor, QStringLiteral("血条-01"), 0, 0, ArenaSkin::kBarFillW, ArenaSkin::kBarFillH, kPanelOrder + 2);
    fill.picture = tableText + QString::fromLatin1(ArenaSkin::kBarFillFile);
}

void AddButtons(ArenaTable& t)
{
    // This table draws the own plays at the anchor's top at full size and
    // keeps the play buttons up while the last play stands: the own plays
    // end above the button row.
    Element& ownPlayed = t.Need(Pos("出牌位", 2));
    const Element& row = t.Need(QStringLiteral("按钮出牌-00"));
    ownPlayed.y = row.y - ownPlayed.h - 8;
    // The match panel stands right of the bottom cards' background and is
    // held to the middle with it: held to the right edge, it came over the
    // third bottom card on tables narrower than about 770 px.
    const Element& bottom = t.Need(QStringLiteral("分背景-00"));
    Element& panel = t.Need(QStringLiteral("查看成绩-00"));
    const int dx = bottom.x + bottom.w + kPanelGap - panel.x;
    panel.x += dx;
    panel.across = H::Centre;
    for (int i = 0; i < 4; ++i) {
        Element& line = t.Need(Pos("比赛信息", i));
        line.x += dx;
        line.across = H::Centre;
    }
    // 查看成绩 and 关闭成绩 swap at one place under the match panel.
    const int x = panel.x + panel.w - ArenaSkin::kMatchButtonW;
    const int y = panel.y + panel.h + 4;
    for (const char* name : { "按钮查看成绩-00", "按钮关闭成绩-00" })
        t.Add(panel, QString::fromUtf8(name), x, y, ArenaSkin::kMatchButtonW, ArenaSkin::kMatchButtonH, 0);
    // The voice button's element without a position tells the frame that
    // this table has one; the button stands on "按钮本土话-00".
    const Element& voice = t.Need(QStringLiteral("按钮本土话-00"));
    t.Add(voice, QStringLiteral("按钮本土话"), voice.x, voice.y, voice.w, voice.h, 0);
}

void AddResultButtons(ArenaTable& t)
{
    // Measured from the sheet by the result dialog: four buttons in a row
    // under the scores.
    const Element& sheet = t.Need(QStringLiteral("结果图片-00"));
    const int gap = 6;
    const int row = 4 * ArenaSkin::kSheetButtonW + 3 * gap;
    const int x0 = sheet.x + (sheet.w - row) / 2;
    const int y = sheet.y + sheet.h - ArenaSkin::kSheetButtonH - 10;
    const char* names[] = { "结果继续-00", "结果加血-00", "结果换桌-00", "结果退出-00" };
    for (int i = 0; i < 4; ++i)
        t.Add(sheet, QString::fromUtf8(names[i]), x0 + i * (ArenaSkin::kSheetButtonW + gap), y,
            ArenaSkin::kSheetButtonW, ArenaSkin::kSheetButtonH, kMarksOrder + 1);
}

} // namespace

void AddArenaLayout(Catalog& c)
{
    LandlordSkin::LandlordLayoutTexts landlord = LandlordSkin::LandlordTable();
    ArenaTable table(std::move(landlord.elements));
    AddSeatPanels(table);
    AddButtons(table);
    AddResultButtons(table);
    const QByteArray gameMap
        = LayoutFile::WriteGameMap(table.Elements(), LandlordSkin::kDesignW, LandlordSkin::kDesignH);
    if (gameMap.isEmpty() || landlord.aniMap.isEmpty()) {
        std::fprintf(stderr, "skin generator: an arena layout text is not GBK\n");
        std::exit(1);
    }
    c.AddResourceFile(QStringLiteral("MAP/150"), gameMap);
    c.AddResourceFile(QStringLiteral("MAP/151"), landlord.aniMap);
}
