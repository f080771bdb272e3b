#pragma once
// The face names the layout files and skins ask for (宋体, 新宋体, 黑体,
// 楷体_GB2312, Arial, Times New Roman) mapped onto the fonts installed with
// the program. Call once after the application object exists; calling again
// does no harm.
void InstallFontSubstitutions();
