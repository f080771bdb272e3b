#pragma once
// The sixty emote pictures behind the codes "/:01".."/:60", loaded once per
// process from the face folder ("ep_001.bmp".."ep_060.bmp").
#include "foundation/pictures/Dib.h"

#include <QByteArray>
#include <QString>
#include <array>

struct EmoteEntry {
    CDib picture; // null when its file did not load; the code still matches
    int codeLength = 4;
    QByteArray code; // "/:01".."/:60"
    QString name; // always empty
};

class CEmoteTable {
public:
    CEmoteTable();
    // Loads the table once; later calls return at once. Always true.
    bool Load(const QString& folder);
    bool IsLoaded() const { return m_bLoaded; }
    // Entry 0-59, null otherwise.
    EmoteEntry* Entry(int index);
    // Forgets the pictures so a test can load another folder.
    void Reset();

private:
    std::array<EmoteEntry, 60> m_Entries;
    bool m_bLoaded = false;
};

extern CEmoteTable theEmoteTable;

inline bool LoadEmoteTable(const QString& folder)
{
    return theEmoteTable.Load(folder);
}
inline EmoteEntry* GetEmoteEntry(int index)
{
    return theEmoteTable.Entry(index);
}
