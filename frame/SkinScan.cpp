#include "frame/SkinScan.h"

#include "foundation/core/Helpers.h"
#include "foundation/core/IniFile.h"
#include "frame/GameFrameDlg.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <functional>

namespace {

// Walks the folder and its real sub-folders; a link to a folder is neither
// listed nor entered.
void Walk(const QString& folder, const std::function<void(const QFileInfo&)>& visit, int depth = 0)
{
    // A bound far beyond any skin tree keeps a pathological tree finite.
    if (depth > 32)
        return;
    const QDir dir(folder);
    const QFileInfoList entries = dir.entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name | QDir::DirsFirst);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir() && entry.isSymLink())
            continue;
        visit(entry);
        if (entry.isDir())
            Walk(entry.filePath(), visit, depth + 1);
    }
}

// Orders the items that have a number by it, stably, in the places such
// items already hold; items without a number stay where they are. (Comparing
// a numbered item with one without a number gives no order, so a plain sort
// over all of them has no consistent order to follow.)
template <typename T> void SortNumbered(std::vector<T>& items, const std::function<int(const T&)>& number)
{
    std::vector<std::size_t> places;
    std::vector<T> numbered;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (number(items[i]) >= 0) {
            places.push_back(i);
            numbered.push_back(items[i]);
        }
    }
    std::stable_sort(
        numbered.begin(), numbered.end(), [&](const T& a, const T& b) { return number(a) < number(b); });
    for (std::size_t k = 0; k < places.size(); ++k)
        items[places[k]] = numbered[k];
}

int TwoCharNumber(const QString& text)
{
    return text.size() >= 2 && IsNumericText(text, 2) ? AtoI(text.left(2)) : -1;
}

} // namespace

int GetSkinNumber(const QString& path)
{
    if (path.size() < 3)
        return -1;
    return TwoCharNumber(path.mid(path.size() - 3, 2));
}

std::vector<SkinEntry> ScanSkinFolders(const QString& folder)
{
    std::vector<SkinEntry> skins;
    if (folder.isEmpty())
        return skins;
    Walk(folder, [&](const QFileInfo& entry) {
        if (!entry.isDir() || !entry.fileName().contains(QStringLiteral("frame")))
            return;
        const QString path = entry.filePath() + QLatin1Char('/');
        const QString name = CIniFile(path + QStringLiteral("skin.ini"))
                                 .GetString(QStringLiteral("基本"), QStringLiteral("名称"), QString())
                                 .left(31);
        skins.push_back({ name, path });
    });
    SortNumbered<SkinEntry>(skins, [](const SkinEntry& e) { return GetSkinNumber(e.path); });
    return skins;
}

QStringList ScanVoiceFiles(const QString& folder)
{
    std::vector<QString> files;
    if (!folder.isEmpty()) {
        Walk(folder, [&](const QFileInfo& entry) {
            if (!entry.isDir())
                files.push_back(entry.fileName().left(259));
        });
    }
    SortNumbered<QString>(files, [](const QString& name) { return TwoCharNumber(name); });
    return QStringList(files.begin(), files.end());
}
