#pragma once
// Where the mahjong table's pictures lie and how large they are: shared by
// the code that draws them and the layout that places them, so the layout
// names exactly the files that are drawn. Everything lies in the mahjong
// program's own folder.
#include "assets/generator/LayoutTable.h"

#include <QString>

namespace MahjongSkin {

inline const QString kProgram = QStringLiteral("mahjong-client/");
// The table's pictures, and the common image folder the client loads its
// button strips, the popup's cancel button and the result sheet from.
inline const QString kTableDir = kProgram + QStringLiteral("Image/Pic01/mahjong/");
inline const QString kCommonDir = kProgram + QStringLiteral("Image/Common/");
// The table folder as the layout's picture texts name it.
inline const QString kTableText = QStringLiteral(".\\image\\pic01\\mahjong\\");

using LayoutTable::DigitFile;
using LayoutTable::kDesignH;
using LayoutTable::kDesignW;
using LayoutTable::Picture;

// Tile faces, one file per kind in each of these folders below kTableDir.
struct FaceSet {
    const char* folder;
    int w;
    int h;
    int rotate; // quarter turns clockwise of the upright face
};
constexpr FaceSet kHandFace { "hand", 40, 58, 0 }; // own standing hand
constexpr FaceSet kDownFace { "down", 30, 42, 0 }; // lying, seen from the bottom
constexpr FaceSet kUpFace { "up", 30, 42, 2 }; // lying, seen from the top seat
constexpr FaceSet kLeftFace { "left", 40, 30, 1 }; // lying at the left seat
constexpr FaceSet kRightFace { "right", 40, 30, 3 }; // lying at the right seat
constexpr FaceSet kMiniFace { "mini", 24, 34, 0 }; // the claim popup
constexpr FaceSet kFaceSets[] = { kHandFace, kDownFace, kUpFace, kLeftFace, kRightFace, kMiniFace };
constexpr int kKinds = 27;

inline QString FaceFile(const FaceSet& set, int kind)
{
    return QStringLiteral("%1/%2.bmp").arg(QString::fromLatin1(set.folder)).arg(kind, 2, 10, QChar(u'0'));
}

// Backs: the standing hands of the other seats and the wall's stacks.
constexpr Picture kBackOwn { "back_own.bmp", 40, 58 };
constexpr Picture kBackSide { "back_side.bmp", 24, 44 };
constexpr Picture kBackTop { "back_top.bmp", 30, 44 };
constexpr Picture kWallDown { "wall_down.bmp", 30, 40 };
constexpr Picture kWallDown2 { "wall_down2.bmp", 30, 40 };
constexpr Picture kWallSide { "wall_side.bmp", 36, 28 };

constexpr Picture kFelt { "felt.bmp", 128, 128 };
constexpr Picture kWildMark { "wild.bmp", 18, 18 };
constexpr Picture kLastMark { "last.bmp", 14, 14 };
constexpr Picture kDealer { "dealer.bmp", 28, 28 };
constexpr Picture kSuitMark[3]
    = { { "suit_wan.bmp", 28, 28 }, { "suit_tiao.bmp", 28, 28 }, { "suit_tong.bmp", 28, 28 } };
constexpr Picture kRobot { "robot.bmp", 32, 32 };
constexpr Picture kAutoBanner { "autoplay.bmp", 128, 28 };
constexpr Picture kClock { "clock.bmp", 60, 56 };
// The clock's top at the design size; it is centred across.
constexpr int kClockY = 350;
constexpr Picture kClockWait { "clockwait.bmp", 60, 56 };
constexpr int kDigitW = 16;
constexpr int kDigitH = 24;
// Arrows pointing at view positions 0 (left), 1 (up), 2 (right), 3 (down).
constexpr Picture kArrow[4] = { { "arrow0.bmp", 20, 20 }, { "arrow1.bmp", 20, 20 }, { "arrow2.bmp", 20, 20 },
    { "arrow3.bmp", 20, 20 } };
constexpr int kDieSize = 32;
inline QString DieFile(int face)
{
    return QStringLiteral("die%1.bmp").arg(face);
}
constexpr Picture kActionBack { "actionback.bmp", 120, 60 };
constexpr Picture kSuitChoiceBack { "suitback.bmp", 330, 90 };
constexpr Picture kScoreboard { "scoreboard.bmp", 200, 60 };
constexpr Picture kReady { "ready.bmp", 64, 32 };
// Claim popup frame pieces and row highlights.
constexpr int kPopupEdge = 8;
constexpr Picture kRowHighlight { "row1.bmp", 186, 38 };
constexpr Picture kRowHighlight2 { "row2.bmp", 186, 72 };
constexpr Picture kClaimWord { "word.bmp", 44, 24 }; // one per claim, see the pictures
// Claim arrows on melds, by the claimed-from seat's view position.
constexpr Picture kMeldArrow { "meldarrow.bmp", 14, 14 };
// The claim arrows "方向-%02d" (melds and the popup): small enough to sit
// at the meld tile's fixed places, beside or on the tile's edge.
constexpr Picture kClaimArrow[4] = { { "claimarrow0.bmp", 12, 12 }, { "claimarrow1.bmp", 12, 12 },
    { "claimarrow2.bmp", 12, 12 }, { "claimarrow3.bmp", 12, 12 } };

// Common image folder (kCommonDir).
constexpr int kStartW = 100;
constexpr int kStartH = 40;
constexpr int kSmallButtonW = 72;
constexpr int kSmallButtonH = 24;
constexpr int kSuitButtonW = 90;
constexpr int kSuitButtonH = 40;
constexpr int kSheetButtonW = 80;
constexpr int kSheetButtonH = 30;
constexpr int kCancelW = 25;
constexpr Picture kResult { "result.bmp", 516, 390 };
// The sheet's four seat columns leave a window in its middle that the ready
// clock (its frame and the arrow below it towards the own seat) fills
// exactly: the client lays the window over the clock, so nothing else of
// the table shows through. At the design size that is the sheet centred
// over the table. The columns stop at least 6 pixels short of the window's
// 3-pixel ring on either side, so no text runs into it.
constexpr int kSheetWindowW = kClock.w;
constexpr int kSheetWindowH = kClock.h + 4 + kArrow[3].h;
constexpr int kSheetWindowX = (kDesignW - kClock.w) / 2 - (kDesignW - kResult.w) / 2;
constexpr int kSheetWindowY = kClockY - (kDesignH - kResult.h) / 2;
constexpr int kSheetColumnX[4] = { 10, 116, 297, 405 };
constexpr int kSheetColumnW = 102;

// The action pictures of the table (code -2 .. -19) by their element's
// group name, and the claim words of the popup.
struct Action {
    const char* group;
    const char* text;
};
constexpr Action kActions[] = { { "吃", "吃" }, { "碰", "碰" }, { "杠", "杠" }, { "胡", "胡" },
    { "庄", "庄" }, { "自摸", "自摸" }, { "放冲", "放冲" }, { "暗杠", "暗杠" }, { "补杠", "补杠" },
    { "坚持", "坚持" }, { "放弃", "放弃" }, { "承包", "承包" }, { "荡杠", "荡杠" }, { "杠开", "杠开" },
    { "接火", "接火" }, { "抢杠", "抢杠" }, { "捉冲", "捉冲" }, { "躺", "躺" } };
constexpr Picture kActionPic { "action", 96, 48 };
constexpr const char* kClaimWords[] = { "吃", "碰", "杠", "胡", "躺" };

} // namespace MahjongSkin
