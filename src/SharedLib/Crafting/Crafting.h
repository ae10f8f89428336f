#pragma once
/// The shared crafting system. It keeps no state between calls: the results
/// by subtype live only inside one `GetResultChances`, which is why two of
/// them must not overlap (both run on the main thread).

#include <cstdint>
#include <memory>
#include <vector>

#include <tsl/ordered_map.h>

#include "CoreLib/Systems/GameSystem.h"
#include "SharedLib/Crafting/ICrafting.h"
#include "SharedLib/Data/IGameData.h"

namespace Core
{

class Crafting final : public ICrafting, public Systems::GameSystem
{
public:
    QUARRIN_SYSTEM(Crafting, "Core.Crafting")

    std::vector<RecipeResultInstance> GetResultChances(const InventoryRows& components,
                                                       Systems::IGameSystems* gameSystems, ContextContainer& context,
                                                       const std::shared_ptr<BoostMap>& boostMap,
                                                       double& totalWeight) override;
    Task<InventoryRow> Craft(InventoryRows components, Systems::IGameSystems* gameSystems, ContextContainer* context,
                             std::shared_ptr<BoostMap> boostMap, bool isPremium, std::int32_t resultIndex) override;
    Task<InventoryRow> CraftGuarantee(InventoryRows components, std::int32_t resultIndex,
                                      Systems::IGameSystems* gameSystems, ContextContainer* context,
                                      std::shared_ptr<BoostMap> boostMap) override;
    Task<InventoryRow> CraftGuaranteePremium(InventoryRows components, std::int32_t resultIndex,
                                             Systems::IGameSystems* gameSystems, ContextContainer* context,
                                             std::shared_ptr<BoostMap> boostMap) override;
    std::int64_t GetAmount(const RecipeResultInstance& result, const InventoryRows& components,
                           const BoostMap& boostMap) override;

    /// A child of `context` with the components counted by subtype under "SubTypeCounts" and the tags of the
    /// entity components under "TagCounts".
    static ContextHandle CreateContext(const InventoryRows& components, const Data::IGameData& gameData,
                                       ContextContainer& context);
    /// The seed of a drawn craft: the number of components plus each row id shifted left by 32 bits when even
    /// and by 16 when odd, wrapping in 64 bits. It depends on nothing else, so the server draws the same.
    static std::int64_t Seed(const InventoryRows& components);
    /// The index of the drawn result for the draw `r`: the first whose weight is at least what is left of `r`,
    /// else the last.
    static std::size_t PickDrawn(const std::vector<RecipeResultInstance>& results, double r);

private:
    tsl::ordered_map<std::int32_t, std::size_t> m_resultById;
};

} // namespace Core
