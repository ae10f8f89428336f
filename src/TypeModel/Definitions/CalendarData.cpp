#include "TypeModel/Definitions/CalendarData.h"

namespace Core::Data
{

QUARRIN_DEFINE_RECORD(CalendarData, "Core.Data.CalendarData", NamedResource,
                      {Field<&CalendarData::StartTimeMillisecondsEpochUTC>("StartTimeMillisecondsEpochUTC", 1),
                       Field<&CalendarData::DurationMilliseconds>("DurationMilliseconds", 2),
                       Field<&CalendarData::RepeatNumber>("RepeatNumber", 3),
                       Field<&CalendarData::RepeatCooldownMilliseconds>("RepeatCooldownMilliseconds", 4)})

CalendarData::CalendarData(std::string pReference, std::int64_t pStartTimeMillisecondsUTC,
                           std::int64_t pDurationSeconds, std::int64_t pRepeatNumber,
                           std::int64_t pRepeatCooldownDurationSeconds)
    : StartTimeMillisecondsEpochUTC(pStartTimeMillisecondsUTC), DurationMilliseconds(pDurationSeconds * 1000),
      RepeatCooldownMilliseconds(pRepeatCooldownDurationSeconds * 1000), RepeatNumber(pRepeatNumber)
{
    SetName(std::move(pReference));
}

} // namespace Core::Data
