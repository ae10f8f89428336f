#pragma once
/// The salvager service of the reward container: stocks a salvager's row
/// with what a failed run still held.

#include <memory>

#include "CoreLib/Data/DataRef.h"
#include "CoreLib/Values/Object.h"
#include "SharedLib/Data/IGameData.h"
#include "SharedLib/Salvager/ISalvagerStock.h"

namespace Core
{

class IConditionLibrary;
class IInventoryManager;

/// A Core::Object, so that the registry can hold it for the reward container.
class SalvagerStock : public ISalvagerStock, public Object
{
public:
    SalvagerStock(std::shared_ptr<DataRef<Data::IGameData>> gameDataRef, IInventoryManager& inventory,
                  IConditionLibrary& conditions);

    /// Without a boost map the limit and the prices are read unboosted.
    void AddItems(const InventoryRow& salvagerRow, std::vector<Data::Obtainable>& obtainables, CoreRandom& random,
                  const BoostMap* boostMap, ContextContainer& context) override;

private:
    std::shared_ptr<DataRef<Data::IGameData>> m_gameDataRef;
    IInventoryManager& m_inventory;
    IConditionLibrary& m_conditions;
};

} // namespace Core
