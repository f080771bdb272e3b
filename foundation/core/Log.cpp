#include "foundation/core/Log.h"

#include "foundation/core/GbkCodec.h"
#include "foundation/core/Helpers.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdarg>
#include <cstdio>

CCriticalLock theLogLock;

CLockGuard::CLockGuard(CCriticalLock* lock, bool lockNow)
    : m_pLock(lock)
{
    if (lockNow && m_pLock) {
        m_pLock->Lock();
        m_nCount = 1;
    }
}

CLockGuard::~CLockGuard()
{
    Unlock();
}

int CLockGuard::Unlock()
{
    while (m_nCount > 0) {
        if (m_pLock)
            m_pLock->Unlock();
        --m_nCount;
    }
    return 0;
}

namespace LogFile {
namespace {
QString g_folder;
qint64 g_fullSize = 20971520;
bool g_overflow = true;
std::function<void()> g_fault;

QString ProgramPath()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}
} // namespace

QString Folder()
{
    if (!g_folder.isEmpty())
        return g_folder;
    const QFileInfo program(ProgramPath());
    QString name = program.fileName();
    name.remove(QStringLiteral(".exe"));
    return program.absolutePath() + QStringLiteral("/log-") + name;
}

void SetFolder(const QString& folder)
{
    g_folder = folder;
}
qint64 FullSize()
{
    return g_fullSize;
}
void SetFullSize(qint64 bytes)
{
    g_fullSize = bytes;
}
void SetOverflowFiles(bool enabled)
{
    g_overflow = enabled;
}
void SetWriteFault(std::function<void()> fault)
{
    g_fault = std::move(fault);
}

} // namespace LogFile

namespace {

// Formats and appends one line; may throw (the formatter allocates).
void WriteLogLine(const char* format, va_list args)
{
    // Formatted whole, then cut to the 8191 bytes a fixed 8192-byte buffer
    // holds, on a character boundary of the file's GBK.
    const QByteArray message = FormatGbkV(format, args, 8191);
    if (LogFile::g_fault)
        LogFile::g_fault();

    const QString folder = LogFile::Folder();
    QDir().mkpath(folder);

    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    const QString day = QString::asprintf("%02d-%02d-%02d", d.year(), d.month(), d.day());

    QString path = folder + QLatin1Char('/') + day + QStringLiteral(".log");
    if (LogFile::g_overflow) {
        for (long i = 0; QFileInfo(path).exists() && QFileInfo(path).size() >= LogFile::FullSize(); ++i)
            path = folder + QLatin1Char('/') + day + QStringLiteral("_%1.log").arg(i);
    }

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    // Sources and callers hand UTF-8; the file holds GBK like every other
    // text file of the system.
    const QString stamp = QString::asprintf(
        "%02d-%02d-%02d %02d:%02d:%02d-- ", d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
    file.write(stamp.toLatin1() + message + "\r\n");
}

} // namespace

int WriteLog(const char* format, ...)
{
    CLockGuard guard(&theLogLock, true);
    if (!format || !*format)
        return 0;
    va_list args;
    va_start(args, format);
    // Logging reports failures; it must never become one: whatever goes
    // wrong while formatting or writing loses this line and nothing else.
    try {
        WriteLogLine(format, args);
    } catch (...) {
    }
    va_end(args);
    return 0;
}
