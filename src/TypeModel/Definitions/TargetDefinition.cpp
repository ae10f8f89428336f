/*
 * Describes a target selection and the two kinds of policy it holds in lists. The policies are
 * plain records without a base, while the definition itself is a NamedResource.
 */
#include "TypeModel/Definitions/TargetDefinition.h"

namespace Core::Data
{

// Both policies use number 1 for the type and 2 for the condition, but number 3 is a double in one
// and text in the other, so one cannot be read as the other. A weight without a stored value stays
// at its initial 0.0.
QUARRIN_DEFINE_RECORD(TargetWeightPolicy, "Core.Data.TargetWeightPolicy", void,
                      {Field<&TargetWeightPolicy::type>("type", 1),
                       Field<&TargetWeightPolicy::condition>("condition", 2),
                       Field<&TargetWeightPolicy::weight>("weight", 3)})

QUARRIN_DEFINE_RECORD(TargetFilterPolicy, "Core.Data.TargetFilterPolicy", void,
                      {Field<&TargetFilterPolicy::type>("type", 1),
                       Field<&TargetFilterPolicy::condition>("condition", 2),
                       Field<&TargetFilterPolicy::filter>("filter", 3)})

QUARRIN_DEFINE_RECORD(TargetDefinition, "Core.Data.TargetDefinition", NamedResource,
                      {Field<&TargetDefinition::type>("type", 1), Field<&TargetDefinition::tag>("tag", 2),
                       Field<&TargetDefinition::amount>("amount", 3),
                       Field<&TargetDefinition::weightPolicies>("weightPolicies", 4),
                       Field<&TargetDefinition::width>("width", 5), Field<&TargetDefinition::height>("height", 6),
                       Field<&TargetDefinition::radius>("radius", 7),
                       Field<&TargetDefinition::filterPolicies>("filterPolicies", 8)})

} // namespace Core::Data
