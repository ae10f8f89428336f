/*
 * Rebuilds a store from its row, draws its changing stock, sells from it and writes the result
 * back to the row. Stored buckets are matched to the definition's random inventory by position, so
 * restoring, drawing and converting all keep that order. A purchase takes the price, grants the
 * goods and then applies experience, which may raise the level and swap the boosts in the shared
 * boost map that later prices, amounts and limits are computed from. Saving needs a row id, which
 * comes from the row or from the first seed a draw asks for.
 */
#include "SharedLib/Stores/StoreInstance.h"

#include <stdexcept>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Math/Arithmetic.h"
#include "CoreLib/Random/CoreRandom.h"
#include "CoreLib/Text/Format.h"
#include "CoreLib/Text/StringId.h"
#include "SharedLib/Calendar/ICalendarService.h"
#include "SharedLib/Conditions/IConditionLibrary.h"
#include "SharedLib/Data/RewardConversion.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "SharedLib/Objectives/IObjectiveSystem.h"
#include "SharedLib/Probability/IProbability.h"
#include "TypeModel/Stored/StoredData.h"

namespace Core
{
namespace
{

// Adding and removing go through the same parts, so a removal with the same level data takes out
// what the earlier addition put in. Null boosts are skipped both ways.
void ApplyBoosts(const Data::StoreLevel& storeLevel, BoostMap& map, bool add)
{
    for (const auto& boost : storeLevel.boosts)
    {
        if (boost == nullptr)
        {
            continue;
        }
        if (add)
        {
            map.Add(boost->Parts());
        }
        else
        {
            map.Remove(boost->Parts());
        }
    }
}

} // namespace

StoreDynamicInstance::StoreDynamicInstance(std::string definitionName, GameDataRef gameDataReference)
    : NamedResourceInstance(std::move(definitionName), std::move(gameDataReference))
{
}

StoreDynamicInstance::StoreDynamicInstance(std::int32_t definitionId, GameDataRef gameDataReference)
    : NamedResourceInstance(definitionId, std::move(gameDataReference))
{
}

// Drawn offers are built from a name and restored ones from an id. Both end up as an id here, so
// an offer can be saved and restored repeatedly whichever way it was made.
std::int32_t StoreDynamicInstance::StoredId() const
{
    return DefinitionName().empty() ? DefinitionId() : GetID(DefinitionName());
}

// The base class is initialised before m_services, so it reads services.gameDataRef before the
// move empties services. Level boosts go into a BoostMap created here from the incoming one, not
// into the incoming map itself.
StoreInstance::StoreInstance(std::int32_t definitionId, StoreServices services, std::int32_t storeLevel,
                             std::int64_t owner, std::shared_ptr<BoostMap> incomingBoostMap)
    : NamedResourceInstance(definitionId, services.gameDataRef), level(storeLevel), playerId(owner),
      boostMap(std::make_shared<BoostMap>(std::move(incomingBoostMap))), m_services(std::move(services))
{
    if (const auto definition = GetData(); definition != nullptr && definition->levels.has_value())
    {
        for (const auto& [number, storeLevelData] : definition->levels->ToDictionary())
        {
            levelLookup.emplace(number, storeLevelData);
        }
    }
    // This has to follow the filling of levelLookup; with an empty table no level is found and no
    // boosts are added.
    ApplyCurrentLevelBoosts();
}

// The delegated constructor has already built the level table and applied the boosts of the row's
// level when this body starts. The body only restores what the row's metadata adds, and without
// metadata the store keeps zero experience, zero refreshes and no buckets.
StoreInstance::StoreInstance(const InventoryRow& merchantRow, StoreServices services,
                             std::shared_ptr<BoostMap> incomingBoostMap)
    : StoreInstance(merchantRow->subType, std::move(services), merchantRow->level, merchantRow->playerId,
                    std::move(incomingBoostMap))
{
    persistentId = merchantRow->id;
    const auto stored = merchantRow->GetMetaData<Storage::StoreStoredData>();
    if (stored == nullptr)
    {
        return;
    }
    experience = stored->experience;
    timesGen = stored->timesGen;
    const auto definition = GetData();
    // With no definition this is 0 and no stored bucket is restored. With 5 stored buckets and 3
    // defined, the first 3 are restored.
    const std::size_t defined = definition != nullptr ? definition->randomInventory.size() : 0;
    // Stored buckets beyond the definition's list belong to stock the store no longer has.
    for (std::size_t i = 0; i < stored->dynamicBuckets.size() && i < defined; ++i)
    {
        const auto& storedBucket = stored->dynamicBuckets[i];
        auto bucket = std::make_shared<StoreDynamicBucket>();
        bucket->data = definition->randomInventory[i];
        // A null stored bucket still produces an empty one with tick 0, because skipping it would
        // shift every later bucket onto the wrong definition entry.
        if (storedBucket != nullptr)
        {
            bucket->tickCountLastGenerated = storedBucket->lastSeconds;
            for (const auto& storedItem : storedBucket->items)
            {
                if (storedItem == nullptr)
                {
                    continue;
                }
                auto item = std::make_shared<StoreDynamicInstance>(storedItem->id, GameDataReference());
                item->amountPurchased = storedItem->purchased;
                // The link back is weak, as the bucket already owns the item; a strong one would
                // keep both alive forever.
                item->bucket = bucket;
                bucket->inventory.push_back(std::move(item));
            }
        }
        dynamicInventory.push_back(std::move(bucket));
    }
}

std::string StoreInstance::Name() const
{
    return GetDataName().value_or(std::to_string(DefinitionId()));
}

void StoreInstance::ApplyCurrentLevelBoosts()
{
    if (const auto found = levelLookup.find(level); found != levelLookup.end())
    {
        ApplyBoosts(found->second, *boostMap, true);
    }
}

// The old level's boosts come out before the number changes, since they are looked up by the
// current level. Going from 2 to 3 removes the boosts of 2 and adds those of 3, so levels do not
// accumulate. Nothing is saved here; ApplyPurchaseExperience does that afterwards.
void StoreInstance::LevelUp()
{
    if (const auto found = levelLookup.find(level); found != levelLookup.end())
    {
        ApplyBoosts(found->second, *boostMap, false);
    }
    ++level;
    ApplyCurrentLevelBoosts();
}

bool StoreInstance::PopulateInventory(ContextContainer& context, bool forced)
{
    const auto definition = GetData();
    const auto gameData = GameDataReference() != nullptr ? GameDataReference()->Ref() : nullptr;
    if (definition == nullptr || gameData == nullptr || definition->randomInventory.empty() ||
        m_services.calendar == nullptr || m_services.probability == nullptr)
    {
        return false;
    }
    // Target, Level and BoostMap are set on a child context made for this draw and shared by all
    // buckets drawn in the call.
    ContextHandle child = context.CreateChild();
    // The lock yields null when no shared_ptr owns the store, and the draw then runs without a
    // Target set here.
    if (const auto self = weak_from_this().lock())
    {
        child->Set(Data::Consts::Target, Value(self));
    }
    child->Set(Data::Consts::Level, Value(level));
    child->Set(Data::Consts::BoostMap, Value(boostMap));

    bool changed = false;
    for (std::size_t i = 0; i < definition->randomInventory.size(); ++i)
    {
        const Data::StoreRandomInventory& entry = definition->randomInventory[i];
        // Buckets are appended before any check that can skip the entry, so dynamicInventory[i]
        // exists for each i and stays paired with randomInventory[i].
        if (i >= dynamicInventory.size())
        {
            auto bucket = std::make_shared<StoreDynamicBucket>();
            bucket->data = entry;
            dynamicInventory.push_back(std::move(bucket));
        }
        const std::shared_ptr<StoreDynamicBucket>& bucket = dynamicInventory[i];
        const auto calendar = gameData->GetData<Data::CalendarData>(entry.Calendar.str());
        // Without its calendar the bucket keeps the stock and tick it had, even on a forced draw.
        if (calendar == nullptr)
        {
            continue;
        }
        const std::int64_t tick = m_services.calendar->GetTotalTickCount(*calendar);
        // The test is for a different tick, not a later one, so a count that moved backwards also
        // causes a new draw.
        if (!forced && tick == bucket->tickCountLastGenerated)
        {
            continue;
        }
        // The purchase counts live in the items, so clearing the list also resets how much of each
        // limit is used up.
        bucket->inventory.clear();
        bucket->tickCountLastGenerated = tick;
        // Asking for the seed can also create the store's row, which gives the Save below an id to
        // write under.
        CoreRandom random(GetRandomSeed(*calendar));
        IProbability::ResultList results;
        m_services.probability->Generate(entry.ProbabilityTree.str(), *child, &results, &random);
        for (const auto& result : results)
        {
            auto item = std::make_shared<StoreDynamicInstance>(result.Reference.str(), GameDataReference());
            item->amountPurchased = 0;
            // Drawn items know their bucket as restored ones do, so every offer shows the same way.
            item->bucket = bucket;
            bucket->inventory.push_back(std::move(item));
        }
        changed = true;
    }
    if (!changed)
    {
        return false;
    }
    Save();
    return true;
}

// With row id 100, 2 paid refreshes and tick 30 the seed is 100 - 2 - 30 = 68. The same three
// values give the same seed again, while a paid refresh within one tick changes it to 67.
std::int64_t StoreInstance::GetRandomSeed(const Data::CalendarData& calendarData)
{
    // The row is added once, as persistentId is kept afterwards. If no row can be had, the id
    // counts as 0 in the seed.
    if (!persistentId.has_value() && m_services.inventory != nullptr)
    {
        ContextContainer empty;
        Data::Obtainable merchant(Data::Consts::Merchant, DefinitionId(), 1);
        if (const InventoryRow row = m_services.inventory->Add(merchant, empty); row != nullptr)
        {
            persistentId = row->id;
        }
    }
    const std::int64_t tick = m_services.calendar != nullptr ? m_services.calendar->GetTotalTickCount(calendarData) : 0;
    return Math::WrappingSub(Math::WrappingSub(persistentId.value_or(0), static_cast<std::int64_t>(timesGen)), tick);
}

bool StoreInstance::PaidDynamicRefresh(ContextContainer& context)
{
    const auto definition = GetData();
    if (definition == nullptr || definition->dynamicRefreshCost.empty() || m_services.inventory == nullptr)
    {
        return false;
    }
    IInventoryManager& inventory = *m_services.inventory;
    const InventoryContext saveScope = inventory.GetContext();
    const auto session = inventory.SessionData();
    // The refresh is priced with the boosts of the player's session, not the store's own map;
    // without a session map the empty one stands in.
    const auto playerBoosts = session != nullptr ? session->GetBoostMap() : nullptr;
    const BoostMap unboosted;
    // Prices are taken entry by entry, as the server takes them: entries paid before one the player falls short
    // of stay paid.
    if (!inventory.Remove(Data::DictionaryExtensions::Convert(definition->dynamicRefreshCost,
                                                              playerBoosts != nullptr ? *playerBoosts : unboosted),
                          context))
    {
        return false;
    }
    // The count must rise before the draw, because it is part of the seed. A forced draw in the
    // same tick would otherwise start from the seed of the stock being replaced.
    ++timesGen;
    PopulateInventory(context, true);
    // PopulateInventory saves only when it drew something. This call stores the raised refresh
    // count even if it drew nothing.
    Save();
    return true;
}

std::optional<Data::Obtainable> StoreInstance::PurchaseStatic(std::int32_t staticIndex, bool isPremium,
                                                              ContextContainer& context)
{
    const auto definition = GetData();
    if (definition == nullptr || m_services.inventory == nullptr)
    {
        return std::nullopt;
    }
    // Both sides are compared as signed 64-bit values, so -1 is not turned into a huge unsigned
    // number and passes on to the check below. With 4 entries, index 4 returns nothing here.
    if (static_cast<std::int64_t>(staticIndex) >= static_cast<std::int64_t>(definition->staticInventory.size()))
    {
        return std::nullopt;
    }
    // Only an index past the end is refused; one below zero reads outside the list, which fails here as it
    // fails on the server.
    if (staticIndex < 0)
    {
        throw std::out_of_range(Format("Store {0} has no static item [{1}]", Name(), staticIndex));
    }
    const Data::StoreStaticInventory& entry = definition->staticInventory[static_cast<std::size_t>(staticIndex)];
    if (!entry.obtainable.has_value())
    {
        return std::nullopt;
    }
    ContextHandle child = context.CreateChild();
    if (const auto self = weak_from_this().lock())
    {
        child->Set(Data::Consts::Source, Value(self));
    }
    child->Set(Data::Consts::Level, Value(level));
    // An entry with a condition cannot be bought when there is no condition library to evaluate
    // it.
    if (!entry.condition.str().empty() &&
        (m_services.conditions == nullptr || !m_services.conditions->Evaluate(entry.condition.str(), context)))
    {
        return std::nullopt;
    }
    IInventoryManager& inventory = *m_services.inventory;
    const InventoryContext saveScope = inventory.GetContext();
    if (!inventory.Remove(Data::DictionaryExtensions::Convert(isPremium ? entry.premiumCosts : entry.costs, *boostMap),
                          *child))
    {
        return std::nullopt;
    }
    // Price and goods are both computed before experience is applied, so a level gained by this
    // purchase affects only later ones.
    const Data::Obtainable obtainable = Data::DictionaryExtensions::ToObtainable(*entry.obtainable, *boostMap);
    child->Set(Data::Consts::Target, Value(std::make_shared<Data::Obtainable>(obtainable)));
    // A fixed purchase raises its event before the goods are added; a drawn one after.
    if (m_services.objectives != nullptr)
    {
        m_services.objectives->Event("StorePurchase", 1, child.Get(), obtainable.subType);
    }
    // Add is given a copy, so the value returned to the caller stays the one computed above.
    Data::Obtainable granted = obtainable;
    inventory.Add(granted, *child);
    const std::int64_t earned =
        entry.experience.has_value() ? Math::Saturate<std::int64_t>(boostMap->GetValue(*entry.experience)) : 0;
    ApplyPurchaseExperience(earned, *child);
    return obtainable;
}

std::optional<Data::Obtainable> StoreInstance::PurchaseDynamic(StoreDynamicInstance& item, bool isPremium,
                                                               ContextContainer& context)
{
    const auto definition = item.GetData();
    if (definition == nullptr || !definition->obtainable.has_value() || m_services.inventory == nullptr)
    {
        return std::nullopt;
    }
    // The limit is boosted too and is read at each purchase, so a level gained in between can
    // change it. At a limit of 3, counts 0 to 2 may buy and 3 is refused. A definition without a
    // limit counts as 0, which refuses a count of 0 or more.
    const std::int32_t limit =
        definition->limit.has_value() ? Math::Saturate<std::int32_t>(boostMap->GetValue(*definition->limit)) : 0;
    if (item.amountPurchased >= limit)
    {
        return std::nullopt;
    }
    IInventoryManager& inventory = *m_services.inventory;
    const InventoryContext saveScope = inventory.GetContext();
    const std::vector<Data::Obtainable> costs =
        Data::DictionaryExtensions::Convert(isPremium ? definition->premiumCosts : definition->costs, *boostMap);
    ContextHandle child = context.CreateChild();
    if (const auto self = weak_from_this().lock())
    {
        child->Set(Data::Consts::Source, Value(self));
    }
    child->Set(Data::Consts::Level, Value(level));
    if (!inventory.Remove(costs, *child))
    {
        return std::nullopt;
    }
    const Data::Obtainable obtainable = Data::DictionaryExtensions::ToObtainable(*definition->obtainable, *boostMap);
    Data::Obtainable granted = obtainable;
    inventory.Add(granted, *child);
    // The count rises only after the price was taken, so a failed payment does not use up the
    // limit.
    ++item.amountPurchased;
    if (m_services.objectives != nullptr)
    {
        m_services.objectives->Event("StorePurchase", 1, child.Get(), obtainable.subType);
    }
    const std::int64_t earned = definition->experience.has_value()
                                    ? Math::Saturate<std::int64_t>(boostMap->GetValue(*definition->experience))
                                    : 0;
    ApplyPurchaseExperience(earned, *child);
    // The purchase count is saved here too: at the top level the experience writes nothing, and an unsaved
    // count would let the limit be bought again after a reload.
    Save();
    return obtainable;
}

// Experience counts from zero within each level. With 80 held, 150 earned and 100 required, the
// total is 230: the level rises and 130 is passed on. If the level after that requires 200, the
// 130 is kept as progress towards it.
void StoreInstance::ApplyPurchaseExperience(std::int64_t earnedExperience, ContextContainer& context)
{
    const auto next = levelLookup.find(level + 1);
    // At the top level earned experience is dropped. A remainder passed on after reaching that
    // level ends here too, leaving experience at 0.
    if (next == levelLookup.end())
    {
        return;
    }
    experience = Math::WrappingAdd(experience, earnedExperience);
    const std::int64_t required = next->second.experienceRequired;
    // A next level requiring 0 or less is never entered through experience; the total simply keeps
    // growing.
    if (experience >= required && required >= 1)
    {
        const std::int64_t remainder = experience - required;
        // The reset comes before the recursive call, which adds the remainder to whatever is held;
        // otherwise the experience already spent would count again.
        experience = 0;
        LevelUp();
        if (remainder >= 1)
        {
            ApplyPurchaseExperience(remainder, context);
        }
    }
    Save();
}

// A store without a row id is not written, so its state exists only in memory until GetRandomSeed
// obtains a row.
void StoreInstance::Save()
{
    if (m_services.inventory == nullptr || !persistentId.has_value())
    {
        return;
    }
    const InventoryContext saveScope = m_services.inventory->GetContext();
    m_services.inventory->Update(ConvertToInventory());
}

// The whole store is written each time, not just what changed. Buckets go out in list order,
// including empty ones, because the row constructor matches them to the definition by index. Their
// definition entries are not stored but taken from the definition again on loading.
InventoryRow StoreInstance::ConvertToInventory() const
{
    auto row = std::make_shared<Storage::InventoryInstance>();
    row->id = persistentId.value_or(0);
    row->playerId = playerId;
    row->type = Data::Consts::Merchant;
    row->subType = DefinitionId();
    row->level = level;
    row->value = 1;
    auto stored = std::make_shared<Storage::StoreStoredData>();
    stored->experience = experience;
    stored->timesGen = timesGen;
    for (const auto& bucket : dynamicInventory)
    {
        auto storedBucket = std::make_shared<Storage::DynamicStoredBucket>();
        storedBucket->lastSeconds = bucket->tickCountLastGenerated;
        for (const auto& item : bucket->inventory)
        {
            auto storedItem = std::make_shared<Storage::DynamicStoredItem>();
            storedItem->id = item->StoredId();
            storedItem->purchased = item->amountPurchased;
            storedBucket->items.push_back(std::move(storedItem));
        }
        stored->dynamicBuckets.push_back(std::move(storedBucket));
    }
    row->SetMetaData(stored);
    return row;
}

} // namespace Core
