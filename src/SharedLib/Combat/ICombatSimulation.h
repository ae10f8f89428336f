#pragma once
/// One automatic, turn-based combat between two teams, as the actions and
/// the callers that run it see it.
///
/// Everything the combat decides comes from its seeded generator (under
/// "Random" in its context) or from the data, so the same teams, data and
/// seed give the same fight wherever it runs. The combat runs on a worker of
/// its own; `SetPaused`, `IsPaused` and `GetTask` may be called from the main
/// thread while it runs, everything else only from the worker (actions run
/// there) or before `Start`.

#include <cstdint>
#include <functional>
#include <memory>

#include "CoreLib/Context/ContextContainer.h"
#include "CoreLib/Systems/SystemName.h"
#include "CoreLib/Tasks/Task.h"
#include "CoreLib/Values/Object.h"

namespace Core
{

class EntityInstance;
class ITargetContainer;
using EntityPtr = std::shared_ptr<EntityInstance>;

class ICombatSimulation : public Object
{
public:
    QUARRIN_SYSTEM_NAME(ICombatSimulation, "Core.ICombatSimulation")

    /// Called on the worker after the units of every turn have acted.
    using FrameTick = std::function<void(ICombatSimulation&)>;

    virtual ITargetContainer& GetTargetContainer() = 0;
    /// The combat's own context: generator, seed, presentation, target container and the combat itself.
    virtual ContextContainer& GetContext() = 0;
    /// Makes `context` the combat's context; the caller keeps it alive for the whole combat.
    virtual void SetContext(std::shared_ptr<ContextContainer> context) = 0;
    /// Starts the worker; the task ends with this combat once the fight and its end events are over.
    virtual Task<ICombatSimulation*> Start(FrameTick onFrameTick) = 0;
    virtual void SetPaused(bool pause) = 0;
    virtual bool IsPaused() const = 0;
    /// Enters `target` and its whole equipment tree into the combat on `team`.
    virtual void Spawn(const EntityPtr& target, std::uint32_t team, ContextContainer& context) = 0;
    /// The running worker; invalid before `Start` and after the combat was forced to end.
    virtual Task<ICombatSimulation*> GetTask() const = 0;
    /// Gives `entity` one immediate unit turn outside the order of the gauges; true when it had an ability.
    virtual bool InstantTurn(const EntityPtr& entity, ContextContainer& context) = 0;
};

} // namespace Core
