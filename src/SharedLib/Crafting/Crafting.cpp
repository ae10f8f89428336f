/*
 * Turns a set of owned rows into one new or upgraded row. Craft first asks GetResultChances which
 * recipe results the components allow, then picks one by a seeded draw or by the index it was
 * given, taking the price in the second case. After that it consumes the components, moves
 * transferable equipment from consumed entities to the crafted one, saves the rows and raises the
 * crafting event. GetAmount supplies the level or amount both for the list of chances and for the
 * final craft. The order matters: the amount is read before rows change, equipment is collected
 * before its holder's row is removed, and consumed entities are released last.
 */
#include "SharedLib/Crafting/Crafting.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <unordered_set>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Data/DataRef.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Math/Arithmetic.h"
#include "CoreLib/Random/CoreRandom.h"
#include "SharedLib/Conditions/IConditionLibrary.h"
#include "SharedLib/Data/RewardConversion.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Entities/IEntityManager.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "SharedLib/Leaderboards/CoreLeaderboardObjectiveManager.h"
#include "SharedLib/Objectives/IObjectiveSystem.h"
#include "TypeModel/Definitions/EntityDefinition.h"
#include "TypeModel/Progression/ObjectiveEvents.h"

namespace Core
{

// Registers no start or stop step, because crafting looks up the systems it needs at the time of
// each call.
void Crafting::Describe(Systems::SystemDescription&) {}

namespace
{

constexpr StringId TAG_COUNTS = GetID("TagCounts");
constexpr StringId SUB_TYPE_COUNTS = GetID("SubTypeCounts");

// Turns a missing service into an exception that names it, so callers can use the result without a
// null check. Services that are optional, such as the sync log, must not be fetched through here.
template <typename T>
std::shared_ptr<T> Require(Systems::IGameSystems& gameSystems)
{
    std::shared_ptr<T> system = gameSystems.GetSystem<T>();
    if (system == nullptr)
    {
        throw std::logic_error("Crafting needs a registered " + std::string(Systems::SystemNameOf<T>()));
    }
    return system;
}

// The tag must match exactly. An entity whose definition cannot be found counts as having no tags.
bool HasTag(const EntityInstance& entity, std::string_view tag)
{
    const auto definition = entity.GetData();
    return definition != nullptr &&
           std::find(definition->tags.begin(), definition->tags.end(), tag) != definition->tags.end();
}

// Entities without a data name all give the same empty string, so Craft treats them as one kind
// when it weeds out repeated equipment.
std::string NameOf(const EntityInstance& entity)
{
    return entity.GetDataName().value_or(std::string());
}

/// Counts `key` up by one in `counts`.
void CountUp(ValueMap& counts, const std::string& key)
{
    // A key that is not there yet starts from 0, so its first count is 1. The stored value is
    // converted to a 32-bit integer before the addition.
    const auto found = counts.find(key);
    const std::int32_t count = found != counts.end() ? ConvertValue<std::int32_t>(found->second).value : 0;
    counts[key] = Value(count + 1);
}

/// A running minimum that takes 0 as no value yet: 3, 0, 5 gives 5.
template <typename T>
T MinimumIgnoringZero(T running, T next)
{
    return running > 0 ? std::min(running, next) : next;
}

} // namespace

// Works on a child so that the counts do not end up in the caller's own context. Craft calls it a
// second time after the components are consumed, which works because the counts come from the rows
// in the list and not from the inventory.
ContextHandle Crafting::CreateContext(const InventoryRows& components, const Data::IGameData& gameData,
                                      ContextContainer& context)
{
    ContextHandle child = context.CreateChild();
    auto subTypeCounts = std::make_shared<ValueMap>();
    auto tagCounts = std::make_shared<ValueMap>();
    for (const InventoryRow& component : components)
    {
        // The key is the subtype id in decimal text: components of subtypes 12, 12 and 40 give
        // "12" = 2 and "40" = 1. Every component counts here, whatever its type.
        CountUp(*subTypeCounts, std::to_string(component->subType));
    }
    for (const InventoryRow& component : components)
    {
        // Only entity rows are looked up as entity definitions, so other components add to the
        // subtype counts but bring no tags.
        if (component->type != Data::Consts::Entity)
        {
            continue;
        }
        const auto definition = gameData.GetData<Data::EntityDefinition>(component->subType, true);
        if (definition == nullptr)
        {
            continue;
        }
        for (const std::string& tag : definition->tags)
        {
            CountUp(*tagCounts, tag);
        }
    }
    child->Set(SUB_TYPE_COUNTS, Value(subTypeCounts));
    child->Set(TAG_COUNTS, Value(tagCounts));
    return child;
}

// Walks the components in order and merges recipe entries that give the same subtype into one
// result. If two components both offer subtype 7, with weights 2 and 3, the list holds one result
// of weight 5 and the total is 5. The position in the returned list is the index a guaranteed
// craft refers to, so the order of the walk must stay as it is. The boost map must not be null.
std::vector<RecipeResultInstance>
Crafting::GetResultChances(const InventoryRows& components, Systems::IGameSystems* gameSystems,
                           ContextContainer& context, const std::shared_ptr<BoostMap>& boostMap, double& totalWeight)
{
    totalWeight = 0.0;
    m_resultById.clear();
    const std::shared_ptr<Data::IGameData> gameData = Require<DataRef<Data::IGameData>>(*gameSystems)->Ref();
    const auto conditions = Require<IConditionLibrary>(*gameSystems);

    std::vector<RecipeResultInstance> results;
    const ContextHandle craftContext = CreateContext(components, *gameData, context);
    for (const InventoryRow& component : components)
    {
        // Each component gets its own child context, so a condition sees the counts of the whole
        // set but only the target and level of the component whose recipe is being read.
        const ContextHandle child = craftContext->CreateChild();
        child->Set(Data::Consts::Target, Value(component));
        child->Set(Data::Consts::Level, Value(component->level));
        // A component without a recipe is a normal case, so the lookup is told not to report an
        // error.
        const auto recipe = gameData->GetData<Data::RecipeDefinition>(component->subType, false);
        if (recipe == nullptr)
        {
            continue;
        }
        for (const Data::RecipeResultData& entry : recipe->results)
        {
            // Kept as the server has it: the condition is always looked up by name, so an entry without one
            // never passes.
            if (!conditions->Evaluate(entry.condition.str(), *child))
            {
                continue;
            }
            // The current size is exactly the place the new result takes in the list, so the map
            // entry and the element added below stay in step.
            auto [found, added] = m_resultById.try_emplace(entry.subType, results.size());
            if (added)
            {
                results.emplace_back();
            }
            RecipeResultInstance& instance = results[found->second];
            // The later entry replaces the earlier one's data, so the amount rule, the limit and
            // the costs come from the last passing entry, while the weights add up over all of
            // them.
            instance.data = entry;
            // An entry without a weight adds 0 to the draw but is still listed, so a guaranteed
            // craft can choose it.
            const double weight = entry.weight.has_value() ? boostMap->GetValue(*entry.weight) : 0.0;
            instance.weight += weight;
            totalWeight += weight;
            // Must follow the data assignment, since the rule and limit are read from it.
            instance.amount = GetAmount(instance, components, *boostMap);
        }
    }
    // The indexes only fit the list being returned, so none may survive into the next call.
    m_resultById.clear();
    return results;
}

// Reads only the components and the rule of the result, never its weight or earlier amount. The
// level rules use each row's level, the amount rules its value, and "Total" multiplies the two. A
// rule name that matches none of the branches leaves 0, which the limit step may still raise to 1.
std::int64_t Crafting::GetAmount(const RecipeResultInstance& result, const InventoryRows& components,
                                 const BoostMap& boostMap)
{
    const std::string& rule = result.data.amountType.str();
    std::int64_t amount = 0;
    if (rule == "MinimumLevel")
    {
        std::int32_t running = 0;
        for (const InventoryRow& component : components)
        {
            running = MinimumIgnoringZero(running, component->level);
        }
        amount = running;
    }
    else if (rule == "AverageLevel")
    {
        // The sum wraps in 32 bits and the division drops the fraction: levels 3, 4 and 4 give 11
        // / 3 = 3.
        std::int32_t sum = 0;
        for (const InventoryRow& component : components)
        {
            sum = Math::WrappingAdd(sum, component->level);
        }
        amount = components.empty() ? 0 : sum / static_cast<std::int32_t>(components.size());
    }
    else if (rule == "MaximumLevel")
    {
        // Starts from 0, so the result is never negative, even if every level were.
        for (const InventoryRow& component : components)
        {
            amount = std::max<std::int64_t>(amount, component->level);
        }
    }
    else if (rule == "Total")
    {
        // Rows of value 2 at level 3 and value 1 at level 5 give 6 + 5 = 11. The product is taken
        // in 64 bits and wraps instead of overflowing.
        for (const InventoryRow& component : components)
        {
            amount = Math::WrappingAdd(
                amount, Math::WrappingMul(component->value, static_cast<std::int64_t>(component->level)));
        }
    }
    else if (rule == "TotalAmount")
    {
        for (const InventoryRow& component : components)
        {
            amount = Math::WrappingAdd(amount, component->value);
        }
    }
    else if (rule == "MaximumAmount")
    {
        for (const InventoryRow& component : components)
        {
            amount = std::max(amount, component->value);
        }
    }
    else if (rule == "MinimumAmount")
    {
        for (const InventoryRow& component : components)
        {
            amount = MinimumIgnoringZero(amount, component->value);
        }
    }

    // A limit also sets a floor of 1: with limit 5, an amount of 9 becomes 5 and an amount of 0
    // becomes 1. Even a limit of 0 gives 1. Without a limit the amount passes unchanged and may be
    // 0.
    if (result.data.amountLimit.has_value())
    {
        const std::int64_t limit = Math::Saturate<std::int64_t>(boostMap.GetValue(*result.data.amountLimit));
        amount = std::max<std::int64_t>(std::min(amount, limit), 1);
    }
    return amount;
}

std::int64_t Crafting::Seed(const InventoryRows& components)
{
    // Unsigned arithmetic makes the wrapping well defined. Two components with ids 2 and 3 give 2
    // + (2 << 32) + (3 << 16) = 8590131202. Being a plain sum, the seed does not depend on the
    // order of the components.
    auto seed = static_cast<std::uint64_t>(components.size());
    for (const InventoryRow& component : components)
    {
        const auto id = static_cast<std::uint64_t>(component->id);
        seed += component->id % 2 == 0 ? id << 32 : id << 16;
    }
    return static_cast<std::int64_t>(seed);
}

// The list must not be empty, which Craft makes sure of before drawing. With weights 2, 3 and 5
// and a draw of 4, the first weight is too small and leaves 2, which the second weight covers, so
// index 1 is chosen.
std::size_t Crafting::PickDrawn(const std::vector<RecipeResultInstance>& results, double r)
{
    for (std::size_t index = 0; index < results.size(); ++index)
    {
        if (results[index].weight >= r)
        {
            return index;
        }
        r -= results[index].weight;
    }
    // Repeated subtraction can leave a tiny remainder after the last weight through rounding; the
    // last result takes it.
    return results.size() - 1;
}

// Differs from the premium variant only in which cost list Craft charges. The arguments are taken
// by value so that the coroutine owns them across suspension.
Task<InventoryRow> Crafting::CraftGuarantee(InventoryRows components, std::int32_t resultIndex,
                                            Systems::IGameSystems* gameSystems, ContextContainer* context,
                                            std::shared_ptr<BoostMap> boostMap)
{
    co_return co_await Craft(std::move(components), gameSystems, context, std::move(boostMap), false, resultIndex);
}

Task<InventoryRow> Crafting::CraftGuaranteePremium(InventoryRows components, std::int32_t resultIndex,
                                                   Systems::IGameSystems* gameSystems, ContextContainer* context,
                                                   std::shared_ptr<BoostMap> boostMap)
{
    co_return co_await Craft(std::move(components), gameSystems, context, std::move(boostMap), true, resultIndex);
}

Task<InventoryRow> Crafting::Craft(InventoryRows components, Systems::IGameSystems* gameSystems,
                                   ContextContainer* context, std::shared_ptr<BoostMap> boostMap, bool isPremium,
                                   std::int32_t resultIndex)
{
    // The leaderboard manager is optional: when it is not registered, or the registered object is
    // of another type, the craft goes on without this step.
    if (gameSystems->HasSystem(CoreLeaderboardObjectiveManager::REGISTERED_NAME))
    {
        if (const auto leaderboards = Systems::IGameSystems::Cast<CoreLeaderboardObjectiveManager>(
                gameSystems->GetSystemObject(CoreLeaderboardObjectiveManager::REGISTERED_NAME)))
        {
            leaderboards->VerifyRegisteredObjectives(*context);
        }
    }

    double total = 0.0;
    const std::vector<RecipeResultInstance> results =
        GetResultChances(components, gameSystems, *context, boostMap, total);
    // Leaves before anything is paid or removed. It also keeps PickDrawn from being called with an
    // empty list.
    if (results.empty())
    {
        co_return nullptr;
    }

    const std::shared_ptr<Data::IGameData> gameData = Require<DataRef<Data::IGameData>>(*gameSystems)->Ref();
    const auto inventory = Require<IInventoryManager>(*gameSystems);
    const InventoryContext scope = inventory->GetContext();

    std::size_t chosenIndex = 0;
    // DRAWN_CRAFT lies far beyond any real list and takes this branch; with three results, indexes
    // 0 to 2 take the other one and are paid for.
    if (static_cast<std::int64_t>(results.size()) < resultIndex)
    {
        // The sync log is optional: a server or a test may run without one.
        const std::shared_ptr<SyncManager> sync =
            gameSystems->SystemExists<SyncManager>() ? gameSystems->GetSystem<SyncManager>() : nullptr;
        // The seed is computed from the components as they were passed in, before any row is
        // consumed.
        CoreRandom random("Crafting", sync.get(), Seed(components));
        // Kept as the server draws: the first double of the generator is thrown away, so the range draw is the
        // second one.
        random.NextDouble();
        chosenIndex = PickDrawn(results, random.Range(0.0, total, "Craft"));
    }
    else
    {
        if (resultIndex < 0 || static_cast<std::size_t>(resultIndex) >= results.size())
        {
            throw std::out_of_range("Guaranteed craft of result " + std::to_string(resultIndex) + " among " +
                                    std::to_string(results.size()));
        }
        chosenIndex = static_cast<std::size_t>(resultIndex);
        const Data::RecipeResultData& data = results[chosenIndex].data;
        // An entry without a cost definition for the chosen currency gives an empty price list.
        const auto& priceDefinition = isPremium ? data.costsPremiumGuarantee : data.costsGuarantee;
        const std::vector<Data::Obtainable> price =
            priceDefinition != nullptr ? Data::DictionaryExtensions::Convert(priceDefinition->obtainables, *boostMap)
                                       : std::vector<Data::Obtainable>();
        // The price is taken entry by entry, as the server takes it: entries paid before one the player falls
        // short of stay paid, and no component is touched.
        if (!inventory->Remove(price, *context))
        {
            Debug::LogError("Guaranteed Crafting occured but couldn't be afforded, please investigate");
            co_return nullptr;
        }
    }
    const RecipeResultInstance& chosen = results[chosenIndex];
    const bool resultIsEntity = chosen.data.type == Data::Consts::Entity;

    // Must be read before the loop below, which writes the new level into a component row and
    // would change what the level rules see.
    const std::int64_t amount = GetAmount(chosen, components, *boostMap);
    InventoryRow crafted;
    std::vector<EntityPtr> carried;
    std::unordered_set<std::string> seenNames;
    EntityPtr holder;
    // The live entities of consumed rows. Each holds itself through its own context, so the ring is broken
    // once the carried pieces have found their new holder.
    std::vector<EntityPtr> consumed;
    std::shared_ptr<IEntityManager> entities;
    if (resultIsEntity)
    {
        entities = Require<IEntityManager>(*gameSystems);
    }
    for (const InventoryRow& component : components)
    {
        // The component that already is the result is upgraded in place: it keeps its row and
        // equipment and skips the removal at the end of the loop. The row is shared with the
        // component list, so the new level shows there too.
        if (component->subType == chosen.data.subType)
        {
            crafted = component;
            crafted->level = static_cast<std::int32_t>(amount);
            continue;
        }
        if (resultIsEntity && component->type == Data::Consts::Entity)
        {
            const EntityPtr entity = inventory->GetPersistentEntity(component, gameSystems, *context, boostMap, true);
            if (entity != nullptr)
            {
                // Kept even when no equipment is carried over, because every live entity of a
                // consumed row has to be released at the end.
                consumed.push_back(entity);
                for (const EntityPtr& equipment : entity->AllEquipment())
                {
                    // Only pieces tagged "CraftTransfer" move on to the crafted entity.
                    if (!HasTag(*equipment, "CraftTransfer"))
                    {
                        continue;
                    }
                    std::string name = NameOf(*equipment);
                    // Pieces tagged "Dupes" may be carried several times; of the others, only the
                    // first of each name is taken across all consumed entities.
                    if (HasTag(*equipment, "Dupes"))
                    {
                        carried.push_back(equipment);
                        seenNames.insert(std::move(name));
                    }
                    else if (seenNames.insert(name).second)
                    {
                        carried.push_back(equipment);
                    }
                }
                // A consumed entity may itself be worn by another. It is taken off and the
                // wearer's row saved before its own row goes, and the wearer is remembered so that
                // the crafted entity can take the place.
                if (const EntityPtr holdingEntity = entity->EquippedBy())
                {
                    holder = holdingEntity;
                    entities->UnEquip(*holder, *entity);
                    inventory->Update(holder->ConvertToInventory());
                }
            }
        }
        inventory->Remove(component, *context);
    }

    // No component was of the result's subtype, so the result enters the inventory as something
    // new.
    if (crafted == nullptr)
    {
        Data::Obtainable result(chosen.data.type, chosen.data.subType, amount);
        crafted = inventory->Add(result, *context);
    }
    else if (crafted->type != Data::Consts::Entity)
    {
        // The new level of an upgraded row that is no entity would otherwise live only in memory.
        inventory->Update(crafted);
    }

    if (crafted != nullptr && crafted->type == Data::Consts::Entity)
    {
        // The manager was fetched earlier only if the recipe entry is of the entity type. An
        // upgraded row is matched by subtype alone, so it can be an entity even when that was not
        // the case.
        if (entities == nullptr)
        {
            entities = Require<IEntityManager>(*gameSystems);
        }
        const EntityPtr entity = inventory->GetPersistentEntity(crafted, gameSystems, *context, boostMap, true);
        if (entity != nullptr)
        {
            // A unit starts at the level it was crafted with and equipment starts at 1; anything
            // else keeps its start level. The current level is set for all of them.
            if (HasTag(*entity, "Unit"))
            {
                entity->startLevel = static_cast<std::int32_t>(amount);
            }
            else if (HasTag(*entity, "Equipment"))
            {
                entity->startLevel = 1;
            }
            entity->level = static_cast<std::int32_t>(amount);

            // The names collected so far belong to consumed entities. The list is weeded again
            // with the crafted entity's own pieces included, so it has to start empty.
            seenNames.clear();
            const std::vector<EntityPtr> own = entity->AllEquipment();
            // Runs over a separate list of the pieces, so taking one off does not disturb the
            // loop. Going backwards puts the entity's first piece at the very end of the carried
            // list, where the next loop looks first.
            for (auto piece = own.rbegin(); piece != own.rend(); ++piece)
            {
                if (HasTag(**piece, "Replacable"))
                {
                    entities->UnEquip(*entity, **piece);
                    carried.push_back(*piece);
                }
            }
            // From the end, so that the crafted entity's own replaceable pieces win over carried ones of a kind.
            for (std::size_t index = carried.size(); index-- > 0;)
            {
                // With carried sword A and the entity's own sword B and shield C, the list is A,
                // C, B. Walking from the end keeps B and C and drops A as a second sword. Erasing
                // only shifts elements already visited, so the index stays valid.
                if (HasTag(*carried[index], "Dupes"))
                {
                    continue;
                }
                if (!seenNames.insert(NameOf(*carried[index])).second)
                {
                    carried.erase(carried.begin() + static_cast<std::ptrdiff_t>(index));
                }
            }
            if (!carried.empty())
            {
                // The craft can be suspended here while equipment choices are settled. The final
                // row is built only afterwards, so it includes what was equipped.
                co_await entities->EquipMultipleWithChoice(entity, carried, *context);
            }
            // The crafted entity takes the place of the consumed one on its former wearer, whose
            // row is saved only if equipping succeeded.
            if (holder != nullptr && entities->Equip(*holder, entity))
            {
                inventory->Update(holder->ConvertToInventory());
            }
            // The row is rebuilt from the live entity, so the saved row and the returned one carry
            // the new level and equipment.
            crafted = entity->ConvertToInventory();
            inventory->Update(crafted);
        }
    }
    for (const EntityPtr& entity : consumed)
    {
        entity->ReleaseWithoutRows();
    }

    if (crafted != nullptr)
    {
        // The event gets fresh counts of the consumed components, with the crafted row as target
        // in place of a single component. When no row came out of the craft, no event is raised.
        const ContextHandle craftContext = CreateContext(components, *gameData, *context);
        craftContext->Set(Data::Consts::Target, Value(crafted));
        Require<IObjectiveSystem>(*gameSystems)
            ->Event(Data::ObjectiveEvents::Crafting, 1, craftContext.Get(), crafted->subType);
    }
    co_return crafted;
}

} // namespace Core
