/*
 * Derives each answer from a start timestamp and the remainder held at that moment, so a timer
 * needs no per-frame update. The elapsed variant adds the total period to the same two fields.
 */
#include "CoreLib/Time/CountdownTime.h"

#include <algorithm>

namespace Core
{

// Keeps only a pointer to the clock, which must outlive the timer.
CountdownTime::CountdownTime(float remaining, const ITime& time) : m_timeControl(&time)
{
    Reset(remaining);
}

void CountdownTime::Reset(float remaining)
{
    m_creationTimestamp = m_timeControl->RealTime();
    m_remainingAtTimestamp = remaining;
}

float CountdownTime::ElapsedSinceCreation() const
{
    return m_timeControl->RealTime() - m_creationTimestamp;
}

float CountdownTime::Remaining() const
{
    return std::max(0.0f, m_remainingAtTimestamp - ElapsedSinceCreation());
}

ElapsedTime::ElapsedTime(float total, float remaining) : ElapsedTime(total, remaining, Time::Default()) {}

ElapsedTime::ElapsedTime(float total, float remaining, const ITime& time)
    : CountdownTime(remaining, time), m_total(total)
{
    // The inner max keeps the upper bound from falling below the lower one, as std::clamp
    // requires: a total of -5 gives the range [0, 0].
    m_remainingAtTimestamp = std::clamp(m_remainingAtTimestamp, 0.0f, std::max(0.0f, total));
}

float ElapsedTime::Elapsed() const
{
    // With a total of 10 and 4 remaining, 6 seconds count as already behind at creation.
    return ElapsedSinceCreation() + (m_total - m_remainingAtTimestamp);
}

float ElapsedTime::ElapsedPercentage() const
{
    if (m_total <= 0.0f)
    {
        return 1.0f;
    }
    return std::min(Elapsed(), m_total) / m_total;
}

} // namespace Core
