/*
 * Turns the name in a rule's `valueString` into rewards for the player. The two list actions share
 * CreateObtainables, which boosts and scales each amount, and differ in which call of the reward
 * container receives the result; the probability action lets its service produce the rewards
 * instead. The choice box action adds its box during the rule, then hands everything the opening
 * needs to a detached task that equips the monsters. Services come from the registry on each run,
 * and they are fetched before anything is granted, so a missing one fails without a half-given
 * reward.
 */
#include "SharedLib/Actions/Reward/RewardActions.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "CoreLib/Boosts/BoostMap.h"
#include "CoreLib/Context/Consts.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Math/Arithmetic.h"
#include "CoreLib/Tasks/Task.h"
#include "SharedLib/Actions/BaseActions.h"
#include "SharedLib/Data/RewardConversion.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Entities/IEntityManager.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "SharedLib/Inventory/InventoryContext.h"
#include "SharedLib/Probability/IProbability.h"
#include "SharedLib/Rewards/ChoiceBoxInstance.h"
#include "SharedLib/Rewards/IRewardContainer.h"
#include "TypeModel/Economy/ObtainablesDefinition.h"

namespace Core::Actions
{
namespace
{

// The text in `who` names the action in the error, since the same service may be required by
// several of them.
template <typename T>
std::shared_ptr<T> Required(Systems::IGameSystems& gameSystems, const char* who)
{
    auto system = gameSystems.GetSystem<T>();
    if (system == nullptr)
    {
        throw std::logic_error(std::string(who) + " needs its service in the registry");
    }
    return system;
}

// Both the reference and the data behind it may be absent, and either case is an error. Callers
// keep the returned pointer, so the data stays alive while they use it.
std::shared_ptr<Data::IGameData> GameDataOf(Systems::IGameSystems& gameSystems)
{
    const auto reference = SharedGameDataReference(gameSystems);
    auto gameData = reference != nullptr ? reference->Ref() : nullptr;
    if (gameData == nullptr)
    {
        throw std::logic_error("A reward action needs the game data");
    }
    return gameData;
}

// Null means that no boosts apply, which is not an error.
std::shared_ptr<BoostMap> BoostMapOf(const ContextContainer& context)
{
    std::shared_ptr<BoostMap> boosts;
    context.TryGetValueAs<BoostMap>(Data::Consts::BoostMap, boosts);
    return boosts;
}

// The caller supplies the fallback because the actions disagree on it: 1 for the fixed lists, 0
// for the probability tree and the choice box. A level that is present is returned as it stands,
// even 0.
std::int32_t LevelOf(const ContextContainer& context, std::int32_t absent)
{
    std::int32_t level = 0;
    return context.TryGetValueAs<std::int32_t>(Data::Consts::Level, level) ? level : absent;
}

// The rest of the choice box after its opening: the monsters it granted find a place on the holder or on one of
// its pieces. The scope and the working context are held until the end, a failure included, which is reported
// here because nothing waits for this task.
Task<> EquipWhatTheBoxGave(std::shared_ptr<ChoiceBoxInstance> box, [[maybe_unused]] InventoryContext scope,
                           ContextHandle work, std::shared_ptr<BoostMap> boosts, EntityPtr holder,
                           std::shared_ptr<IInventoryManager> inventory, std::shared_ptr<IEntityManager> entities,
                           Systems::IGameSystems& gameSystems)
{
    // The parameters taken by value live in the coroutine's frame and so survive a wait.
    // `gameSystems` is only a reference and must outlive the task.
    try
    {
        // The task may pause here long after the rule has returned, so the code below works from
        // the parameters alone and never from the rule's context.
        const InventoryRows granted = co_await box->OpenBox(gameSystems, *work);
        for (const InventoryRow& row : granted)
        {
            // Only monsters need a place; other rewards from the box are left as they were
            // granted.
            if (row == nullptr || row->type != Data::Consts::Entity)
            {
                continue;
            }
            const EntityPtr monster = inventory->GetPersistentEntity(row, &gameSystems, *work, boosts, true);
            if (monster == nullptr)
            {
                continue;
            }
            // The holder itself comes first, and its pieces are asked only when it refuses. After
            // a success both sides are written back to the inventory.
            if (holder != nullptr && entities->Equip(*holder, monster))
            {
                inventory->Update(holder->ConvertToInventory());
                inventory->Update(monster->ConvertToInventory());
            }
            else if (holder != nullptr)
            {
                for (const EntityPtr& piece : holder->AllEquipment())
                {
                    // The first piece that accepts ends the search, so a monster sits on one piece
                    // at most: if the first refuses and the second accepts, a third is not asked.
                    if (entities->Equip(*piece, monster))
                    {
                        inventory->Update(monster->ConvertToInventory());
                        inventory->Update(piece->ConvertToInventory());
                        break;
                    }
                }
            }
            // Reached by each monster that was loaded, including one that found no place or had no
            // holder.
            entities->FullyRecover(*monster, "ClearStatuses");
        }
    }
    catch (const std::exception& error)
    {
        // A failure ends the loop, so later rows are not equipped, while monsters already placed
        // stay where they are.
        Debug::LogException(error);
    }
}

} // namespace

std::vector<Data::Obtainable> InsecureObtainables::CreateObtainables(const Data::RuleDefinition& rule,
                                                                     const ContextContainer& context,
                                                                     Systems::IGameSystems& gameSystems)
{
    // The list and the tuning are both taken from this one pointer, so they belong to the same
    // game data.
    const auto gameData = GameDataOf(gameSystems);
    const auto list = gameData->GetData<Data::ObtainablesDefinition>(rule.valueString.str());
    if (list == nullptr)
    {
        throw std::invalid_argument("No obtainables named [" + rule.valueString.str() + "] to grant");
    }
    const std::shared_ptr<BoostMap> boosts = BoostMapOf(context);
    float multiplier = 1.0F;
    if (!context.TryGetValueAs<float>(Data::Consts::RewardMultiplier, multiplier))
    {
        // Set again so that the result does not depend on what a failed read leaves in the
        // variable.
        multiplier = 1.0F;
    }
    const std::int32_t level = LevelOf(context, 1);
    const auto tuning = gameData->GetGlobalTuning();

    // Stands in when the context has no boosts, because the conversion below needs a map either
    // way.
    const BoostMap unboosted;
    const BoostMap& boostMap = boosts != nullptr ? *boosts : unboosted;
    Data::BoostedValue boosted;
    if (boosts != nullptr)
    {
        // The lambda refers to the map by reference, so it is valid only while `boosts` is held in
        // this call. Without boosts the function stays unset.
        boosted = [&boostMap](const Data::BoostableNumber& number) { return boostMap.GetValue(number); };
    }

    std::vector<Data::Obtainable> obtainables;
    obtainables.reserve(list->obtainables.size());
    for (const Data::BoostableObtainable& entry : list->obtainables)
    {
        Data::Obtainable obtainable = Data::DictionaryExtensions::ToObtainable(entry, boostMap);
        // Scaling starts from the amount that ToObtainable produced with the boost map, and works
        // in double precision until the final conversion.
        const double scaled = tuning->GetRewardLevelScaled(
            obtainable.type, obtainable.subType, static_cast<double>(obtainable.amount), level, multiplier, boosted);
        // A scaled amount of 7.9 grants 7, and 0.4 first becomes 0 and is then raised to 1, so no
        // entry of the list vanishes through scaling.
        obtainable.amount = std::max<std::int64_t>(1, Math::Saturate<std::int64_t>(scaled));
        obtainables.push_back(obtainable);
    }
    return obtainables;
}

void InsecureObtainables::RuleExecute(const Data::RuleDefinition& rule, ContextContainer& context,
                                      Systems::IGameSystems& gameSystems)
{
    // Fetched before the list is built, so a missing container is reported ahead of an unknown
    // list name.
    const auto rewards = Required<IRewardContainer>(gameSystems, "InsecureObtainables");
    rewards->AddInsecureRewards(CreateObtainables(rule, context, gameSystems));
}

void SecureObtainables::RuleExecute(const Data::RuleDefinition& rule, ContextContainer& context,
                                    Systems::IGameSystems& gameSystems)
{
    const auto rewards = Required<IRewardContainer>(gameSystems, "SecureObtainables");
    // The rows come back with the reply of the run; nothing here needs them.
    static_cast<void>(rewards->AddSecureRewards(CreateObtainables(rule, context, gameSystems), context));
}

void InsecureProbability::RuleExecute(const Data::RuleDefinition& rule, ContextContainer& context,
                                      Systems::IGameSystems& gameSystems)
{
    const auto probability = Required<IProbability>(gameSystems, "InsecureProbability");
    const auto rewards = Required<IRewardContainer>(gameSystems, "InsecureProbability");
    // Level 0 when absent, unlike the fixed lists, as the server passes it.
    const std::int32_t level = LevelOf(context, 0);
    // Held in a local because the service receives the data as a plain reference, which must stay
    // valid during the call.
    const auto gameData = GameDataOf(gameSystems);
    rewards->AddInsecureRewards(
        probability->GenerateObtainables(rule.valueString.str(), context, *gameData, nullptr, nullptr, level));
}

void SecureImmediateChoiceBox::RuleExecute(const Data::RuleDefinition& rule, ContextContainer& context,
                                           Systems::IGameSystems& gameSystems)
{
    const auto inventory = Required<IInventoryManager>(gameSystems, "SecureImmediateChoiceBox");
    const auto entities = Required<IEntityManager>(gameSystems, "SecureImmediateChoiceBox");
    std::shared_ptr<BoostMap> boosts = BoostMapOf(context);
    const std::int32_t level = LevelOf(context, 0);
    // The target is optional: without one the box is still added and opened, and its monsters are
    // recovered but not equipped.
    EntityPtr holder;
    context.TryGetValueAs<EntityInstance>(Data::Consts::Target, holder);
    // The rule context goes back to the pool when this returns; the opening keeps a copy of its own.
    ContextHandle work = RulesOf(gameSystems).RequestPooledContext(context);

    // Taken before the box is added and later moved into the task, so one scope spans both the
    // adding and the equipping.
    InventoryContext scope = inventory->GetContext();
    Data::Obtainable box(Data::Consts::ChoiceBox, GetID(rule.valueString.str()), level);
    const InventoryRow row = inventory->Add(box, context);
    // The instance is built on the row that Add returned, so the box has to be in the inventory
    // first.
    auto instance = std::make_shared<ChoiceBoxInstance>(row, gameSystems, boosts);
    // The scope, working context, boosts and holder are moved, so these locals must not be used
    // afterwards. Detach lets the rule return without waiting; errors raised before this call
    // still reach the rule's caller, later ones are logged by the task.
    EquipWhatTheBoxGave(std::move(instance), std::move(scope), std::move(work), std::move(boosts), std::move(holder),
                        inventory, entities, gameSystems)
        .Detach();
}

// Names match exactly, letter case included. Null means that the name is none of the four here, so
// callers must check the result.
std::shared_ptr<IAction> MakeRewardAction(std::string_view name)
{
    if (name == "InsecureObtainables")
    {
        return std::make_shared<InsecureObtainables>();
    }
    if (name == "SecureObtainables")
    {
        return std::make_shared<SecureObtainables>();
    }
    if (name == "InsecureProbability")
    {
        return std::make_shared<InsecureProbability>();
    }
    if (name == "SecureImmediateChoiceBox")
    {
        return std::make_shared<SecureImmediateChoiceBox>();
    }
    return nullptr;
}

} // namespace Core::Actions
