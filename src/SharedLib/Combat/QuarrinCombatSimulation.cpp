/*
 * Runs one fight between teams of leaders and their units, from the opening events to the closing
 * ones. Prepare collects the leaders, the services and the tuning; RunWorker then opens the fight,
 * plays passes until the opposition is gone, a stalemate is reached or the end is forced, and
 * closes it. Start does this on a thread of its own, RunHere on the caller's. In each pass
 * SimulateFrame advances the gauges kept in the leaders' own contexts, and PlayPass judges what
 * came of it. Release belongs after the fight.
 */
#include "SharedLib/Combat/QuarrinCombatSimulation.h"

#include <stdexcept>
#include <thread>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Data/DataRef.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Math/Arithmetic.h"
#include "CoreLib/Tasks/WorldLock.h"
#include "SharedLib/Combat/Combatants.h"
#include "SharedLib/Combat/StalemateWatch.h"
#include "SharedLib/Combat/TargetContainer.h"
#include "SharedLib/Combat/TurnGauge.h"
#include "SharedLib/Conditions/IConditionLibrary.h"
#include "SharedLib/Data/IGameData.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Entities/IEntityManager.h"
#include "SharedLib/Rules/IRulesSystem.h"

namespace Quarrin::Simulation
{

using Core::ContextContainer;
using Core::EntityList;
using Core::EntityPtr;
using Core::Value;
namespace Consts = Core::Data::Consts;

namespace
{

/// Counts one instant turn as running for as long as it runs, however it ends.
class NestedTurn
{
public:
    explicit NestedTurn(std::int32_t& depth) : m_depth(depth) { ++m_depth; }
    ~NestedTurn() { --m_depth; }
    NestedTurn(const NestedTurn&) = delete;
    NestedTurn& operator=(const NestedTurn&) = delete;

private:
    std::int32_t& m_depth;
};

constexpr Core::StringId TARGET_CONTAINER_KEY = Core::GetID("TargetContainer");

/// Source and Target set in the order the server sets them; the order shows in a context's entries.
void SetTargetThenSource(ContextContainer& context, const EntityPtr& entity)
{
    context.Set(Consts::Target, Value(entity));
    context.Set(Consts::Source, Value(entity));
}

void SetSourceThenTarget(ContextContainer& context, const EntityPtr& entity)
{
    context.Set(Consts::Source, Value(entity));
    context.Set(Consts::Target, Value(entity));
}

ContextContainer& OwnContext(const Core::EntityInstance& entity)
{
    // The gauge lives in this context, so there is nothing to fall back on. A throw from here
    // fails the whole fight in OpenFight, while in SimulateFrame PlayPass catches it and counts a
    // fruitless frame.
    if (entity.context.Get() == nullptr)
    {
        throw std::logic_error("Entity " + Combatants::DefinitionName(entity) + " has no context of its own");
    }
    return *entity.context;
}

std::int32_t SpeedOf(const Core::EntityInstance& leader)
{
    // Narrowed, not clamped: the server keeps the low 32 bits of the stat.
    return static_cast<std::int32_t>(leader.GetStat("Speed"));
}

} // namespace

/// What the worker takes from the registry and the context when the fight starts.
struct QuarrinCombatSimulation::Services
{
    // Raw pointers into the registry: Prepare keeps no share in these three systems, so they must
    // outlive the fight. The generator is held by a shared pointer.
    Core::IEntityManager* entityManager = nullptr;
    Core::IRulesSystem* rulesManager = nullptr;
    Core::IConditionLibrary* conditionLibrary = nullptr;
    std::shared_ptr<Core::CoreRandom> random;

    Core::CoreRandom& Random() const
    {
        // The accessors check at each use, not in Prepare. A missing manager or generator
        // therefore fails OpenFight at the first leader, while Rules() is first called in
        // SimulateFrame, where PlayPass logs the failure and counts a fruitless frame.
        if (random == nullptr)
        {
            throw std::logic_error("The combat context holds no generator under \"Random\"");
        }
        return *random;
    }
    Core::IEntityManager& EntityManager() const
    {
        if (entityManager == nullptr)
        {
            throw std::logic_error("The combat needs an entity manager");
        }
        return *entityManager;
    }
    Core::IRulesSystem& Rules() const
    {
        if (rulesManager == nullptr)
        {
            throw std::logic_error("The combat needs a rules system");
        }
        return *rulesManager;
    }
    Core::IConditionLibrary& Conditions() const
    {
        if (conditionLibrary == nullptr)
        {
            throw std::logic_error("The combat needs a condition library");
        }
        return *conditionLibrary;
    }
};

QuarrinCombatSimulation::QuarrinCombatSimulation(Core::Systems::IGameSystems& gameSystems)
    : m_gameSystems(gameSystems), m_targetContainer(std::make_shared<TargetContainer>(gameSystems)),
      m_context(std::make_shared<ContextContainer>()), m_services(std::make_unique<Services>()),
      m_unitTurns(*m_targetContainer, m_signal, gameSystems)
{
}

// Defaulted here because Services is complete only in this file, and destroying the unique_ptr to
// it needs the complete type.
QuarrinCombatSimulation::~QuarrinCombatSimulation() = default;

Core::ITargetContainer& QuarrinCombatSimulation::GetTargetContainer()
{
    return *m_targetContainer;
}

std::shared_ptr<Core::ITargetContainer> QuarrinCombatSimulation::TargetContainerPtr() const
{
    return m_targetContainer;
}

void QuarrinCombatSimulation::SetContext(std::shared_ptr<ContextContainer> context)
{
    // To be called before Start or RunHere: Prepare takes the generator and the presentation out
    // of the context once, so a context set later would leave the old ones in use.
    m_context = std::move(context);
}

Core::Task<Core::ICombatSimulation*> QuarrinCombatSimulation::GetTask() const
{
    const std::lock_guard lock(m_taskMutex);
    return m_combatSimulationTask;
}

void QuarrinCombatSimulation::ForceEnd()
{
    {
        // Cleared before the signal is raised, so whoever sees the forced end already finds
        // GetTask invalid. The task handed out by Start is a copy and still ends when the worker
        // is done.
        const std::lock_guard lock(m_taskMutex);
        m_combatSimulationTask = {};
    }
    m_signal.ForceEnd();
}

std::int32_t QuarrinCombatSimulation::ReadTuning(std::string_view name) const
{
    const auto gameData = m_gameSystems.GetSystem<Core::DataRef<Core::Data::IGameData>>();
    const std::shared_ptr<Core::Data::IGameData> data = gameData != nullptr ? gameData->Ref() : nullptr;
    if (data == nullptr)
    {
        throw std::logic_error("The combat reads its tuning from the game data, and none is registered");
    }
    // The tuning logs a missing name itself and answers 0; data without any tuning fails here.
    return data->GetGlobalTuning()->GetVariable<std::int32_t>(name);
}

Core::ICombatAesthetic& QuarrinCombatSimulation::AestheticFor(const ContextContainer& context) const
{
    // The presentation kept by Prepare wins over the one in `context`. The context is searched
    // only while none is kept: before Prepare, after Release, or when Prepare found none.
    if (m_aesthetic != nullptr)
    {
        return *m_aesthetic;
    }
    const Value* stored = context.Find(Consts::Aesthetic);
    const auto aesthetic = stored != nullptr ? stored->GetObject<Core::ICombatAesthetic>() : nullptr;
    if (aesthetic == nullptr)
    {
        throw std::logic_error("The combat context holds no presentation under \"Aesthetic\"");
    }
    return *aesthetic;
}

void QuarrinCombatSimulation::Prepare()
{
    m_context->Set(TARGET_CONTAINER_KEY, Value(std::static_pointer_cast<Core::ITargetContainer>(m_targetContainer)));
    m_allLeaders.clear();
    // Taken once, the dead included, in the container's team order; the later walks over the
    // leaders use this list. Spawn files later arrivals in the container but not here, so a leader
    // that joins during the fight gets no gauge.
    m_allLeaders = m_targetContainer->GetAll("Leader");

    const Value* random = m_context->Find(Consts::Random);
    m_services->random = random != nullptr ? random->GetObject<Core::CoreRandom>() : nullptr;
    m_services->conditionLibrary = m_gameSystems.GetSystem<Core::IConditionLibrary>().get();
    m_services->rulesManager = m_gameSystems.GetSystem<Core::IRulesSystem>().get();
    m_services->entityManager = m_gameSystems.GetSystem<Core::IEntityManager>().get();
    const Value* aesthetic = m_context->Find(Consts::Aesthetic);
    m_aesthetic = aesthetic != nullptr ? aesthetic->GetObject<Core::ICombatAesthetic>() : nullptr;
    // A missing value is logged by the tuning and reads 0, so every gauge reaches the target at once.
    m_speedTargetPerTurn = ReadTuning("CombatTurnSpeedTarget");
}

Core::Task<Core::ICombatSimulation*> QuarrinCombatSimulation::Start(FrameTick onFrameTick)
{
    // Runs on the caller's thread, so missing game data throws out of Start itself, before any
    // task or thread exists.
    Prepare();
    Core::TaskSource<Core::ICombatSimulation*> source;
    Core::Task<Core::ICombatSimulation*> task = source.GetTask();
    task.OnEnded(
        [task]() mutable
        {
            // The fight's thread has logged the failure already; taking the error here only marks it as seen,
            // so that letting the task go doesn't log it a second time.
            if (task.IsFaulted())
            {
                static_cast<void>(task.Exception());
            }
            // The callback holds a copy of the very task it is attached to; dropping it keeps the
            // two from holding each other alive.
            task = {};
        });
    {
        const std::lock_guard lock(m_taskMutex);
        m_combatSimulationTask = task;
    }
    // A thread of its own rather than the pool: the presentation holds the worker back for as long as each
    // effect plays, which would starve the pool's other work.
    std::thread(
        [self = shared_from_this(), source, onFrameTick = std::move(onFrameTick)]() mutable
        {
            // Taken now because `self` is empty by the time the result is reported. It is a bare
            // address, so whoever awaits the task must own the fight to use it.
            Core::ICombatSimulation* const result = self.get();
            std::exception_ptr failure;
            {
                const Core::WorldLock::Guard world;
                try
                {
                    self->RunWorker(onFrameTick);
                }
                catch (...)
                {
                    // An exception leaving a thread's function would end the process, so it is
                    // carried out of the locked scope and reported through the task.
                    failure = std::current_exception();
                }
                // The worker lets go of the fight before it reports the end: whoever awaits it may free the
                // fight, and everything the fight returns its contexts to, as soon as it hears.
                onFrameTick = {};
                self.reset();
            }
            if (failure != nullptr)
            {
                // Logged before the task ends: whoever awaits the fight may be gone as soon as it hears.
                Core::Debug::LogException(failure);
                source.TrySetException(failure);
            }
            else
            {
                source.TrySetResult(result);
            }
        })
        .detach();
    return task;
}

// The same fight without a worker: no task is stored, no world lock is taken here, and a failure
// reaches the caller as an exception. A pause blocks the calling thread until another one lifts it
// or forces the end.
Core::ICombatSimulation* QuarrinCombatSimulation::RunHere(FrameTick onFrameTick)
{
    Prepare();
    RunWorker(onFrameTick);
    return this;
}

void QuarrinCombatSimulation::RunWorker(const FrameTick& onFrameTick)
{
    const Services& services = *m_services;
    StalemateWatch watch(0);
    OpenFight(services, watch);
    watch.SetRoundsLimit(ReadTuning("CombatStalemateRounds"));
    PlayFrames(services, onFrameTick, watch);
    // Set before the closing presentation and the "CombatEnd" events, so both can read how the
    // fight ended. It is written after a forced end too.
    m_context->Set(Consts::Stalemate, Value(watch.Reached() || m_turnsNestedTooDeep));
    // A forced end skips only this presentation; CloseFight still sends the end events.
    if (!ForcedToEnd())
    {
        AestheticFor(*m_context).Play("CombatOver", "CombatOver", *m_context);
    }
    CloseFight();
}

void QuarrinCombatSimulation::OpenFight(const Services& services, StalemateWatch& watch)
{
    Core::ICombatAesthetic& aesthetic = AestheticFor(*m_context);
    aesthetic.Play("None", "PreCombat", *m_context);
    for (const EntityPtr& player : m_targetContainer->GetAll("Player"))
    {
        // Each entity gets a child context, so its Source and Target stay out of the fight's own
        // context and of the next entity's event.
        const Core::ContextHandle child = m_context->CreateChild();
        SetTargetThenSource(*child, player);
        player->statusContainer.Event("CombatStart", *child, m_gameSystems);
    }
    // The leader's gauge draw comes before its own and its equipment's start events, whose rules may draw too:
    // the draws of one leader's events fall between its gauge and the next leader's.
    const std::size_t leaderCount = m_allLeaders.size();
    for (std::size_t i = 0; i < leaderCount; ++i)
    {
        const EntityPtr leader = m_allLeaders[i];
        watch.Open(leader->instanceId, GetSurvivingHealth(services.EntityManager(), *leader));
        const std::int32_t speed = SpeedOf(*leader);
        // A speed of 7 halves to 3 and doubles to 14. Range leaves out its upper bound, as
        // AutoChoiceDraw::Offer relies on, so the gauge starts between 3 and 13.
        const std::int32_t gauge = services.Random().Range(speed / 2, Core::Math::WrappingMul(speed, 2), "Start");
        ContextContainer& own = OwnContext(*leader);
        own.Set(Consts::TurnProgress, Value(gauge));
        aesthetic.Play(Combatants::AestheticName(*leader), "TurnProgress", own);

        const Core::ContextHandle leaderContext = m_context->CreateChild();
        SetTargetThenSource(*leaderContext, leader);
        leader->statusContainer.Event("CombatStart", *leaderContext, m_gameSystems);
        for (const EntityPtr& equipment : leader->AllEquipment())
        {
            const Core::ContextHandle child = leaderContext->CreateChild();
            SetSourceThenTarget(*child, equipment);
            equipment->statusContainer.Event("CombatStart", *child, m_gameSystems);
        }
    }
}

void QuarrinCombatSimulation::PlayFrames(const Services& services, const FrameTick& onFrameTick, StalemateWatch& watch)
{
    while (!ForcedToEnd())
    {
        const bool opposition = m_targetContainer->AnyOpposition("Unit");
        // Checked again after every pass and every pause. An instant turn nested too deep only
        // sets its flag, and this is where the fight stops because of it.
        if (watch.Reached() || m_turnsNestedTooDeep || !opposition)
        {
            break;
        }
        if (IsPaused() || IsDebugPaused())
        {
            // Sleeps until resumed or forced to end; the loop then checks everything again.
            m_signal.WaitWhilePaused();
            continue;
        }
        PlayPass(services, onFrameTick, watch);
        // After every pass, whatever it played: the main thread may take its turn at the live state.
        const Core::WorldLock::Released between;
    }
}

void QuarrinCombatSimulation::PlayPass(const Services& services, const FrameTick& onFrameTick, StalemateWatch& watch)
{
    // One failing frame is logged and the fight goes on; counting it as fruitless keeps endless
    // failures from looping for ever. Exceptions not derived from std::exception pass through and
    // fail the fight.
    try
    {
        const EntityPtr leader = SimulateFrame(services, onFrameTick);
        if (leader == nullptr)
        {
            // No gauge can reach the target any more (every speed is 0, or units of no health still count as
            // opposition): the fight would never end by itself.
            if (watch.CountFruitlessFrame())
            {
                Core::Debug::LogWarning("Combat ended as a stalemate: no leader could take a turn");
            }
            return;
        }
        watch.CountFruitfulFrame();
        // Progress is judged only after a turn of team 1 exactly: a leader of team 2, or of team
        // 3, which shares a bit with 1, returns here. Two leaders of team 1 make for two checks.
        if (leader->team != 1)
        {
            return;
        }
        bool progress = false;
        for (const EntityPtr& each : m_allLeaders)
        {
            // RecordProgress stands left of the ||, so it runs for every leader. The other way
            // round, the first progress would skip the rest and leave their recorded totals out of
            // date.
            progress =
                watch.RecordProgress(each->instanceId, GetSurvivingHealth(services.EntityManager(), *each)) || progress;
        }
        if (!progress)
        {
            AestheticFor(*m_context).Play("None", "StalemateIncrease", *m_context);
            watch.CountRound();
        }
    }
    catch (const std::exception& error)
    {
        Core::Debug::LogException(error);
        if (watch.CountFruitlessFrame())
        {
            Core::Debug::LogWarning("Combat ended as a stalemate: its frames kept failing");
        }
    }
}

void QuarrinCombatSimulation::CloseFight()
{
    const std::size_t leaderCount = m_allLeaders.size();
    for (std::size_t i = 0; i < leaderCount; ++i)
    {
        const EntityPtr leader = m_allLeaders[i];
        const Core::ContextHandle leaderContext = m_context->CreateChild();
        SetTargetThenSource(*leaderContext, leader);
        leader->statusContainer.Event("CombatEnd", *leaderContext, m_gameSystems);
        for (const EntityPtr& equipment : leader->AllEquipment())
        {
            // Only the target changes: the equipment's end event sees its leader as the source.
            const Core::ContextHandle child = leaderContext->CreateChild();
            child->Set(Consts::Target, Value(equipment));
            equipment->statusContainer.Event("CombatEnd", *child, m_gameSystems);
        }
    }
}

EntityPtr QuarrinCombatSimulation::SimulateFrame(const Services& services, const FrameTick& onFrameTick)
{
    Core::IEntityManager& entityManager = services.EntityManager();
    Core::ICombatAesthetic& aesthetic = AestheticFor(*m_context);

    // One entry per leader at the same index as in m_allLeaders, those who can't act included:
    // Advance answers with an index that is used on that list.
    std::vector<LeaderGauge> gauges(m_allLeaders.size());
    for (std::size_t i = 0; i < m_allLeaders.size(); ++i)
    {
        Core::EntityInstance& leader = *m_allLeaders[i];
        LeaderGauge& gauge = gauges[i];
        if (const Core::SlotInstance* units = entityManager.GetEquipmentSlot(leader, "Unit"))
        {
            for (const EntityPtr& unit : units->entities)
            {
                if (unit != nullptr && unit->health > 0.0)
                {
                    gauge.canAct = true;
                    break;
                }
            }
        }
        if (gauge.canAct)
        {
            gauge.progress = OwnContext(leader).GetValueAs<std::int32_t>(Consts::TurnProgress);
            gauge.speed = SpeedOf(leader);
        }
    }

    const std::int32_t step = TurnGauge::FrameStep(gauges, m_speedTargetPerTurn);
    const GaugeAdvance advance =
        TurnGauge::Advance(gauges, m_speedTargetPerTurn, step,
                           [&](std::size_t i)
                           {
                               ContextContainer& own = OwnContext(*m_allLeaders[i]);
                               // Written back so that the next frame starts from the advanced
                               // value.
                               own.Set(Consts::TurnProgress, Value(gauges[i].progress));
                               aesthetic.Play(Combatants::AestheticName(*m_allLeaders[i]), "TurnProgress", own);
                           });
    if (!advance.actingLeader.has_value())
    {
        return nullptr;
    }

    const EntityPtr leader = m_allLeaders[*advance.actingLeader];
    Core::IRulesSystem& rules = services.Rules();
    // One context serves the leader from "OnTurn" to "EndTurn", so what is set in it during the
    // first is still there in the last. The units' turns run in m_context instead.
    const Core::ContextHandle turnContext = rules.RequestPooledContext(*m_context);
    SetSourceThenTarget(*turnContext, leader);
    leader->statusContainer.Event("OnTurn", *turnContext, m_gameSystems);
    aesthetic.Play(Combatants::AestheticName(*leader), "TurnStart", OwnContext(*leader));

    // Listed after "OnTurn", so a unit killed by that event is left out, and before the first unit
    // acts, so one killed later in the turn still gets its TriggerTurn call and its "EndTurn".
    const EntityList equipped = leader->AllEquipment();
    EntityList units;
    units.reserve(equipped.size());
    for (const EntityPtr& equipment : equipped)
    {
        if (equipment->health > 0.0 && Combatants::HasTag(*equipment, "Unit"))
        {
            units.push_back(equipment);
        }
    }
    for (const EntityPtr& unit : units)
    {
        // Caught per unit, so one failing turn doesn't cost the others theirs; the unit still gets
        // its end events below.
        try
        {
            TriggerTurn(unit, rules, services.Conditions(), services.Random(), *m_context);
        }
        catch (const std::exception& error)
        {
            Core::Debug::LogException(error);
        }
    }
    if (onFrameTick)
    {
        onFrameTick(*this);
    }
    for (const EntityPtr& unit : units)
    {
        const Core::ContextHandle child = m_context->CreateChild();
        SetSourceThenTarget(*child, unit);
        unit->statusContainer.Event("EndTurn", *child, m_gameSystems);
        // Played for each listed unit, whether or not it had an ability; InstantTurn plays it only
        // when there was one.
        aesthetic.Play(Combatants::AestheticName(*unit), "AbilityCompleted", *child);
    }
    leader->statusContainer.Event("EndTurn", *turnContext, m_gameSystems);
    // Comes after all the turn's events, so it overwrites whatever they did to this leader's
    // gauge. If one of them throws, this is skipped and the gauge keeps its earlier value.
    OwnContext(*leader).Set(Consts::TurnProgress, Value(advance.bestOverflow));
    return leader;
}

void QuarrinCombatSimulation::Spawn(const EntityPtr& target, std::uint32_t team, ContextContainer& context)
{
    const Core::ContextHandle child = context.CreateChild();
    child->Set(Consts::Target, Value(target));
    target->Imprint(context, IMPRINT_KEYS);
    // Set before Register, which files the entity by its team.
    target->team = team;
    const Value* aesthetic = child->Find(Consts::Aesthetic);
    const auto presentation = aesthetic != nullptr ? aesthetic->GetObject<Core::ICombatAesthetic>() : nullptr;
    const std::string aestheticName = Combatants::AestheticName(*target);
    // Optional here, unlike in AestheticFor, which throws without a presentation.
    if (presentation != nullptr && !aestheticName.empty())
    {
        presentation->Play(aestheticName, "Spawn", *child);
    }
    m_targetContainer->Register(target, *child);
    for (const EntityPtr& equipment : target->AllEquipment())
    {
        Spawn(equipment, team, *child);
    }
}

bool QuarrinCombatSimulation::TriggerTurn(const EntityPtr& unit, Core::IRulesSystem& rulesManager,
                                          Core::IConditionLibrary& conditionLibrary, Core::CoreRandom& random,
                                          ContextContainer& context)
{
    return m_unitTurns.TriggerTurn(unit, rulesManager, conditionLibrary, random, context, AestheticFor(context));
}

bool QuarrinCombatSimulation::InstantTurn(const EntityPtr& entity, ContextContainer& context)
{
    // A turn can lead back here, so the depth is bounded. With a limit of 2, say, two turns may
    // run one inside the other and a third is refused.
    if (m_instantTurnDepth >= INSTANT_TURN_DEPTH_LIMIT)
    {
        if (!m_turnsNestedTooDeep)
        {
            Core::Debug::LogErrorF("Combat ended as a stalemate: instant turns nested more than {0} deep",
                                   INSTANT_TURN_DEPTH_LIMIT);
        }
        // Nothing is thrown, so the turns around the refused one can finish, and PlayFrames then
        // stops the fight.
        m_turnsNestedTooDeep = true;
        return false;
    }
    Core::CoreRandom& random = Combatants::RandomOf(context);
    const auto rules = m_gameSystems.GetSystem<Core::IRulesSystem>();
    const auto conditions = m_gameSystems.GetSystem<Core::IConditionLibrary>();
    if (rules == nullptr || conditions == nullptr)
    {
        throw std::logic_error("An instant turn needs the rules system and the condition library");
    }
    const NestedTurn nested(m_instantTurnDepth);
    const bool hadAbilities = TriggerTurn(entity, *rules, *conditions, random, context);
    // Sent even when the entity had no ability, and still inside the nested count, so a turn
    // granted by this event is one level deeper. The gauge isn't touched.
    entity->statusContainer.Event("EndTurn", context, m_gameSystems);
    if (hadAbilities)
    {
        AestheticFor(context).Play(Combatants::AestheticName(*entity), "AbilityCompleted", context);
    }
    return hadAbilities;
}

double QuarrinCombatSimulation::GetSurvivingHealth(Core::IEntityManager& entityManager, Core::EntityInstance& leader)
{
    const Core::SlotInstance* units = entityManager.GetEquipmentSlot(leader, "Unit");
    double total = 0.0;
    if (units == nullptr)
    {
        return total;
    }
    // Dead units count with what health they have left, so a unit taken below zero still lowers the total.
    for (const EntityPtr& unit : units->entities)
    {
        if (unit != nullptr)
        {
            // Units with 30 and -5 give 25, not 30.
            total += unit->health;
        }
    }
    return total;
}

void QuarrinCombatSimulation::Release()
{
    // Only for a fight that is over: the worker reads these members without a lock, and
    // Services::Random() throws once the generator is dropped.
    m_targetContainer->Clear();
    m_allLeaders.clear();
    m_aesthetic.reset();
    m_services->random.reset();
    if (m_context != nullptr)
    {
        m_context->Dispose();
    }
    // The player's statuses keep naming this simulation until their next fight; holding an empty container of
    // its own lets the pooled combat context go back to the rules' pool as soon as the fight's owner lets go.
    m_context = std::make_shared<ContextContainer>();
}

} // namespace Quarrin::Simulation
