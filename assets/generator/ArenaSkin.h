#pragma once
// The arena client's own pictures: where they lie and how large they are,
// shared by the code that draws them and the arena layout that places them.
// The arena table is the landlord table with seat panels that carry a level
// and a health bar, the match buttons and the result dialog's buttons.
#include "assets/generator/Catalog.h"

#include <QString>

namespace ArenaSkin {

// Files only the arena program reads, below its own folder.
inline const QString kProgram = QStringLiteral("landlord-arena-client/");
inline const QString kPicDir = kProgram + QStringLiteral("Image/Pic01/");
inline const QString kCommonDir = kProgram + QStringLiteral("Image/Common/");
inline const QString kSkinDir = kProgram + QStringLiteral("Image/frame01/");
inline const QString kTableDir = kProgram + QStringLiteral("Image/Pic01/landlord/");
inline const QString kVoiceDir = kProgram + QStringLiteral("Sound/本土话/");

// The health bar: a framed background and the fill, which the client shows
// up to 63 pixels of, 2 pixels inside the frame.
constexpr int kBarFillW = 63;
constexpr int kBarFillH = 10;
constexpr int kBarW = kBarFillW + 4;
constexpr int kBarH = kBarFillH + 4;
inline const char* const kBarBackFile = "hpback.bmp";
inline const char* const kBarFillFile = "hpfill.bmp";

// The result dialog's buttons from the common folder (加血, 继续, 离开,
// 换桌): four fit side by side on the sheet. 确定 is as wide as the
// landlord sheet's buttons.
constexpr int kSheetButtonW = 56;
constexpr int kSheetButtonH = 26;
constexpr int kOkButtonW = 68;
constexpr int kOkButtonH = 28;
// The match buttons 查看成绩 and 关闭成绩.
constexpr int kMatchButtonW = 80;
constexpr int kMatchButtonH = 24;

} // namespace ArenaSkin
