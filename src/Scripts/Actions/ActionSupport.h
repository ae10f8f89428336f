#pragma once
/// What the client actions share: finding the items they act on, the
/// services they reach through the registry, the screens they push and the
/// one way they send a request.

#include <memory>
#include <string>
#include <string_view>

#include "ClientLib/Connection/IConnectionManager.h"
#include "CoreLib/Context/ContextContainer.h"
#include "CoreLib/Systems/IGameSystems.h"
#include "CoreLib/Tasks/Task.h"
#include "EngineLib/Model/ModelContext.h"
#include "ModelBinding/Session/SessionData.h"
#include "Scripts/Actions/ModelContextValue.h"
#include "Scripts/UI/Screens/IScreenStack.h"

namespace Scripts::Actions
{

inline constexpr std::string_view SOURCE = "Source";
inline constexpr std::string_view TARGET = "Target";
inline constexpr std::string_view INSTANCE = "Instance";

/// The model context under "Source" or "Target", or null.
inline EngineLib::ModelContext* ItemContext(const Core::ContextContainer& context, std::string_view key)
{
    return ModelContextValue::From(context, key);
}

/// The value of type T under `key` of an item's context; false when the context is null or lacks it.
template <typename T>
bool Search(EngineLib::ModelContext* item, const std::string& key, T& result, bool recursive = false)
{
    result = T{};
    return item != nullptr && item->SearchWithKey(key, result, recursive);
}

/// A service the action can do without: null, and nothing logged, when it is not registered.
template <typename T>
std::shared_ptr<T> Optional(const Core::Systems::IGameSystems& systems)
{
    return systems.SystemExists<T>() ? systems.GetSystem<T>() : nullptr;
}

/// The default screen layer, or null before the screen manager exists.
IScreenStack* DefaultLayer(Core::Systems::IGameSystems& systems);
std::shared_ptr<ModelBinding::SessionData> Session(Core::Systems::IGameSystems& systems);

/// Sends through the registered connection; a task of none when there is no connection.
Core::Task<Core::ResponsePtr> Send(Core::Systems::IGameSystems& systems, Core::RequestPtr request);

/// Rebuilds the session's inventory views, when there is a session.
void RefreshInventoryViews(Core::Systems::IGameSystems& systems);

/// What "ConditionFailedScreen" does for a condition that the game data lacks.
enum class MissingCondition
{
    /// Nothing is shown.
    Hidden,
    /// The screen is shown without any of the condition's values.
    Shown,
};

/// Shows why `conditionName` failed for `context`: its display values on "ConditionFailedScreen". A condition
/// that the game data lacks is logged when `logMissing` is set, and shown or not as `missing` says.
Core::Task<> ShowConditionFailed(Core::Systems::IGameSystems& systems, std::string conditionName,
                                 Core::ContextContainer& context, bool logMissing = true,
                                 MissingCondition missing = MissingCondition::Hidden);

} // namespace Scripts::Actions
