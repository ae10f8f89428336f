/*
 * Binds the records of automatic choice to their external names and field numbers. A target-weight
 * entry has `void` where a base record would stand, while the definition builds on NamedResource
 * and holds its entries as field 3.
 */
#include "TypeModel/Definitions/AbilityAutoChoiceDefinition.h"

namespace Core::Data
{

QUARRIN_DEFINE_RECORD(AutoChoiceTargetWeight, "Core.Data.AutoChoiceTargetWeight", void,
                      {Field<&AutoChoiceTargetWeight::weight>("weight", 1),
                       Field<&AutoChoiceTargetWeight::condition>("condition", 2)})

QUARRIN_DEFINE_RECORD(AbilityAutoChoiceDefinition, "Core.Data.AbilityAutoChoiceDefinition", NamedResource,
                      {Field<&AbilityAutoChoiceDefinition::weight>("weight", 1),
                       Field<&AbilityAutoChoiceDefinition::replaceRange>("replaceRange", 2),
                       Field<&AbilityAutoChoiceDefinition::targetWeights>("targetWeights", 3),
                       Field<&AbilityAutoChoiceDefinition::subTarget>("subTarget", 4)})

} // namespace Core::Data
