#pragma once
/// The base of every action that runs for a rule, and the protocol they all
/// share.
///
/// `Execute` takes a child of the calling context as the rule's own context,
/// fills it from the rule (source, origin, target, tag flags, value), raises
/// the rule's before events on the source and target statuses, honours an
/// exit or cancel that those events asked for, runs `RuleExecute` once for a
/// single target or once per element of a target list (each element in its
/// own child context), reports objective progress for the player's side,
/// raises the after events, and finally runs the post step of handlers that
/// have one. The server runs the same steps in the same order; every context
/// taken here is released before `Execute` returns, also when a step fails,
/// and the failure then goes on to the caller.
///
/// Context keys of the protocol: "RuleName" and "Rule" (written), "Source"
/// (an entity, needed for any work), "Target" (an entity or a list of
/// entities), "RuleExit" (true ends the rule before its work and is reset),
/// "Cancel" (ends the rule when one of its tags equals the text), "Value"
/// (the amount of objective progress), "Aesthetic" (presentation).

#include <memory>
#include <string>

#include "CoreLib/Context/ContextContainer.h"
#include "CoreLib/Systems/IGameSystems.h"
#include "SharedLib/Actions/IAction.h"
#include "SharedLib/Rules/IRulesSystem.h"
#include "TypeModel/Definitions/RuleDefinition.h"

namespace Core::Actions
{

class RuleAction : public IAction
{
public:
    /// The protocol above. An argument that is not a rule logs "A RuleAction got called outside the context
    /// of a Rule Definition" and does nothing else.
    void Execute(const ActionArgument& action, ContextContainer& context, Systems::IGameSystems& gameSystems) final;

    /// Plays the rule's presentation when the context holds one under "Aesthetic" and the rule names one:
    /// its `aestheticEvent`, or "Action" when it names none.
    static void PlayAesthetic(const Data::RuleDefinition& rule, ContextContainer& context,
                              Systems::IGameSystems& gameSystems);

    /// Raises a rule's events: with a single `target`, `sourceEvents` on the source's statuses with `context`
    /// itself, then `targetEvents` on the target's statuses in a child of `context` whose "Target" is the source
    /// and whose "Source" is the target. With a list of `targets`, or with neither, no event runs for anyone.
    /// A source or target that is no rule participant counts as absent.
    static void ExecuteEvents(const std::shared_ptr<Core::Object>& source, const std::shared_ptr<Core::Object>& target,
                              const std::shared_ptr<ValueList>& targets, ContextContainer& context,
                              const Data::DataList<std::string>& sourceEvents,
                              const Data::DataList<std::string>& targetEvents, Systems::IGameSystems& gameSystems);

    /// The rules system of the registry; std::logic_error when none is registered.
    static IRulesSystem& RulesOf(Systems::IGameSystems& gameSystems);

protected:
    /// The action's own work on one target, in a context whose "Target" is that target.
    virtual void RuleExecute(const Data::RuleDefinition& rule, ContextContainer& context,
                             Systems::IGameSystems& gameSystems) = 0;
};

} // namespace Core::Actions
