#pragma once
/// The one source of time: an integer clock that is handed to whoever needs the
/// time, so that tests can put a fake clock in its place.
///
/// Wall time is in milliseconds since 1970-01-01 00:00:00 UTC; steady time is in
/// milliseconds from an arbitrary start and never goes back, so it serves
/// durations and timers.

#include <cstdint>

#include "CoreLib/Time/DateTime.h"

namespace Core
{

class IClock
{
public:
    virtual ~IClock() = default;

    virtual std::int64_t UtcNowMilliseconds() const = 0;
    virtual std::int64_t SteadyMilliseconds() const = 0;

    DateTime UtcNow() const { return DateTime::FromUnixMilliseconds(UtcNowMilliseconds()); }
};

/// The operating system's clock.
class SystemClock final : public IClock
{
public:
    static SystemClock& Instance();

    std::int64_t UtcNowMilliseconds() const override;
    std::int64_t SteadyMilliseconds() const override;
};

} // namespace Core
