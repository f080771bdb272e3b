#pragma once
// The skin and voice folders the frame offers: skin folders are the
// sub-folders whose names contain "frame" (named by their "skin.ini"), voice
// clips every file below the voice folder. Links to folders are not walked,
// so a link cannot lead the scan out of the tree or round in a circle.
#include <QString>
#include <QStringList>
#include <vector>

struct SkinEntry;

// The number the two characters before a path's last character form (the
// skin folder's "01" in ".../frame01/"), when both are digits or "."; -1
// otherwise.
int GetSkinNumber(const QString& path);

// Skin folders below `folder` at any depth, each with its name (key "名称"
// of section "基本" of its "skin.ini", at most 31 characters) and its path
// with a trailing "/", sorted by skin number.
std::vector<SkinEntry> ScanSkinFolders(const QString& folder);

// File names found below `folder` at any depth, those beginning with a
// two-character number sorted by it.
QStringList ScanVoiceFiles(const QString& folder);
