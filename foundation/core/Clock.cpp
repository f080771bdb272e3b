/*
 * Backs the clock with an optional replaceable source guarded by a mutex. With no source set, it
 * counts milliseconds since kStart, taken at static initialisation.
 */
#include "foundation/core/Clock.h"

#include <chrono>
#include <mutex>

namespace Clock {
namespace {
const auto kStart = std::chrono::steady_clock::now();

std::mutex& SourceMutex()
{
    static std::mutex m;
    return m;
}
Source& CurrentSource()
{
    static Source s;
    return s;
}
} // namespace

std::int64_t NowMs()
{
    {
        std::lock_guard lock(SourceMutex());
        // The source runs under the lock, so it must not call NowMs or SetSource.
        if (CurrentSource())
            return CurrentSource()();
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - kStart)
        .count();
}

void SetSource(Source source)
{
    std::lock_guard lock(SourceMutex());
    CurrentSource() = std::move(source);
}

ScopedFake::ScopedFake(std::int64_t startMs)
    : m_now(startMs)
{
    SetSource([this] { return m_now; });
}

ScopedFake::~ScopedFake()
{
    SetSource({});
}

} // namespace Clock
