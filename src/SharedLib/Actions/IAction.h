#pragma once
/// The two operations of an action handler: its work, and for some handlers
/// a step that runs once after the work on every target is done.
///
/// A handler is one shared instance per name for the life of its library;
/// it keeps no state between calls (the one exception says so itself), so
/// the main thread, room tasks and combat workers may all run it.

#include "CoreLib/Context/ContextContainer.h"
#include "CoreLib/Systems/IGameSystems.h"
#include "SharedLib/Actions/ActionArgument.h"

namespace Core::Actions
{

class IAction
{
public:
    virtual ~IAction() = default;

    /// Runs the action with `action` as its argument on `context`. Failures are exceptions for the caller.
    virtual void Execute(const ActionArgument& action, ContextContainer& context,
                         Systems::IGameSystems& gameSystems) = 0;
};

class IPostAction
{
public:
    virtual ~IPostAction() = default;

    /// Runs once after the work, on the rule's own context (not a per-target one).
    virtual void ExecutePost(const ActionArgument& action, ContextContainer& context,
                             Systems::IGameSystems& gameSystems) = 0;
};

} // namespace Core::Actions
