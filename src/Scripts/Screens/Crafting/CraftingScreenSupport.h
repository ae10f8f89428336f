#pragma once
/// What the crafting screen's source files share: the services it reaches
/// through the game's systems, the session's craft being prepared, and the
/// handle its coroutines hold the screen by. For the screen's own files only.

#include <memory>
#include <vector>

#include "CoreLib/Events/MessageHub.h"
#include "CoreLib/Systems/GameSystems.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "ModelBinding/Session/SessionData.h"
#include "Scripts/Actions/ActionSupport.h"
#include "Scripts/Screens/Crafting/CraftingScreen.h"
#include "Scripts/UI/Screens/ScreenManager.h"

namespace Scripts::CraftingSupport
{

using ModelBinding::DisplayList;
using ModelBinding::ToModeContextConversions;
using Self = Engine::Handle<CraftingScreen>;

inline std::shared_ptr<Core::Systems::GameSystems> Systems()
{
    return Core::Systems::GameSystems::StaticInstance();
}

template <typename T>
inline std::shared_ptr<T> Service()
{
    const auto systems = Systems();
    return systems != nullptr ? Actions::Optional<T>(*systems) : nullptr;
}

inline std::shared_ptr<ModelBinding::SessionData> Session()
{
    return Service<ModelBinding::SessionData>();
}

inline Core::EntityPtr Loadout()
{
    const auto session = Session();
    return session != nullptr ? session->playerLoadout.Value() : nullptr;
}

inline void PublishMessage(const auto& message)
{
    ScreenManager* screens = ScreenManager::Instance().Get();
    if (screens != nullptr && screens->messageHub != nullptr)
    {
        screens->messageHub->Publish(message);
    }
}

/// The session's craft being prepared; made when the session has none yet.
inline std::shared_ptr<std::vector<CraftingScreen::Row>> CurrentComponents()
{
    const auto session = Session();
    if (session == nullptr)
    {
        return std::make_shared<std::vector<CraftingScreen::Row>>();
    }
    if (session->currentCraftingComponents.Value() == nullptr)
    {
        session->currentCraftingComponents.SetValue(std::make_shared<std::vector<CraftingScreen::Row>>());
    }
    return session->currentCraftingComponents.Value();
}

inline void NotifyComponents()
{
    if (const auto session = Session())
    {
        session->currentCraftingComponents.SetValue(session->currentCraftingComponents.Value());
    }
}

} // namespace Scripts::CraftingSupport
