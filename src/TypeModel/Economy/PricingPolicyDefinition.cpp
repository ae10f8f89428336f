/*
 * Describes a pricing policy as three nested records: the definition holds buckets, a bucket holds
 * policies, and a policy holds the parts of one cost. Only the definition builds on NamedResource;
 * the two inner records derive straight from Core::Record and so give void as their base.
 */
#include "TypeModel/Economy/PricingPolicyDefinition.h"

namespace Core::Data
{

QUARRIN_DEFINE_RECORD(PricingPolicy, "Core.Data.PricingPolicy", void,
                      {Field<&PricingPolicy::condition>("condition", 1), Field<&PricingPolicy::type>("type", 2),
                       Field<&PricingPolicy::subType>("subType", 3), Field<&PricingPolicy::valueType>("valueType", 4),
                       Field<&PricingPolicy::valueMin>("valueMin", 5), Field<&PricingPolicy::valueMax>("valueMax", 6)})

QUARRIN_DEFINE_RECORD(PricingPolicyBucket, "Core.Data.PricingPolicyBucket", void,
                      {Field<&PricingPolicyBucket::condition>("condition", 1),
                       Field<&PricingPolicyBucket::policies>("policies", 2)})

QUARRIN_DEFINE_RECORD(PricingPolicyDefinition, "Core.Data.PricingPolicyDefinition", NamedResource,
                      {Field<&PricingPolicyDefinition::buckets>("buckets", 1)})

} // namespace Core::Data
