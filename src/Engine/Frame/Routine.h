#pragma once
/// A frame-stepped routine: a coroutine that runs a step at a time on the main
/// thread and names, at each `co_yield`, what it waits for before its next step.
///
/// A routine does nothing until a host starts it; the host then runs the first
/// step inside the starting call. The coroutine frame belongs to the Routine
/// object, so a host that drops a routine (its owner was destroyed, or it was
/// stopped) destroys the frame and whatever the routine captured, and the
/// routine's remaining steps and callbacks never run.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <variant>

namespace Engine
{

class Routine;
struct RoutineRecord;

/// Identifies a started routine; empty when nothing was started.
class RoutineHandle
{
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineRecord> record) : m_record(std::move(record)) {}

    /// True while the routine has neither ended nor been stopped.
    bool IsRunning() const;
    bool IsEmpty() const { return m_record == nullptr; }
    const std::shared_ptr<RoutineRecord>& Record() const { return m_record; }
    bool operator==(const RoutineHandle& other) const { return m_record == other.m_record; }

private:
    std::shared_ptr<RoutineRecord> m_record;
};

namespace Waits
{
/// The next step runs in the next frame, after the update step.
struct NextFrame
{
};
/// The next step runs at the end of the frame, after drawing.
struct EndOfFrame
{
};
/// The next step runs once `seconds` of scaled (or real) time have passed.
struct Seconds
{
    double seconds = 0.0;
    bool realtime = false;
};
/// The next step runs once the nested routine, started by the host, has ended.
struct Nested
{
    std::shared_ptr<Routine> routine;
};
/// The next step runs once the routine behind the handle has ended.
struct Handle
{
    RoutineHandle handle;
};
/// The next step runs in the first frame in which `done` answers true; an engine
/// operation (a load, a request) is waited for this way.
struct Until
{
    std::function<bool()> done;
};
} // namespace Waits

using Wait = std::variant<std::monostate, Waits::NextFrame, Waits::EndOfFrame, Waits::Seconds, Waits::Nested,
                          Waits::Handle, Waits::Until>;

class Routine
{
public:
    struct promise_type
    {
        Wait current;
        std::exception_ptr failure;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void unhandled_exception() { failure = std::current_exception(); }
        void return_void() {}

        template <typename W>
        std::suspend_always yield_value(W wait)
        {
            current = Wait(std::move(wait));
            return {};
        }
        std::suspend_always yield_value(Routine nested);
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : m_coroutine(std::exchange(other.m_coroutine, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// Runs one step; false once the routine has ended. A step that fails
    /// throws its failure here, and the routine counts as ended.
    bool Step();

    /// What the last step named (nothing before the first step and after the last).
    const Wait& Current() const;
    bool IsDone() const;
    bool IsValid() const { return static_cast<bool>(m_coroutine); }

    /// Routines cannot be rewound.
    [[noreturn]] void Reset();

private:
    explicit Routine(std::coroutine_handle<promise_type> coroutine) : m_coroutine(coroutine) {}
    std::coroutine_handle<promise_type> m_coroutine;
};

} // namespace Engine
