/*
 * Registers the field table of a loadout definition on top of NamedResource.
 */
#include "TypeModel/Definitions/EntityLoadoutDefinition.h"

namespace Core::Data
{

// Field 2 holds items of this same type, so one table serves every depth of nesting.
QUARRIN_DEFINE_RECORD(EntityLoadoutDefinition, "Core.Data.EntityLoadoutDefinition", NamedResource,
                      {Field<&EntityLoadoutDefinition::entity>("entity", 1),
                       Field<&EntityLoadoutDefinition::equipment>("equipment", 2),
                       Field<&EntityLoadoutDefinition::equipmentTree>("equipmentTree", 3),
                       Field<&EntityLoadoutDefinition::levelModifier>("levelModifier", 4)})

} // namespace Core::Data
