#include "TypeModel/Economy/DynamicInventoryDefinition.h"

#include <utility>

namespace Core::Data
{

QUARRIN_DEFINE_RECORD(DynamicInventoryDefinition, "Core.Data.DynamicInventoryDefinition", NamedResource,
                      {Field<&DynamicInventoryDefinition::obtainable>("obtainable", 1),
                       Field<&DynamicInventoryDefinition::costs>("costs", 2),
                       Field<&DynamicInventoryDefinition::premiumCosts>("premiumCosts", 3),
                       Field<&DynamicInventoryDefinition::limit>("limit", 4),
                       Field<&DynamicInventoryDefinition::experience>("experience", 5)})

DynamicInventoryDefinition::DynamicInventoryDefinition(std::string pReference,
                                                       std::optional<BoostableObtainable> pObtainable,
                                                       std::vector<BoostableObtainable> pCosts,
                                                       std::vector<BoostableObtainable> pPremiumCosts,
                                                       std::optional<BoostableNumber> pLimit,
                                                       std::optional<BoostableNumber> pExperience)
    : obtainable(std::move(pObtainable)), costs(std::move(pCosts)), premiumCosts(std::move(pPremiumCosts)),
      limit(std::move(pLimit)), experience(std::move(pExperience))
{
    SetName(std::move(pReference));
}

} // namespace Core::Data
