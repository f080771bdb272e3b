#pragma once
// The lower layers report failures and ask for choices through hooks of
// their own; a program with windows routes them to the widget layer once at
// start-up: picture load failures and the sound manager's start-up notices
// to the plain message box, the font descriptor's choice to the font dialog.
void InstallSkinServices();
