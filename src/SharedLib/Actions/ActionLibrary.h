#pragma once
/// The base table of the rules' actions: fifty shared names, each with one
/// handler instance for the life of the library.
///
/// The table is filled in one fixed order at construction (BaseActions.h
/// lists it) and only read afterwards. A derived library (the client's)
/// calls this constructor first, then adds its own names with AddAction,
/// which refuses a name already present, or swaps the handler of an
/// existing name with ReplaceAction, which keeps the name's place.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "CoreLib/Systems/GameSystem.h"
#include "CoreLib/Systems/IGameSystems.h"
#include "SharedLib/Actions/IActionLibrary.h"

namespace Core::Actions
{

/// A library tried to add a name its table already holds.
class DuplicateActionError : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

class ActionLibrary : public IActionLibrary, public Systems::GameSystem
{
public:
    QUARRIN_SYSTEM(ActionLibrary, "Core.Actions.ActionLibrary")

    /// The registry handed to every action is normally injected; a library made outside a registry may be
    /// given one here.
    explicit ActionLibrary(Systems::IGameSystems* gameSystems = nullptr);

    ActionMap GetActions() const override;
    /// Raises UnknownActionError for a name outside the table, and std::logic_error when the library has no
    /// registry to hand to the action.
    void RunAction(std::string_view functionName, const ActionArgument& action, ContextContainer& context) override;

    /// Logs "Tried to run DebugLog with a bad action, please investigate, type: [<type of action>]".
    static void LogError(const ActionArgument& action);

protected:
    /// Appends a name; DuplicateActionError when the table holds it already.
    void AddAction(std::string name, std::shared_ptr<IAction> handler);
    /// Gives an existing name a new handler in its old place, or appends the name when it is new.
    void ReplaceAction(std::string name, std::shared_ptr<IAction> handler);

private:
    /// The fifty shared names in their fixed order.
    void AddBaseActions();

    Systems::IGameSystems* m_gameSystems = nullptr;
    ActionMap m_actionsByName;
};

} // namespace Core::Actions
