#pragma once
// The face names the layout files and skins ask for (宋体, 新宋体, 黑体,
// 楷体_GB2312, Arial, Times New Roman) mapped onto the fonts installed with
// the program. Call once after the application object exists; calling again
// does no harm.
#include <QStringList>

void InstallFontSubstitutions();

// The faces that stand in for 新宋体, in order of preference. Texts padded
// into columns with spaces (the arena's standings in the chat) count a
// Chinese character as two Latin ones, so the first choice is a fixed-pitch
// face whose Chinese cells are exactly twice its Latin ones.
QStringList FixedPitchFaceSubstitutes();
