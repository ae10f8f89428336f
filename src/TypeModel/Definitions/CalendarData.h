#pragma once
/// A time window that repeats: a start in milliseconds since 1970-01-01 UTC, a
/// length, a number of repeats and the cooldown between them. The class lists
/// the cooldown before the number, but the number is field 3.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TypeModel/Definitions/NamedResource.h"

namespace Core::Data
{

struct CalendarData : NamedResource
{
    QUARRIN_RECORD(CalendarData)

    static constexpr std::int32_t PROTO_INCLUDE_ID = 104;
    static constexpr std::int32_t ROOT_DATA_ID = 10;

    CalendarData() = default;
    /// Named `pReference`; the durations are given in seconds and kept in milliseconds, the start as it is.
    CalendarData(std::string pReference, std::int64_t pStartTimeMillisecondsUTC, std::int64_t pDurationSeconds,
                 std::int64_t pRepeatNumber, std::int64_t pRepeatCooldownDurationSeconds);

    std::int64_t StartTimeMillisecondsEpochUTC = 0;
    std::int64_t DurationMilliseconds = 0;
    std::int64_t RepeatCooldownMilliseconds = 0;
    std::int64_t RepeatNumber = 0;
};

} // namespace Core::Data
