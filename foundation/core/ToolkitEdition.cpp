/*
 * Keeps the program-wide toolkit edition in an atomic, Main until set; setting it also tells the
 * log whether it may use overflow files.
 */
#include "foundation/core/ToolkitEdition.h"

#include "foundation/core/Log.h"

#include <atomic>

namespace {
std::atomic<ToolkitEdition> g_edition { ToolkitEdition::Main };
} // namespace

ToolkitEdition CurrentToolkitEdition()
{
    return g_edition.load();
}

void SetToolkitEdition(ToolkitEdition edition)
{
    g_edition.store(edition);
    LogFile::SetOverflowFiles(edition != ToolkitEdition::Arena);
}
