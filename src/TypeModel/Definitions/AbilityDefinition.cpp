/*
 * Describes the ability as a record on NamedResource, tying seven members to field numbers 1 to 7.
 * A number must stay with its member, or data written earlier would be read into a different one.
 */
#include "TypeModel/Definitions/AbilityDefinition.h"

namespace Core::Data
{

QUARRIN_DEFINE_RECORD(AbilityDefinition, "Core.Data.AbilityDefinition", NamedResource,
                      {Field<&AbilityDefinition::rules>("rules", 1), Field<&AbilityDefinition::target>("target", 2),
                       Field<&AbilityDefinition::condition>("condition", 3),
                       Field<&AbilityDefinition::costType>("costType", 4),
                       Field<&AbilityDefinition::costAmount>("costAmount", 5),
                       Field<&AbilityDefinition::autoChoice>("autoChoice", 6),
                       Field<&AbilityDefinition::finishRule>("finishRule", 7)})

} // namespace Core::Data
