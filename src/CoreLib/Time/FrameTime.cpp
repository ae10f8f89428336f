/*
 * Chooses the process-wide frame time on each call: the installed clock, held in an atomic
 * pointer, or else a fallback over the system clock.
 */
#include "CoreLib/Time/FrameTime.h"

#include <atomic>
#include <cmath>

#include "CoreLib/Math/Arithmetic.h"

namespace Core
{
namespace
{
// The fallback's real time starts at zero on the first call that needs it, not at process start.
const ITime& SystemTime()
{
    static const ClockTime time(SystemClock::Instance());
    return time;
}

std::atomic<const ITime*> g_installed{nullptr};
} // namespace

const ITime& Time::Default()
{
    // Acquire pairs with the release in SetDefault, so a thread that sees the pointer also sees
    // the clock fully built.
    const ITime* installed = g_installed.load(std::memory_order_acquire);
    return installed != nullptr ? *installed : SystemTime();
}

void Time::SetDefault(const ITime* time)
{
    g_installed.store(time, std::memory_order_release);
}

int Time::GetCurrentTimeStampSec()
{
    return Math::Saturate<int>(std::floor(static_cast<double>(Default().RealTime())));
}

float Time::GetTimeAtStartOfCurrentFrame()
{
    return Default().Time();
}

} // namespace Core
