/*
 * Describes a store and the records nested in it, and builds them from ready-made parts. A store
 * holds its fixed items, its buckets of drawn stock and an optional dictionary of StoreLevel
 * records. Only the store builds on NamedResource, so only it is given a name and tags. The
 * constructors move their by-value arguments into place and check none of them.
 */
#include "TypeModel/Economy/StoreDefinition.h"

#include <utility>

namespace Core::Data
{

// The external name is given apart from the member, so the two may differ: the store's condition
// member is "Condition" in the data, while the one in this record is "condition". Renaming a
// member therefore need not change the data's name for it.
QUARRIN_DEFINE_RECORD(StoreStaticInventory, "Core.Data.StoreStaticInventory", void,
                      {Field<&StoreStaticInventory::obtainable>("obtainable", 1),
                       Field<&StoreStaticInventory::costs>("costs", 2),
                       Field<&StoreStaticInventory::premiumCosts>("premiumCosts", 3),
                       Field<&StoreStaticInventory::condition>("condition", 4),
                       Field<&StoreStaticInventory::experience>("experience", 5)})

QUARRIN_DEFINE_RECORD(StoreRandomInventory, "Core.Data.StoreRandomInventory", void,
                      {Field<&StoreRandomInventory::ProbabilityTree>("ProbabilityTree", 1),
                       Field<&StoreRandomInventory::Calendar>("Calendar", 2)})

QUARRIN_DEFINE_RECORD(StoreLevel, "Core.Data.StoreLevel", void,
                      {Field<&StoreLevel::experienceRequired>("experienceRequired", 1),
                       Field<&StoreLevel::boosts>("boosts", 2)})

// The two stock lists always exist, even empty, so a store never takes its parent's stock when it inherits.
QUARRIN_DEFINE_RECORD(StoreDefinition, "Core.Data.StoreDefinition", NamedResource,
                      {Field<&StoreDefinition::condition>("Condition", 1),
                       Field<&StoreDefinition::staticInventory>("staticInventory", 2, NOT_INHERITED),
                       Field<&StoreDefinition::randomInventory>("randomInventory", 3, NOT_INHERITED),
                       Field<&StoreDefinition::levels>("levels", 4),
                       Field<&StoreDefinition::dynamicRefreshCost>("dynamicRefreshCost", 5)})

StoreStaticInventory::StoreStaticInventory(std::optional<BoostableObtainable> pObtainable,
                                           std::vector<BoostableObtainable> pCosts,
                                           std::vector<BoostableObtainable> pPremiumCosts, Core::RecordText pCondition,
                                           std::optional<BoostableNumber> pExperience)
    : obtainable(std::move(pObtainable)), costs(std::move(pCosts)), premiumCosts(std::move(pPremiumCosts)),
      condition(std::move(pCondition)), experience(std::move(pExperience))
{
}

// Both arguments are texts of the same type, so the compiler does not notice if they are swapped:
// the tree comes first, then the calendar.
StoreRandomInventory::StoreRandomInventory(Core::RecordText pProbabilityTree, Core::RecordText pCalendar)
    : ProbabilityTree(std::move(pProbabilityTree)), Calendar(std::move(pCalendar))
{
}

// A store without levels is built by passing std::nullopt for pLevels, which differs from passing
// an empty dictionary. The other lists have no absent state and are simply empty.
StoreDefinition::StoreDefinition(std::string pReference, Core::RecordText pCondition,
                                 std::vector<StoreStaticInventory> pStaticInventory,
                                 std::vector<StoreRandomInventory> pRandomInventory,
                                 std::optional<NumberedDictionary<StoreLevel>> pLevels,
                                 const std::vector<std::string>& pTags,
                                 std::vector<BoostableObtainable> pDynamicRefreshCost)
    : condition(std::move(pCondition)), staticInventory(std::move(pStaticInventory)),
      randomInventory(std::move(pRandomInventory)), levels(std::move(pLevels)),
      dynamicRefreshCost(std::move(pDynamicRefreshCost))
{
    // Name and tags are members of the base, so they are set here and not in the initialiser list.
    SetName(std::move(pReference));
    // The tags are copied from the caller's list, which stays unchanged, unlike the arguments
    // above that are moved from.
    tags.assign(pTags.begin(), pTags.end());
}

} // namespace Core::Data
