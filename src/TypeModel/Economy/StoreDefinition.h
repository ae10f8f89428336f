#pragma once
/// A store: a fixed stock, buckets of drawn stock renewed by calendar, levels
/// reached with purchase experience, and the price of redrawing early.
///
/// The two stock lists are always there (empty when the data has none);
/// `levels` is absent when the data has none.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TypeModel/Containers/DataList.h"
#include "TypeModel/Containers/NumberedDictionary.h"
#include "TypeModel/Definitions/BoostableNumber.h"
#include "TypeModel/Definitions/BoostableObtainable.h"
#include "TypeModel/Definitions/NamedResource.h"
#include "TypeModel/Economy/Boost.h"

namespace Core::Data
{

/// One item of the fixed stock, sold while `condition` holds.
struct StoreStaticInventory : Core::Record
{
    QUARRIN_RECORD(StoreStaticInventory)

    StoreStaticInventory() = default;
    StoreStaticInventory(std::optional<BoostableObtainable> pObtainable, std::vector<BoostableObtainable> pCosts,
                         std::vector<BoostableObtainable> pPremiumCosts, Core::RecordText pCondition,
                         std::optional<BoostableNumber> pExperience);

    std::optional<BoostableObtainable> obtainable;
    std::vector<BoostableObtainable> costs;
    std::vector<BoostableObtainable> premiumCosts;
    Core::RecordText condition;
    /// Store experience earned by a purchase.
    std::optional<BoostableNumber> experience;
};

/// One bucket of drawn stock: the tree whose results name the
/// `DynamicInventoryDefinition` items offered, and the calendar whose next
/// period draws them again.
struct StoreRandomInventory : Core::Record
{
    QUARRIN_RECORD(StoreRandomInventory)

    StoreRandomInventory() = default;
    StoreRandomInventory(Core::RecordText pProbabilityTree, Core::RecordText pCalendar);

    Core::RecordText ProbabilityTree;
    Core::RecordText Calendar;
};

/// One store level: the experience that reaches it and the boosts added to the
/// store's boost map while the store has it.
struct StoreLevel : Core::Record
{
    QUARRIN_RECORD(StoreLevel)

    std::int64_t experienceRequired = 0;
    DefinitionList<Boost> boosts;
};

struct StoreDefinition : NamedResource
{
    QUARRIN_RECORD(StoreDefinition)

    static constexpr std::int32_t PROTO_INCLUDE_ID = 700;
    static constexpr std::int32_t ROOT_DATA_ID = 70;
    static constexpr std::string_view ITEM_NAME = "Store";

    StoreDefinition() = default;
    StoreDefinition(std::string pReference, Core::RecordText pCondition,
                    std::vector<StoreStaticInventory> pStaticInventory,
                    std::vector<StoreRandomInventory> pRandomInventory,
                    std::optional<NumberedDictionary<StoreLevel>> pLevels, const std::vector<std::string>& pTags,
                    std::vector<BoostableObtainable> pDynamicRefreshCost);

    /// "Condition" in the data: the condition for the store to be open.
    Core::RecordText condition;
    std::vector<StoreStaticInventory> staticInventory;
    std::vector<StoreRandomInventory> randomInventory;
    /// Store level to that level's record.
    std::optional<NumberedDictionary<StoreLevel>> levels;
    std::vector<BoostableObtainable> dynamicRefreshCost;
};

} // namespace Core::Data
