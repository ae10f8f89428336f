/*
 * Describes the repeating window as a record and builds one from authored values. The constructor
 * multiplies both durations by 1000 and takes the start and the repeat number unchanged. A
 * duration of 90 is kept as 90000, while 9223372036854776 passes the 64-bit limit and wraps to
 * -9223372036854775616.
 */
#include "TypeModel/Definitions/CalendarData.h"

#include "CoreLib/Math/Arithmetic.h"

namespace Core::Data
{

QUARRIN_DEFINE_RECORD(CalendarData, "Core.Data.CalendarData", NamedResource,
                      {Field<&CalendarData::StartTimeMillisecondsEpochUTC>("StartTimeMillisecondsEpochUTC", 1),
                       Field<&CalendarData::DurationMilliseconds>("DurationMilliseconds", 2),
                       Field<&CalendarData::RepeatNumber>("RepeatNumber", 3),
                       Field<&CalendarData::RepeatCooldownMilliseconds>("RepeatCooldownMilliseconds", 4)})

// A sheet can give more seconds than milliseconds can hold: the product wraps as the server's 64-bit arithmetic does.
CalendarData::CalendarData(std::string pReference, std::int64_t pStartTimeMillisecondsUTC,
                           std::int64_t pDurationSeconds, std::int64_t pRepeatNumber,
                           std::int64_t pRepeatCooldownDurationSeconds)
    : StartTimeMillisecondsEpochUTC(pStartTimeMillisecondsUTC),
      DurationMilliseconds(Math::WrappingMul(pDurationSeconds, std::int64_t{1000})),
      RepeatCooldownMilliseconds(Math::WrappingMul(pRepeatCooldownDurationSeconds, std::int64_t{1000})),
      RepeatNumber(pRepeatNumber)
{
    // The name belongs to the base record, so it is set here and not in the initialiser list.
    SetName(std::move(pReference));
}

} // namespace Core::Data
