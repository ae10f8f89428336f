/*
 * Binds the five members of a single test to their external names and field numbers, with
 * NamedResource as the base record.
 */
#include "TypeModel/Definitions/Condition.h"

namespace Core::Data
{

QUARRIN_DEFINE_RECORD(Condition, "Core.Data.Condition", NamedResource,
                      {Field<&Condition::type>("Type", 1), Field<&Condition::TypeId>("TypeId", 2),
                       Field<&Condition::SubType>("SubType", 3), Field<&Condition::ValueOperation>("ValueOperation", 4),
                       Field<&Condition::Value>("Value", 5)})

} // namespace Core::Data
