/*
 * Reads the standard library's system and steady clocks as whole milliseconds, through one shared
 * instance that is built on first use, once even when threads race.
 */
#include "CoreLib/Time/Clock.h"

#include <chrono>

namespace Core
{

SystemClock& SystemClock::Instance()
{
    static SystemClock clock;
    return clock;
}

std::int64_t SystemClock::UtcNowMilliseconds() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t SystemClock::SteadyMilliseconds() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace Core
