#pragma once
/// What the probes look up among the running client's systems. A probe may
/// run in a scene that loaded less than the game, so a missing system is an
/// answer here, not an error: the lookups give null and log nothing.

#include <memory>

#include "CoreLib/Systems/GameSystems.h"
#include "Scripts/UI/Screens/IScreenStack.h"
#include "Scripts/UI/Screens/ScreenManager.h"

namespace Scenes
{

/// The system registered as T; null when there is none.
template <typename T>
std::shared_ptr<T> Registered()
{
    std::shared_ptr<T> system;
    Core::Systems::GameSystems::TryGet(system);
    return system;
}

/// The registered screen manager's default layer; null without one.
inline Scripts::IScreenStack* DefaultLayer()
{
    const auto screens = Registered<Scripts::IScreenManager>();
    return screens != nullptr ? screens->GetLayer({}) : nullptr;
}

} // namespace Scenes
