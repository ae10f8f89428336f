/*
 * Binds the salvager's two pricing policies and its item limit to their data names and field
 * numbers, on top of NamedResource.
 */
#include "TypeModel/Economy/SalvagerDefinition.h"

namespace Core::Data
{

QUARRIN_DEFINE_RECORD(SalvagerDefinition, "Core.Data.SalvagerDefinition", NamedResource,
                      {Field<&SalvagerDefinition::pricingPolicy>("pricingPolicy", 1),
                       Field<&SalvagerDefinition::pricingPolicyPremium>("pricingPolicyPremium", 2),
                       Field<&SalvagerDefinition::itemLimit>("itemLimit", 3)})

} // namespace Core::Data
