#pragma once
/// Crafting: turning a set of owned items (the components) into one new or
/// upgraded item.
///
/// Each component's definition may have a recipe (the recipe named like it):
/// possible results with conditions, weights, an amount rule and the costs of
/// a guaranteed craft. A craft is either drawn from the weights with a
/// generator seeded only from the components' row ids and count, or guaranteed:
/// the player picks the result and pays for it. The server repeats a craft from
/// the same components and must reach the same result, so every order, draw and
/// truncation here is part of that contract.
///
/// Callers put a queue under "Choices" in the context, where the player's
/// answers to equipment questions during the craft are recorded.

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "CoreLib/Boosts/BoostMap.h"
#include "CoreLib/Context/ContextContainer.h"
#include "CoreLib/Systems/IGameSystems.h"
#include "CoreLib/Systems/SystemName.h"
#include "CoreLib/Tasks/Task.h"
#include "SharedLib/Inventory/InventoryBag.h"
#include "TypeModel/Economy/RecipeDefinition.h"

namespace Core
{

/// One possible result of the current components.
struct RecipeResultInstance
{
    /// The last recipe entry that produced it.
    Data::RecipeResultData data;
    /// The boosted weights of every entry that produced it, summed.
    double weight = 0.0;
    /// The amount or level the craft would give.
    std::int64_t amount = 0;
};

class ICrafting
{
public:
    QUARRIN_SYSTEM_NAME(ICrafting, "Core.ICrafting")

    /// The result index that asks for a drawn craft: any index beyond the results does.
    static constexpr std::int32_t DRAWN_CRAFT = std::numeric_limits<std::int32_t>::max();

    virtual ~ICrafting() = default;

    /// The possible results of `components`, in the order they were first seen; `totalWeight` gets their summed
    /// weights.
    virtual std::vector<RecipeResultInstance>
    GetResultChances(const InventoryRows& components, Systems::IGameSystems* gameSystems, ContextContainer& context,
                     const std::shared_ptr<BoostMap>& boostMap, double& totalWeight) = 0;
    /// Crafts: drawn when `resultIndex` is beyond the results, else the result at that index, paid for (in
    /// premium currency when `isPremium`). Ends with the crafted row, or null when there was nothing to craft or
    /// the price could not be paid. `context` must outlive the task.
    virtual Task<InventoryRow> Craft(InventoryRows components, Systems::IGameSystems* gameSystems,
                                     ContextContainer* context, std::shared_ptr<BoostMap> boostMap, bool isPremium,
                                     std::int32_t resultIndex) = 0;
    virtual Task<InventoryRow> CraftGuarantee(InventoryRows components, std::int32_t resultIndex,
                                              Systems::IGameSystems* gameSystems, ContextContainer* context,
                                              std::shared_ptr<BoostMap> boostMap) = 0;
    virtual Task<InventoryRow> CraftGuaranteePremium(InventoryRows components, std::int32_t resultIndex,
                                                     Systems::IGameSystems* gameSystems, ContextContainer* context,
                                                     std::shared_ptr<BoostMap> boostMap) = 0;
    /// The amount `result` gives for `components` by its amount rule, capped by its limit.
    virtual std::int64_t GetAmount(const RecipeResultInstance& result, const InventoryRows& components,
                                   const BoostMap& boostMap) = 0;
};

} // namespace Core
