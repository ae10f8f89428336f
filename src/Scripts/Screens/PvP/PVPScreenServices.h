#pragma once
/// What the PvP screen and the challenges it starts reach of the game: a challenge outlives its screen, so it
/// holds its own copy. Shared by the screen and the challenge run, nothing else.

#include <memory>
#include <vector>

#include "ClientLib/Connection/IConnectionManager.h"
#include "ClientLib/Users/UserManager.h"
#include "CoreLib/Data/DataRef.h"
#include "CoreLib/Systems/GameSystems.h"
#include "CoreLib/Tasks/IBehaviourUtility.h"
#include "EngineLib/Assets/IAssetCatalogManager.h"
#include "ModelBinding/Session/SessionData.h"
#include "Scripts/Screens/PvP/PVPScreen.h"
#include "Scripts/Stages/ITransitionManager.h"
#include "Scripts/Stages/StageManager.h"
#include "Scripts/UI/Screens/IScreenManager.h"
#include "SharedLib/Calendar/ICalendarService.h"
#include "SharedLib/Combat/UtilityFunctions.h"
#include "SharedLib/Leaderboards/ILeaderboardManager.h"

namespace Scripts
{

/// What the screen and its challenges use; a challenge outlives the screen, so it holds its own copy.
struct PVPScreen::Services
{
    std::shared_ptr<Core::Systems::GameSystems> systems;
    std::shared_ptr<ModelBinding::SessionData> sessionData;
    std::shared_ptr<Quarrin::UtilityFunctions> utilityFunctions;
    std::shared_ptr<Core::IPVPManager> pvpManager;
    std::shared_ptr<Core::IInventoryManager> inventoryManager;
    std::shared_ptr<Core::DataRef<Core::Data::IGameData>> gameData;
    std::shared_ptr<Core::IConnectionManager> connectionManager;
    std::shared_ptr<Core::IUserManager> userManager;
    std::shared_ptr<Core::ILeaderboardManager> leaderboardManager;
    std::shared_ptr<Core::Calendar::ICalendarService> calendar;
    std::shared_ptr<ITransitionManager> transitions;
    std::shared_ptr<Core::IBehaviourUtility> scheduler;
    std::shared_ptr<IStageManager> stages;
    std::shared_ptr<IScreenManager> screens;
    std::shared_ptr<EngineLib::IAssetCatalogManager> catalog;

    /// The context of the player's party, or null before the party is loaded.
    static Core::ContextContainer* LoadoutContext(const ModelBinding::SessionData& session);
    /// Every challenge replayed in this process, in order: what `PVPScreen::Replays` shows.
    static std::vector<PVPScreen::Replay>& ReplayLog();

    bool Complete() const
    {
        return systems != nullptr && sessionData != nullptr && utilityFunctions != nullptr && pvpManager != nullptr &&
               inventoryManager != nullptr && gameData != nullptr && connectionManager != nullptr &&
               calendar != nullptr;
    }
    std::shared_ptr<Core::BoostMap> Boosts() const
    {
        const auto session = inventoryManager->SessionData();
        const auto boosts = session != nullptr ? session->GetBoostMap() : nullptr;
        return boosts != nullptr ? boosts : std::make_shared<Core::BoostMap>();
    }
};

} // namespace Scripts
