/*
 * Describes an item of drawn stock to the field system and builds one from ready-made parts. The
 * table ties each member to an external name and a number from 1 to 5. The constructor takes its
 * arguments by value and moves them into the members, so a caller that hands over temporaries or
 * moved lists does not pay for copying them.
 */
#include "TypeModel/Economy/DynamicInventoryDefinition.h"

#include <utility>

namespace Core::Data
{

// The cost lists always exist, even empty, so an item never takes its parent's prices when it inherits.
QUARRIN_DEFINE_RECORD(DynamicInventoryDefinition, "Core.Data.DynamicInventoryDefinition", NamedResource,
                      {Field<&DynamicInventoryDefinition::obtainable>("obtainable", 1),
                       Field<&DynamicInventoryDefinition::costs>("costs", 2, NOT_INHERITED),
                       Field<&DynamicInventoryDefinition::premiumCosts>("premiumCosts", 3, NOT_INHERITED),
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
    // The name belongs to the NamedResource base, so the initialiser list cannot set it beside
    // this struct's own members.
    SetName(std::move(pReference));
}

} // namespace Core::Data
