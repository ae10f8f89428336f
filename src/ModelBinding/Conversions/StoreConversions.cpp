/*
 * Turns a live store, its drawn stock and its fixed stock into display dictionaries. The store
 * conversion works top down: it writes the frame from the definition, filters and converts the
 * fixed items, pools the drawn items of its buckets into one list, and adds the cost of a refresh.
 * Both kinds of item start from the dictionary of their boosted obtainable and then receive cost
 * entries from one shared helper. The store travels through each step because its boost map
 * decides amounts, costs and limits. Keys are written into one dictionary between waits, so a
 * failure partway leaves the caller without a result.
 */
#include <cmath>

#include "CoreLib/Data/DataRef.h"
#include "CoreLib/Tasks/ThreadSwitch.h"
#include "ModelBinding/Conversions/ConversionServices.h"
#include "ModelBinding/Conversions/DisplayKeys.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "ModelBinding/Session/SessionData.h"
#include "ModelBinding/States/DeltaTime.h"
#include "SharedLib/Calendar/ICalendarService.h"
#include "SharedLib/Conditions/IConditionLibrary.h"
#include "SharedLib/Data/RewardConversion.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "SharedLib/Stores/StoreInstance.h"
#include "TypeModel/Definitions/CalendarData.h"
#include "TypeModel/Economy/DynamicInventoryDefinition.h"

namespace ModelBinding
{

namespace Keys = DisplayKeys;
using namespace Conversions;

namespace
{

/// A countdown from now to the next period of the bucket's calendar, in whole seconds.
std::shared_ptr<DeltaTime> Countdown(const Core::StoreDynamicBucket& bucket)
{
    if (!bucket.data.has_value())
    {
        throw std::runtime_error("A store bucket without its stock definition has no calendar");
    }
    const auto calendars = Require<Core::Calendar::ICalendarService>();
    const auto calendar = GameData()->GetData<Core::Data::CalendarData>(bucket.data->Calendar.str());
    std::int64_t untilNext = 0;
    std::int64_t elapsed = 0;
    calendars->GetState(calendar.get(), untilNext, elapsed);
    const std::int64_t now = calendars->GetTicksFromEpoch();
    // The division drops the part below 1000 before scaling back: an untilNext of 90750 gives an
    // end of now + 90000. Only the remaining time is rounded, now itself is kept exact.
    return std::make_shared<DeltaTime>(now, now + untilNext / 1000 * 1000);
}

// Lets callers resolve amounts without testing for a missing boost map. The result is a reference,
// either to the store's own map or to one shared empty map that lives as long as the program, so
// it must not outlast the store's hold on its map.
const Core::BoostMap& BoostsOf(const Core::StoreInstance& store)
{
    static const Core::BoostMap EMPTY;
    return store.boostMap != nullptr ? *store.boostMap : EMPTY;
}

// Resolves an obtainable to its concrete form under the store's boosts. A missing obtainable is a
// data error and throws, which fails the conversion of the whole list the item belongs to.
Core::Data::Obtainable Boosted(const std::optional<Core::Data::BoostableObtainable>& obtainable,
                               const Core::StoreInstance& store)
{
    if (!obtainable.has_value())
    {
        throw std::runtime_error("A store item has no obtainable");
    }
    return Core::Data::DictionaryExtensions::ToObtainable(*obtainable, BoostsOf(store));
}

/// "Costs", "CostObtainables" and "CanAfford" (or the premium pair) of one price list.
Core::Task<> PutCosts(DisplayDictionary item, std::vector<Core::Data::BoostableObtainable> costs,
                      std::shared_ptr<Core::StoreInstance> store, bool premium)
{
    // The costs are converted twice: the display list gets the raw costs together with the boost
    // map, while the affordability check needs them already resolved. Both must use the same
    // store's boosts, or the shown price and the check would disagree.
    DisplayList dictionaries = co_await ToModeContextConversions::ToModelContext(costs, store->boostMap);
    const auto resolved = Core::Data::DictionaryExtensions::Convert(costs, BoostsOf(*store));
    const bool canAfford = Require<Core::IInventoryManager>()->CanAfford(resolved);
    // The premium pair has its own keys, so the two calls for one item do not overwrite each
    // other. It returns before the resolved costs are listed; those are written for the ordinary
    // price only.
    if (premium)
    {
        Put(*item, Keys::PREMIUM_COSTS, Core::Value(dictionaries));
        Put(*item, Keys::CAN_AFFORD_PREMIUM, Core::Value(canAfford));
        co_return;
    }
    Put(*item, Keys::COSTS, Core::Value(dictionaries));
    DisplayList obtainables = NewList(resolved.size());
    for (const auto& cost : resolved)
    {
        // Each cost is copied into an object of its own, because the resolved list ends with this
        // coroutine while the display values live on.
        obtainables->push_back(Core::Value(std::make_shared<Core::Data::Obtainable>(cost)));
    }
    Put(*item, Keys::COST_OBTAINABLES, Core::Value(obtainables));
    Put(*item, Keys::CAN_AFFORD, Core::Value(canAfford));
}

} // namespace

Core::Task<DisplayDictionary> ToModeContextConversions::ToModelContext(std::shared_ptr<Core::StoreInstance> store)
{
    co_await Core::ToMainThread{};
    RequireObject(store.get(), "store");
    const auto definition = store->GetData();
    if (definition == nullptr)
    {
        throw std::runtime_error("A store without its definition cannot be shown");
    }
    DisplayDictionary dictionary = NewDictionary(4);
    co_await PopulateDisplayDataAsync(dictionary, definition->name.str());
    // An empty fixed stock leaves the key out altogether. The same holds for the drawn stock
    // below, whereas its count is written even when it is 0.
    if (!definition->staticInventory.empty())
    {
        Put(*dictionary, Keys::STATIC_INVENTORY,
            Core::Value(co_await ToModelContext(definition->staticInventory, store)));
    }
    // Stands for a store without buckets; the first bucket in the loop puts true under the same
    // key.
    Put(*dictionary, Keys::HAS_REFRESH_TIMER, Core::Value(false));
    std::vector<std::shared_ptr<Core::StoreDynamicInstance>> items;
    for (const auto& bucket : store->dynamicInventory)
    {
        if (bucket == nullptr)
        {
            throw std::runtime_error("A store holds an empty bucket");
        }
        // Buckets are flattened in order, so the list shows the first bucket's items before the
        // second's. Each entry still carries its own bucket, written by the list conversion.
        items.insert(items.end(), bucket->inventory.begin(), bucket->inventory.end());
        Put(*dictionary, Keys::TIMER, Core::Value(Countdown(*bucket)));
        Put(*dictionary, Keys::HAS_REFRESH_TIMER, Core::Value(true));
    }
    // Counted before the list is moved into the conversion below, after which its size can't be
    // relied on. Two buckets of 3 and 2 items give 5.
    const auto count = static_cast<std::int32_t>(items.size());
    if (!items.empty())
    {
        Put(*dictionary, Keys::DYNAMIC_INVENTORY, Core::Value(co_await ToModelContext(std::move(items), store)));
    }
    Put(*dictionary, Keys::NUM_DYNAMIC_ITEMS, Core::Value(count));
    if (!definition->dynamicRefreshCost.empty())
    {
        const auto& costs = definition->dynamicRefreshCost;
        const auto resolved = Core::Data::DictionaryExtensions::Convert(costs, BoostsOf(*store));
        // The first cost also appears alone, beside the full list under its own key. Taking the
        // front is valid only inside the test for a non-empty list.
        Put(*dictionary, Keys::REFRESH_COST, Core::Value(co_await ToModelContext(costs.front(), store->boostMap)));
        Put(*dictionary, Keys::COSTS, Core::Value(co_await ToModelContext(costs, store->boostMap)));
        DisplayList obtainables = NewList(resolved.size());
        for (const auto& cost : resolved)
        {
            obtainables->push_back(Core::Value(std::make_shared<Core::Data::Obtainable>(cost)));
        }
        Put(*dictionary, Keys::COST_OBTAINABLES, Core::Value(obtainables));
        Put(*dictionary, Keys::CAN_AFFORD, Core::Value(Require<Core::IInventoryManager>()->CanAfford(resolved)));
    }
    Put(*dictionary, Keys::IS_SALVAGER, Core::Value(false));
    Put(*dictionary, Keys::INSTANCE, Core::Value(store));
    co_return dictionary;
}

// Converts one bucket on its own, with its own countdown. The bucket needs its stock definition,
// since the countdown throws without it, and the store must not be null once the bucket holds
// items.
Core::Task<DisplayDictionary> ToModeContextConversions::ToModelContext(std::shared_ptr<Core::StoreDynamicBucket> bucket,
                                                                       std::shared_ptr<Core::StoreInstance> store)
{
    co_await Core::ToMainThread{};
    RequireObject(bucket.get(), "store bucket");
    DisplayDictionary dictionary = NewDictionary(4);
    Put(*dictionary, Keys::INVENTORY, Core::Value(co_await ToModelContext(bucket->inventory, store)));
    Put(*dictionary, Keys::TIMER, Core::Value(Countdown(*bucket)));
    co_return dictionary;
}

Core::Task<DisplayList>
ToModeContextConversions::ToModelContext(std::vector<std::shared_ptr<Core::StoreDynamicBucket>> buckets,
                                         std::shared_ptr<Core::StoreInstance> store)
{
    // Not a coroutine itself: it hands back the task of the list helper. The lambda holds its own
    // pointer to the store, so the store outlives the wait between buckets.
    return ConvertEach(std::move(buckets), [store](const std::shared_ptr<Core::StoreDynamicBucket>& bucket)
                       { return ToModelContext(bucket, store); });
}

Core::Task<DisplayList>
ToModeContextConversions::ToModelContext(std::vector<std::shared_ptr<Core::StoreDynamicInstance>> items,
                                         std::shared_ptr<Core::StoreInstance> store)
{
    co_await Core::ToMainThread{};
    DisplayList list = NewList(items.size());
    for (auto& item : items)
    {
        DisplayDictionary entry = co_await ToModelContext(item, store);
        Put(*entry, Keys::STORE_INSTANCE, Core::Value(store));
        // The item does not own its bucket. If the bucket is already gone, the key is still
        // written, with an empty value.
        auto bucket = item->bucket.lock();
        Put(*entry, Keys::BUCKET,
            bucket != nullptr ? Core::Value(std::make_shared<DisplayBucket>(bucket)) : Core::Value());
        list->push_back(Core::Value(entry));
    }
    co_return list;
}

Core::Task<DisplayDictionary> ToModeContextConversions::ToModelContext(std::shared_ptr<Core::StoreDynamicInstance> item,
                                                                       std::shared_ptr<Core::StoreInstance> store)
{
    co_await Core::ToMainThread{};
    RequireObject(item.get(), "drawn store item");
    const auto definition = item->GetData();
    if (definition == nullptr)
    {
        throw std::runtime_error("A drawn store item without its definition cannot be shown");
    }
    // Resolved once and used twice: as the base dictionary here and as the instance at the end, so
    // both show the same boosted amounts.
    const Core::Data::Obtainable obtainable = Boosted(definition->obtainable, *store);
    DisplayDictionary dictionary = co_await ToModelContext(obtainable);
    co_await PutCosts(dictionary, definition->costs, store, false);
    co_await PutCosts(dictionary, definition->premiumCosts, store, true);
    Put(*dictionary, Keys::AMOUNT_PURCHASED, Core::Value(item->amountPurchased));
    // The boosted limit is cut toward zero, so 3.9 allows 3 purchases. An item without a limit
    // gets 0, which makes the purchase test below false for a count of 0 or more.
    const std::int32_t limit =
        definition->limit.has_value()
            ? static_cast<std::int32_t>(std::trunc(BoostsOf(*store).GetValue(*definition->limit)))
            : 0;
    Put(*dictionary, Keys::AMOUNT_LIMIT, Core::Value(limit));
    // The comparison is strict: with a limit of 3, a count of 2 may still buy and a count of 3 may
    // not.
    Put(*dictionary, Keys::CAN_PURCHASE, Core::Value(item->amountPurchased < limit));
    Put(*dictionary, Keys::DYNAMIC_INSTANCE, Core::Value(item));
    Put(*dictionary, Keys::INSTANCE, Core::Value(std::make_shared<Core::Data::Obtainable>(obtainable)));
    co_return dictionary;
}

Core::Task<DisplayList> ToModeContextConversions::ToModelContext(std::vector<Core::Data::StoreStaticInventory> items,
                                                                 std::shared_ptr<Core::StoreInstance> store)
{
    co_await Core::ToMainThread{};
    const auto conditions = Require<Core::IConditionLibrary>();
    const auto session = Session();
    DisplayList list = NewList(items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
    {
        // Refers into this coroutine's own copy of the list, so it stays valid across the waits
        // below.
        const Core::Data::StoreStaticInventory& item = items[i];
        // Items without a condition skip the player lookup, so a list of only such items converts
        // even with no session or loadout.
        if (!item.condition.str().empty())
        {
            const auto player = session != nullptr ? session->playerLoadout.Value() : nullptr;
            if (player == nullptr || !player->context)
            {
                // Without a player context the condition can't be decided, so the whole list fails
                // instead of guessing whether to show the item.
                throw std::runtime_error("A store item's condition needs the player's loadout");
            }
            if (!conditions->Evaluate(item.condition.str(), *player->context))
            {
                // Hidden items still count for "Index": the server is sent the position in the whole list.
                continue;
            }
        }
        DisplayDictionary entry = co_await ToModelContext(item, store);
        // With three items of which the second is hidden, the entries at list positions 0 and 1
        // carry the indexes 0 and 2.
        Put(*entry, Keys::INDEX, Core::Value(static_cast<std::int32_t>(i)));
        Put(*entry, Keys::STORE_INSTANCE, Core::Value(store));
        Put(*entry, Keys::INSTANCE,
            Core::Value(std::make_shared<Core::Data::Obtainable>(Boosted(item.obtainable, *store))));
        list->push_back(Core::Value(entry));
    }
    co_return list;
}

Core::Task<DisplayDictionary> ToModeContextConversions::ToModelContext(Core::Data::StoreStaticInventory item,
                                                                       std::shared_ptr<Core::StoreInstance> store)
{
    co_await Core::ToMainThread{};
    RequireObject(store.get(), "store");
    const Core::Data::Obtainable obtainable = Boosted(item.obtainable, *store);
    DisplayDictionary dictionary = co_await ToModelContext(obtainable);
    // The list conversion uses the condition to drop items; here it is written out for display,
    // evaluated for the store at the store's level.
    co_await PopulateCondition(dictionary, item.condition.str(), Core::Value(store), store->level);
    co_await PutCosts(dictionary, item.costs, store, false);
    // No purchase count or limit is consulted for fixed stock. Whether the player can pay is told
    // separately by the affordability keys.
    Put(*dictionary, Keys::CAN_PURCHASE, Core::Value(true));
    co_await PutCosts(dictionary, item.premiumCosts, store, true);
    // The single item stores its obtainable under this key; the instance, index and store entries
    // are added only by the list conversion.
    Put(*dictionary, Keys::OBTAINABLE, Core::Value(std::make_shared<Core::Data::Obtainable>(obtainable)));
    co_return dictionary;
}

} // namespace ModelBinding
