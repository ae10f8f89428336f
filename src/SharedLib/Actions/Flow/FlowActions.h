#pragma once
/// The actions that give rule trees their shape and do little themselves:
/// run the children whose conditions hold, run them a number of times, run
/// them in the same context, only play the presentation, or nothing at all.
///
/// None of them draws a number; the conditions and child rules they run draw
/// in their own order, which the order of the steps here fixes.

#include "SharedLib/Actions/RuleAction.h"

namespace Core::Actions
{

/// Diagnostic: a rule or a non-empty text does nothing; any other argument logs the bad-action message, and no
/// argument at all fails.
class DebugLog : public IAction
{
public:
    void Execute(const ActionArgument& action, ContextContainer& context, Systems::IGameSystems& gameSystems) override;
};

/// Evaluates every child's condition first, then runs each child that passed without evaluating it again, so
/// what one child does cannot change which of the others run.
class Conditional : public RuleAction
{
protected:
    void RuleExecute(const Data::RuleDefinition& rule, ContextContainer& context,
                     Systems::IGameSystems& gameSystems) override;
};

/// Runs the children "Value" times (rounded half to even), each time in a fresh copy of the context that holds
/// "RepeatIndex".
class Repeat : public RuleAction
{
protected:
    void RuleExecute(const Data::RuleDefinition& rule, ContextContainer& context,
                     Systems::IGameSystems& gameSystems) override;
};

/// Runs the children in the same context, first keeping the current "Target" under the key `valueString` when
/// the rule names one.
class RunChildRules : public RuleAction
{
protected:
    void RuleExecute(const Data::RuleDefinition& rule, ContextContainer& context,
                     Systems::IGameSystems& gameSystems) override;
};

/// Picks targets with the target definition named `valueString`, aimed at the current "Target", and runs the
/// children once per picked entity, each time in a child context whose "Target" is that entity.
class Target : public RuleAction
{
protected:
    void RuleExecute(const Data::RuleDefinition& rule, ContextContainer& context,
                     Systems::IGameSystems& gameSystems) override;
};

/// Only plays the rule's presentation.
class PlayAesthetic : public RuleAction
{
protected:
    void RuleExecute(const Data::RuleDefinition& rule, ContextContainer& context,
                     Systems::IGameSystems& gameSystems) override;
};

/// Does nothing.
class NoAction : public RuleAction
{
protected:
    void RuleExecute(const Data::RuleDefinition& rule, ContextContainer& context,
                     Systems::IGameSystems& gameSystems) override;
};

/// Does nothing in the shared rules; the client puts its guide behind the name.
class UserGuide : public RuleAction
{
protected:
    void RuleExecute(const Data::RuleDefinition& rule, ContextContainer& context,
                     Systems::IGameSystems& gameSystems) override;
};

} // namespace Core::Actions
