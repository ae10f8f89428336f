#pragma once
/// One automatic, turn-based combat between two teams, played on a thread of
/// its own from the seeded generator in its context.
///
/// Set-up spawns the teams (`Spawn`), `Start` launches the worker, and the
/// worker plays frame after frame until one side has no unit left to oppose
/// the other, the fight is called a stalemate, or the caller forces the end.
/// Every order of iteration, draw, integer operation and tie-break is part of
/// what the server re-runs, so the same teams, data and seed give the same
/// fight. The main thread may pause, resume and force the end at any time;
/// everything else belongs to the worker while it runs. The worker holds the
/// world lock and gives it up between frames and in every wait.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "CoreLib/Context/ContextContainer.h"
#include "CoreLib/Random/CoreRandom.h"
#include "CoreLib/Systems/IGameSystems.h"
#include "SharedLib/Combat/CombatPauseSignal.h"
#include "SharedLib/Combat/ICombatAesthetic.h"
#include "SharedLib/Combat/ICombatSimulation.h"
#include "SharedLib/Combat/ITargetContainer.h"
#include "SharedLib/Combat/UnitTurns.h"
#include "SharedLib/Statuses/StatusInstance.h"

namespace Core
{
class IConditionLibrary;
class IEntityManager;
class IRulesSystem;
} // namespace Core

namespace Quarrin::Simulation
{

class StalemateWatch;
class TargetContainer;

class QuarrinCombatSimulation final : public Core::ICombatSimulation,
                                      public std::enable_shared_from_this<QuarrinCombatSimulation>
{
public:
    static constexpr std::string_view DebugDirectoryName = "Combat";
    static constexpr std::string_view DebugLastCombatName = "LastCombat.bytes";
    static constexpr std::string_view DEBUG_FILTER = "Combat";
    /// The gauge target until `Start` reads the tuning value.
    static constexpr std::int32_t DEFAULT_SPEED_TARGET = 100;
    /// Instant turns that may run inside one another (a granted turn granting the next, or an "EndTurn" whose
    /// rules grant one). Content can make such a chain endless, which would exhaust the thread's stack; past
    /// this depth no turn is given and the fight ends as a stalemate.
    static constexpr std::int32_t INSTANT_TURN_DEPTH_LIMIT = 64;
    /// The context entries copied into the statuses of every spawned entity.
    static constexpr std::array<std::string_view, 4> IMPRINT_KEYS = {"CombatSim", "TargetContainer", "Aesthetic",
                                                                     "Random"};

    explicit QuarrinCombatSimulation(Core::Systems::IGameSystems& gameSystems);
    ~QuarrinCombatSimulation() override;

    QuarrinCombatSimulation(const QuarrinCombatSimulation&) = delete;
    QuarrinCombatSimulation& operator=(const QuarrinCombatSimulation&) = delete;

    Core::ITargetContainer& GetTargetContainer() override;
    std::shared_ptr<Core::ITargetContainer> TargetContainerPtr() const;
    Core::ContextContainer& GetContext() override { return *m_context; }
    std::shared_ptr<Core::ContextContainer> ContextPtr() const { return m_context; }
    void SetContext(std::shared_ptr<Core::ContextContainer> context) override;

    /// Reads what the fight needs from the context and the registry and plays it on a new thread; the task ends
    /// with this combat after the end events. A fault is logged as well as carried by the task.
    Core::Task<Core::ICombatSimulation*> Start(FrameTick onFrameTick) override;
    /// The same preparation, then the whole fight on the calling thread: the server's way, and the tests'.
    Core::ICombatSimulation* RunHere(FrameTick onFrameTick = {});

    void SetPaused(bool pause) override { m_signal.SetPaused(pause); }
    bool IsPaused() const override { return m_signal.IsPaused(); }
    /// The developer's pause: it holds the fight until lifted, whatever the presentation's own pause says.
    void SetDebugPaused(bool pause) { m_signal.SetHeld(pause); }
    bool IsDebugPaused() const { return m_signal.IsHeld(); }
    /// Ends the fight at the worker's next check, also from inside a pause: no "CombatOver" is shown, but the
    /// outcome is stored and the end events still run.
    void ForceEnd();

    void Spawn(const Core::EntityPtr& target, std::uint32_t team, Core::ContextContainer& context) override;
    Core::Task<Core::ICombatSimulation*> GetTask() const override;
    /// One immediate turn of `entity` and its "EndTurn" event. Refused, with an error logged once and the fight
    /// set to end as a stalemate, when it would nest deeper than INSTANT_TURN_DEPTH_LIMIT.
    bool InstantTurn(const Core::EntityPtr& entity, Core::ContextContainer& context) override;

    /// One unit turn: picks an ability by weight and runs its rules on each of its targets. True when the unit
    /// had an available ability.
    bool TriggerTurn(const Core::EntityPtr& unit, Core::IRulesSystem& rulesManager,
                     Core::IConditionLibrary& conditionLibrary, Core::CoreRandom& random,
                     Core::ContextContainer& context);
    /// The sum of the health of the leader's units, dead ones included.
    static double GetSurvivingHealth(Core::IEntityManager& entityManager, Core::EntityInstance& leader);

    /// The leaders taken at the start, in the target container's order.
    const Core::EntityList& AllLeaders() const { return m_allLeaders; }
    std::int32_t SpeedTargetPerTurn() const { return m_speedTargetPerTurn; }

    /// Lets go of everything the fight tied together (the target container's lists, the combat context's
    /// entries), so entities, statuses and contexts that point at one another through it can be freed. For the
    /// owner, once the outcome has been read.
    void Release();

private:
    struct Services;

    void Prepare();
    void RunWorker(const FrameTick& onFrameTick);
    void OpenFight(const Services& services, StalemateWatch& watch);
    void PlayFrames(const Services& services, const FrameTick& onFrameTick, StalemateWatch& watch);
    /// One pass of the loop that found the fight still open and not paused.
    void PlayPass(const Services& services, const FrameTick& onFrameTick, StalemateWatch& watch);
    void CloseFight();
    /// Plays one leader's turn; null when no leader's gauge reached the target.
    Core::EntityPtr SimulateFrame(const Services& services, const FrameTick& onFrameTick);
    Core::ICombatAesthetic& AestheticFor(const Core::ContextContainer& context) const;
    std::int32_t ReadTuning(std::string_view name) const;
    bool ForcedToEnd() const { return m_signal.IsForcedEnd(); }

    Core::Systems::IGameSystems& m_gameSystems;
    std::shared_ptr<TargetContainer> m_targetContainer;
    std::shared_ptr<Core::ContextContainer> m_context;
    CombatPauseSignal m_signal;
    std::shared_ptr<Core::ICombatAesthetic> m_aesthetic;
    std::int32_t m_speedTargetPerTurn = DEFAULT_SPEED_TARGET;
    mutable std::mutex m_taskMutex;
    Core::Task<Core::ICombatSimulation*> m_combatSimulationTask;
    Core::EntityList m_allLeaders;
    std::unique_ptr<Services> m_services;
    UnitTurns m_unitTurns;
    std::int32_t m_instantTurnDepth = 0;
    /// Set by an instant turn refused for its depth; read by the worker's loop on the same thread.
    bool m_turnsNestedTooDeep = false;
};

} // namespace Quarrin::Simulation
