#pragma once
// The card picture library: every card face and back in the sizes the card
// tables use, held by id in a resource bundle that keeps the library's file
// name ("CardArt.dll" in the run tree's root, registered under that name so
// that picture n is ":/CardArt.dll/n.bmp"). The layout files name these ids
// in their card elements.
#include <QString>

class QImage;

namespace CardArt {

inline const QString kLibrary = QStringLiteral("CardArt.dll");

// Face and back sizes. Big cards are the own hand and every played card;
// small ones the side hands, the centre deck and the top seat; mini the
// score cards.
constexpr int kBigW = 71;
constexpr int kBigH = 96;
constexpr int kSmallW = 52;
constexpr int kSmallH = 70;
constexpr int kMiniW = 36;
constexpr int kMiniH = 48;

// Picture ids: a kind's base plus the card index 0..53 (suit = index / 13:
// diamonds, clubs, hearts, spades, jokers; index % 13 runs 3, 4, ..., K, A,
// 2; 52 the small joker, 53 the big joker), or plus the back's variant 0..3.
// No id is 0: a layout element with picture id 0 names no picture.
enum Kind : int {
    BigFace = 1000, // "正面大牌"
    SmallFace = 1100, // "正面小牌": index in the top-left corner
    TopSmall = 1200, // "上侧小牌": a small face seen from across the table
    LeftSmall = 1300, // "左侧小牌": rank and suit in one row along the top edge
    RightSmall = 1400, // "右侧小牌": rank and suit in one row along the bottom edge
    ScoreSmall = 1500, // "分小牌"
    BigBack = 1600, // "背面大牌-00".."03"
    SmallBack = 1700, // "背面小牌-00".."03"
};
constexpr int kCards = 54;
constexpr int kBackVariants = 4;

// Draws a face or a back of the given kind into an image of its size (the
// image comes filled with the magenta key; the rounded corners stay key).
void DrawFace(QImage& image, Kind kind, int index);
void DrawBack(QImage& image);

} // namespace CardArt
