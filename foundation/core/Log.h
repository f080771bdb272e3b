#pragma once
// The dated log file every subsystem writes its failures to, and the lock
// that guards it.
#include <QString>
#include <functional>
#include <mutex>

class CCriticalLock {
public:
    CCriticalLock() = default;
    virtual ~CCriticalLock() = default;
    CCriticalLock(const CCriticalLock&) = delete;
    CCriticalLock& operator=(const CCriticalLock&) = delete;

    virtual void Lock() { m_mutex.lock(); }
    virtual void Unlock() { m_mutex.unlock(); }

private:
    std::recursive_mutex m_mutex;
};

// Holds a lock for a scope; releases every hold on Unlock and on destruction.
class CLockGuard {
public:
    CLockGuard(CCriticalLock* lock, bool lockNow);
    virtual ~CLockGuard();
    CLockGuard(const CLockGuard&) = delete;
    CLockGuard& operator=(const CLockGuard&) = delete;

    int Unlock();

private:
    int m_nCount = 0;
    CCriticalLock* m_pLock = nullptr;
};

extern CCriticalLock theLogLock;

// Appends one line "YYYY-MM-DD hh:mm:ss-- message\r\n" to the log file of the
// day. printf-like: outside text must go through "%s", never be the format.
int WriteLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

namespace LogFile {
// The folder the log is written to: beside the program, "log-" and the
// program's name. Tests point it elsewhere; an empty text restores it.
QString Folder();
void SetFolder(const QString& folder);
// A file of the day counts as full at this size; the next overflow file
// ("_0", "_1", ...) takes the lines. Tests lower it.
qint64 FullSize();
void SetFullSize(qint64 bytes);
// In landlord-arena-client the log never moves on to overflow files.
void SetOverflowFiles(bool enabled);
// Tests stand in for a failure while a line is written (an allocation that
// throws): the hook runs after the formatting and may throw. Empty: none.
void SetWriteFault(std::function<void()> fault);
} // namespace LogFile
