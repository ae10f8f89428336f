/*
 * Turns rows into obtainables, choosing for each row whether its value or its level becomes the
 * amount.
 */
#include "SharedLib/Inventory/InventoryExtensions.h"

#include "SharedLib/Data/ItemPolicies.h"

namespace Core::InventoryExtensions
{

std::vector<Data::Obtainable> ToObtainables(const InventoryRows& rows, const DataRef<Data::IGameData>& gameDataRef)
{
    std::vector<Data::Obtainable> obtainables;
    obtainables.reserve(rows.size());
    if (rows.empty())
    {
        return obtainables;
    }
    const std::shared_ptr<Data::IGameData> gameData = gameDataRef.Ref();
    const auto tuning = gameData->GetGlobalTuning();
    for (const InventoryRow& row : rows)
    {
        // The policy is asked per row, since kinds may be mixed. A row with value 250 and level 3
        // gives 250 when stackable and 3 when not.
        const bool stackable = Data::ItemPolicyIsStackable(*tuning, row->type, row->subType, *gameData);
        obtainables.emplace_back(row->type, row->subType, stackable ? row->value : row->level);
    }
    return obtainables;
}

} // namespace Core::InventoryExtensions
