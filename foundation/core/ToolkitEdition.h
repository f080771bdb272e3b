#pragma once
// Which edition of the toolkit the program carries. The arena client's
// older toolkit differs in a few values: its dialog borders come from its
// own resources only and have no size when missing, its message boxes take
// other icon pictures, its player pictures fill the last slot, and its log
// never moves on to overflow files. The program sets the edition once,
// before its first window.
enum class ToolkitEdition { Main, Arena };

ToolkitEdition CurrentToolkitEdition();
void SetToolkitEdition(ToolkitEdition edition);
