/*
 * Registers the two stat names of a spendable resource, both plain text rather than links to other
 * definitions.
 */
#include "TypeModel/Definitions/EntityResourceDefinition.h"

namespace Core::Data
{

QUARRIN_DEFINE_RECORD(EntityResourceDefinition, "Core.Data.EntityResourceDefinition", NamedResource,
                      {Field<&EntityResourceDefinition::maxAmountStat>("maxAmountStat", 1),
                       Field<&EntityResourceDefinition::resourceName>("resourceName", 2)})

} // namespace Core::Data
