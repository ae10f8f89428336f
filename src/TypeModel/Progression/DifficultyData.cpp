/*
 * Describes a difficulty band's three fields to the record system.
 */
#include "TypeModel/Progression/DifficultyData.h"

namespace Core::Data
{

// `experience` is optional, so a band without one stays distinct from one that holds 0.
QUARRIN_DEFINE_RECORD(DifficultyData, "Core.Data.DifficultyData", NamedResource,
                      {Field<&DifficultyData::difference>("difference", 1),
                       Field<&DifficultyData::multiplier>("multiplier", 2),
                       Field<&DifficultyData::experience>("experience", 3)})

} // namespace Core::Data
