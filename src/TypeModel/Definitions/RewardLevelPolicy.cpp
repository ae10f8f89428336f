/*
 * Registers the base scaling policy and the major policy derived from it.
 */
#include "TypeModel/Definitions/RewardLevelPolicy.h"

namespace Core::Data
{

// The include row lets a pointer to the base carry a major policy. Its minorPolicies may reuse
// number 1, as the derived fields sit in their own message.
QUARRIN_DEFINE_RECORD(RewardLevelPolicy, "Core.Data.RewardLevelPolicy", void,
                      {Field<&RewardLevelPolicy::levelModifier>("levelModifier", 1),
                       Field<&RewardLevelPolicy::modifierValue>("modifierValue", 2),
                       Field<&RewardLevelPolicy::limit>("limit", 3)},
                      {IncludeInfo{RewardLevelMajorPolicy::PROTO_INCLUDE_ID, &RewardLevelMajorPolicy::StaticType}})

QUARRIN_DEFINE_RECORD(RewardLevelMajorPolicy, "Core.Data.RewardLevelMajorPolicy", RewardLevelPolicy,
                      {Field<&RewardLevelMajorPolicy::minorPolicies>("minorPolicies", 1)})

} // namespace Core::Data
