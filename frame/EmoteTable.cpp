/*
 * Holds the one process-wide table of sixty emote entries. The constructor resets each entry to
 * its code, Load fills the pictures once from numbered files, and Entry gives bounds-checked
 * access.
 */
#include "frame/EmoteTable.h"

#include "foundation/core/WinPath.h"
#include "frame/ChatMarkup.h"

CEmoteTable theEmoteTable;

CEmoteTable::CEmoteTable()
{
    Reset();
}

bool CEmoteTable::Load(const QString& folder)
{
    if (m_bLoaded)
        return true;
    QString dir = folder;
    if (!dir.endsWith(QLatin1Char('\\')) && !dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('\\');
    // File numbers start at 1, so entry 0 loads "ep_001.bmp" and entry 59 loads "ep_060.bmp".
    for (int n = 1; n <= int(m_Entries.size()); ++n) {
        EmoteEntry& e = m_Entries[std::size_t(n - 1)];
        e.picture = CDib();
        // A picture that does not load leaves the entry without one; its
        // code still matches and shows nothing.
        e.picture.LoadFile(WinPath::ToDiskPath(dir + QString::asprintf("ep_%03d.bmp", n)));
    }
    m_bLoaded = true;
    return true;
}

EmoteEntry* CEmoteTable::Entry(int index)
{
    return (index >= 0 && index < int(m_Entries.size())) ? &m_Entries[std::size_t(index)] : nullptr;
}

void CEmoteTable::Reset()
{
    for (int n = 0; n < int(m_Entries.size()); ++n) {
        EmoteEntry& e = m_Entries[std::size_t(n)];
        e.picture = CDib();
        e.codeLength = 4;
        e.code = EmoteCode(n);
        e.name.clear();
    }
    // Clearing the flag lets the next Load read a folder again.
    m_bLoaded = false;
}
