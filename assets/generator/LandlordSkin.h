#pragma once
// Where the landlord table's pictures lie and how large they are: shared by
// the code that draws them and the layout that places them, so the layout
// names exactly the files that are drawn.
#include "assets/generator/CardArt.h"
#include "assets/generator/Catalog.h"
#include "assets/generator/LayoutTable.h"

#include <QString>

namespace LandlordSkin {

// Below the program's folder: the skin's picture folder (button strips and
// the result sheet by the names the client loads), the skin folder (the
// start button), and the table's own pictures.
inline const QString kPicDir = InEachProgram(QStringLiteral("Image/Pic01/"));
inline const QString kSkinDir = InEachProgram(QStringLiteral("Image/frame01/"));
inline const QString kTableDir = InEachProgram(QStringLiteral("Image/Pic01/landlord/"));
// The same folders as the layout's picture texts name them: relative to the
// program's folder, in the lower case the layout engine keeps them in (a
// skin change rewrites their "image\pic01" part).
inline const QString kPicText = QStringLiteral(".\\image\\pic01\\");
inline const QString kTableText = QStringLiteral(".\\image\\pic01\\landlord\\");

using LayoutTable::DigitFile;
using LayoutTable::kDesignH;
using LayoutTable::kDesignW;
using LayoutTable::Picture;

// Table pictures (kTableDir).
constexpr Picture kFelt { "felt.bmp", 128, 128 };
constexpr Picture kScoreboard { "scoreboard.bmp", 176, 80 };
constexpr Picture kSeat { "seat.bmp", 80, 80 };
constexpr Picture kLandlord { "landlord.bmp", 40, 40 };
constexpr Picture kRobot { "robot.bmp", 32, 32 };
constexpr Picture kAutoBanner { "autoplay.bmp", 128, 28 };
constexpr Picture kReady { "ready.bmp", 64, 32 };
constexpr Picture kBid[3] = { { "bid1.bmp", 96, 40 }, { "bid2.bmp", 96, 40 }, { "bid3.bmp", 96, 40 } };
constexpr Picture kNoBid { "nobid.bmp", 96, 40 };
constexpr int kDigitW = 16;
constexpr int kDigitH = 24;
constexpr Picture kClock { "clock.bmp", 60, 56 };
// Arrows pointing at view positions 0 (left), 1 (right), 2 (down).
constexpr Picture kArrow[3]
    = { { "arrow0.bmp", 24, 24 }, { "arrow1.bmp", 24, 24 }, { "arrow2.bmp", 24, 24 } };
constexpr Picture kBottomBack { "bottombg.bmp", 255, 110 };
constexpr int kBombFrames = 8;
constexpr int kBombSize = 128;
constexpr Picture kBomb { "bomb.bmp", kBombSize* kBombFrames, kBombSize };
// Speech bubbles pointing at the speaker of view positions 0, 1 and 2, tall
// enough for an emote above two lines of text; the own seat's points down
// and spends ten more on its tail.
constexpr Picture kBubble[3]
    = { { "bubble0.bmp", 150, 72 }, { "bubble1.bmp", 150, 72 }, { "bubble2.bmp", 150, 82 } };
constexpr Picture kMatchPanel { "matchpanel.bmp", 250, 100 };
constexpr Picture kGold { "gold.bmp", 24, 24 };

// The skin's picture folder (kPicDir): five-state strips and the sheet.
constexpr int kPlayButtonW = 76;
constexpr int kPlayButtonH = 34;
constexpr int kSmallButtonW = 72;
constexpr int kSmallButtonH = 24;
constexpr int kSheetButtonW = 68;
constexpr int kSheetButtonH = 28;
constexpr int kStartW = 100;
constexpr int kStartH = 40;
constexpr Picture kResult { "result.bmp", 260, 206 };

// The elements of a card table's layout (the landlord, arena and climbing
// tables): pictures of the table folder, texts, and card templates from the
// card picture library, anchored at the top left unless told otherwise.
class CardTableElements : public LayoutTable::ElementList {
public:
    using H = LayoutFile::H;
    using V = LayoutFile::V;
    using Element = LayoutFile::Element;

    Element& Add(
        const QString& name, int x, int y, int w, int h, int order = 0, H across = H::Left, V down = V::Top)
    {
        return Place(name, x, y, w, h, order, across, down);
    }
    Element& Picture(const QString& name, const LandlordSkin::Picture& pic, int x, int y, int order,
        H h = H::Left, V v = V::Top)
    {
        Element& e = Add(name, x, y, pic.w, pic.h, order, h, v);
        e.picture = kTableText + QString::fromLatin1(pic.file);
        return e;
    }
    Element& Text(const QString& name, int x, int y, int w, int h, const QString& font, int align, int order,
        H across = H::Left, V down = V::Top)
    {
        return LayoutTable::Lettered(Add(name, x, y, w, h, order, across, down), font, align);
    }
    Element& Card(const QString& name, CardArt::Kind kind, int n, int w, int h)
    {
        Element& e = Add(name, 0, 0, w, h);
        e.library = CardArt::kLibrary;
        e.pictureId = kind + n;
        return e;
    }
};

// The landlord table's elements and its animation file: the landlord
// client writes them beside the program, the arena client builds its own
// table on them.
struct LandlordLayoutTexts {
    std::vector<LayoutFile::Element> elements;
    QByteArray aniMap;
};
LandlordLayoutTexts LandlordTable();

} // namespace LandlordSkin
