/*
 * Merges stackable entries of a reward list in place, working backwards so that an erase shifts
 * only entries already visited.
 */
#include "SharedLib/Rewards/Stackables.h"

#include <algorithm>

#include "CoreLib/Math/Arithmetic.h"
#include "SharedLib/Data/ItemPolicies.h"

namespace Core::Rewards
{

void CollapseStackables(std::vector<Data::Obtainable>& obtainables, const Data::IGameData& gameData)
{
    if (obtainables.size() < 2)
    {
        return;
    }
    const auto tuning = gameData.GetGlobalTuning();
    // For three entries the index runs 2, then 1; entry 0 has nothing before it to join.
    for (std::size_t i = obtainables.size(); i-- > 1;)
    {
        const Data::Obtainable& entry = obtainables[i];
        if (!Data::ItemPolicyIsStackable(*tuning, entry.type, entry.subType, gameData))
        {
            continue;
        }
        // Every later entry of the pair has been folded already, so the first other one comes before it.
        const auto end = obtainables.begin() + static_cast<std::ptrdiff_t>(i);
        const auto survivor = std::find_if(obtainables.begin(), end, [&](const Data::Obtainable& other)
                                           { return other.type == entry.type && other.subType == entry.subType; });
        if (survivor == end)
        {
            continue;
        }
        // A list of A 5, B 1, A 3 becomes A 8, B 1. The entry is a reference into the vector, so
        // its amount is read before the erase.
        survivor->amount = Math::WrappingAdd(survivor->amount, entry.amount);
        obtainables.erase(end);
    }
}

} // namespace Core::Rewards
