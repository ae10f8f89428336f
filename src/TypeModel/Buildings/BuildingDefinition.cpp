/*
 * Ties a building's two lists of embedded definitions to their field names and numbers, with
 * NamedResource as base.
 */
#include "TypeModel/Buildings/BuildingDefinition.h"

namespace Core::Data
{

QUARRIN_DEFINE_RECORD(BuildingDefinition, "Core.Data.BuildingDefinition", NamedResource,
                      {Field<&BuildingDefinition::collections>("collections", 1),
                       Field<&BuildingDefinition::upgrades>("upgrades", 2)})

} // namespace Core::Data
