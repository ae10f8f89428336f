/*
 * Counts the whole cooldown periods since the last collection and turns them into goods in the
 * inventory. Collect takes its count from GetAmountCollectable, tests the condition, grants each
 * period's goods in turn, may add the advert exchange, then restarts the timer and saves the
 * building's row. lastCollectedSeconds is both the start of the timer and the seed of the draws,
 * so it must keep its old value until the generator is made.
 */
#include "SharedLib/Buildings/BuildingCollectionInstance.h"

#include <algorithm>
#include <memory>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Math/Arithmetic.h"
#include "CoreLib/Random/CoreRandom.h"
#include "SharedLib/Buildings/BuildingInstance.h"
#include "SharedLib/Conditions/IConditionLibrary.h"
#include "SharedLib/Data/RewardConversion.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "SharedLib/Leaderboards/CoreLeaderboardObjectiveManager.h"
#include "SharedLib/Probability/IProbability.h"

namespace Core
{
namespace
{

// A number the definition leaves out counts as 0, so a collection without a cooldown or a limit
// has nothing to collect.
double Boosted(const std::optional<Data::BoostableNumber>& number, const BuildingInstance& building)
{
    if (!number.has_value())
    {
        return 0.0;
    }
    return building.boostMap != nullptr ? building.boostMap->GetValue(*number) : number->value;
}

} // namespace

BuildingCollectionInstance::BuildingCollectionInstance(
    Data::DefinitionPtr<Data::BuildingCollectionDefinition> definition, std::int64_t lastCollected)
    : lastCollectedSeconds(lastCollected), data(std::move(definition))
{
}

// With a cooldown of 3600, 1000 seconds elapsed leave 2600. A clock 100 seconds behind the last
// collection gives -100 elapsed and a wait of 3700.
std::int64_t BuildingCollectionInstance::SecondsForNextCollection(const BuildingInstance& building) const
{
    if (data == nullptr)
    {
        return 0;
    }
    const std::int64_t elapsed = Math::WrappingSub(building.Services().NowSeconds(), lastCollectedSeconds);
    const std::int64_t cooldown = Math::Saturate<std::int64_t>(Boosted(data->cooldownSeconds, building));
    return elapsed <= cooldown ? cooldown - elapsed : 0;
}

// Integer division drops the unfinished period: with a cooldown of 3600 and a limit of 5, 9000
// seconds give 2, and 36000 give 10, cut to 5. The cooldown of 0 is turned away first because it
// is the divisor.
std::int64_t BuildingCollectionInstance::GetAmountCollectable(const BuildingInstance& building) const
{
    if (data == nullptr)
    {
        return 0;
    }
    const std::int64_t cooldown = Math::Saturate<std::int64_t>(Boosted(data->cooldownSeconds, building));
    if (cooldown == 0)
    {
        return 0;
    }
    const std::int64_t elapsed = Math::WrappingSub(building.Services().NowSeconds(), lastCollectedSeconds);
    const std::int64_t limit = Math::Saturate<std::int64_t>(Boosted(data->limit, building));
    return std::min(elapsed / cooldown, limit);
}

std::optional<std::vector<Data::Obtainable>>
BuildingCollectionInstance::Collect(BuildingInstance& building, ContextContainer& context, bool adWatched)
{
    const BuildingServices& services = building.Services();
    const std::int64_t amount = GetAmountCollectable(building);
    // The amount is 0 when data is null, so the code past this test can read data without checking
    // it again.
    if (amount < 1 || services.inventory == nullptr)
    {
        return std::nullopt;
    }
    if (services.leaderboardObjectives != nullptr)
    {
        services.leaderboardObjectives->VerifyRegisteredObjectives(context);
    }
    // A condition with no library to judge it counts as failed. The timer is left alone, so the
    // same periods can still be collected later.
    if (!data->condition.str().empty() &&
        (services.conditions == nullptr || !services.conditions->Evaluate(data->condition.str(), context)))
    {
        return std::nullopt;
    }
    IInventoryManager& inventory = *services.inventory;
    const InventoryContext saveScope = inventory.GetContext();
    const BoostMap unboosted;
    const BoostMap& boosts = building.boostMap != nullptr ? *building.boostMap : unboosted;

    ContextHandle child = context.CreateChild();
    // Made once, outside the loop, so the periods continue one sequence; a generator made per
    // period would start from the same seed each time.
    child->Set(Data::Consts::Random,
               Value(std::make_shared<CoreRandom>(static_cast<std::uint64_t>(lastCollectedSeconds))));
    child->Set(Data::Consts::BoostMap, Value(building.boostMap));
    child->Set(Data::Consts::Source, Value(building.shared_from_this()));
    const std::int32_t level = Math::Saturate<std::int32_t>(Boosted(data->level, building));
    const auto gameData = building.GameDataReference() != nullptr ? building.GameDataReference()->Ref() : nullptr;

    std::vector<Data::Obtainable> granted;
    auto grant = [&](std::vector<Data::Obtainable> goods)
    {
        for (Data::Obtainable& good : goods)
        {
            // Goods for which Add returns null are left out of the result, so a collection that
            // went through can still return an empty list.
            if (inventory.Add(good, *child) != nullptr)
            {
                granted.push_back(good);
            }
        }
    };
    // The tree is drawn anew for each period, so 3 periods mean 3 draws; multiplying a single draw
    // by the amount would give different goods.
    for (std::int64_t period = 0; period < amount; ++period)
    {
        if (data->rewards != nullptr)
        {
            grant(Data::DictionaryExtensions::Convert(data->rewards->obtainables, boosts));
        }
        if (!data->rewardTree.str().empty() && services.probability != nullptr && gameData != nullptr)
        {
            grant(services.probability->GenerateObtainables(data->rewardTree.str(), *child, *gameData, nullptr, nullptr,
                                                            level));
        }
    }
    if (adWatched && !data->adViewCost.empty() && !data->adViewRewards.empty())
    {
        // An ad cost that cannot be paid skips only the exchange; the collection itself stands. The cost is taken
        // entry by entry, as the server takes it; the action offers the advert only when the cost is affordable.
        if (inventory.Remove(Data::DictionaryExtensions::Convert(data->adViewCost, boosts), *child))
        {
            std::vector<Data::Obtainable> adRewards = Data::DictionaryExtensions::Convert(data->adViewRewards, boosts);
            inventory.Add(adRewards, *child);
            granted.insert(granted.end(), adRewards.begin(), adRewards.end());
        }
    }
    // Kept: the whole interval restarts, so time beyond the collected periods is lost, as on the server.
    lastCollectedSeconds = services.NowSeconds();
    inventory.Update(building.ConvertToInventory());
    return granted;
}

} // namespace Core
