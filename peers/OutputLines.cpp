#include "peers/OutputLines.h"

#include <QFile>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <mutex>
#include <thread>
#include <unistd.h>

struct COutputLines::State {
    std::mutex mutex;
    std::condition_variable wake; // new lines or the end
    std::condition_variable idle; // the queue ran empty, or the writer ended
    std::deque<QByteArray> queue;
    std::int64_t queuedBytes = 0;
    std::int64_t maxQueuedBytes = 0;
    std::int64_t dropped = 0;
    std::int64_t droppedUntold = 0;
    bool writing = false;
    bool stop = false;
    bool finished = false;
    int fd = -1;
    bool ownsFd = false;
    // A file that rotates: its name, the bytes in it and its bound. Set
    // before the writer starts; only the writer touches them afterwards.
    QByteArray rotatePath;
    std::int64_t fileBytes = 0;
    std::int64_t maxFileBytes = 0;
};

namespace {

// False once the descriptor takes nothing more (closed reader, bad fd).
bool WriteAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// Moves a full file aside and opens it anew; false when no file could be
// opened again (every later line is then a drop).
bool Rotate(COutputLines::State& state)
{
    ::close(state.fd);
    state.fd = -1;
    const QByteArray old = state.rotatePath + ".1";
    ::rename(state.rotatePath.constData(), old.constData());
    state.fd = ::open(state.rotatePath.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600);
    state.fileBytes = 0;
    return state.fd >= 0;
}

void RunWriter(const std::shared_ptr<COutputLines::State>& state)
{
    std::unique_lock lock(state->mutex);
    bool broken = false;
    for (;;) {
        state->wake.wait(lock, [&] { return state->stop || !state->queue.empty() || state->droppedUntold; });
        if (state->queue.empty() && !state->droppedUntold)
            break; // stopping, nothing left
        QByteArray chunk;
        if (state->droppedUntold && state->queue.empty()) {
            chunk = QByteArray::number(qint64(state->droppedUntold))
                + " lines dropped: the reader was too slow\n";
            state->droppedUntold = 0;
        } else {
            chunk = std::move(state->queue.front());
            state->queue.pop_front();
            state->queuedBytes -= chunk.size();
        }
        state->writing = true;
        lock.unlock();
        if (!broken && state->maxFileBytes > 0 && state->fileBytes > 0
            && state->fileBytes + chunk.size() > state->maxFileBytes)
            broken = !Rotate(*state);
        // A reader that has gone away makes every later line a drop.
        if (!broken) {
            broken = !WriteAll(state->fd, chunk);
            state->fileBytes += chunk.size();
        }
        lock.lock();
        state->writing = false;
        if (state->queue.empty())
            state->idle.notify_all();
    }
    if (state->ownsFd && state->fd >= 0)
        ::close(state->fd);
    state->finished = true;
    state->idle.notify_all();
}

} // namespace

COutputLines::COutputLines(int fd, bool ownsFd, std::int64_t maxQueuedBytes)
    : m_state(std::make_shared<State>())
{
    m_state->fd = fd;
    m_state->ownsFd = ownsFd;
    m_state->maxQueuedBytes = maxQueuedBytes > 0 ? maxQueuedBytes : kDefaultQueueBytes;
    StartWriter();
}

COutputLines::COutputLines(int fd, const QString& rotatePath, std::int64_t fileBytes, std::int64_t maxFileBytes)
    : m_state(std::make_shared<State>())
{
    m_state->fd = fd;
    m_state->ownsFd = true;
    m_state->maxQueuedBytes = kDefaultQueueBytes;
    m_state->rotatePath = QFile::encodeName(rotatePath);
    m_state->fileBytes = fileBytes;
    m_state->maxFileBytes = maxFileBytes;
    StartWriter();
}

void COutputLines::StartWriter()
{
    std::thread([state = m_state] { RunWriter(state); }).detach();
}

COutputLines::~COutputLines()
{
    std::unique_lock lock(m_state->mutex);
    m_state->stop = true;
    m_state->wake.notify_all();
    // The writer keeps its own reference to the state: if the reader never
    // takes the rest, the thread ends with the process.
    m_state->idle.wait_for(lock, std::chrono::seconds(1), [&] { return m_state->finished; });
}

std::unique_ptr<COutputLines> COutputLines::AppendToFile(const QString& path, std::int64_t maxFileBytes)
{
    const int fd
        = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return nullptr;
    if (maxFileBytes <= 0)
        return std::make_unique<COutputLines>(fd, true);
    struct stat info { };
    const std::int64_t size = ::fstat(fd, &info) == 0 ? std::int64_t(info.st_size) : 0;
    return std::unique_ptr<COutputLines>(new COutputLines(fd, path, size, maxFileBytes));
}

bool COutputLines::Write(const QByteArray& line)
{
    QByteArray bytes = line;
    bytes.append('\n');
    std::lock_guard lock(m_state->mutex);
    if (m_state->queuedBytes + bytes.size() > m_state->maxQueuedBytes) {
        ++m_state->dropped;
        ++m_state->droppedUntold;
        return false;
    }
    m_state->queuedBytes += bytes.size();
    m_state->queue.push_back(std::move(bytes));
    m_state->wake.notify_one();
    return true;
}

bool COutputLines::Flush(int timeoutMs)
{
    std::unique_lock lock(m_state->mutex);
    return m_state->idle.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        return m_state->finished || (m_state->queue.empty() && !m_state->writing && !m_state->droppedUntold);
    });
}

std::int64_t COutputLines::Dropped() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->dropped;
}
