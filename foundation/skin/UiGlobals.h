#pragma once
// The program's interface fonts and the hand cursor. Made on first use, which
// must come after the application object exists (never during static
// initialisation).
#include <QCursor>
#include <QFont>

// 新宋体, 12 pixels: captions, buttons, headers.
const QFont& theNormalFont();
const QFont& theBoldFont();
// The same face turned 90 degrees (text runs upwards).
const QFont& theVerticalFont();
// Rotation, in degrees clockwise as QPainter counts, that draws with
// theVerticalFont's escapement.
constexpr int kVerticalFontRotation = -90;
const QCursor& theHandCursor();

// Makes the fonts and the cursor now; later calls do nothing.
void InitGlobalUiFonts();

// Maps the Windows face names the skin and layouts use (宋体, 新宋体, 黑体,
// 楷体_GB2312, Arial, Times New Roman) to fonts installed here.
void InstallFontSubstitutes();
