/*
 * Stocks a salvager row with offers and sells them back one at a time. Stocking merges and
 * shuffles the given items, prices them, and appends the priced ones to the stored list; buying
 * charges one price of an offer, grants its item and drops the offer. Both work on the same
 * m_storedData, and a change reaches the row when Save attaches the data and passes the row to the
 * inventory.
 */
#include "SharedLib/Salvager/SalvagerInstance.h"

#include <algorithm>
#include <stdexcept>

#include "CoreLib/Collections/CollectionExtensions.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Math/Arithmetic.h"
#include "CoreLib/Text/Format.h"
#include "SharedLib/Economy/Pricing.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "SharedLib/Objectives/IObjectiveSystem.h"
#include "SharedLib/Rewards/Stackables.h"

namespace Core
{
namespace
{

std::vector<std::shared_ptr<Data::Obtainable>> Shared(const std::vector<Data::Obtainable>& obtainables)
{
    std::vector<std::shared_ptr<Data::Obtainable>> shared;
    shared.reserve(obtainables.size());
    for (const Data::Obtainable& obtainable : obtainables)
    {
        shared.push_back(std::make_shared<Data::Obtainable>(obtainable));
    }
    return shared;
}

// Null entries are dropped, so a stored price with a gap charges just the entries that remain.
std::vector<Data::Obtainable> Plain(const std::vector<std::shared_ptr<Data::Obtainable>>& obtainables)
{
    std::vector<Data::Obtainable> plain;
    plain.reserve(obtainables.size());
    for (const auto& obtainable : obtainables)
    {
        if (obtainable != nullptr)
        {
            plain.push_back(*obtainable);
        }
    }
    return plain;
}

} // namespace

// The row must not be null. Members are initialised in declared order, with m_row last, so the id
// and the data are read before the row is moved away.
SalvagerInstance::SalvagerInstance(InventoryRow salvagerRow, GameDataRef gameDataRef)
    : NamedResourceInstance(salvagerRow->subType, std::move(gameDataRef)), m_id(salvagerRow->id),
      m_storedData(salvagerRow->GetMetaData<Storage::SalvagerStoredData>()), m_row(std::move(salvagerRow))
{
    if (m_storedData == nullptr)
    {
        // Fresh data is not attached to the row here; that waits for Save.
        m_storedData = std::make_shared<Storage::SalvagerStoredData>();
    }
}

void SalvagerInstance::AddItems(std::vector<Data::Obtainable>& obtainables, CoreRandom& random,
                                const BoostMap& boostMap, ContextContainer& context, IConditionLibrary& conditions,
                                IInventoryManager& inventory)
{
    const auto definition = GetData();
    const auto gameData = GameDataReference() != nullptr ? GameDataReference()->Ref() : nullptr;
    if (definition == nullptr || gameData == nullptr)
    {
        return;
    }
    const std::int32_t limit =
        definition->itemLimit.has_value() ? Math::Saturate<std::int32_t>(boostMap.GetValue(*definition->itemLimit)) : 0;
    // Counted before merging, so the loop below has a second bound: five entries under a limit of
    // 4 give 4, but if they merge into two stacks the loop ends after 2. Raising a negative limit
    // to 0 keeps the cast from making it a huge count.
    std::size_t wanted = std::min<std::size_t>(obtainables.size(), static_cast<std::size_t>(std::max(limit, 0)));
    Rewards::CollapseStackables(obtainables, *gameData);
    CollectionExtensions::Shuffle(obtainables, random);

    auto& offers = m_storedData->items;
    for (std::size_t j = 0; j < wanted && j < obtainables.size(); ++j)
    {
        const Data::Obtainable& item = obtainables[j];
        std::vector<Data::Obtainable> costs;
        std::vector<Data::Obtainable> premiumCosts;
        // The normal price is worked out before the premium one, and the premium one even for an
        // item that turns out to have no normal price. Both share `random`, so changing this order
        // or skipping a call can shift the later prices.
        if (definition->pricingPolicy != nullptr)
        {
            costs =
                Economy::GetPricingPolicyCosts(*definition->pricingPolicy, item, context, random, boostMap, conditions);
        }
        if (definition->pricingPolicyPremium != nullptr)
        {
            premiumCosts = Economy::GetPricingPolicyCosts(*definition->pricingPolicyPremium, item, context, random,
                                                          boostMap, conditions);
        }
        if (costs.empty())
        {
            // The next item takes the place of one that has no price.
            if (wanted < obtainables.size())
            {
                // With a limit of 2 and five items, an unpriced first item raises this from 2 to
                // 3, and the items at 1 and 2 can be offered.
                ++wanted;
            }
            continue;
        }
        // Only a list exactly at the limit makes room: one already longer, after the limit was boosted down,
        // keeps every offer and grows.
        if (offers.size() == static_cast<std::size_t>(limit) && !offers.empty())
        {
            // Offers are appended, so the oldest is in front: at a limit of 3, A B C and a new D
            // become B C D.
            offers.erase(offers.begin());
        }
        auto offer = std::make_shared<Storage::SalvagerStoredItem>();
        offer->obtainable = std::make_shared<Data::Obtainable>(item);
        offer->costs = Shared(costs);
        offer->premiumCosts = Shared(premiumCosts);
        offers.push_back(std::move(offer));
    }
    const InventoryContext saveScope = inventory.GetContext();
    Save(inventory);
}

bool SalvagerInstance::Purchase(std::int32_t itemIndex, IInventoryManager& inventory, ContextContainer& context,
                                IObjectiveSystem* objectives)
{
    return Buy(itemIndex, false, inventory, context, objectives);
}

bool SalvagerInstance::PurchasePremium(std::int32_t itemIndex, IInventoryManager& inventory, ContextContainer& context)
{
    return Buy(itemIndex, true, inventory, context, nullptr);
}

bool SalvagerInstance::Buy(std::int32_t itemIndex, bool premium, IInventoryManager& inventory,
                           ContextContainer& context, IObjectiveSystem* objectives)
{
    auto& offers = m_storedData->items;
    // A negative index fails the purchase as the server's list access fails it: nothing is logged or changed.
    if (itemIndex < 0)
    {
        throw std::out_of_range(
            Format("Salvager {0} has no offer at index [{1}]", GetDataName().value_or(DefinitionName()), itemIndex));
    }
    if (static_cast<std::size_t>(itemIndex) >= offers.size() ||
        offers[static_cast<std::size_t>(itemIndex)] == nullptr ||
        offers[static_cast<std::size_t>(itemIndex)]->obtainable == nullptr)
    {
        Debug::LogError(Format(premium ? "Salvager {0} was asked to premium purchase item [{1}] but didn't have "
                                         "that many items"
                                       : "Salvager {0} was asked to purchase item [{1}] but didn't have that many "
                                         "items",
                               GetDataName().value_or(DefinitionName()), itemIndex));
        return false;
    }
    // A shared copy of the pointer, so the offer outlives a change to the list during the
    // inventory calls.
    const auto offer = offers[static_cast<std::size_t>(itemIndex)];
    const InventoryContext saveScope = inventory.GetContext();
    // The price is taken entry by entry, as the server takes it: entries paid before one the player falls short
    // of stay paid, and the offer stays.
    if (!inventory.Remove(Plain(premium ? offer->premiumCosts : offer->costs), context))
    {
        return false;
    }
    Data::Obtainable bought = *offer->obtainable;
    const std::int32_t boughtSubType = bought.subType;
    inventory.Add(bought, context);
    if (!premium && objectives != nullptr)
    {
        objectives->Event("StorePurchase", 1, &context, boughtSubType);
    }
    // Later offers move down by one: after index 1 is bought, the offer at 2 answers to 1.
    offers.erase(offers.begin() + itemIndex);
    Save(inventory);
    return true;
}

void SalvagerInstance::Save(IInventoryManager& inventory)
{
    // Attached before the update, so that the inventory is handed a row that already carries the
    // changed offers.
    m_row->SetMetaData(m_storedData);
    inventory.Update(m_row);
}

} // namespace Core
