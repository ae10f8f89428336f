/*
 * Turns resources, inventory rows, obtainables, boosts, recipe results and unit stats into
 * dictionaries keyed by DisplayKeys, or into lists of them. Each conversion written out as a
 * coroutine awaits Core::ToMainThread before it touches game data, the session or the player.
 * Larger conversions build on smaller ones: a recipe result converts its costs through the
 * boostable overload, which resolves boosts and then calls the plain obtainable overload. Display
 * data must be populated before the stackable, level and undiscovered steps, because they read the
 * AESTHETIC entry. Missing definitions mostly throw, while a missing player sometimes just ends
 * the conversion early with a shorter row.
 */
#include <algorithm>
#include <cmath>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Tasks/ThreadSwitch.h"
#include "CoreLib/Text/Format.h"
#include "EngineLib/Assets/IndirectAsset.h"
#include "EngineLib/Model/BlackboardValueEventData.h"
#include "ModelBinding/Conversions/ConversionServices.h"
#include "ModelBinding/Conversions/DisplayKeys.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "ModelBinding/Session/SessionData.h"
#include "SharedLib/Data/RewardConversion.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Entities/IEntityManager.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "TypeModel/Definitions/GlobalData.h"
#include "TypeModel/Economy/Boost.h"
#include "TypeModel/Economy/ChoiceBoxDefinition.h"
#include "TypeModel/Economy/ObtainablesDefinition.h"
#include "TypeModel/Progression/AchievementDefinition.h"
#include "TypeModel/Progression/DifficultyData.h"
#include "TypeModel/Progression/ObjectiveDefinition.h"
#include "TypeModel/Progression/QuestDefinition.h"
#include "TypeModel/Stored/StoredData.h"

namespace ModelBinding
{

namespace Keys = DisplayKeys;
using namespace Conversions;
namespace Consts = Core::Data::Consts;

namespace
{

// Derives STACKABLE from the aesthetic already in the dictionary, so it has to run after the
// display data is populated. A row without an aesthetic, or whose aesthetic does not ask for a
// level, counts as stackable.
void PutStackable(Core::ValueMap& dictionary)
{
    const DisplayDictionary aesthetic = FindDictionary(dictionary, Keys::AESTHETIC);
    const bool showsLevel = aesthetic != nullptr && IsTrue(Find(*aesthetic, Keys::DISPLAY_LEVEL));
    Put(dictionary, Keys::STACKABLE, Core::Value(!showsLevel));
}

// Adapts a list task to a task of Core::Value, the form in which the unscaled quest rewards are
// handed to PendingValue. The list is awaited inside this coroutine, so the caller does not have
// to wait for it.
Core::Task<Core::Value> Boxed(Core::Task<DisplayList> list)
{
    DisplayList result = co_await list;
    co_return Core::Value(result);
}

} // namespace

// Builds the display dictionary of a resource definition. The context is optional and matters only
// for the description: a Source entity found in it supplies the boosts, otherwise the player does.
// With neither, or without a description id, no DESCRIPTION is written here.
Core::Task<DisplayDictionary> ToModeContextConversions::ToModelContext(Definition<Core::Data::NamedResource> resource,
                                                                       Core::ContextContainer* context)
{
    co_await Core::ToMainThread{};
    const auto gameData = GameData();
    auto package = gameData->GetData<Core::Data::DisplayPackageData>(resource->name.str(), false);
    // The resource's own package wins. The one named by copyFrom is looked up only when there is
    // none and copyFrom is set, so a copied resource can go without a package of its own.
    if (package == nullptr && !resource->copyFrom.str().empty())
    {
        package = gameData->GetData<Core::Data::DisplayPackageData>(resource->copyFrom.str(), false);
    }
    DisplayDictionary dictionary;
    // The outcome of the fetch is not tested, and the next statement dereferences the dictionary.
    // The code therefore counts on having one here whether or not the cache knew the resource.
    TryFetchFromCache(resource.get(), dictionary);
    Put(*dictionary, Keys::CONTEXT, ObjectValue(resource));
    if (!resource->aesthetic.str().empty())
    {
        // GetAestheticData tries the resource's own address first and falls back to the base aesthetic.
        const auto aesthetic = co_await GetAestheticData(resource->aesthetic.str());
        // The asset's own dictionary, shared by all its holders: readers never write into it.
        auto shared =
            std::shared_ptr<Core::ValueMap>(aesthetic, const_cast<Core::ValueMap*>(&aesthetic->ToDictionary()));
        // Both keys get the same pointer. It was made with the aliasing constructor of shared_ptr,
        // so it points at the map but shares ownership of the aesthetic, which keeps the asset
        // object alive as long as a row holds the map.
        Put(*dictionary, Keys::DISPLAY, Core::Value(shared));
        Put(*dictionary, Keys::AESTHETIC, Core::Value(shared));
    }
    const std::string descriptionId = PackageEntry(package.get(), Keys::LOC_DESC_ID);
    if (package != nullptr && !descriptionId.empty())
    {
        std::shared_ptr<Core::EntityInstance> source;
        if (context != nullptr)
        {
            // A context without a Source entity leaves source null, and the description then falls
            // through to the player branch, which uses a child of the player's context instead of
            // the one passed in.
            Core::ContextRead<Core::EntityInstance> read;
            if (context->TryGetValueAs<Core::EntityInstance>(Consts::Source, read))
            {
                source = read;
            }
        }
        if (source != nullptr)
        {
            Put(*dictionary, Keys::DESCRIPTION,
                Core::Value(co_await DataDescription(descriptionId, context, source->boostMap, gameData)));
        }
        else if (const auto player = PlayerEntity(); player != nullptr && player->context)
        {
            // The player fills all three roles here. They are set on a child context rather than
            // on the player's own, which other code works with as well.
            Core::ContextHandle child = player->context->CreateChild();
            child->Set(Consts::Target, Core::Value(player));
            child->Set(Consts::Source, Core::Value(player));
            child->Set(Consts::Origin, Core::Value(player));
            Put(*dictionary, Keys::DESCRIPTION,
                Core::Value(co_await DataDescription(descriptionId, child.Get(), player->boostMap, gameData)));
        }
    }
    co_return dictionary;
}

Core::Task<DisplayDictionary> ToModeContextConversions::ToModelContext(Core::Data::DataDictionary<std::string> contents)
{
    co_await Core::ToMainThread{};
    DisplayDictionary dictionary = NewDictionary(contents.Count());
    contents.ForEach([&](std::string_view key, const std::string& value)
                     { Put(*dictionary, key, Core::Value(value)); });
    co_return dictionary;
}

// Builds the row of one inventory item: first the keys common to all types, then extra ones for
// objectives, choice boxes and scrolls. Any other type returns with the common keys alone.
Core::Task<DisplayDictionary>
ToModeContextConversions::ToModelContext(std::shared_ptr<Core::Storage::InventoryInstance> item)
{
    co_await Core::ToMainThread{};
    DisplayDictionary dictionary = NewDictionary(4);
    co_await PopulateDisplayDataAsync(dictionary, item->subType);
    Put(*dictionary, Keys::LEVEL, Core::Value(item->level));
    Put(*dictionary, Keys::AMOUNT, Core::Value(item->value));
    Put(*dictionary, Keys::ID, Core::Value(item->id));
    Put(*dictionary, Keys::INSTANCE, Core::Value(item));
    PutStackable(*dictionary);

    const auto gameData = GameData();
    if (item->type == Consts::Objective)
    {
        const auto player = PlayerEntity();
        // Without a player there is no context to describe the objective in. The row is still
        // returned with its common keys, but lacks the description, target, progress and rewards,
        // so readers must cope with their absence.
        if (player == nullptr || !player->context)
        {
            co_return dictionary;
        }
        Core::ContextHandle child = player->context->CreateChild();
        child->Set(Consts::Objective, Core::Value(item));
        child->Set(Consts::Level, Core::Value(item->level));
        const auto package = gameData->GetData<Core::Data::DisplayPackageData>(item->subType);
        if (package == nullptr)
        {
            throw std::runtime_error("An objective row without a display package cannot be shown");
        }
        const auto stored = item->GetMetaData<Core::Storage::ObjectiveStoredData>();
        // The stored data links the row to its owner: managerId tells quest from achievement, and
        // id names the definition whose rewards are shown.
        if (stored == nullptr)
        {
            throw std::runtime_error("An objective row without its stored data names no quest or achievement");
        }
        const auto boosts = GlobalBoostMap();
        Put(*dictionary, Keys::DESCRIPTION,
            Core::Value(co_await DataDescription(PackageEntry(package.get(), Keys::LOC_DESC_ID), child.Get(), boosts,
                                                 gameData)));
        const auto objective = gameData->GetData<Core::Data::ObjectiveDefinition>(item->subType);
        if (objective == nullptr || !objective->targetNumber.has_value())
        {
            throw std::runtime_error("An objective row needs a definition with a target number");
        }
        // The target depends on the level of the row: the base number, the scale value and the
        // scale type go into the calculation together with item->level. An unset scale value
        // counts as 1.0.
        const double scale = objective->targetScaleValue.value_or(1.0);
        const double target = Core::ContextContainer::CalculateValueDirect(
            static_cast<double>(*objective->targetNumber), scale, item->level, objective->targetScaleType.str());
        Put(*dictionary, Keys::AMOUNT_TARGET, Core::Value(target));
        // A zero target would divide by zero; the row then shows as not begun.
        const float percent = target != 0.0 ? static_cast<float>(static_cast<double>(item->value) / target) : 0.0F;
        if (target == 0.0)
        {
            Core::Debug::LogError("Objective [" + objective->name.str() + "] has a target of 0");
        }
        // Progress is stored as a fraction, not as a number out of 100: a value of 3 against a
        // target of 12 gives 0.25. It is not capped, so 15 against 12 gives 1.25.
        Put(*dictionary, Keys::PERCENT_COMPLETE, Core::Value(percent));
        const auto inventory = Require<Core::IInventoryManager>();
        const std::shared_ptr<Core::BoostMap> inventoryBoosts = inventory->SessionData()->GetBoostMap();
        const Core::BoostMap empty;
        // The reference binds either to the session's map or to the local empty one. Both
        // inventoryBoosts and empty are named locals so that they outlive the awaits below, where
        // a temporary would leave the reference dangling.
        const Core::BoostMap& rewardBoosts = inventoryBoosts != nullptr ? *inventoryBoosts : empty;
        if (stored->managerId == Consts::Quest)
        {
            const auto quest = gameData->GetData<Core::Data::QuestDefinition>(stored->id);
            if (quest == nullptr)
            {
                throw std::runtime_error("The quest of an objective row is missing");
            }
            // Scaled rewards are converted for the row's level and awaited, so REWARDS holds the
            // finished list.
            if (quest->scaleRewards)
            {
                Put(*dictionary, Keys::REWARDS,
                    Core::Value(co_await ToModelContext(Core::Data::DictionaryExtensions::Convert(
                        quest->rewards, rewardBoosts, *gameData, item->level))));
            }
            else
            {
                // Unscaled rewards are not awaited. The entry holds a PendingValue around the
                // running conversion, so a reader of REWARDS on a quest row must handle both this
                // form and a plain list.
                Put(*dictionary, Keys::REWARDS,
                    Core::Value(std::make_shared<EngineLib::PendingValue>(Boxed(
                        ToModelContext(Core::Data::DictionaryExtensions::Convert(quest->rewards, rewardBoosts))))));
            }
            Put(*dictionary, Keys::DESIRED_SCREEN, Core::Value("ObjectiveCompletePopup"));
        }
        else if (stored->managerId == Consts::Achievement)
        {
            const auto achievement = gameData->GetData<Core::Data::AchievementDefinition>(stored->id);
            if (achievement == nullptr)
            {
                throw std::runtime_error("The achievement of an objective row is missing");
            }
            // Achievement rewards are converted with a fixed level of 1, whatever the level of the
            // row.
            Put(*dictionary, Keys::REWARDS,
                Core::Value(co_await ToModelContext(
                    Core::Data::DictionaryExtensions::Convert(achievement->rewards, rewardBoosts, *gameData, 1))));
            Put(*dictionary, Keys::DESIRED_SCREEN, Core::Value("AchievementCompletePopup"));
        }
    }
    else if (item->type == Consts::ChoiceBox)
    {
        const auto box = gameData->GetData<Core::Data::ChoiceBoxDefinition>(item->subType);
        const auto player = PlayerEntity();
        if (box == nullptr)
        {
            throw std::runtime_error("The choice box of a row is missing");
        }
        // Without a player to boost it, or a number to boost, the row has no count to show: the conversion
        // fails as a whole rather than hand out a row that silently lacks it.
        if (player == nullptr || player->boostMap == nullptr)
        {
            throw std::runtime_error("A choice box row needs the player's loadout to count its choices");
        }
        if (!box->numChoices.has_value())
        {
            throw std::runtime_error("The choice box [" + box->name.str() + "] has no number of choices");
        }
        // The boosted number is cut toward zero, so a fraction of a choice never counts: a boosted
        // 3.8 shows 3 choices.
        Put(*dictionary, Keys::TOTAL_NUM_CHOICES,
            Core::Value(static_cast<std::int32_t>(std::trunc(player->boostMap->GetValue(*box->numChoices)))));
    }
    else if (item->type == Consts::Scroll)
    {
        const auto player = PlayerEntity();
        if (player == nullptr)
        {
            throw std::runtime_error("A scroll row needs the player's loadout to rate its difficulty");
        }
        const auto global = gameData->GetGlobalTuning();
        // Both levels are cast to float before the division below. A scroll of level 15 against an
        // average of 10 gives 1.5, where integer division would give 1 and could not take the zero
        // average at all.
        const std::int32_t average = Require<Core::IEntityManager>()->GetAverageLevel(*player, "Unit");
        // An empty party (the player may take every monster out of it) has an average level of 0: the ratio is
        // then infinite, and the scroll is shown in the hardest band.
        const float ratio = static_cast<float>(item->level) / static_cast<float>(average);
        const Core::Data::DifficultyData& band = global->GetDifficulty(ratio);
        // The band is a reference obtained from the tuning data. The conversion gets its own
        // shared copy, so it does not depend on how long that reference stays valid.
        Put(*dictionary, Keys::DIFFICULTY,
            Core::Value(co_await ToModelContext(std::make_shared<const Core::Data::DifficultyData>(band))));
    }
    co_return dictionary;
}

Core::Task<DisplayList>
ToModeContextConversions::ToModelContext(std::vector<std::shared_ptr<Core::Storage::InventoryInstance>> items)
{
    // This is a plain function, not a coroutine, so its parameter is gone once the task is
    // returned. The vector is therefore moved into the call instead of being left for the task to
    // refer to.
    return ConvertEach(std::move(items), [](const std::shared_ptr<Core::Storage::InventoryInstance>& item)
                       { return ToModelContext(item); });
}

// Builds the row of a reward or cost that need not exist in the inventory. A missing display
// package is tolerated and only leaves out the name and display data, but a quest must have its
// definition and a package for its objective.
Core::Task<DisplayDictionary> ToModeContextConversions::ToModelContext(Core::Data::Obtainable obtainable)
{
    co_await Core::ToMainThread{};
    const auto gameData = GameData();
    const auto package = gameData->GetData<Core::Data::DisplayPackageData>(obtainable.subType, false);
    DisplayDictionary dictionary;
    TryFetchFromCache(nullptr, dictionary);
    if (package != nullptr)
    {
        Put(*dictionary, Keys::NAME, Core::Value(package->name.str()));
        co_await PopulateDisplayDataAsync(dictionary, package->name.str());
    }
    Put(*dictionary, Keys::AMOUNT, Core::Value(obtainable.amount));
    Put(*dictionary, Keys::INSTANCE, Core::Value(std::make_shared<Core::Data::Obtainable>(obtainable)));
    const DisplayDictionary aesthetic = FindDictionary(*dictionary, Keys::AESTHETIC);
    // The amount doubles as a level when the aesthetic asks for one. An amount of 12 then also
    // appears as LEVEL 12 and the row does not stack; otherwise it is simply a stack of 12.
    if (aesthetic != nullptr && IsTrue(Find(*aesthetic, Keys::DISPLAY_LEVEL)))
    {
        Put(*dictionary, Keys::LEVEL, Core::Value(obtainable.amount));
        Put(*dictionary, Keys::STACKABLE, Core::Value(false));
    }
    else
    {
        Put(*dictionary, Keys::STACKABLE, Core::Value(true));
    }
    if (obtainable.type == Consts::Quest)
    {
        const auto quest = gameData->GetData<Core::Data::QuestDefinition>(obtainable.subType);
        if (quest == nullptr)
        {
            throw std::runtime_error("The quest of an obtainable is missing");
        }
        const auto objectivePackage = gameData->GetData<Core::Data::DisplayPackageData>(quest->objective.str());
        if (objectivePackage == nullptr)
        {
            throw std::runtime_error("The objective of quest " + quest->name.str() + " has no display package");
        }
        // A quest is shown through its objective, so the objective's display data goes into the
        // same dictionary. The level and stackable keys were settled before this call and are not
        // worked out again.
        co_await PopulateDisplayDataAsync(dictionary, objectivePackage->name.str());
        const auto player = PlayerEntity();
        if (player == nullptr || !player->context)
        {
            co_return dictionary;
        }
        Core::ContextHandle child = player->context->CreateChild();
        // No inventory row exists for this quest's objective, so a temporary one is made for the
        // description to read. Only type, level and subType are filled in, with the amount of the
        // obtainable serving as the level.
        auto row = std::make_shared<Core::Storage::InventoryInstance>();
        row->type = Consts::Objective;
        row->level = static_cast<std::int32_t>(obtainable.amount);
        row->subType = Core::GetID(quest->objective.str());
        child->Set(Consts::Objective, Core::Value(row));
        child->Set(Consts::Level, Core::Value(obtainable.amount));
        const std::string descriptionId = PackageEntry(objectivePackage.get(), Keys::LOC_DESC_ID);
        // A missing id is logged but does not stop the conversion, and the description is still
        // requested with the empty id.
        if (descriptionId.empty())
        {
            Core::Debug::LogError("Display package [" + objectivePackage->name.str() + "] has no locDescId");
        }
        Put(*dictionary, Keys::DESCRIPTION,
            Core::Value(co_await DataDescription(descriptionId, child.Get(), GlobalBoostMap(), gameData)));
        // Rewards are converted without boosts, unlike those of an objective row in the inventory,
        // which use the session's map. The amount again acts as the level, so an amount of 5 asks
        // for level 5 rewards.
        const Core::BoostMap noBoosts;
        Put(*dictionary, Keys::REWARDS,
            Core::Value(co_await ToModelContext(Core::Data::DictionaryExtensions::Convert(
                quest->rewards, noBoosts, *gameData, static_cast<std::int32_t>(obtainable.amount)))));
    }
    co_return dictionary;
}

Core::Task<DisplayList> ToModeContextConversions::ToModelContext(std::vector<Core::Data::Obtainable> obtainables)
{
    return ConvertEach(std::move(obtainables),
                       [](const Core::Data::Obtainable& obtainable) { return ToModelContext(obtainable); });
}

// Resolves the boosts first, then reuses the plain overload and adds what the player owns. A null
// boost map means no boosts.
Core::Task<DisplayDictionary> ToModeContextConversions::ToModelContext(Core::Data::BoostableObtainable boostable,
                                                                       std::shared_ptr<const Core::BoostMap> boostMap)
{
    co_await Core::ToMainThread{};
    const Core::BoostMap empty;
    const Core::Data::Obtainable obtainable =
        Core::Data::DictionaryExtensions::ToObtainable(boostable, boostMap != nullptr ? *boostMap : empty);
    DisplayDictionary dictionary = co_await ToModelContext(obtainable);
    const std::int64_t owned =
        Require<Core::IInventoryManager>()->GetCurrent(obtainable.type, obtainable.subType).amount;
    Put(*dictionary, Keys::PLAYER_OWNED_AMOUNT, Core::Value(owned));
    // The comparison uses the boosted amount, and owning exactly enough suffices: 50 owned against
    // a cost of 50 is affordable, 49 is not.
    const bool canAfford = owned >= obtainable.amount;
    Put(*dictionary, Keys::CAN_AFFORD, Core::Value(canAfford));
    Put(*dictionary, Keys::AFFORD_COLOR, Core::Value(canAfford ? "CanAfford" : "CannotAfford"));
    co_return dictionary;
}

Core::Task<DisplayList>
ToModeContextConversions::ToModelContext(std::vector<Core::Data::BoostableObtainable> boostables,
                                         std::shared_ptr<const Core::BoostMap> boostMap)
{
    // The map is captured by value, so the lambda shares ownership of it after this function has
    // returned. A reference capture would dangle.
    return ConvertEach(std::move(boostables), [boostMap](const Core::Data::BoostableObtainable& boostable)
                       { return ToModelContext(boostable, boostMap); });
}

Core::Task<DisplayDictionary> ToModeContextConversions::ToModelContext(Definition<Core::Data::Boost> boost)
{
    co_await Core::ToMainThread{};
    DisplayDictionary dictionary = NewDictionary(5);
    Put(*dictionary, Keys::NAME, Core::Value(boost->boostName.str()));
    // Each of the three numbers is optional. An unset one is passed as a default Core::Value,
    // which keeps it distinct from a number that is set to 0.
    Put(*dictionary, Keys::ADDITIVE, boost->additive.has_value() ? Core::Value(*boost->additive) : Core::Value());
    Put(*dictionary, Keys::PERCENT, boost->percent.has_value() ? Core::Value(*boost->percent) : Core::Value());
    Put(*dictionary, Keys::REDUCTION, boost->reduction.has_value() ? Core::Value(*boost->reduction) : Core::Value());
    co_await PopulateDisplayDataAsync(dictionary, boost->boostName.str());
    co_return dictionary;
}

// Builds the row of one possible recipe outcome: its look, its chance among all outcomes, and its
// normal and premium costs. The weight of all outcomes together comes from the caller.
Core::Task<DisplayDictionary> ToModeContextConversions::ToModelContext(Core::RecipeResultInstance result,
                                                                       double totalWeight,
                                                                       std::shared_ptr<const Core::BoostMap> boostMap)
{
    co_await Core::ToMainThread{};
    DisplayDictionary dictionary = NewDictionary();
    co_await PopulateDisplayDataAsync(dictionary, result.data.subType);
    const auto session = Session();
    // Without a session nothing counts as discovered, so the undiscovered look is used where the
    // aesthetic provides one.
    const bool discovered = session != nullptr && session->discoveredRecipies.contains(result.data.subType);
    if (!discovered)
    {
        if (const DisplayDictionary aesthetic = FindDictionary(*dictionary, Keys::AESTHETIC))
        {
            const Core::Value* undiscovered = Find(*aesthetic, Keys::UNDISCOVERED);
            const auto reference =
                undiscovered != nullptr ? undiscovered->GetObject<EngineLib::IndirectScriptableObject>() : nullptr;
            if (reference != nullptr)
            {
                std::string address = reference->assetAddress();
                for (const std::string_view prefix : {std::string_view("Aesthetic/"), std::string_view("aesthetic/")})
                {
                    // Both spellings are removed wherever they occur, not just at the front. Each
                    // search restarts at the beginning, so "Aesthetic/aesthetic/Orb" loses one
                    // prefix per pass of the outer loop and ends as "Orb".
                    for (std::size_t at = address.find(prefix); at != std::string::npos; at = address.find(prefix))
                    {
                        address.erase(at, prefix.size());
                    }
                }
                const auto other = co_await GetAestheticData(address);
                // Only the row's own entry is replaced. The former aesthetic map belongs to a
                // shared asset, so editing it would change every other row that holds it.
                Put(*dictionary, Keys::AESTHETIC,
                    Core::Value(
                        std::shared_ptr<Core::ValueMap>(other, const_cast<Core::ValueMap*>(&other->ToDictionary()))));
            }
        }
    }
    // A recipe whose results weigh nothing at all has no chances to show.
    const double chance = totalWeight != 0.0 ? result.weight / totalWeight * 100.0 : 0.0;
    if (totalWeight == 0.0)
    {
        Core::Debug::LogError("A recipe result was shown against a total weight of 0");
    }
    // The chance is a percentage with at most two decimals: a weight of 1 out of 3 gives "33.33%",
    // and 1 out of 4 gives "25%".
    Put(*dictionary, Keys::PERCENT_CHANCE, Core::Value(Core::Format("{0:0.##}", chance) + "%"));
    const Core::BoostMap empty;
    const Core::BoostMap& boosts = boostMap != nullptr ? *boostMap : empty;
    const auto inventory = Require<Core::IInventoryManager>();
    std::vector<Core::Data::BoostableObtainable> costs;
    // A recipe without guaranteed costs leaves the vector empty, so COSTS still gets a list, just
    // one with no entries.
    if (result.data.costsGuarantee != nullptr)
    {
        costs.assign(result.data.costsGuarantee->obtainables.begin(), result.data.costsGuarantee->obtainables.end());
    }
    // The costs are passed as a copy, not moved, because the affordability check below needs them
    // again. Both use the same boosts, so the prices listed agree with the prices checked.
    Put(*dictionary, Keys::COSTS, Core::Value(co_await ToModelContext(costs, boostMap)));
    Put(*dictionary, Keys::CAN_AFFORD,
        Core::Value(inventory->CanAfford(Core::Data::DictionaryExtensions::Convert(costs, boosts))));
    std::vector<Core::Data::BoostableObtainable> premium;
    if (result.data.costsPremiumGuarantee != nullptr)
    {
        premium.assign(result.data.costsPremiumGuarantee->obtainables.begin(),
                       result.data.costsPremiumGuarantee->obtainables.end());
    }
    // Premium costs are an alternative price. They are listed and checked on their own, never
    // added to the normal costs.
    Put(*dictionary, Keys::PREMIUM_COSTS, Core::Value(co_await ToModelContext(premium, boostMap)));
    Put(*dictionary, Keys::CAN_AFFORD_PREMIUM,
        Core::Value(inventory->CanAfford(Core::Data::DictionaryExtensions::Convert(premium, boosts))));
    Put(*dictionary, Keys::INSTANCE,
        Core::Value(std::make_shared<Core::Data::Obtainable>(result.data.type, result.data.subType, result.amount)));
    co_return dictionary;
}

// Converts the outcomes one after another, so the list keeps the order of the input and INDEX is
// the zero-based position in it. An exception from one outcome ends the whole conversion.
Core::Task<DisplayList> ToModeContextConversions::ToModelContext(std::vector<Core::RecipeResultInstance> results,
                                                                 double totalWeight,
                                                                 std::shared_ptr<const Core::BoostMap> boostMap)
{
    co_await Core::ToMainThread{};
    DisplayList list = NewList(results.size());
    for (std::size_t i = 0; i < results.size(); ++i)
    {
        DisplayDictionary entry = co_await ToModelContext(results[i], totalWeight, boostMap);
        Put(*entry, Keys::INDEX, Core::Value(static_cast<std::int32_t>(i)));
        list->push_back(Core::Value(entry));
    }
    co_return list;
}

// Builds the stat list already sorted, highest first, by inserting each new entry at its place.
// The aesthetic of a stat decides whether it ranks by total value or by number of times.
Core::Task<DisplayList> ToModeContextConversions::ToModelContext(std::vector<std::pair<std::string, UnitStat>> stats)
{
    co_await Core::ToMainThread{};
    DisplayList list = NewList(stats.size());
    for (const auto& [name, stat] : stats)
    {
        const auto aesthetic = co_await GetAestheticData(name);
        DisplayDictionary entry = NewDictionary(4);
        Put(*entry, Keys::AESTHETIC,
            Core::Value(
                std::shared_ptr<Core::ValueMap>(aesthetic, const_cast<Core::ValueMap*>(&aesthetic->ToDictionary()))));
        // Both numbers are stored whichever one ranks this stat, because a later stat may rank by
        // the other key, and the search below dereferences what it finds without a null check.
        Put(*entry, Keys::VALUE, Core::Value(stat.totalValue));
        Put(*entry, Keys::NUM_TIMES, Core::Value(stat.numTimes));
        const bool byCount = aesthetic->GetValue<bool>(Keys::STAT_WEIGHT_IGNORE_VALUE);
        const std::string_view rankKey = byCount ? Keys::NUM_TIMES : Keys::VALUE;
        const double rank = byCount ? static_cast<double>(stat.numTimes) : stat.totalValue;
        // Before the first entry ranked lower by the new stat's own key; an equal one is never passed.
        const auto at = std::find_if(list->begin(), list->end(),
                                     [&](const Core::Value& other)
                                     {
                                         const Core::Value* value = Find(**other.GetMap(), rankKey);
                                         const Core::Converted<double> converted = Core::ConvertValue<double>(*value);
                                         return converted.value < rank;
                                     });
        // When no entry ranks lower, the position is the end of the list, which also covers the
        // empty list. Ranking by value, inputs 5, 9, 5 become 9, 5, 5, with the two fives in their
        // input order.
        list->insert(at, Core::Value(entry));
    }
    co_return list;
}

} // namespace ModelBinding
