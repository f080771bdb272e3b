#pragma once
// What the fuzz targets share.
#include "foundation/core/Log.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QString>

namespace FuzzSupport {
// The readers log every refusal, and a long run refuses millions of inputs:
// the dated log goes to a folder that cannot be made, so it writes nothing
// and leaves no files beside the target.
inline void SilenceLog()
{
    LogFile::SetFolder(QStringLiteral("/proc/self/no-fuzz-log"));
}

// The one application object of a target that runs sockets or timers, made
// on the first input, with the log silenced.
inline void StartCoreApp()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = { name, nullptr };
    static QCoreApplication app(argc, argv);
    static const bool quiet = (SilenceLog(), true);
    (void)quiet;
}

// Delivers what the last input set going, and deletes what it let go of.
inline void RunQtEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
} // namespace FuzzSupport
