#pragma once
/// What the crafting screen's source files share: the services it reaches
/// through the game's systems, the session's craft being prepared, the
/// handle its coroutines hold the screen by and the model keys they share.
/// For the screen's own files only: the screen's life (CraftingScreen.cpp),
/// its two sides (CraftingScreenSides.cpp), the previews and the guaranteed
/// craft (CraftingScreenPreviews.cpp), and the hold and the craft
/// (CraftingScreenCraft.cpp).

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

/// The model key that marks a picked list entry or the chosen preview.
inline constexpr const char* SELECTED_KEY = "Selected";

/// The rows as a list value, for the model.
inline Core::Value RowsValue(const std::vector<CraftingScreen::Row>& rows)
{
    auto list = ModelBinding::NewList(rows.size());
    for (const auto& row : rows)
    {
        list->push_back(Core::Value(row));
    }
    return Core::Value(list);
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
