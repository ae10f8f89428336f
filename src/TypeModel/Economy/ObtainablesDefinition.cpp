/*
 * Binds the bundle's list of obtainables to its name and field number 1.
 */
#include "TypeModel/Economy/ObtainablesDefinition.h"

namespace Core::Data
{

QUARRIN_DEFINE_RECORD(ObtainablesDefinition, "Core.Data.ObtainablesDefinition", NamedResource,
                      {Field<&ObtainablesDefinition::obtainables>("obtainables", 1)})

} // namespace Core::Data
