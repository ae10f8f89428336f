#pragma once
/// One unit's turn in a combat: it takes its available abilities in name
/// order, weighs each one that has targets, lets a seeded draw decide between
/// close candidates, and runs the chosen ability's rules once per target.
///
/// The draws, the order of the abilities and the 32-bit weights are part of
/// what the server re-runs. Runs on the combat's worker; a failing rule,
/// target choice or condition ends the turn with that failure.

#include <cstdint>

#include "CoreLib/Context/ContextContainer.h"
#include "CoreLib/Random/CoreRandom.h"
#include "CoreLib/Systems/IGameSystems.h"
#include "SharedLib/Combat/CombatPauseSignal.h"
#include "SharedLib/Combat/ICombatAesthetic.h"
#include "SharedLib/Combat/ITargetContainer.h"
#include "SharedLib/Statuses/StatusInstance.h"
#include "TypeModel/Definitions/AbilityAutoChoiceDefinition.h"

namespace Core
{
class IConditionLibrary;
class IRulesSystem;
} // namespace Core

namespace Quarrin::Simulation
{

class UnitTurns
{
public:
    UnitTurns(Core::ITargetContainer& targets, CombatPauseSignal& signal, Core::Systems::IGameSystems& gameSystems)
        : m_targets(targets), m_signal(signal), m_gameSystems(gameSystems)
    {
    }

    /// The whole turn; `context` is the outer context (the combat's, or an action's). True when the unit had an
    /// available ability, whether or not one was used.
    bool TriggerTurn(const Core::EntityPtr& unit, Core::IRulesSystem& rulesManager,
                     Core::IConditionLibrary& conditionLibrary, Core::CoreRandom& random,
                     Core::ContextContainer& context, Core::ICombatAesthetic& aesthetic);

    /// The ability's base weight plus the target weights of its targets (or of their `subTarget` children).
    static std::int32_t GetAutoChoiceWeight(const Core::StatusInstance& abilityInstance,
                                            const Core::EntityList& targets, Core::IConditionLibrary& conditionLibrary,
                                            Core::ContextContainer& context);
    /// The weights of the entries whose condition holds with `target` as "Target" in a child of `context`.
    static std::int32_t GetTargetAutoChoiceWeight(const Core::EntityPtr& target,
                                                  const Core::Data::AbilityAutoChoiceDefinition& autoChoice,
                                                  Core::IConditionLibrary& conditionLibrary,
                                                  Core::ContextContainer& context);

private:
    Core::ITargetContainer& m_targets;
    CombatPauseSignal& m_signal;
    Core::Systems::IGameSystems& m_gameSystems;
};

} // namespace Quarrin::Simulation
