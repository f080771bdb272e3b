#include "frame/EmoteTable.h"

CEmoteTable theEmoteTable;

CEmoteTable::CEmoteTable() { Reset(); }

bool CEmoteTable::Load(const QString&) { return true; }

EmoteEntry* CEmoteTable::Entry(int index)
{
    return (index >= 0 && index < int(m_Entries.size())) ? &m_Entries[std::size_t(index)] : nullptr;
}

void CEmoteTable::Reset() { m_bLoaded = false; }
