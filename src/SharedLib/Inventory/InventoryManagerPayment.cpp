// What a player can afford, and paying and removing by amount or by row.

#include <algorithm>
#include <limits>

#include "CoreLib/Log/Debug.h"
#include "CoreLib/Math/Arithmetic.h"
#include "SharedLib/Inventory/InventoryManager.h"

namespace Core
{
namespace
{

constexpr std::string_view CONSUME_EVENT = "Consume";

// The costs of a payment summed per pair, in the order the pairs first appear.
std::vector<Data::Obtainable> SummedPerPair(std::span<const Data::Obtainable> costs)
{
    std::vector<Data::Obtainable> summed;
    summed.reserve(costs.size());
    for (const Data::Obtainable& cost : costs)
    {
        auto same = std::find_if(summed.begin(), summed.end(), [&cost](const Data::Obtainable& entry)
                                 { return entry.type == cost.type && entry.subType == cost.subType; });
        if (same == summed.end())
        {
            summed.emplace_back(cost.type, cost.subType, cost.amount);
        }
        else
        {
            same->amount = Math::WrappingAdd(same->amount, cost.amount);
        }
    }
    return summed;
}

} // namespace

// Affordability

bool InventoryManager::CanAfford(const Data::Obtainable& obtainable) const
{
    return GetCurrent(obtainable.type, obtainable.subType).amount >= obtainable.amount;
}

bool InventoryManager::CanAfford(const Data::Obtainable& obtainable,
                                 std::optional<Data::Obtainable>& couldNotAfford) const
{
    couldNotAfford.reset();
    const std::int64_t owned = GetCurrent(obtainable.type, obtainable.subType).amount;
    if (owned >= obtainable.amount)
    {
        return true;
    }
    couldNotAfford = Data::Obtainable(obtainable.type, obtainable.subType, obtainable.amount - owned);
    return false;
}

bool InventoryManager::CanAfford(std::span<const Data::Obtainable> costs) const
{
    std::vector<Data::Obtainable> missing;
    return CanAfford(costs, missing);
}

bool InventoryManager::CanAfford(std::span<const Data::Obtainable> costs,
                                 std::vector<Data::Obtainable>& couldNotAfford) const
{
    // Two entries of one pair are paid from the same rows: testing each alone would let a list through that
    // `Remove` then cannot pay, half paid and with saving stopped.
    couldNotAfford.clear();
    for (const Data::Obtainable& cost : SummedPerPair(costs))
    {
        std::optional<Data::Obtainable> missing;
        if (!CanAfford(cost, missing))
        {
            couldNotAfford.push_back(*missing);
        }
    }
    return couldNotAfford.empty();
}

float InventoryManager::GetAffordabiliy(const Data::Obtainable& obtainable) const
{
    const std::int64_t owned = GetCurrent(obtainable.type, obtainable.subType).amount;
    if (owned <= 0)
    {
        return 0.0f;
    }
    return static_cast<float>(owned) / static_cast<float>(obtainable.amount);
}

float InventoryManager::GetAffordabiliy(std::span<const Data::Obtainable> obtainables) const
{
    float lowest = std::numeric_limits<float>::max();
    for (const Data::Obtainable& obtainable : obtainables)
    {
        lowest = std::min(lowest, GetAffordabiliy(obtainable));
    }
    return lowest;
}

// Paying and removing

bool InventoryManager::Pay(std::span<const Data::Obtainable> costs, ContextContainer& context)
{
    if (!CanAfford(costs))
    {
        return false;
    }
    const InventoryContext saveScope = GetContext();
    for (const Data::Obtainable& cost : costs)
    {
        // A cost boosted down to nothing is paid by paying nothing; taking 0 of a thing never owned would be
        // an impossible removal.
        if (cost.amount != 0 && !Remove(cost, context))
        {
            return false;
        }
    }
    return true;
}

bool InventoryManager::Remove(const Data::Obtainable& obtainable, ContextContainer& context)
{
    if (GetCurrent(obtainable.type, obtainable.subType).amount < obtainable.amount)
    {
        ErrorDetected();
        Debug::LogError("Tried to remove more of a thing than a player had");
        return false;
    }
    const InventoryBag& bag = Session().Bag();
    const auto kind = bag.find(obtainable.type);
    if (kind == bag.end())
    {
        ErrorDetected();
        Debug::LogError("Tried to remove something that didn't even have its Type in the Inventory Bag! Type: " +
                        std::to_string(obtainable.type));
        return false;
    }
    const auto definition = kind->second.find(obtainable.subType);
    if (definition == kind->second.end())
    {
        ErrorDetected();
        Debug::LogError("Tried to remove something that didn't have its SubType in the Inventory Bag! SubType: " +
                        std::to_string(obtainable.subType));
        return false;
    }

    // Walk a copy: whole rows leave the bag's list as they are paid, and the walk goes on with the next one.
    const InventoryRows rows = *definition->second;
    std::int64_t rest = obtainable.amount;
    for (const InventoryRow& row : rows)
    {
        if (row->value < rest)
        {
            Remove(row, context);
            rest -= row->value;
            continue;
        }
        row->value -= rest;
        if (row->value <= 0)
        {
            // The row's "Consume" then carries its value, now 0, rather than the amount taken: the server
            // raises the same, and objectives count what it counts.
            Remove(row, context);
        }
        else
        {
            RaiseObjectiveEvent(CONSUME_EVENT, rest, context, obtainable.subType);
            Update(row);
        }
        break;
    }
    return true;
}

bool InventoryManager::Remove(std::span<const Data::Obtainable> obtainables, ContextContainer& context)
{
    for (const Data::Obtainable& obtainable : obtainables)
    {
        if (!Remove(obtainable, context))
        {
            return false;
        }
    }
    return true;
}

bool InventoryManager::Remove(const InventoryRow& row, ContextContainer& context)
{
    Session().RemoveInventoryItem(row->id);
    Storage().QueueDelete(row);
    RaiseObjectiveEvent(CONSUME_EVENT, row->value, context, row->subType);
    return true;
}

} // namespace Core
