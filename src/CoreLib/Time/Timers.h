#pragma once
/// Callbacks due at a moment of an injected clock's steady time, run by whoever
/// pumps the timers (the frame loop once per frame; a test after moving its fake
/// clock). No timer thread exists: nothing fires between pumps, and a callback
/// runs on the pumping thread, in order of due time and then of scheduling.
///
/// `Delay` turns a wait of real time into a task, so a coroutine can
/// `co_await Delay(timers, ms)`; it resumes in its own context as every await
/// does.

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <utility>

#include "CoreLib/Tasks/Task.h"
#include "CoreLib/Time/Clock.h"

namespace Core
{

class Timers
{
public:
    explicit Timers(const IClock& clock) : m_clock(&clock) {}
    Timers(const Timers&) = delete;
    Timers& operator=(const Timers&) = delete;

    const IClock& Clock() const { return *m_clock; }

    /// Schedules `callback` to run at the first pump at least `milliseconds`
    /// from now; zero or less runs at the next pump.
    void After(std::int64_t milliseconds, std::function<void()> callback);

    /// Runs every callback that is due, also those that came due by callbacks
    /// of this pump; returns how many ran. A failing callback is logged.
    int RunDue();

    int PendingCount() const;

private:
    const IClock* m_clock;
    mutable std::mutex m_mutex;
    // Keyed by (due time, order of scheduling), so equal due times keep their order.
    std::map<std::pair<std::int64_t, std::uint64_t>, std::function<void()>> m_due;
    std::uint64_t m_nextOrder = 0;
};

/// A task that ends once `milliseconds` of the timers' clock have passed.
Task<> Delay(Timers& timers, std::int64_t milliseconds);

} // namespace Core
