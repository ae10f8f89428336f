#pragma once
/// One item of a store's drawn stock: what is sold, its prices, how many times
/// it can be bought per draw (`limit`, boosted) and the experience it earns.
///
/// The store's probability trees name these items; the cost lists are always
/// there, empty when the data has none.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TypeModel/Definitions/BoostableNumber.h"
#include "TypeModel/Definitions/BoostableObtainable.h"
#include "TypeModel/Definitions/NamedResource.h"

namespace Core::Data
{

struct DynamicInventoryDefinition : NamedResource
{
    QUARRIN_RECORD(DynamicInventoryDefinition)

    static constexpr std::int32_t PROTO_INCLUDE_ID = 701;
    static constexpr std::int32_t ROOT_DATA_ID = 71;
    static constexpr std::string_view ITEM_NAME = "DynamicInventory";

    DynamicInventoryDefinition() = default;
    DynamicInventoryDefinition(std::string pReference, std::optional<BoostableObtainable> pObtainable,
                               std::vector<BoostableObtainable> pCosts, std::vector<BoostableObtainable> pPremiumCosts,
                               std::optional<BoostableNumber> pLimit, std::optional<BoostableNumber> pExperience);

    std::optional<BoostableObtainable> obtainable;
    std::vector<BoostableObtainable> costs;
    std::vector<BoostableObtainable> premiumCosts;
    std::optional<BoostableNumber> limit;
    std::optional<BoostableNumber> experience;
};

} // namespace Core::Data
