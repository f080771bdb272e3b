#pragma once
// What the fuzz targets share.
#include "foundation/core/Log.h"

#include <QString>

namespace FuzzSupport {
// The readers log every refusal, and a long run refuses millions of inputs:
// the dated log goes to a folder that cannot be made, so it writes nothing
// and leaves no files beside the target.
inline void SilenceLog()
{
    LogFile::SetFolder(QStringLiteral("/proc/self/no-fuzz-log"));
}
} // namespace FuzzSupport
