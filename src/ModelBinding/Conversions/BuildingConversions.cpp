/*
 * Turns buildings, their collections and their upgrades into dictionaries that views can show. The
 * building's conversion is the entry to the rest: it converts the collections as a list, then
 * walks the definition's upgrades and gives each either the conversion of its built instance or an
 * entry made here for level 0. Both ways share the conversion of a single upgrade level, which
 * adds the condition and the price. The conversions move to the main thread before they touch game
 * state, and missing definitions end them with an exception.
 */
#include <cmath>

#include "CoreLib/Tasks/ThreadSwitch.h"
#include "ModelBinding/Conversions/ConversionServices.h"
#include "ModelBinding/Conversions/DisplayKeys.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "ModelBinding/States/DeltaTime.h"
#include "SharedLib/Buildings/BuildingCollectionInstance.h"
#include "SharedLib/Buildings/BuildingInstance.h"
#include "SharedLib/Buildings/BuildingUpgradeInstance.h"
#include "SharedLib/Data/RewardConversion.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "TypeModel/Buildings/BuildingCollectionDefinition.h"
#include "TypeModel/Buildings/BuildingDefinition.h"
#include "TypeModel/Definitions/ConditionData.h"
#include "TypeModel/Economy/ObtainablesDefinition.h"

namespace ModelBinding
{

namespace Keys = DisplayKeys;
using namespace Conversions;

namespace
{

// A missing cost definition gives an empty list, so callers can convert and check prices without a
// null test of their own.
std::vector<Core::Data::BoostableObtainable>
ListOf(const Core::Data::DefinitionPtr<Core::Data::ObtainablesDefinition>& costs)
{
    if (costs == nullptr)
    {
        return {};
    }
    return {costs->obtainables.begin(), costs->obtainables.end()};
}

// The returned pointer shares ownership of the asset while pointing at the dictionary inside it. A
// view that holds the dictionary thereby keeps the asset alive, and nothing is copied. The asset
// must not be null, which GetAestheticData ensures by throwing instead.
Core::Value SharedDictionary(const std::shared_ptr<EngineLib::AestheticData>& aesthetic)
{
    // The asset's own dictionary, shared with its other holders and never written by views.
    return Core::Value(
        std::shared_ptr<Core::ValueMap>(aesthetic, const_cast<Core::ValueMap*>(&aesthetic->ToDictionary())));
}

} // namespace

Core::Task<DisplayDictionary> ToModeContextConversions::ToModelContext(std::shared_ptr<Core::BuildingInstance> building,
                                                                       bool populateChildren)
{
    co_await Core::ToMainThread{};
    const auto inventory = Require<Core::IInventoryManager>();
    const auto definition = building->GetData();
    if (definition == nullptr)
    {
        throw std::runtime_error("A building without its definition cannot be shown");
    }
    DisplayDictionary dictionary = NewDictionary(8);
    if (!definition->aesthetic.str().empty())
    {
        Put(*dictionary, Keys::AESTHETIC, SharedDictionary(co_await GetAestheticData(definition->aesthetic.str())));
    }
    Put(*dictionary, Keys::INSTANCE, Core::Value(building));
    Put(*dictionary, Keys::BUILDING_NAME, Core::Value(definition->name.str()));
    // The short form stops here, with the look, the instance and the name; it has neither the
    // COLLECTIONS nor the UPGRADES key.
    if (!populateChildren)
    {
        co_return dictionary;
    }
    Put(*dictionary, Keys::COLLECTIONS, Core::Value(co_await ToModelContext(building->collections, building)));
    DisplayList upgrades = NewList(definition->upgrades.size());
    Put(*dictionary, Keys::UPGRADES, Core::Value(upgrades));
    // The definition sets the content and order of the list, not the building: an upgrade that
    // nobody has built still gets its entry, in its place among the others.
    const std::size_t count = definition->upgrades.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        const auto upgrade = definition->upgrades.at(i);
        if (upgrade == nullptr)
        {
            throw std::runtime_error("The building [" + definition->name.str() +
                                     "] lists an upgrade without its definition");
        }
        // The built instance is found by the name of its definition, and the first match ends the
        // search. An instance without a definition that comes before the match fails the whole
        // conversion, because it cannot be compared.
        std::shared_ptr<Core::BuildingUpgradeInstance> built;
        for (const auto& candidate : building->upgrades)
        {
            const auto candidateDefinition = candidate != nullptr ? candidate->GetData() : nullptr;
            if (candidateDefinition == nullptr)
            {
                throw std::runtime_error("The building [" + definition->name.str() +
                                         "] holds an upgrade without its definition");
            }
            if (candidateDefinition->name.str() == upgrade->name.str())
            {
                built = candidate;
                break;
            }
        }
        if (built != nullptr)
        {
            upgrades->push_back(Core::Value(co_await ToModelContext(built, building)));
            continue;
        }
        DisplayDictionary entry = NewDictionary();
        // Level 0 means not yet built, which makes level 1 the next level in the lines below.
        // There is no CURRENT_LEVEL key in such an entry.
        Put(*entry, Keys::LEVEL, Core::Value(std::int32_t{0}));
        Put(*entry, Keys::UPGRADE_NAME, Core::Value(upgrade->name.str()));
        co_await PopulateDisplayDataAsync(entry, upgrade->name.str());
        const Core::Data::BuildingUpgradeLevel* first =
            upgrade->levels.has_value() ? upgrade->levels->Find(1) : nullptr;
        // The fault is logged but the upgrade stays in the list, with its level, name and display
        // data. It then lacks the keys for the next level and for affording it.
        if (first == nullptr)
        {
            Core::Debug::LogError("We have a BuildingUpgrade that doesn't have a Level 1?! [" + upgrade->name.str() +
                                  "]");
            upgrades->push_back(Core::Value(entry));
            continue;
        }
        Put(*entry, Keys::NEXT_LEVEL, Core::Value(co_await ToModelContext(*first, building)));
        Put(*entry, Keys::CAN_AFFORD_PREMIUM, Core::Value(false));
        // An upgrade not yet built shows its first price unboosted, as the purchase of level 1 takes it.
        const Core::BoostMap noBoosts;
        const auto costs = Core::Data::DictionaryExtensions::Convert(ListOf(first->costs), noBoosts);
        // Filled by the check below. The COSTS_MISSING key is written only when the purchase is
        // refused and there is something to name, so its absence does not by itself mean that the
        // upgrade can be bought.
        std::vector<Core::Data::Obtainable> missing;
        const bool canUpgrade = inventory->CanAfford(costs, missing);
        Put(*entry, Keys::CAN_UPGRADE, Core::Value(canUpgrade));
        if (!canUpgrade && !missing.empty())
        {
            Put(*entry, Keys::COSTS_MISSING, Core::Value(co_await ToModelContext(missing)));
        }
        upgrades->push_back(Core::Value(entry));
    }
    co_return dictionary;
}

// Describes one collection of a building: how much can be taken, whether it can be taken now, and
// a timer over the running cooldown. The building must not be null, since its state decides the
// amount and the waiting time.
Core::Task<DisplayDictionary>
ToModeContextConversions::ToModelContext(std::shared_ptr<Core::BuildingCollectionInstance> collection,
                                         std::shared_ptr<Core::BuildingInstance> building)
{
    co_await Core::ToMainThread{};
    const auto& definition = collection->GetNamedResource();
    if (definition == nullptr)
    {
        throw std::runtime_error("A building collection without its definition cannot be shown");
    }
    const std::int64_t seconds = collection->SecondsForNextCollection(*building);
    const Core::BoostMap empty;
    // A building without a boost map is read through an empty one. The reference is not used after
    // the await further down, so a boost map exchanged during the load cannot leave it dangling
    // here.
    const Core::BoostMap& boosts = building->boostMap != nullptr ? *building->boostMap : empty;
    const double cooldown =
        definition->cooldownSeconds.has_value() ? boosts.GetValue(*definition->cooldownSeconds) : 0.0;
    const double limit = definition->limit.has_value() ? boosts.GetValue(*definition->limit) : 0.0;
    const std::int64_t collectable = collection->GetAmountCollectable(*building);
    DisplayDictionary dictionary = NewDictionary();
    Put(*dictionary, Keys::INSTANCE, Core::Value(building));
    Put(*dictionary, Keys::NUM_COLLECTABLE, Core::Value(collectable));
    Put(*dictionary, Keys::NUM_COLLECTABLE_MORE_THAN_ONE, Core::Value(collectable > 1));
    // The boosted limit may have a fraction, which is cut off: 4.9 is shown as 4. A definition
    // without a limit shows 0.
    Put(*dictionary, Keys::NUM_COLLECT_MAX, Core::Value(static_cast<std::int32_t>(std::trunc(limit))));
    // No seconds left to wait is what makes a collection ready; the amount collectable is not
    // asked here.
    Put(*dictionary, Keys::CAN_COLLECT, Core::Value(seconds == 0));
    const std::int64_t now = UtcNowMilliseconds();
    // Whole seconds, to match the waiting time that it is subtracted from below.
    const auto whole = static_cast<std::int64_t>(std::trunc(cooldown));
    // The start is worked out backwards from the end, so that the timer spans the full cooldown.
    // With now at 1,000,000, a cooldown of 60.7 and 20 seconds left, it runs from 1,000,000 + (20
    // - 60) * 1000 = 960,000 to 1,020,000: 60 seconds, of which 40 have passed.
    Put(*dictionary, Keys::TIMER,
        Core::Value(std::make_shared<DeltaTime>(now + (seconds - whole) * 1000, now + seconds * 1000)));
    if (!definition->aesthetic.str().empty())
    {
        Put(*dictionary, Keys::AESTHETIC, SharedDictionary(co_await GetAestheticData(definition->aesthetic.str())));
    }
    co_return dictionary;
}

Core::Task<DisplayList>
ToModeContextConversions::ToModelContext(std::vector<std::shared_ptr<Core::BuildingCollectionInstance>> collections,
                                         std::shared_ptr<Core::BuildingInstance> building)
{
    // The building is captured by value because this function is no coroutine: its parameters are
    // gone once it has handed back the task.
    return ConvertEach(std::move(collections),
                       [building](const std::shared_ptr<Core::BuildingCollectionInstance>& collection)
                       { return ToModelContext(collection, building); });
}

// The level is taken by value, so the coroutine has its own copy to read after each suspension,
// whatever becomes of the caller's.
Core::Task<DisplayDictionary> ToModeContextConversions::ToModelContext(Core::Data::BuildingUpgradeLevel upgradeLevel,
                                                                       std::shared_ptr<Core::BuildingInstance> building)
{
    co_await Core::ToMainThread{};
    DisplayDictionary dictionary = NewDictionary(8);
    co_await PopulateCondition(dictionary, upgradeLevel.condition.str(), Core::Value(building), 1);
    // A level without a cost definition gets neither COSTS nor CAN_AFFORD; a view must not take
    // the missing key for a refusal.
    if (upgradeLevel.costs != nullptr)
    {
        const auto costs = ListOf(upgradeLevel.costs);
        Put(*dictionary, Keys::COSTS, Core::Value(co_await ToModelContext(costs, building->boostMap)));
        // The price shown and the price checked use the same boosts of the building, so the two
        // agree. A missing map counts as no boosts.
        const Core::BoostMap empty;
        Put(*dictionary, Keys::CAN_AFFORD,
            Core::Value(Require<Core::IInventoryManager>()->CanAfford(Core::Data::DictionaryExtensions::Convert(
                costs, building->boostMap != nullptr ? *building->boostMap : empty))));
    }
    co_return dictionary;
}

// Describes an upgrade that has been built: its present level, whether it can rise and, if not,
// why, and then the next level with its ordinary and premium price. The keys after
// UPGRADABLE_STATE depend on there being a next level.
Core::Task<DisplayDictionary>
ToModeContextConversions::ToModelContext(std::shared_ptr<Core::BuildingUpgradeInstance> upgradeInstance,
                                         std::shared_ptr<Core::BuildingInstance> building)
{
    co_await Core::ToMainThread{};
    const auto definition = upgradeInstance->GetData();
    const auto buildingDefinition = building->GetData();
    if (definition == nullptr || buildingDefinition == nullptr)
    {
        throw std::runtime_error("An upgrade without its definitions cannot be shown");
    }
    DisplayDictionary dictionary = NewDictionary();
    co_await PopulateDisplayDataAsync(dictionary, definition->name.str());
    Put(*dictionary, Keys::UPGRADE_NAME, Core::Value(definition->name.str()));
    Put(*dictionary, Keys::INSTANCE, Core::Value(building));
    DisplayDictionary buildingDisplay = NewDictionary();
    co_await PopulateDisplayDataAsync(buildingDisplay, buildingDefinition->name.str());
    Put(*dictionary, Keys::BUILDING, Core::Value(buildingDisplay));
    Put(*dictionary, Keys::LEVEL, Core::Value(upgradeInstance->level));
    const Core::Data::BuildingUpgradeLevel* current = upgradeInstance->GetCurrentLevelData();
    // A built upgrade must have data for the level it stands at. Unlike a missing first level of
    // an unbuilt one, which is logged, this ends the conversion.
    if (current == nullptr)
    {
        throw std::runtime_error("The upgrade [" + definition->name.str() + "] has no entry for its level " +
                                 std::to_string(upgradeInstance->level));
    }
    Put(*dictionary, Keys::CURRENT_LEVEL, Core::Value(co_await ToModelContext(*current, building)));
    // May stay unset or come back empty, which is why both are tested before costs are given as
    // the reason for a refusal.
    std::optional<std::vector<Core::Data::Obtainable>> missing;
    const bool canUpgrade = upgradeInstance->CanUpgrade(*building, false, missing);
    const bool blockedByCosts = !canUpgrade && missing.has_value() && !missing->empty();
    if (blockedByCosts)
    {
        Put(*dictionary, Keys::COSTS_MISSING, Core::Value(co_await ToModelContext(*missing)));
    }
    Put(*dictionary, Keys::CAN_UPGRADE, Core::Value(canUpgrade));
    const Core::Data::BuildingUpgradeLevel* next = upgradeInstance->GetNextLevelData();
    // The order of the tests matters, as more than one can hold. The top level is tested before
    // the costs, so a finished upgrade reads "MaxLevel" even if costs were reported missing.
    // "ConditionFailed" is what remains when no other reason fits.
    if (canUpgrade)
    {
        Put(*dictionary, Keys::UPGRADABLE_STATE, Core::Value("CanUpgrade"));
    }
    else if (upgradeInstance->level == upgradeInstance->GetMaxLevel())
    {
        Put(*dictionary, Keys::UPGRADABLE_STATE, Core::Value("MaxLevel"));
    }
    else if (blockedByCosts)
    {
        Put(*dictionary, Keys::UPGRADABLE_STATE, Core::Value("CanNotAfford"));
    }
    else
    {
        Put(*dictionary, Keys::UPGRADABLE_STATE, Core::Value("ConditionFailed"));
        // Without a next level or a loadout there is no condition to show; a next level whose condition has no
        // definition is a fault of the data, and fails the conversion.
        const auto player = PlayerEntity();
        if (next != nullptr && player != nullptr && player->context)
        {
            const auto condition = GameData()->GetData<Core::Data::ConditionData>(next->condition.str(), false);
            if (condition == nullptr)
            {
                throw std::runtime_error("The next level of the upgrade [" + definition->name.str() +
                                         "] names the condition [" + next->condition.str() + "], which does not exist");
            }
            Put(*dictionary, Keys::CONDITION, Core::Value(co_await ToModelContext(condition, player->context.Get())));
        }
    }
    // With nothing to rise to, the result ends here, without NEXT_LEVEL and without the premium
    // keys.
    if (next == nullptr)
    {
        co_return dictionary;
    }
    Put(*dictionary, Keys::NEXT_LEVEL, Core::Value(co_await ToModelContext(*next, building)));
    // No premium price means that the premium way is closed, not that it is free. Without this
    // branch an empty list of costs would go to the inventory's check.
    if (next->costsPremium == nullptr)
    {
        Put(*dictionary, Keys::CAN_AFFORD_PREMIUM, Core::Value(false));
        co_return dictionary;
    }
    const auto premium = ListOf(next->costsPremium);
    const Core::BoostMap empty;
    Put(*dictionary, Keys::CAN_AFFORD_PREMIUM,
        Core::Value(Require<Core::IInventoryManager>()->CanAfford(Core::Data::DictionaryExtensions::Convert(
            premium, building->boostMap != nullptr ? *building->boostMap : empty))));
    Put(*dictionary, Keys::PREMIUM_COSTS, Core::Value(co_await ToModelContext(premium, building->boostMap)));
    co_return dictionary;
}

} // namespace ModelBinding
