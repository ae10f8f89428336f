/*
 * Keeps actions by name and runs them with the caller's argument and context plus the injected
 * game systems. The constructor registers the base actions; later ones come through AddAction,
 * which refuses a name in use, or ReplaceAction, which overwrites it.
 */
#include "SharedLib/Actions/ActionLibrary.h"

#include <utility>

#include "CoreLib/Log/Debug.h"

namespace Core::Actions
{

void ActionLibrary::Describe(Systems::SystemDescription& description)
{
    description.Inject(&ActionLibrary::m_gameSystems);
}

ActionLibrary::ActionLibrary(Systems::IGameSystems* gameSystems) : m_gameSystems(gameSystems)
{
    m_actionsByName.reserve(64);
    AddBaseActions();
}

// Returns a copy of the map, so adding to or removing from the result does not change the library.
ActionMap ActionLibrary::GetActions() const
{
    return m_actionsByName;
}

// The name is checked before the game systems, so an unknown name throws UnknownActionError even
// when the systems are not set.
void ActionLibrary::RunAction(std::string_view functionName, const ActionArgument& action, ContextContainer& context)
{
    const auto found = m_actionsByName.find(std::string(functionName));
    if (found == m_actionsByName.end())
    {
        throw UnknownActionError("No action is registered under the name [" + std::string(functionName) + "]");
    }
    if (m_gameSystems == nullptr)
    {
        throw std::logic_error("The action library ran [" + std::string(functionName) +
                               "] before it was given the game systems");
    }
    found->second->Execute(action, context, *m_gameSystems);
}

void ActionLibrary::LogError(const ActionArgument& action)
{
    Debug::LogError("Tried to run DebugLog with a bad action, please investigate, type: [" + action.TypeName() + "]");
}

void ActionLibrary::AddAction(std::string name, std::shared_ptr<IAction> handler)
{
    // Checked first because emplace would silently keep the old handler for a name already
    // present.
    if (m_actionsByName.contains(name))
    {
        throw DuplicateActionError("The action library already holds an action named [" + name + "]");
    }
    m_actionsByName.emplace(std::move(name), std::move(handler));
}

void ActionLibrary::ReplaceAction(std::string name, std::shared_ptr<IAction> handler)
{
    m_actionsByName.insert_or_assign(std::move(name), std::move(handler));
}

} // namespace Core::Actions
