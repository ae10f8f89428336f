/*
 * Serves a stocking request through a SalvagerInstance made for that one call, with an empty boost
 * map standing in when the caller has none.
 */
#include "SharedLib/Salvager/SalvagerStock.h"

#include "SharedLib/Salvager/SalvagerInstance.h"

namespace Core
{

SalvagerStock::SalvagerStock(std::shared_ptr<DataRef<Data::IGameData>> gameDataRef, IInventoryManager& inventory,
                             IConditionLibrary& conditions)
    : m_gameDataRef(std::move(gameDataRef)), m_inventory(inventory), m_conditions(conditions)
{
}

void SalvagerStock::AddItems(const InventoryRow& salvagerRow, std::vector<Data::Obtainable>& obtainables,
                             CoreRandom& random, const BoostMap* boostMap, ContextContainer& context)
{
    // The instance's constructor reads the row at once, so a null row has to stop here.
    if (salvagerRow == nullptr)
    {
        return;
    }
    const BoostMap unboosted;
    SalvagerInstance salvager(salvagerRow, m_gameDataRef);
    salvager.AddItems(obtainables, random, boostMap != nullptr ? *boostMap : unboosted, context, m_conditions,
                      m_inventory);
}

} // namespace Core
