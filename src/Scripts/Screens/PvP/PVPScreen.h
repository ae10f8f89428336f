#pragma once
/// The player-versus-player screen: the player's standing on the PvP board,
/// the players one may challenge, their refreshes (free once per interval,
/// otherwise for the premium price) and the challenge itself.
///
/// The server decides a challenge and sends back its seed and the opponent's
/// party; the fight is played again from that seed and then the victory or
/// defeat popup shows what the server said, whatever the fight showed. A
/// finished participation is claimed when the screen opens.
///
/// The look-up of the player's standing goes on to the single-participant
/// request when a page of the board does not hold the player, and no
/// challenge starts without a standing. A screen opened without a standing
/// closes itself once it is shown, and only itself.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ClientLib/PvP/PVPManager.h"
#include "CoreLib/Tasks/Task.h"
#include "Engine/Frame/Routine.h"
#include "ModelBinding/Conversions/DisplayDictionary.h"
#include "Scripts/UI/Screens/UIScreen.h"
#include "TypeModel/Definitions/Obtainable.h"
#include "TypeModel/Messages/TransferRecords.h"

namespace Core
{
class IUserManager;
class ILeaderboardManager;
namespace Calendar
{
class ICalendarService;
}
} // namespace Core

namespace ModelBinding
{
class SessionData;
}

namespace Quarrin
{
class UtilityFunctions;
}

namespace Scripts
{

class PVPScreen final : public UIScreen
{
    QUARRIN_COMPONENT(PVPScreen)

public:
    static inline const char* const SCREEN_NAME = "PVPScreen";
    static inline const char* const LOADING_SCREEN = "PVPLoadingScreen";
    static inline const char* const VICTORY_POPUP = "PVPVictoryPopup";
    static inline const char* const DEFEAT_POPUP = "PVPDefeatPopUp";
    static inline const char* const REWARD_POPUP = "LeaderboardRewardPopup";
    static inline const char* const PVP_BOARD = "PvP";

    /// The look of the arena, the name of a look of the pack; set in the screen's template. The combat stage
    /// takes its arena from it as it does from a dungeon's look.
    std::string m_pvpAesthetic;

    /// Whether a challenge's fight, played again from its seed, ended as the server said; for the record of
    /// every challenge since the start.
    struct Replay
    {
        bool serverSaysWon = false;
        bool fightWon = false;
    };

    void Initialize() override;
    void OnPush() override;
    void OnPop() override;

    void RefreshButtonPressed();
    void PaidRefreshButtonPressed();
    void SelectUser(EngineLib::ModelContext* context);
    void ChallengeUserButtonPressed();

    using Fetch = Core::Task<std::vector<Core::ChallengeableUser>>;
    /// Shows the list that `fetch` brings ("Loading" until then, unless skipped), or "Empty" without one.
    Core::Task<> Refresh(Fetch fetch, bool skipLoadingState);
    /// The same with a fetch that `fetchStrategy` starts.
    Core::Task<> Refresh(std::function<Fetch()> fetchStrategy, bool skipLoadingState);
    void RefreshCostStates();
    Core::Task<std::shared_ptr<Core::LeaderboardParticipant>> GetPVPLeaderboardParticipant(std::int64_t userId);
    Core::Task<> ClaimRewards(std::shared_ptr<Core::LeaderboardParticipant> personal);

    /// The seconds between free refreshes, boosted for the player.
    std::int64_t RefreshSeconds() const { return m_refreshSeconds; }
    static const std::vector<Replay>& Replays();

    /// The services a challenge uses; a challenge outlives the screen, so it holds them itself.
    struct Services;

private:
    Core::Task<> Open();
    Core::Task<> StartChallenge(std::int64_t userId, std::shared_ptr<Core::ValueMap> opponent);
    static Engine::Routine ChallengeUserRoutine(std::shared_ptr<Services> services, std::string arenaLook,
                                                std::int64_t userId, Core::LeaderboardParticipant previous,
                                                std::shared_ptr<Core::ValueMap> opponent,
                                                std::shared_ptr<Core::ValueMap> self);
    Engine::Routine CloseWhenShown();
    Engine::Routine RefreshCostsWhenFree(double seconds);
    std::vector<Core::Data::Obtainable> Cost(std::string_view key) const;
    std::int64_t PlayerId() const;
    std::int64_t NowMilliseconds() const;
    std::int64_t LastFreeRefreshMilliseconds() const;

    std::shared_ptr<Services> m_services;
    std::vector<Core::Data::Obtainable> challengeCosts;
    std::vector<Core::Data::Obtainable> challengeCostsPremium;
    std::vector<Core::Data::Obtainable> refreshListCost;
    std::int64_t m_refreshSeconds = 0;
    Engine::Handle<EngineLib::ModelContext> m_selected;
    std::shared_ptr<Shared::DTO::ChallengeableUserData> m_self;
    Engine::RoutineHandle m_refreshTimer;
};

} // namespace Scripts
