#pragma once
// Lines for a descriptor whose reader may be slow or gone (a pipe nobody
// reads, a FIFO, a terminal on hold): Write never blocks the caller. A writer
// thread empties a bounded queue; a line that finds the queue full is dropped
// and counted, and a note tells how many once there is room again.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

class COutputLines {
public:
    static constexpr std::int64_t kDefaultQueueBytes = 256 * 1024;

    // Writes to `fd`; closes it at the end when `ownsFd`.
    explicit COutputLines(int fd, bool ownsFd = false, std::int64_t maxQueuedBytes = kDefaultQueueBytes);
    // Waits a moment for what is queued, then leaves a writer that is stuck in
    // a write behind instead of waiting for it.
    ~COutputLines();
    COutputLines(const COutputLines&) = delete;
    COutputLines& operator=(const COutputLines&) = delete;

    // A file opened for appending; null when it cannot be opened. With
    // maxFileBytes above 0 the file never grows past that: a line that would
    // carry it over moves the file to "<path>.1" (replacing the one there)
    // and starts it anew, so at most twice that stays on the disk.
    static std::unique_ptr<COutputLines> AppendToFile(const QString& path, std::int64_t maxFileBytes = 0);

    // Queues one line (a newline is added). False when it was dropped.
    bool Write(const QByteArray& line);
    // Waits until everything queued is written; false when that takes longer.
    bool Flush(int timeoutMs);
    // Lines dropped since the start.
    std::int64_t Dropped() const;

    struct State;

private:
    COutputLines(int fd, const QString& rotatePath, std::int64_t fileBytes, std::int64_t maxFileBytes);
    void StartWriter();

    std::shared_ptr<State> m_state;
};
