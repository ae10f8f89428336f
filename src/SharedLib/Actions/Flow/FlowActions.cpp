/*
 * Decides which child rules of a rule run, how often and in which context, and passes them to the
 * rules system. Most handlers return early when there are no children, then play the presentation,
 * then run the children. The contexts differ: Conditional and RunChildRules use the caller's,
 * Repeat takes a pooled copy per round, and Target makes a child per picked entity. What a child
 * writes can therefore reach its siblings in the first two.
 */
#include "SharedLib/Actions/Flow/FlowActions.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Log/Debug.h"
#include "SharedLib/Actions/ActionLibrary.h"
#include "SharedLib/Actions/BaseActions.h"
#include "SharedLib/Combat/ITargetContainer.h"
#include "SharedLib/Conditions/IConditionLibrary.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Rules/NamedResourceInstance.h"

namespace Core::Actions
{
namespace
{

constexpr StringId REPEAT_INDEX = GetID("RepeatIndex");
constexpr StringId TARGET_CONTAINER = GetID("TargetContainer");

} // namespace

// A missing argument is tested first because it is the one case that throws. Of plain texts, "x"
// returns quietly, while "" falls through to the logged message like a number would.
void DebugLog::Execute(const ActionArgument& action, ContextContainer&, Systems::IGameSystems&)
{
    if (action.IsMissing())
    {
        throw std::invalid_argument("DebugLog was run without an argument");
    }
    if (action.Rule() != nullptr)
    {
        return;
    }
    if (const std::string* text = action.Plain().GetText(); text != nullptr && !text->empty())
    {
        return;
    }
    ActionLibrary::LogError(action);
}

// Works in two passes over the same list. With child 0 free of conditions, child 1 failing and
// child 2 passing, the first pass collects 0 and 2 and the second runs them in that order.
void Conditional::RuleExecute(const Data::RuleDefinition& rule, ContextContainer& context,
                              Systems::IGameSystems& gameSystems)
{
    if (rule.rules.empty())
    {
        return;
    }
    PlayAesthetic(rule, context, gameSystems);

    IRulesSystem& rules = RulesOf(gameSystems);
    // Each run keeps its own choice: a chosen child may run another Conditional before this walk is done.
    const std::size_t count = rule.rules.size();
    std::vector<std::int32_t> passedIndexs;
    passedIndexs.reserve(count);
    // May be null here: the library is demanded only when a child has a condition, so a list of
    // unconditional children runs without one. As the demand falls in the first pass, it throws
    // before any child has run.
    const auto conditions = gameSystems.GetSystem<IConditionLibrary>();
    for (std::size_t i = 0; i < count; ++i)
    {
        const auto& child = rule.rules[i];
        if (child == nullptr)
        {
            continue;
        }
        if (child->condition == nullptr)
        {
            passedIndexs.push_back(static_cast<std::int32_t>(i));
            continue;
        }
        if (conditions == nullptr)
        {
            throw std::logic_error("Conditional needs a condition library in the registry");
        }
        if (conditions->Evaluate(child->condition.get(), context))
        {
            passedIndexs.push_back(static_cast<std::int32_t>(i));
        }
    }
    for (const std::int32_t index : passedIndexs)
    {
        // The condition is bypassed because a second evaluation could answer differently after an
        // earlier child's changes, and would repeat any draw it makes.
        rules.RunBypassCondition(*rule.rules[static_cast<std::size_t>(index)], context);
    }
}

void Repeat::RuleExecute(const Data::RuleDefinition& rule, ContextContainer& context,
                         Systems::IGameSystems& gameSystems)
{
    if (rule.rules.empty())
    {
        return;
    }
    PlayAesthetic(rule, context, gameSystems);

    IRulesSystem& rules = RulesOf(gameSystems);
    // Read once before the loop, so children cannot change the number of rounds. A value of 2.5
    // gives 2 rounds with indexes 0 and 1, 3.5 gives 4, and zero or less gives none, though the
    // presentation has played.
    const std::int32_t times = context.GetValueAs<std::int32_t>(Data::Consts::Value);
    for (std::int32_t i = 0; i < times; ++i)
    {
        // Copied from the caller's context again in every round, so a round does not start from
        // the copy the previous one changed.
        const ContextHandle copy = rules.RequestPooledContext(context);
        copy->Set(REPEAT_INDEX, i);
        rules.Run(rule.rules, *copy);
    }
}

// The key is written into the caller's own context and is not removed afterwards. With
// `valueString` "Foe", a nested Target action can change "Target" for its children while "Foe"
// still leads to the entity aimed at here.
void RunChildRules::RuleExecute(const Data::RuleDefinition& rule, ContextContainer& context,
                                Systems::IGameSystems& gameSystems)
{
    if (rule.rules.empty())
    {
        return;
    }
    PlayAesthetic(rule, context, gameSystems);

    if (!rule.valueString.empty())
    {
        // Written also when there is no "Target": the key then holds none, so a value it held before is gone.
        const Core::Value* target = context.Find(Data::Consts::Target);
        context.Set(GetID(rule.valueString.str()), target != nullptr ? *target : Core::Value());
    }
    RulesOf(gameSystems).Run(rule.rules, context);
}

// Missing run-time entries, "Target" or the container, are logged and end the action; a rule that
// names no known definition throws instead.
void Target::RuleExecute(const Data::RuleDefinition& rule, ContextContainer& context,
                         Systems::IGameSystems& gameSystems)
{
    EntityPtr position;
    if (!context.TryGetValueAs<EntityInstance>(Data::Consts::Target, position) || position == nullptr)
    {
        Debug::LogError("Target Action failed, breakpoint here: [" + rule.name.str() + "]");
        return;
    }
    std::shared_ptr<ITargetContainer> targets;
    if (!context.TryGetValueAs<ITargetContainer>(TARGET_CONTAINER, targets) || targets == nullptr)
    {
        Debug::LogError("Target Action tried to be run without a TargetContainer populated on rule: [" +
                        rule.name.str() + "]");
        return;
    }
    const auto reference = SharedGameDataReference(gameSystems);
    const auto gameData = reference != nullptr ? reference->Ref() : nullptr;
    // The game data logs a name it does not know; the pick then has nothing to pick by.
    const auto definition =
        gameData != nullptr ? gameData->GetData<Data::TargetDefinition>(rule.valueString.str()) : nullptr;
    if (definition == nullptr)
    {
        throw std::invalid_argument("Target of rule [" + rule.name.str() + "] names no target definition");
    }
    // No "Source" is passed on as none: only the kinds of pick that need the source fail for it.
    EntityPtr source;
    context.TryGetValueAs<EntityInstance>(Data::Consts::Source, source);

    // The whole pick is made before any child runs, so what the children do to one entity does not
    // alter the list. An empty pick plays nothing and runs nothing.
    const EntityList picked = targets->GetTargets(source, position, *definition, context);
    IRulesSystem& rules = RulesOf(gameSystems);
    for (const EntityPtr& entity : picked)
    {
        const ContextHandle each = context.CreateChild();
        each->Set(Data::Consts::Target, entity);
        RuleAction::PlayAesthetic(rule, *each, gameSystems);
        // Checked inside the loop, so a rule without children fails only once something is picked,
        // after the first entity's presentation has played.
        if (rule.rules.empty())
        {
            throw std::invalid_argument("Target of rule [" + rule.name.str() + "] picked a target but has no rules");
        }
        rules.Run(rule.rules, *each);
    }
}

void PlayAesthetic::RuleExecute(const Data::RuleDefinition& rule, ContextContainer& context,
                                Systems::IGameSystems& gameSystems)
{
    // The qualifier is needed: inside this class the plain name means the class itself and hides
    // the inherited function.
    RuleAction::PlayAesthetic(rule, context, gameSystems);
}

// Only the body is empty: as a RuleAction it still goes through the rule protocol around it.
void NoAction::RuleExecute(const Data::RuleDefinition&, ContextContainer&, Systems::IGameSystems&) {}

void UserGuide::RuleExecute(const Data::RuleDefinition&, ContextContainer&, Systems::IGameSystems&) {}

} // namespace Core::Actions

namespace Core::Actions
{

// Answers null for names of other families, which makes the library ask the next one.
std::shared_ptr<IAction> MakeFlowAction(std::string_view name)
{
    if (name == "DebugLog")
    {
        return std::make_shared<DebugLog>();
    }
    if (name == "Conditional")
    {
        return std::make_shared<Conditional>();
    }
    if (name == "Repeat")
    {
        return std::make_shared<Repeat>();
    }
    if (name == "RunChildRules")
    {
        return std::make_shared<RunChildRules>();
    }
    if (name == "Target")
    {
        return std::make_shared<Target>();
    }
    if (name == "PlayAesthetic")
    {
        return std::make_shared<PlayAesthetic>();
    }
    if (name == "UserGuide")
    {
        return std::make_shared<UserGuide>();
    }
    if (name == "NoAction")
    {
        return std::make_shared<NoAction>();
    }
    return nullptr;
}

} // namespace Core::Actions
