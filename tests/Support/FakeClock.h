#pragma once
/// A clock that moves only when the test moves it. Any thread may read it.

#include <atomic>
#include <cstdint>

#include "CoreLib/Time/Clock.h"

namespace Testing
{

class FakeClock final : public Core::IClock
{
public:
    /// 2026-01-01 00:00:00 UTC, an ordinary instant far from the edges.
    static constexpr std::int64_t DEFAULT_UTC_MILLISECONDS = 1'767'225'600'000;

    explicit FakeClock(std::int64_t utcMilliseconds = DEFAULT_UTC_MILLISECONDS) : m_utc(utcMilliseconds) {}

    std::int64_t UtcNowMilliseconds() const override { return m_utc.load(); }
    std::int64_t SteadyMilliseconds() const override { return m_steady.load(); }

    /// Moves wall and steady time forward together.
    void Advance(std::int64_t milliseconds)
    {
        m_utc += milliseconds;
        m_steady += milliseconds;
    }
    void AdvanceSeconds(double seconds) { Advance(static_cast<std::int64_t>(seconds * 1000.0)); }

    /// Sets the wall time alone, as a user changing the device's clock would.
    void SetUtc(std::int64_t milliseconds) { m_utc = milliseconds; }

private:
    std::atomic<std::int64_t> m_utc;
    std::atomic<std::int64_t> m_steady{0};
};

} // namespace Testing
