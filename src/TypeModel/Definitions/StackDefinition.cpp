/*
 * Maps the stacking rule's own four members to field numbers 1 to 4, with NamedResource given as
 * the base that supplies the rest.
 */
#include "TypeModel/Definitions/StackDefinition.h"

namespace Core::Data
{

QUARRIN_DEFINE_RECORD(StackDefinition, "Core.Data.StackDefinition", NamedResource,
                      {Field<&StackDefinition::category>("category", 1),
                       Field<&StackDefinition::sourceLimit>("sourceLimit", 2),
                       Field<&StackDefinition::globalLimit>("globalLimit", 3),
                       Field<&StackDefinition::limitAction>("limitAction", 4)})

} // namespace Core::Data
