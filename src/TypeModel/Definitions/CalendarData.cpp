#include "TypeModel/Definitions/CalendarData.h"

namespace Core::Data
{

QUARRIN_DEFINE_RECORD(CalendarData, "Core.Data.CalendarData", NamedResource,
                      {Field<&CalendarData::StartTimeMillisecondsEpochUTC>("StartTimeMillisecondsEpochUTC", 1),
                       Field<&CalendarData::DurationMilliseconds>("DurationMilliseconds", 2),
                       Field<&CalendarData::RepeatNumber>("RepeatNumber", 3),
                       Field<&CalendarData::RepeatCooldownMilliseconds>("RepeatCooldownMilliseconds", 4)})

} // namespace Core::Data
