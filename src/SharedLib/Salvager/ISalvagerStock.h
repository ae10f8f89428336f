#pragma once
/// Where the rewards that a failed expedition still held go: the salvager's
/// row takes them as offers that the player may buy back.
///
/// The salvager draws its shuffle and its prices from the run's generator, so
/// the server, which repeats the stocking, makes the same offers.

#include <vector>

#include "CoreLib/Boosts/BoostMap.h"
#include "CoreLib/Context/ContextContainer.h"
#include "CoreLib/Random/CoreRandom.h"
#include "CoreLib/Systems/SystemName.h"
#include "SharedLib/Inventory/InventoryBag.h"
#include "TypeModel/Definitions/Obtainable.h"

namespace Core
{

class ISalvagerStock
{
public:
    QUARRIN_SYSTEM_NAME(ISalvagerStock, "Core.ISalvagerStock")

    virtual ~ISalvagerStock() = default;

    /// Offers up to the salvager's item limit of `obtainables` (which it may merge and shuffle in place) in the
    /// salvager of `salvagerRow`, and writes the row.
    virtual void AddItems(const InventoryRow& salvagerRow, std::vector<Data::Obtainable>& obtainables,
                          CoreRandom& random, const BoostMap* boostMap, ContextContainer& context) = 0;
};

} // namespace Core
