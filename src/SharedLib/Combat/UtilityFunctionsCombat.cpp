/*
 * Sets up a fight between two teams, tears it down again and pays out the experience afterwards.
 * The loadout overload creates the opponents and hands over to the team overload, which links a
 * pooled context, a seeded generator and the simulation, then spawns both sides. The context is
 * what the parts share: the simulation holds it, and the generator, the seed and the simulation
 * itself are stored in it. Experience is read from the dead enemies and the context of that
 * simulation, so it has to be granted before Release disposes them.
 */
#include "SharedLib/Combat/UtilityFunctions.h"

#include <algorithm>
#include <stdexcept>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Math/Arithmetic.h"
#include "CoreLib/Random/CoreRandom.h"
#include "CoreLib/Text/Format.h"
#include "SharedLib/Combat/Combatants.h"
#include "SharedLib/Combat/QuarrinCombatSimulation.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Entities/IEntityManager.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "SharedLib/Objectives/IObjectiveSystem.h"
#include "SharedLib/Probability/IProbability.h"
#include "SharedLib/Rewards/IRewardContainer.h"
#include "SharedLib/Rules/IRulesSystem.h"
#include "TypeModel/Definitions/EntityLevelDefinition.h"
#include "TypeModel/Definitions/GlobalData.h"

namespace Quarrin
{

using Core::ContextContainer;
using Core::EntityList;
using Core::EntityPtr;
using Core::Value;
using Simulation::QuarrinCombatSimulation;
namespace Combatants = Simulation::Combatants;
namespace Consts = Core::Data::Consts;
namespace Data = Core::Data;

namespace
{

/// A pooled child made shareable: the handle returns the container to its pool when the last holder lets go.
std::shared_ptr<ContextContainer> Share(Core::ContextHandle handle)
{
    // The handle moves to the heap so that copies of the returned pointer can share it. The result
    // points at the container but counts references on the handle, so the container must never be
    // deleted through it directly.
    auto holder = std::make_shared<Core::ContextHandle>(std::move(handle));
    ContextContainer* container = holder->Get();
    return std::shared_ptr<ContextContainer>(std::move(holder), container);
}

/// The seed of a combat: one draw of the caller's generator, or the caller's "Value" when it has none.
std::uint32_t CombatSeed(const ContextContainer& callingContext)
{
    Core::ContextRead<Core::CoreRandom> random;
    // A key that is missing and a stored null generator both fall through to the caller's "Value".
    if (callingContext.TryGetValueAs<Core::CoreRandom>(Consts::Random, random) && random != nullptr)
    {
        return static_cast<std::uint32_t>(random->Range(1, 2147483647, "BuildCombatSimulationParameters"));
    }
    const double value = callingContext.GetValueAs<double>(Consts::Value);
    if (value < 0.0)
    {
        // A negative value keeps the bit pattern of its signed truncation: -1 seeds 4294967295.
        return static_cast<std::uint32_t>(Core::Math::Saturate<std::int32_t>(value));
    }
    return Core::Math::Saturate<std::uint32_t>(value);
}

} // namespace

// Looks up the loadout, creates the opponents at the given level and forwards to the team
// overload, with the player as team 1. An unknown name throws before anything is created or
// written to the caller's context.
void UtilityFunctions::BuildCombatSimulationParameters(std::string_view enemyLoadoutName, std::int32_t level,
                                                       ContextContainer& callingContext, const EntityPtr& playerLoadout,
                                                       Core::Systems::IGameSystems& gameSystems,
                                                       CombatSimulationParameters& combatParameters)
{
    // The object's own systems, when it has them, serve the lookup and the creation of the
    // opponents; the argument is only the fallback here, but it is what the fight itself is built
    // on.
    Core::Systems::IGameSystems& systems = m_gameSystems != nullptr ? *m_gameSystems : gameSystems;
    const auto loadout =
        Require(GameDataOf(systems), "game data").GetData<Data::EntityLoadoutDefinition>(enemyLoadoutName);
    if (loadout == nullptr)
    {
        throw std::runtime_error("No entity loadout named " + std::string(enemyLoadoutName));
    }
    // The opponents are created before the seed is drawn, so any draw made from the caller's
    // generator during creation shifts the seed of the fight.
    const EntityPtr enemies = CreateFromLoadout(*loadout, level, systems, &callingContext, nullptr);
    BuildCombatSimulationParameters(playerLoadout, enemies, callingContext, gameSystems, combatParameters);
}

// Fills combatParameters only at the very end: a throw on the way leaves it as it was, though the
// caller's context may by then already hold the new simulation.
void UtilityFunctions::BuildCombatSimulationParameters(const EntityPtr& team1, const EntityPtr& team2,
                                                       ContextContainer& callingContext,
                                                       Core::Systems::IGameSystems& gameSystems,
                                                       CombatSimulationParameters& combatParameters)
{
    // A child of the caller's context taken from the rules' pool: the status events of the fight take their
    // children from the pool of the context they are given, and children of a container outside any pool would
    // pile up in the rules' pool, one set per fight, for as long as the process runs.
    Core::IRulesSystem& rules = Require(gameSystems.GetSystem<Core::IRulesSystem>(), "a rules system");
    const std::shared_ptr<ContextContainer> combatContext = Share(rules.RequestPooledContext(callingContext));
    auto simulation = std::make_shared<QuarrinCombatSimulation>(gameSystems);
    simulation->SetContext(combatContext);

    // The seed comes from the caller's context, and the fight then gets a generator of its own.
    // However many numbers the fight draws, the caller's generator has moved on only by the draw
    // for the seed.
    const std::uint32_t seed = CombatSeed(callingContext);
    combatContext->Set(Consts::Random,
                       Value(std::make_shared<Core::CoreRandom>("CombatSim", m_syncManager, std::uint64_t{seed})));
    combatContext->Set(Consts::Seed, Value(seed));
    combatContext->Set(Consts::CombatSim, Value(simulation));
    // The caller's context gets the simulation too, so code that holds only that context can find
    // the fight.
    callingContext.Set(Consts::CombatSim, Value(simulation));
    // Random, seed, simulation and target container are all in place before the first Spawn, which
    // is handed this context.
    combatContext->Set("TargetContainer", Value(simulation->TargetContainerPtr()));

    simulation->Spawn(team1, 1, *combatContext);
    // Only the opponents start afresh: the player's side enters with the health and statuses it has.
    Require(gameSystems.GetSystem<Core::IEntityManager>(), "an entity manager").FullyRecover(*team2, "ClearStatuses");
    simulation->Spawn(team2, 2, *combatContext);

    // The local pointer is empty after this move, so anything that still needs the simulation
    // belongs above this line.
    combatParameters.simulator = std::move(simulation);
    combatParameters.combatContextContainer = combatContext;
    combatParameters.playerInstance = team1;
    combatParameters.enemyInstance = team2;
}

// Ends the fight in a fixed order: the simulation first, while the enemies and the context still
// exist, then the enemy tree, then the context. The player's instance came from the caller, so its
// tree is not released, only the pointer is dropped.
void UtilityFunctions::CombatSimulationParameters::Release()
{
    if (simulator != nullptr)
    {
        simulator->Release();
    }
    if (enemyInstance != nullptr)
    {
        enemyInstance->ReleaseTree();
    }
    if (combatContextContainer != nullptr)
    {
        combatContextContainer->Dispose();
    }
    // Clearing the pointers lets a second Release find nothing to do.
    simulator.reset();
    combatContextContainer.reset();
    enemyInstance.reset();
    playerInstance.reset();
}

// Awards each unit its experience and returns the difficulty band of the whole fight. The loadout
// and the simulation are taken by value, so the coroutine keeps them alive while it is suspended;
// the reward and objective systems are held by reference and must outlive the task.
Core::Task<Data::DifficultyData>
UtilityFunctions::ApplyQuarrinExperience(EntityPtr playerLoadout, std::shared_ptr<QuarrinCombatSimulation> simulation)
{
    Core::IRewardContainer& rewards = Require(m_rewardContainer, "a reward container");
    Core::IObjectiveSystem& objectives = Require(m_objectiveSystem, "an objective system");
    const std::shared_ptr<Data::IGameData> gameData = Require(m_gameData, "game data").Ref();
    const Data::DefinitionPtr<Data::GlobalData> tuning = gameData != nullptr ? gameData->GetGlobalTuning() : nullptr;
    if (tuning == nullptr)
    {
        throw std::runtime_error("Experience needs the global tuning");
    }

    // Taken once, before any award, so each unit is paid for the same list of enemies.
    const EntityList deadEnemies = simulation->GetTargetContainer().GetDeadEnemies(*playerLoadout, "Unit");
    ContextContainer& combatContext = simulation->GetContext();
    const Value* stored = combatContext.Find(Consts::Aesthetic);
    const std::shared_ptr<Core::ICombatAesthetic> aesthetic =
        stored != nullptr ? stored->GetObject<Core::ICombatAesthetic>() : nullptr;

    // Every unit of every leader, dead ones too: a unit that fell still learnt from the fight, as the server
    // grants it.
    EntityList units;
    for (const Core::SlotInstance& leaderSlot : playerLoadout->equipmentSlots)
    {
        // Slots without data have no name to compare and are passed over, as are slots of other
        // names.
        if (leaderSlot.data == nullptr || leaderSlot.data->slotName.str() != "Leader")
        {
            continue;
        }
        for (const EntityPtr& leader : leaderSlot.entities)
        {
            for (const Core::SlotInstance& unitSlot : leader->equipmentSlots)
            {
                if (unitSlot.data != nullptr && unitSlot.data->slotName.str() == "Unit")
                {
                    units.insert(units.end(), unitSlot.entities.begin(), unitSlot.entities.end());
                }
            }
        }
    }

    // Both totals grow once per pair of unit and dead enemy. One level 10 unit facing a level 10
    // enemy of size 1 and a level 20 enemy of size 3 gives ratios 1 + 2 = 3 and sizes 1 + 3 = 4,
    // so the band returned is the one for 0.75.
    double totalSize = 0.0;
    double totalDifficulty = 0.0;
    for (const EntityPtr& unit : units)
    {
        // Each unit gets a child context of its own, so its Target and Value do not carry over to
        // the next unit.
        const Core::ContextHandle unitContext = combatContext.CreateChild();
        unitContext->Set(Consts::Target, Value(unit));
        const std::string unitAesthetic = Combatants::AestheticName(*unit);
        if (aesthetic != nullptr)
        {
            // Value carries the experience from before the award for this cue, and is overwritten
            // with the earned total further down.
            unitContext->Set(Consts::Value, Value(unit->experience));
            aesthetic->Play(unitAesthetic, "StartingExperience", *unitContext);
        }
        double earned = 0.0;
        for (const EntityPtr& enemy : deadEnemies)
        {
            const Data::DefinitionPtr<Data::EntityDefinition> enemyDefinition = enemy->GetData();
            if (enemyDefinition == nullptr)
            {
                throw std::runtime_error("A dead enemy without its definition has no size to weigh");
            }
            const double size = Combatants::Boosted(*enemy, enemyDefinition->sizeInSlot, "sizeInSlot");
            // Divided as reals: a level 12 enemy against a level 10 unit gives 1.2, where integers
            // would give 1.
            const double ratio = static_cast<double>(enemy->level) / static_cast<double>(unit->level);
            totalSize += size;
            totalDifficulty += ratio;
            const Data::DifficultyData& band = tuning->GetDifficulty(ratio);
            const double experience = Combatants::Boosted(*playerLoadout, band.experience, "difficulty experience");
            earned += size * experience;
        }
        // A unit earns at least 1, even when no enemy died and the sum is 0.
        const std::int64_t total = std::max<std::int64_t>(1, Core::Math::Saturate<std::int64_t>(earned));
        unitContext->Set(Consts::Value, Value(total));
        // Awaited inside the loop, so awards are made one after another, and the objective event
        // and the closing cue follow the finished award.
        co_await rewards.AddExperienceEarned(unit, total, *unitContext);
        objectives.Event("EntityExperience", total, unitContext.Get(), Core::GetID(Combatants::DefinitionName(*unit)));
        if (aesthetic != nullptr)
        {
            aesthetic->Play(unitAesthetic, "TotalExperience", *unitContext);
        }
    }
    // With no dead enemy this is 0 / 0: the band for "not a number" is the tuning's last, as on the server.
    co_return tuning->GetDifficulty(totalDifficulty / totalSize);
}

} // namespace Quarrin
