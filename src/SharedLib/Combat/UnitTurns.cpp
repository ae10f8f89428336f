/*
 * Plays one unit's turn without a player: it raises "OnTurn", lets a random draw choose among the
 * available abilities that have targets, and runs the chosen ability's rules on each target. An
 * ability's weight in that draw is its own base weight plus what its targets contribute through
 * conditional entries. The turn has a child context that carries the unit, and later the ability,
 * to the aesthetics and rules, while weights are computed in the outer context. At the end the
 * call blocks for as long as the signal is paused.
 */
#include "SharedLib/Combat/UnitTurns.h"

#include <stdexcept>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Math/Arithmetic.h"
#include "SharedLib/Combat/AbilityOrder.h"
#include "SharedLib/Combat/AutoChoiceDraw.h"
#include "SharedLib/Combat/Combatants.h"
#include "SharedLib/Conditions/IConditionLibrary.h"
#include "SharedLib/Entities/EntityInstance.h"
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

// Throws when the status has no definition or no active ability, so callers use the result without
// a null check.
const Core::Data::AbilityDefinition& AbilityOf(const Core::StatusInstance& status)
{
    const Core::Data::DefinitionPtr<Core::Data::StatusDefinition> data = status.GetData();
    if (data == nullptr || data->activeAbility == nullptr)
    {
        throw std::logic_error("Status " + status.DefinitionName() + " carries no ability");
    }
    // The status definition is held by the game data, which outlives the turn.
    return *data->activeAbility;
}

// Falls back to the data name, and then to an empty string, when the definition name is empty.
std::string StatusName(const Core::StatusInstance& status)
{
    return status.DefinitionName().empty() ? status.GetDataName().value_or(std::string()) : status.DefinitionName();
}

/// Takes the unit's "TurnExit" when set: the unit skips this one action.
bool TakeTurnExit(const Core::EntityInstance& unit)
{
    // The context pointer is tested first, since a unit may have no context to read the flag from.
    if (unit.context.Get() == nullptr || !unit.context->GetValueAs<bool>(Consts::TurnExit))
    {
        return false;
    }
    unit.context->Set(Consts::TurnExit, Value(false));
    return true;
}

} // namespace

// Returns false only when the unit has no available ability. A skipped action, or a turn in which
// no ability found a target, still returns true.
bool UnitTurns::TriggerTurn(const EntityPtr& unit, Core::IRulesSystem& rulesManager,
                            Core::IConditionLibrary& conditionLibrary, Core::CoreRandom& random,
                            ContextContainer& context, Core::ICombatAesthetic& aesthetic)
{
    const Core::ContextHandle turnContext = context.CreateChild();
    // The unit is both source and target until a target is chosen. The chosen targets go into
    // contexts of their own, not into this one.
    turnContext->Set(Consts::Source, Value(unit));
    turnContext->Set(Consts::Target, Value(unit));
    // Comes before the abilities are gathered and "TurnExit" is read, so what the statuses change
    // in answer already counts for this turn.
    unit->statusContainer.Event("OnTurn", *turnContext, m_gameSystems);

    std::vector<Core::StatusPtr> abilities =
        unit->statusContainer.GetAvailableAbilities(&conditionLibrary, turnContext.Get());
    // Checked before "TurnExit" is taken: a unit without abilities keeps the flag for a later
    // turn.
    if (abilities.empty())
    {
        return false;
    }
    if (TakeTurnExit(*unit))
    {
        return true;
    }
    // Must precede the draw, which is offered the abilities in this order and may use the random
    // source at each offer. Another order could give another choice from the same random numbers.
    AbilityOrder::Sort(abilities);

    AutoChoiceDraw draw;
    Core::StatusPtr chosen;
    EntityList chosenTargets;
    for (std::size_t i = 0; i < abilities.size(); ++i)
    {
        const Core::Data::AbilityDefinition& ability = AbilityOf(*abilities[i]);
        if (ability.target == nullptr)
        {
            throw std::logic_error("Ability of " + StatusName(*abilities[i]) + " has no target definition");
        }
        EntityList targets = m_targets.GetTargets(unit, unit, *ability.target, *turnContext);
        if (targets.empty())
        {
            // Skipped before the draw hears of it, so an ability without targets cannot win.
            continue;
        }
        // Weighed in the outer context: target-weight conditions see the candidate, not the acting unit.
        const std::int32_t weight = GetAutoChoiceWeight(*abilities[i], targets, conditionLibrary, context);
        if (draw.Offer(i, weight, random))
        {
            // A later accepted offer replaces an earlier one, so the last accepted ability is
            // used. Its targets are kept with it, so the entities hit are the ones that were
            // weighed and targeting does not run a second time.
            chosen = abilities[i];
            chosenTargets = std::move(targets);
        }
    }

    if (chosen != nullptr)
    {
        const Core::Data::AbilityDefinition& ability = AbilityOf(*chosen);
        // Set before the aesthetics and rules run, so that both can read the ability from the
        // context.
        turnContext->Set(Consts::Ability, Value(chosen));
        aesthetic.Play(StatusName(*chosen), "AbilityStarted", *turnContext);
        if (!ability.aesthetic.str().empty())
        {
            aesthetic.Play(ability.aesthetic.str(), "Action", *turnContext);
        }
        // Called once per turn, however many targets there are, and before any rule runs.
        chosen->Use();
        // Counted before the loop, so each target's rules see the same number whatever the earlier
        // ones did.
        const auto targetCount = static_cast<std::int32_t>(chosenTargets.size());
        for (const EntityPtr& target : chosenTargets)
        {
            const Core::ContextHandle perTarget = rulesManager.RequestPooledContext(*turnContext);
            perTarget->Set(Consts::Target, Value(target));
            perTarget->Set(Consts::TargetNum, Value(targetCount));
            rulesManager.Run(ability.rules, *perTarget);
        }
        // Runs once, after the rules of all targets, and in the turn's context, where this method
        // sets no "TargetNum".
        if (ability.finishRule != nullptr)
        {
            rulesManager.Run(*ability.finishRule, *turnContext);
        }
    }
    // Asleep until resumed or forced to end, rather than polling.
    m_signal.WaitWhilePaused();
    return true;
}

// Adds up the base weight and the contributions of all targets. A base of 10 and three targets
// worth 5 each give 25. An ability without auto-choice data weighs 0, and a missing base weight
// counts as 0.
std::int32_t UnitTurns::GetAutoChoiceWeight(const Core::StatusInstance& abilityInstance, const EntityList& targets,
                                            Core::IConditionLibrary& conditionLibrary, ContextContainer& context)
{
    const Core::Data::AbilityDefinition& ability = AbilityOf(abilityInstance);
    const Core::Data::AbilityAutoChoiceDefinition* autoChoice = ability.autoChoice.get();
    if (autoChoice == nullptr)
    {
        return 0;
    }
    std::int32_t weight = autoChoice->weight.value_or(0);
    if (autoChoice->targetWeights.empty())
    {
        return weight;
    }
    const std::string_view subTarget = autoChoice->subTarget.str();
    EntityList subTargets;
    for (const EntityPtr& target : targets)
    {
        if (subTarget.empty())
        {
            // Wraps because plain signed overflow would be undefined behaviour in C++.
            weight = Core::Math::WrappingAdd(weight,
                                             GetTargetAutoChoiceWeight(target, *autoChoice, conditionLibrary, context));
            continue;
        }
        // The list is reused, so it is emptied first to keep one target's children from being
        // weighed again under the next. A target without matching children adds nothing.
        subTargets.clear();
        target->GetChildren(subTarget, subTargets);
        for (const EntityPtr& child : subTargets)
        {
            weight = Core::Math::WrappingAdd(weight,
                                             GetTargetAutoChoiceWeight(child, *autoChoice, conditionLibrary, context));
        }
    }
    return weight;
}

// All entries that apply are added, not just the first. An entry of 5 without a condition and one
// of -3 whose condition holds give 2.
std::int32_t UnitTurns::GetTargetAutoChoiceWeight(const EntityPtr& target,
                                                  const Core::Data::AbilityAutoChoiceDefinition& autoChoice,
                                                  Core::IConditionLibrary& conditionLibrary, ContextContainer& context)
{
    const Core::ContextHandle child = context.CreateChild();
    child->Set(Consts::Target, Value(target));
    std::int32_t weight = 0;
    for (const Core::Data::AutoChoiceTargetWeight& entry : autoChoice.targetWeights)
    {
        // An entry without a weight is passed over before its condition is evaluated.
        if (!entry.weight.has_value())
        {
            continue;
        }
        if (entry.condition == nullptr || conditionLibrary.Evaluate(entry.condition.get(), *child))
        {
            weight = Core::Math::WrappingAdd(weight, *entry.weight);
        }
    }
    return weight;
}

} // namespace Quarrin::Simulation
