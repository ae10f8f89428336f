/*
 * Raises entities by one level at a time, either from gathered experience or for a payment. Both
 * paths test the level table's condition and then await `LevelUp`, which updates stats, grants
 * bonuses, rescales health, runs the level-up rule and offers the granted equipment.
 * `AddExperience` repeats this while enough is left over, whereas `PaidLevel` checks, then hands
 * the payment to a detached task that also writes the entity back to the inventory.
 */
#include <utility>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Math/Arithmetic.h"
#include "SharedLib/Combat/ICombatAesthetic.h"
#include "SharedLib/Conditions/IConditionLibrary.h"
#include "SharedLib/Data/RewardConversion.h"
#include "SharedLib/Entities/EntityManager.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "SharedLib/Objectives/IObjectiveSystem.h"
#include "SharedLib/Rules/IRulesSystem.h"

namespace Core
{
namespace
{

namespace Keys = Data::Consts;

constexpr std::string_view HEALTH = "Health";
constexpr std::string_view LEVEL_STAT = "Level";
constexpr std::string_view LEVEL_EVENT = "Level";
constexpr std::string_view ENTITY_LEVEL_OBJECTIVE = "EntityLevel";
// Set in the caller's context when `LevelUp` finds the entity already at the top of its table.
constexpr StringId FINAL_LEVEL = GetID("FinalLevel");
constexpr int HEALTH_DIGITS = 4;

void SetSelf(const EntityPtr& entity, ContextContainer& context)
{
    context.Set(Keys::Target, entity);
    context.Set(Keys::Source, entity);
}

} // namespace

// The order matters: stats, then bonuses, then health, then the aesthetic, the rule, the equipment
// choices and last the objective. At the top level the first three are skipped, and the rest still
// runs with the unchanged level.
Task<> EntityManager::LevelUp(EntityPtr instance, ContextContainer& context)
{
    const auto table = GetLevelLookup(*instance);
    const Data::DefinitionPtr<Data::EntityDefinition> definition = instance->GetData();
    if (table == nullptr || definition == nullptr)
    {
        Debug::LogError("An entity without a level table cannot level up: " + instance->ToString());
        co_return;
    }

    // Granted pieces are only collected while the level changes and are equipped after the
    // level-up rule, because equipping may wait for the player.
    std::vector<EntityPtr> newEntities;
    // The number of entries in the table is the highest level: with 10 entries, level 9 rises to
    // 10 and level 10 takes the other branch.
    if (instance->level < static_cast<std::int32_t>(table->Count()))
    {
        const auto maximum = static_cast<double>(instance->GetStat(HEALTH));
        // Taken before the level and stats change, so that health keeps its share of the maximum:
        // 50 of 100 gives 0.5, and a new maximum of 120 then gives 60. A maximum or health of zero
        // gives 0 and avoids the division.
        const double ratio = maximum > 0.0 && instance->health > 0.0 ? instance->health / maximum : 0.0;
        instance->level = Math::WrappingAdd(instance->level, 1);
        ApplyLevelStats(*instance, instance->level);
        if (definition->levelModifier.has_value())
        {
            const Data::BoostableNumber& modifier = *definition->levelModifier;
            // The Level stat is the modifier's value plus the new level, so a modifier worth 2 at
            // level 5 gives 7; it keeps the modifier's boost ids.
            instance->statByName.insert_or_assign(
                std::string(LEVEL_STAT), Data::BoostableNumber(instance->boostMap->GetValue(modifier) + instance->level,
                                                               modifier.GetBoostIds()));
        }
        else
        {
            Debug::LogError("An entity with a level table has no level modifier; its Level stat stays: " +
                            instance->ToString());
        }
        ApplyLevelBonuses(*instance, Math::WrappingSub(instance->level, instance->startLevel), context, newEntities);
        // The new maximum is read after the bonuses, so a status granted by this level already
        // counts in it. A ratio of 0 leaves health alone, so an entity without health is not
        // revived by levelling.
        if (ratio > 0.0)
        {
            instance->health =
                Math::RoundHalfEvenDigits(ratio * static_cast<double>(instance->GetStat(HEALTH)), HEALTH_DIGITS);
        }
    }
    else
    {
        context.Set(FINAL_LEVEL, true);
    }

    // Made after the level has changed, so the aesthetic, the rule, the choices and the objective
    // all see the new level.
    const ContextHandle levelContext = context.CreateChild();
    levelContext->Set(Keys::Level, instance->level);
    levelContext->Set(Keys::Source, instance);
    levelContext->Set(Keys::Target, instance);
    if (const Core::Value* stored = context.Find(Keys::Aesthetic); stored != nullptr)
    {
        if (const auto aesthetic = stored->GetObject<ICombatAesthetic>(); aesthetic != nullptr)
        {
            aesthetic->Play(definition->aesthetic.str(), LEVEL_EVENT, *levelContext);
        }
    }
    if (definition->levelUpRule != nullptr)
    {
        const ContextHandle ruleContext = Rules().RequestPooledContext(*levelContext);
        Rules().Run(*definition->levelUpRule, *ruleContext);
    }
    for (const EntityPtr& granted : newEntities)
    {
        // Awaited one by one: each choice is settled before the next piece looks for room in the
        // slots.
        co_await EquipWithChoice(instance, granted, *levelContext);
        if (granted->EquippedBy() == nullptr)
        {
            // Refused or declined: nothing holds it, and it would keep itself alive.
            granted->Release();
        }
    }
    if (m_objectiveSystem != nullptr)
    {
        m_objectiveSystem->Event(ENTITY_LEVEL_OBJECTIVE, 1, levelContext.Get());
    }
}

// Grants only the bonuses of exactly `relativeLevel`, as `LevelUp` calls it for each level gained.
// Going from level 3 to 4 with a start level of 1 passes 3, so a bonus at 2 is not given twice.
// Created entities are handed back unequipped, and the caller has to equip or release them.
void EntityManager::ApplyLevelBonuses(EntityInstance& instance, std::int32_t relativeLevel, ContextContainer& context,
                                      std::vector<EntityPtr>& newEntities)
{
    const Data::DefinitionPtr<Data::EntityDefinition> definition = instance.GetData();
    if (definition == nullptr || definition->levelBonuses.empty())
    {
        return;
    }
    const ContextHandle child = context.CreateChild();
    SetSelf(instance.shared_from_this(), *child);
    // Runs from the last bonus to the first; this order fixes in which order statuses are added
    // and the player is later asked about the pieces.
    for (auto bonus = definition->levelBonuses.rbegin(); bonus != definition->levelBonuses.rend(); ++bonus)
    {
        if (bonus->relativeLevel != relativeLevel)
        {
            continue;
        }
        if (bonus->status != nullptr)
        {
            instance.statusContainer.AddStatus(*bonus->status, *child, GameSystems());
        }
        if (bonus->equipEntity == nullptr)
        {
            continue;
        }
        // No condition means the piece is granted, but a condition that cannot be evaluated for
        // want of a library withholds it, unlike a slot condition, which then accepts.
        if (bonus->equipCondition == nullptr ||
            (m_conditionLibrary != nullptr && m_conditionLibrary->Evaluate(bonus->equipCondition.get(), *child)))
        {
            newEntities.push_back(
                CreateEntityInstance(GetID(bonus->equipEntity->name.str()), -1, 1, context, 1, nullptr));
        }
    }
}

Task<> EntityManager::AddExperience(EntityPtr instance, std::int64_t amount, ContextContainer& context)
{
    // Each pass adds what the previous level-up left over, against the next level's requirement and condition.
    // A loop rather than the nested call the server makes: the result is the same, and a large amount over small
    // requirements cannot pile up nested frames.
    std::int64_t toAdd = amount;
    while (true)
    {
        std::shared_ptr<const Data::EntityProgression> progression;
        // The next level's entry sets the requirement; when there is none, the current level's
        // entry stands in, and with neither the experience is not added.
        if (!GetLevelLookup(*instance, Math::WrappingAdd(instance->level, 1), progression) &&
            !GetLevelLookup(*instance, instance->level, progression))
        {
            co_return;
        }
        // Tested before the addition, so an unmet condition leaves `experience` as it is.
        if (!progression->condition.empty() &&
            (m_conditionLibrary == nullptr || !m_conditionLibrary->Evaluate(progression->condition.str(), context)))
        {
            co_return;
        }
        instance->experience = Math::WrappingAdd(instance->experience, toAdd);
        const std::int64_t required =
            progression->experienceRequired.has_value()
                ? Math::Saturate<std::int64_t>(instance->boostMap->GetValue(*progression->experienceRequired))
                : 0;
        // A requirement below 1 never triggers a level-up: the experience just gathers.
        if (required < 1 || instance->experience < required)
        {
            co_return;
        }
        co_await LevelUp(instance, context);
        // `required` still belongs to the level just gained. With 80 stored, 250 added and 100
        // required, the sum is 330 and 230 carries over; if the next level needs 150, 80 carries
        // over again, and stays stored if the one after needs 200.
        const std::int64_t remainder = Math::WrappingSub(instance->experience, required);
        // Has to be cleared, because the next pass adds the remainder to it and would otherwise
        // count it twice.
        instance->experience = 0;
        if (remainder < 1)
        {
            co_return;
        }
        toAdd = remainder;
    }
}

// Does the checks at once and starts the task only if they pass. A missing entry, an entry without
// a cost or an unmet condition ends the call silently.
void EntityManager::PaidLevel(EntityPtr instance, ContextContainer& context)
{
    std::shared_ptr<const Data::EntityProgression> progression;
    if (!GetLevelLookup(*instance, Math::WrappingAdd(instance->level, 1), progression) &&
        !GetLevelLookup(*instance, instance->level, progression))
    {
        return;
    }
    if (progression->cost == nullptr)
    {
        return;
    }
    // The condition sees the entity as target here, where `AddExperience` evaluates it in the
    // caller's own context. The handle then moves into the task, which may outlive this call.
    ContextHandle entityContext = context.CreateChild();
    entityContext->Set(Keys::Target, instance);
    if (!progression->condition.empty() &&
        (m_conditionLibrary == nullptr || !m_conditionLibrary->Evaluate(progression->condition.str(), *entityContext)))
    {
        return;
    }
    // Nobody awaits the level-up; a failure in it is logged when the task is let go.
    RunPaidLevel(std::move(instance), std::move(entityContext), std::move(progression)).Detach();
}

// The parameters are taken by value so that the detached task owns them while it is suspended.
Task<> EntityManager::RunPaidLevel(EntityPtr instance, ContextHandle entityContext,
                                   std::shared_ptr<const Data::EntityProgression> progression)
{
    if (m_inventoryManager == nullptr)
    {
        Debug::LogError("A paid level needs the inventory, and none is registered");
        co_return;
    }
    // Kept until the task ends, so the payment, the level-up and the updated row fall into one
    // scope.
    const InventoryContext saveScope = m_inventoryManager->GetContext();
    // Costs are worked out through the entity's boosts as they stand before the level-up.
    const std::vector<Data::Obtainable> costs =
        Data::DictionaryExtensions::Convert(progression->cost->obtainables, *instance->boostMap);
    // The cost is taken entry by entry, as the server takes it: entries paid before one the player falls short of
    // stay paid. The paid-level action tests the whole cost first and shows what is missing instead.
    if (!m_inventoryManager->Remove(costs, *entityContext))
    {
        co_return;
    }
    co_await LevelUp(instance, *entityContext);
    // Comes after the awaited level-up, so the row is written with the new level and stats.
    m_inventoryManager->Update(instance->ConvertToInventory());
}

// Also 0 when the next level's entry states no requirement, so 0 alone does not prove that the top
// level is reached; `HasNextLevelData` tells that. The current level's entry does not stand in
// here as it does in `AddExperience`.
std::int64_t EntityManager::GetExperienceForNextLevel(const EntityInstance& instance)
{
    const std::shared_ptr<const Data::EntityProgression> progression = GetNextLevelData(instance);
    if (progression == nullptr || !progression->experienceRequired.has_value())
    {
        return 0;
    }
    return Math::Saturate<std::int64_t>(instance.boostMap->GetValue(*progression->experienceRequired));
}

// Only the lookup's yes or no counts; the entry it fills in is dropped.
bool EntityManager::HasNextLevelData(const EntityInstance& instance)
{
    std::shared_ptr<const Data::EntityProgression> progression;
    return GetLevelLookup(instance, Math::WrappingAdd(instance.level, 1), progression);
}

std::shared_ptr<const Data::EntityProgression> EntityManager::GetNextLevelData(const EntityInstance& instance)
{
    return GetLevelLookup(instance, Math::WrappingAdd(instance.level, 1));
}

} // namespace Core
