#pragma once
// The program's millisecond clock: monotonic, counted from program start.
// Tests replace the source to make time-driven code exact.
#include <cstdint>
#include <functional>

namespace Clock {

using Source = std::function<std::int64_t()>;

// Milliseconds since program start.
std::int64_t NowMs();

// The same clock as a wrapping 32-bit tick count, for code that keeps tick
// values in 32 bits.
inline std::uint32_t TimeGetTime()
{
    return static_cast<std::uint32_t>(NowMs());
}

// Replaces the clock; an empty source restores the real one.
void SetSource(Source source);

// A hand-driven clock for tests, installed for the lifetime of the object.
class ScopedFake {
public:
    explicit ScopedFake(std::int64_t startMs = 1000);
    ~ScopedFake();
    ScopedFake(const ScopedFake&) = delete;
    ScopedFake& operator=(const ScopedFake&) = delete;

    void Advance(std::int64_t ms) { m_now += ms; }
    void Set(std::int64_t ms) { m_now = ms; }
    std::int64_t Now() const { return m_now; }

private:
    std::int64_t m_now;
};

} // namespace Clock
