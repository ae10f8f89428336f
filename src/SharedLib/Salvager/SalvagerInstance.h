#pragma once
/// One salvager as its Salvager row holds it: the offers of things lost on
/// failed expeditions, each with a normal and a premium price, that the player
/// may buy back.
///
/// An instance is a short-lived view, made from the row where it is needed;
/// every change is written back to the row before the call returns. Offers
/// are stocked with the run's seeded generator (shuffle first, then prices in
/// offer order), which the server repeats to make the same offers. Two
/// operations on one row must not overlap.

#include <cstdint>
#include <memory>
#include <vector>

#include "CoreLib/Boosts/BoostMap.h"
#include "CoreLib/Context/ContextContainer.h"
#include "CoreLib/Random/CoreRandom.h"
#include "SharedLib/Inventory/InventoryBag.h"
#include "SharedLib/Rules/NamedResourceInstance.h"
#include "TypeModel/Definitions/Obtainable.h"
#include "TypeModel/Economy/SalvagerDefinition.h"
#include "TypeModel/Stored/StoredData.h"

namespace Core
{

class IConditionLibrary;
class IInventoryManager;
class IObjectiveSystem;

class SalvagerInstance : public NamedResourceInstance<Data::SalvagerDefinition>
{
public:
    /// Reads the offers of `salvagerRow`; a row without salvager data has none.
    SalvagerInstance(InventoryRow salvagerRow, GameDataRef gameDataRef);

    std::int64_t Id() const { return m_id; }
    const InventoryRow& Row() const { return m_row; }
    /// The offers, oldest first.
    const Storage::SalvagerStoredData& StoredData() const { return *m_storedData; }

    /// Offers up to the boosted item limit of `obtainables`, merged and shuffled in place, each priced under
    /// both policies; an item without a normal price is passed over for the next. Beyond the limit the oldest
    /// offers make room. Writes the row.
    void AddItems(std::vector<Data::Obtainable>& obtainables, CoreRandom& random, const BoostMap& boostMap,
                  ContextContainer& context, IConditionLibrary& conditions, IInventoryManager& inventory);

    /// Buys the offer at `itemIndex` for its normal price and raises "StorePurchase" with the bought thing's
    /// definition. False, with the offer kept, when the index names no offer (logged, nothing taken) or the
    /// player falls short of a price entry: the entries before it stay paid, as the inventory's removal leaves them.
    bool Purchase(std::int32_t itemIndex, IInventoryManager& inventory, ContextContainer& context,
                  IObjectiveSystem* objectives);
    /// The same for the premium price, with no objective event.
    bool PurchasePremium(std::int32_t itemIndex, IInventoryManager& inventory, ContextContainer& context);

private:
    bool Buy(std::int32_t itemIndex, bool premium, IInventoryManager& inventory, ContextContainer& context,
             IObjectiveSystem* objectives);
    void Save(IInventoryManager& inventory);

    std::int64_t m_id = 0;
    std::shared_ptr<Storage::SalvagerStoredData> m_storedData;
    InventoryRow m_row;
};

} // namespace Core
