/*
 * Converts salvagers, conditions, difficulties, dungeons and player variables into display
 * dictionaries. Most start from the display data of the definition's name and add computed values,
 * such as affordability from the inventory or the outcome of a condition. FillCosts serves the
 * salvager twice per offer, for plain and premium prices. PopulateCondition prepares a child of
 * the player's context and passes it to the condition conversion, which writes the description and
 * evaluates the result in it.
 */
#include "CoreLib/Context/Consts.h"
#include "CoreLib/Tasks/ThreadSwitch.h"
#include "ModelBinding/Conversions/ConversionServices.h"
#include "ModelBinding/Conversions/DisplayKeys.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "SharedLib/Conditions/IConditionLibrary.h"
#include "SharedLib/Data/RewardConversion.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "SharedLib/Salvager/SalvagerInstance.h"
#include "TypeModel/Definitions/ConditionData.h"
#include "TypeModel/Definitions/PlayerVariable.h"
#include "TypeModel/Dungeons/DungeonDefinition.h"
#include "TypeModel/Economy/ObtainablesDefinition.h"
#include "TypeModel/Progression/DifficultyData.h"

namespace ModelBinding
{

namespace Keys = DisplayKeys;
using namespace Conversions;
namespace Consts = Core::Data::Consts;

namespace
{

/// The salvager's prices are stored resolved: each gets its own affordability, and the list its total.
/// The lists go into the item before they are filled: the dictionaries first, then, for the plain prices, the
/// prices themselves under "CostObtainables".
Core::Task<bool> FillCosts(Core::ValueMap& item, std::string_view costsKey,
                           std::vector<std::shared_ptr<Core::Data::Obtainable>> costs,
                           Core::IInventoryManager* inventory, bool listObtainables)
{
    DisplayList dictionaries = NewList(costs.size());
    Put(item, costsKey, Core::Value(dictionaries));
    // Null switches the second list off. The premium call relies on this, as it writes to the same
    // item and COST_OBTAINABLES is meant for the plain prices.
    DisplayList obtainables = listObtainables ? NewList(costs.size()) : nullptr;
    if (obtainables != nullptr)
    {
        Put(item, Keys::COST_OBTAINABLES, Core::Value(obtainables));
    }
    std::vector<Core::Data::Obtainable> all;
    all.reserve(costs.size());
    for (const auto& cost : costs)
    {
        // An empty entry fails the conversion; skipping it would leave a price out of the total
        // and could make the offer look affordable.
        if (cost == nullptr)
        {
            throw std::runtime_error("A salvager offer holds an empty price entry");
        }
        if (obtainables != nullptr)
        {
            obtainables->push_back(Core::Value(cost));
        }
        DisplayDictionary entry = co_await ToModeContextConversions::ToModelContext(*cost);
        Put(*entry, Keys::CAN_AFFORD, Core::Value(inventory->CanAfford(*cost)));
        dictionaries->push_back(Core::Value(entry));
        all.push_back(*cost);
    }
    // The prices are checked together because passing one by one is not enough: with 100 of a
    // currency, two prices of 60 are each affordable but not both.
    co_return inventory->CanAfford(all);
}

} // namespace

Core::Task<DisplayDictionary> ToModeContextConversions::ToModelContext(std::shared_ptr<Core::SalvagerInstance> salvager)
{
    co_await Core::ToMainThread{};
    RequireObject(salvager.get(), "salvager");
    const auto inventory = Require<Core::IInventoryManager>();
    DisplayDictionary dictionary = NewDictionary(4);
    // The name leads to the display data, so a salvager that cannot give one is refused before
    // anything is built.
    const std::optional<std::string> name = salvager->GetDataName();
    if (!name.has_value())
    {
        throw std::runtime_error("A salvager without its definition cannot be shown");
    }
    co_await PopulateDisplayDataAsync(dictionary, *name);
    const auto& items = salvager->StoredData().items;
    DisplayList list = NewList(items.size());
    Put(*dictionary, Keys::HAS_REFRESH_TIMER, Core::Value(false));
    // The position in the stored list becomes the zero-based INDEX of the item, so no entry may be
    // skipped or reordered. That is also why an empty offer throws instead of being left out.
    for (std::size_t i = 0; i < items.size(); ++i)
    {
        const auto stored = items[i];
        if (stored == nullptr || stored->obtainable == nullptr)
        {
            throw std::runtime_error("Salvager offer " + std::to_string(i) + " has nothing to sell");
        }
        // The obtainable's own dictionary becomes the item, and the prices and purchase flags are
        // added to it.
        DisplayDictionary item = co_await ToModelContext(*stored->obtainable);
        Put(*item, Keys::INDEX, Core::Value(static_cast<std::int32_t>(i)));
        Put(*item, Keys::INSTANCE, Core::Value(stored->obtainable));
        // CAN_AFFORD occurs on two levels: inside a price entry it covers that price, on the item
        // it covers the plain prices together.
        const bool canAfford = co_await FillCosts(*item, Keys::COSTS, stored->costs, inventory.get(), true);
        Put(*item, Keys::CAN_AFFORD, Core::Value(canAfford));
        const bool canAffordPremium =
            co_await FillCosts(*item, Keys::PREMIUM_COSTS, stored->premiumCosts, inventory.get(), false);
        Put(*item, Keys::CAN_AFFORD_PREMIUM, Core::Value(canAffordPremium));
        Put(*item, Keys::STORE_INSTANCE, Core::Value(salvager));
        // Set regardless of the prices; whether the player can pay is told by CAN_AFFORD and
        // CAN_AFFORD_PREMIUM.
        Put(*item, Keys::CAN_PURCHASE, Core::Value(true));
        list->push_back(Core::Value(item));
    }
    Put(*dictionary, Keys::IS_SALVAGER, Core::Value(true));
    // The offers all go into the dynamic list, and the static one is put empty so that its key is
    // present.
    Put(*dictionary, Keys::STATIC_INVENTORY, Core::Value(NewList()));
    Put(*dictionary, Keys::DYNAMIC_INVENTORY, Core::Value(list));
    Put(*dictionary, Keys::INSTANCE, Core::Value(salvager));
    co_return dictionary;
}

Core::Task<DisplayDictionary> ToModeContextConversions::ToModelContext(Definition<Core::Data::ConditionData> condition,
                                                                       Core::ContextContainer* gameContext)
{
    co_await Core::ToMainThread{};
    if (condition == nullptr || gameContext == nullptr)
    {
        throw std::invalid_argument("A condition conversion needs the condition and a game context");
    }
    DisplayDictionary dictionary = NewDictionary(4);
    const auto gameData = GameData();
    co_await PopulateDisplayDataAsync(dictionary, condition->name.str());
    // The display package is optional: without one the dictionary has no DESCRIPTION, but PASSED
    // is still put.
    const auto package = gameData->GetData<Core::Data::DisplayPackageData>(condition->name.str(), false);
    if (package != nullptr)
    {
        // The condition is set on a child, which keeps the entry out of the caller's context. The
        // description is awaited inside this block, while the child is still held.
        Core::ContextHandle child = gameContext->CreateChild();
        // Description placeholders read the condition's own entries from the context.
        child->Set(Keys::CONDITION, ObjectValue(condition));
        std::string textId = PackageEntry(package.get(), Keys::LOC_DESC_ID);
        if (!HasPackageEntry(package.get(), Keys::LOC_DESC_ID))
        {
            textId = "Missing Display";
        }
        Put(*dictionary, Keys::DESCRIPTION,
            Core::Value(co_await DataDescription(textId, child.Get(), nullptr, gameData)));
    }
    // Evaluated in the context that was passed in, not in the child made for the description.
    Put(*dictionary, Keys::PASSED,
        Core::Value(Require<Core::IConditionLibrary>()->Evaluate(condition.get(), *gameContext)));
    co_return dictionary;
}

// Leaves its result under CONDITION in the given dictionary. An empty name means no condition and
// changes nothing.
Core::Task<> ToModeContextConversions::PopulateCondition(DisplayDictionary context, std::string conditionName,
                                                         Core::Value target, std::int32_t level)
{
    co_await Core::ToMainThread{};
    if (conditionName.empty())
    {
        co_return;
    }
    const auto player = PlayerEntity();
    // Without a player context, CONDITION holds a plain text instead of a dictionary, so readers
    // must cope with both. This test precedes the lookup, so an unknown name throws only once the
    // player is there.
    if (player == nullptr || !player->context)
    {
        Put(*context, Keys::CONDITION,
            Core::Value("Tried to populate a condition without a Player context, too early!"));
        co_return;
    }
    Core::ContextHandle child = player->context->CreateChild();
    // Target and level go on a child so that the condition can read them without changing the
    // player's own context.
    child->Set(Consts::Target, std::move(target));
    child->Set(Consts::Level, Core::Value(level));
    const auto condition = GameData()->GetData<Core::Data::ConditionData>(conditionName);
    if (condition == nullptr)
    {
        throw std::runtime_error("Condition [" + conditionName + "] does not exist");
    }
    // The child is held by this coroutine until the await is over, as the conversion takes it by
    // raw pointer.
    Put(*context, Keys::CONDITION, Core::Value(co_await ToModelContext(condition, child.Get())));
}

Core::Task<DisplayDictionary>
ToModeContextConversions::ToModelContext(Definition<Core::Data::DifficultyData> difficulty)
{
    co_await Core::ToMainThread{};
    RequireObject(difficulty.get(), "difficulty");
    DisplayDictionary dictionary = NewDictionary(4);
    co_await PopulateDisplayDataAsync(dictionary, difficulty->name.str());
    Put(*dictionary, Keys::REWARD_MULTIPLIER, Core::Value(difficulty->multiplier));
    co_return dictionary;
}

Core::Task<DisplayDictionary>
ToModeContextConversions::ToModelContext(Definition<Core::Data::DungeonDefinition> dungeon)
{
    co_await Core::ToMainThread{};
    RequireObject(dungeon.get(), "dungeon");
    DisplayDictionary dictionary = NewDictionary(2);
    if (!dungeon->aesthetic.str().empty())
    {
        Put(*dictionary, Keys::AESTHETIC, Core::Value(co_await GetAestheticData(dungeon->aesthetic.str())));
    }
    // A dungeon without an exit cost gets neither cost key and needs no player.
    if (dungeon->safeExitCost != nullptr)
    {
        const auto player = PlayerEntity();
        // Throws instead of falling back to an empty boost map, as the real-money offer does,
        // because the cost is resolved with the player's boosts.
        if (player == nullptr || player->boostMap == nullptr)
        {
            throw std::runtime_error("A dungeon's exit cost needs the player's loadout");
        }
        const std::vector<Core::Data::BoostableObtainable> costs(dungeon->safeExitCost->obtainables.begin(),
                                                                 dungeon->safeExitCost->obtainables.end());
        // The affordability check needs the resolved amounts, while the display conversion takes
        // the raw costs and the map. Both must use the same boost map, or the shown price and
        // CAN_AFFORD_EXIT_COST could disagree.
        const auto resolved = Core::Data::DictionaryExtensions::Convert(costs, *player->boostMap);
        Put(*dictionary, Keys::EXIT_COST, Core::Value(co_await ToModelContext(costs, player->boostMap)));
        Put(*dictionary, Keys::CAN_AFFORD_EXIT_COST,
            Core::Value(Require<Core::IInventoryManager>()->CanAfford(resolved)));
    }
    co_return dictionary;
}

Core::Task<DisplayDictionary>
ToModeContextConversions::ToModelContext(Definition<Core::Data::PlayerVariable> playerVariable)
{
    co_await Core::ToMainThread{};
    RequireObject(playerVariable.get(), "player variable");
    DisplayDictionary dictionary = NewDictionary(4);
    co_await PopulateDisplayDataAsync(dictionary, playerVariable->name.str());
    // NUMBER is left out when the variable has none or no boost map is available, so a missing key
    // does not mean zero.
    if (const auto boosts = GlobalBoostMap(); boosts != nullptr && playerVariable->Number.has_value())
    {
        Put(*dictionary, Keys::NUMBER, Core::Value(boosts->GetValue(*playerVariable->Number)));
    }
    co_return dictionary;
}

} // namespace ModelBinding
