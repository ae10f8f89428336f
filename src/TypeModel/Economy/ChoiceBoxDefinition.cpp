/*
 * Binds the choice box's two members to their names and field numbers in the data, on top of
 * NamedResource.
 */
#include "TypeModel/Economy/ChoiceBoxDefinition.h"

namespace Core::Data
{

QUARRIN_DEFINE_RECORD(ChoiceBoxDefinition, "Core.Data.ChoiceBoxDefinition", NamedResource,
                      {Field<&ChoiceBoxDefinition::probability>("probability", 1),
                       Field<&ChoiceBoxDefinition::numChoices>("numChoices", 2)})

} // namespace Core::Data
