/*
 * Runs one rule from start to finish around the RuleExecute that a concrete action supplies.
 * Execute opens a child context for the rule, resolves source and target from it once, and passes
 * that result to the event, work and objective steps. Events raised before the work can stop the
 * rule by writing into that context, so they have to come ahead of the exit and cancel checks. The
 * contexts are held by handles, so a throw from a step still releases them.
 */
#include "SharedLib/Actions/RuleAction.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Values/CachedCast.h"
#include "SharedLib/Actions/IRuleParticipant.h"
#include "SharedLib/Combat/ICombatAesthetic.h"
#include "SharedLib/Data/RuleValues.h"
#include "SharedLib/Objectives/IObjectiveSystem.h"

namespace Core::Actions
{
namespace
{

// Who the rule acts on: one participant, a list of them, or neither.
struct Participants
{
    std::shared_ptr<Core::Object> sourceObject;
    IRuleParticipant* source = nullptr;
    // True for a non-null object or list under "Target" once the source is a participant, even if
    // that object or an element is none; target and targets then both stay null and Execute logs
    // the missing target.
    bool targetFound = false;
    std::shared_ptr<Core::Object> targetObject;
    IRuleParticipant* target = nullptr;
    std::shared_ptr<ValueList> targets;
};

IRuleParticipant* AsParticipant(const std::shared_ptr<Core::Object>& object)
{
    return CachedCast<IRuleParticipant>(object.get());
}

// A list counts as targets only when every element is a participant; any other value is neither kind.
bool IsParticipantList(const ValueList& list)
{
    // An empty list passes, so a rule with an empty target list does no work and logs no error.
    for (const Core::Value& element : list)
    {
        const auto* object = element.GetObjectBase();
        if (object == nullptr || AsParticipant(*object) == nullptr)
        {
            return false;
        }
    }
    return true;
}

// Works from the source outward: without a participant source the target is not looked at, so a
// non-null target or targets implies a non-null source. Execute relies on this when it
// dereferences the source without a check.
Participants ResolveParticipants(const ContextContainer& rule)
{
    Participants found;
    rule.TryGetValueAs<Core::Object>(Data::Consts::Source, found.sourceObject);
    found.source = AsParticipant(found.sourceObject);
    if (found.source == nullptr)
    {
        return found;
    }
    const Core::Value* target = rule.Find(Data::Consts::Target);
    if (target == nullptr || target->IsNone())
    {
        return found;
    }
    if (const auto* object = target->GetObjectBase(); object != nullptr && *object != nullptr)
    {
        found.targetFound = true;
        found.targetObject = *object;
        found.target = AsParticipant(found.targetObject);
        return found;
    }
    if (const auto* list = target->GetList(); list != nullptr && *list != nullptr)
    {
        found.targetFound = true;
        if (IsParticipantList(**list))
        {
            found.targets = *list;
        }
    }
    return found;
}

void RaiseEvents(const Participants& participants, ContextContainer& context,
                 const Data::DataList<std::string>& sourceEvents, const Data::DataList<std::string>& targetEvents,
                 Systems::IGameSystems& gameSystems)
{
    RuleAction::ExecuteEvents(participants.sourceObject, participants.targetObject, participants.targets, context,
                              sourceEvents, targetEvents, gameSystems);
}

bool HasTag(const Data::RuleDefinition& rule, const std::string& tag)
{
    for (const std::string& own : rule.tags)
    {
        if (own == tag)
        {
            return true;
        }
    }
    return false;
}

// A true "RuleExit" ends the rule before its work, and is reset so the context can run again.
bool ExitRequested(ContextContainer& rule)
{
    bool exit = false;
    if (rule.TryGetValueAs<bool>(Data::Consts::RuleExit, exit) && exit)
    {
        rule.Set(Data::Consts::RuleExit, false);
        return true;
    }
    return false;
}

bool CancelRequested(const Data::RuleDefinition& rule, const ContextContainer& context)
{
    std::string cancel;
    // A rule without tags cannot be cancelled. With the tags "Attack" and "Fire", a "Cancel" of
    // "Fire" ends the rule and one of "Ice" has no effect.
    return !rule.tags.empty() && context.TryGetValueAs<std::string>(Data::Consts::Cancel, cancel) &&
           HasTag(rule, cancel);
}

// Progress of the rule's objective events, for the player's side only: the rule context's "Value" as a whole
// number (halves to even), when it is at least 1.
void ObjectiveProgress(const Data::RuleDefinition& rule, const IRuleParticipant& source,
                       const ContextContainer& ruleContext, ContextContainer& context,
                       Systems::IGameSystems& gameSystems)
{
    if (rule.objectiveEvents.empty() || source.ParticipantTeam() != 1)
    {
        return;
    }
    std::int64_t amount = 0;
    // The amount comes from the rule context even for an element of a list, so a "Value" that the
    // work leaves in the element's own child does not count.
    if (!ruleContext.TryGetValueAs<std::int64_t>(Data::Consts::Value, amount) || amount < 1)
    {
        return;
    }
    const auto objectives = gameSystems.GetSystem<IObjectiveSystem>();
    if (objectives == nullptr)
    {
        throw std::logic_error("A rule with objective events needs an objective system in the registry");
    }
    for (const std::string& name : rule.objectiveEvents)
    {
        objectives->Event(name, amount, &context);
    }
}

} // namespace

void RuleAction::ExecuteEvents(const std::shared_ptr<Core::Object>& source, const std::shared_ptr<Core::Object>& target,
                               const std::shared_ptr<ValueList>&, ContextContainer& context,
                               const Data::DataList<std::string>& sourceEvents,
                               const Data::DataList<std::string>& targetEvents, Systems::IGameSystems& gameSystems)
{
    // Only a single target raises events; a list of targets raises none, for no element.
    IRuleParticipant* const acting = AsParticipant(source);
    IRuleParticipant* const actedOn = AsParticipant(target);
    if (acting == nullptr || actedOn == nullptr)
    {
        return;
    }
    // These run in the caller's context itself, so what they write there, such as "RuleExit", is
    // still present when Execute checks for it.
    for (const std::string& name : sourceEvents)
    {
        acting->RaiseStatusEvent(name, context, gameSystems);
    }
    if (targetEvents.empty())
    {
        return;
    }
    // The target's statuses see the acting entity as their target.
    const ContextHandle swapped = context.CreateChild();
    // Both keys are replaced in a child so that the caller's "Source" and "Target" keep their
    // meaning for the steps that follow.
    swapped->Set(Data::Consts::Target, source);
    swapped->Set(Data::Consts::Source, target);
    for (const std::string& name : targetEvents)
    {
        actedOn->RaiseStatusEvent(name, *swapped, gameSystems);
    }
}

void RuleAction::PlayAesthetic(const Data::RuleDefinition& rule, ContextContainer& context, Systems::IGameSystems&)
{
    if (rule.aesthetic.empty())
    {
        return;
    }
    std::shared_ptr<ICombatAesthetic> aesthetic;
    if (!context.TryGetValueAs<ICombatAesthetic>(Data::Consts::Aesthetic, aesthetic) || aesthetic == nullptr)
    {
        return;
    }
    const std::string_view eventName =
        rule.aestheticEvent.empty() ? std::string_view("Action") : std::string_view(rule.aestheticEvent);
    aesthetic->Play(rule.aesthetic, eventName, context);
}

IRulesSystem& RuleAction::RulesOf(Systems::IGameSystems& gameSystems)
{
    const auto rules = gameSystems.GetSystem<IRulesSystem>();
    if (rules == nullptr)
    {
        throw std::logic_error("A rule action needs a rules system in the registry");
    }
    // The registry keeps every system alive for its own life.
    return *rules;
}

void RuleAction::Execute(const ActionArgument& action, ContextContainer& context, Systems::IGameSystems& gameSystems)
{
    const Data::RuleDefinition* rulePointer = action.Rule();
    if (rulePointer == nullptr)
    {
        Debug::LogError("A RuleAction got called outside the context of a Rule Definition");
        return;
    }
    const Data::RuleDefinition& rule = *rulePointer;

    // The handle releases the rule context on every way out, a failure included.
    const ContextHandle ruleContext = context.CreateChild();
    ContextContainer& own = *ruleContext;
    own.Set(Data::Consts::RuleName, rule.name.str());
    Data::RuleValues::PopulateContext(rule, own);
    own.Set(Data::Consts::Rule, action.RuleObject());

    // Resolved once, ahead of the events: if an event rewrites "Target", the choice of branch
    // below and the after events still use these participants, while RuleExecute is handed the
    // context as it then stands.
    const Participants participants = ResolveParticipants(own);
    RaiseEvents(participants, own, rule.beforeSourceEvents, rule.beforeTargetEvents, gameSystems);

    // This has to follow the before events, since they may be what asks for it. Returning here
    // skips the work, the after events and the post step.
    if (ExitRequested(own) || CancelRequested(rule, own))
    {
        return;
    }

    if (participants.target != nullptr)
    {
        // For a single target the work gets the rule context, whose parent is the caller's. For a
        // list element it gets a context one level deeper, so actions that walk up the ancestors
        // meet the rule context first.
        RuleExecute(rule, own, gameSystems);
        ObjectiveProgress(rule, *participants.source, own, own, gameSystems);
    }
    else if (participants.targets != nullptr)
    {
        // The count is taken now: the work may change the list.
        const std::shared_ptr<ValueList> targets = participants.targets;
        const std::size_t count = targets->size();
        // Testing the current size as well ends the loop early if the list shrinks: with 3 targets
        // cut to 2 during the first pass, the indexes run are 0 and 1. Elements appended meanwhile
        // are not visited.
        for (std::size_t i = 0; i < count && i < targets->size(); ++i)
        {
            const ContextHandle element = own.CreateChild();
            element->Set(Data::Consts::Target, (*targets)[i]);
            RuleExecute(rule, *element, gameSystems);
            ObjectiveProgress(rule, *participants.source, own, *element, gameSystems);
        }
    }
    else
    {
        Debug::LogError("A rule [" + rule.name.str() + "] ran without a Target! This should never happen.");
    }

    if (participants.source != nullptr && participants.targetFound)
    {
        RaiseEvents(participants, own, rule.sourceEvents, rule.targetEvents, gameSystems);
    }
    // Opt-in by type: an action that also implements IPostAction gets this step, even after the
    // missing-target error above. The rule context is still alive for it.
    if (auto* post = CachedCast<IPostAction>(this); post != nullptr)
    {
        post->ExecutePost(action, own, gameSystems);
    }
}

} // namespace Core::Actions
