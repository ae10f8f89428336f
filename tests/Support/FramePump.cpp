/*
 * Binds the constructing thread as the main thread until destruction and runs its posted work
 * frame by frame, moving the clock first, then the timers.
 */
#include "Support/FramePump.h"

#include "CoreLib/Tasks/MainThreadContext.h"
#include "CoreLib/Time/Timers.h"

namespace Testing
{

FramePump::FramePump(FakeClock* clock, std::int64_t frameMilliseconds)
    : m_clock(clock), m_frameMilliseconds(frameMilliseconds)
{
    Core::MainThreadContext::BindCurrentThread();
}

FramePump::~FramePump()
{
    // Work may post more work, so one frame may not be enough; the limit of 100 keeps work that
    // reposts itself from hanging the destructor.
    for (int i = 0; i < 100 && Core::MainThreadContext::PendingCount() > 0; ++i)
    {
        Frame();
    }
    Core::MainThreadContext::Unbind();
}

int FramePump::Frame()
{
    ++m_frames;
    if (m_clock != nullptr)
    {
        m_clock->Advance(m_frameMilliseconds);
    }
    if (m_timers != nullptr)
    {
        m_timers->RunDue();
    }
    return Core::MainThreadContext::RunPending();
}

void FramePump::Frames(int count)
{
    for (int i = 0; i < count; ++i)
    {
        Frame();
    }
}

bool FramePump::RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    while (!done())
    {
        if (Frame() > 0)
        {
            continue;
        }
        if (!done() && !Core::MainThreadContext::WaitForWork(timeout))
        {
            // A worker may have fulfilled the condition during the wait without posting anything.
            return done();
        }
    }
    return true;
}

} // namespace Testing
