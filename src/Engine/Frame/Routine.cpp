/*
 * Drives a coroutine one resume at a time and owns its frame, which is destroyed with the Routine
 * or when another is moved into it.
 */
#include "Engine/Frame/Routine.h"

#include <stdexcept>

#include "Engine/Frame/RoutineRunner.h"

namespace Engine
{

bool RoutineHandle::IsRunning() const
{
    return m_record != nullptr && !m_record->finished;
}

std::suspend_always Routine::promise_type::yield_value(Routine nested)
{
    current = Waits::Nested{std::make_shared<Routine>(std::move(nested))};
    return {};
}

Routine& Routine::operator=(Routine&& other) noexcept
{
    if (this != &other)
    {
        if (m_coroutine)
        {
            m_coroutine.destroy();
        }
        m_coroutine = std::exchange(other.m_coroutine, {});
    }
    return *this;
}

Routine::~Routine()
{
    if (m_coroutine)
    {
        m_coroutine.destroy();
    }
}

bool Routine::Step()
{
    if (!m_coroutine || m_coroutine.done())
    {
        return false;
    }
    // Cleared before resuming, so that a routine that runs to its end leaves no stale wait behind.
    m_coroutine.promise().current = std::monostate{};
    m_coroutine.resume();
    // An exception that escaped the body was stored by the promise and the coroutine is then done,
    // so it is thrown once here and later calls return false.
    if (std::exception_ptr failure = std::exchange(m_coroutine.promise().failure, nullptr))
    {
        std::rethrow_exception(failure);
    }
    return !m_coroutine.done();
}

const Wait& Routine::Current() const
{
    static const Wait NONE;
    return m_coroutine ? m_coroutine.promise().current : NONE;
}

bool Routine::IsDone() const
{
    return !m_coroutine || m_coroutine.done();
}

void Routine::Reset()
{
    throw std::logic_error("a frame-stepped routine cannot be reset");
}

} // namespace Engine
