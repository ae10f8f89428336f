#pragma once
/// The time span that timer views count down: a start and an end in UTC, in
/// milliseconds since the epoch, so that conversions on any thread can make one
/// from the injected clock.

#include <cstdint>

#include "CoreLib/Values/Object.h"

namespace ModelBinding
{

class DeltaTime final : public Core::Object
{
public:
    DeltaTime() = default;
    DeltaTime(std::int64_t start, std::int64_t end) : startTime(start), endTime(end) {}

    std::int64_t startTime = 0;
    std::int64_t endTime = 0;

    std::int64_t TotalTime() const { return endTime - startTime; }
    /// Negative once the end has passed.
    std::int64_t TimeRemaining(std::int64_t now) const { return endTime - now; }
    /// 0 before the start, 1 after the end, and the share of the span gone by in between.
    float Progress(std::int64_t now) const
    {
        if (now >= endTime)
        {
            return 1.0F;
        }
        if (now < startTime || TotalTime() <= 0)
        {
            return 0.0F;
        }
        return static_cast<float>(1.0 - static_cast<double>(endTime - now) / static_cast<double>(TotalTime()));
    }
};

} // namespace ModelBinding
