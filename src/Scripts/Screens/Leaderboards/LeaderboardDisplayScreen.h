#pragma once
/// The list of leaderboards the player can see: every running one, and every
/// one the player takes part in, running or not, each with the player's
/// standing when there is one. Finished participations come first, then the
/// boards that end soonest.
///
/// The list is rebuilt on every push (after asking the server for the
/// player's participations), on every change of those participations, and
/// once the earliest running board reaches the end of its period.

#include <limits>
#include <memory>

#include "CoreLib/Events/Delegate.h"
#include "CoreLib/Tasks/Task.h"
#include "Scripts/UI/Screens/UIScreen.h"
#include "TypeModel/Messages/TransferRecords.h"

namespace Core
{
class IConnectionManager;
class ILeaderboardManager;
class IUserManager;
template <typename T>
class DataRef;
namespace Calendar
{
class ICalendarService;
}
namespace Data
{
class IGameData;
}
} // namespace Core

namespace ModelBinding
{
class SessionData;
}

namespace Scripts
{

class LeaderboardDisplayScreen final : public UIScreen
{
    QUARRIN_COMPONENT(LeaderboardDisplayScreen)

public:
    using Participations = std::shared_ptr<std::vector<std::shared_ptr<Core::LeaderboardParticipant>>>;

    static constexpr float NEVER = std::numeric_limits<float>::max();
    static inline const char* const LEADERBOARDS_KEY = "Leaderboards";
    static inline const char* const PLAYER_KEY = "Player";

    void Initialize() override;
    void OnPush() override;
    void OnPop() override;

    /// Rebuilds the list; with `update` it first asks the server for the player's participations.
    Core::Task<> PopulateModelContext(bool update);
    void OnParticipationUpdated(const Participations& participations);

    float TargetUpdateTime() const { return targetUpdateTime; }

protected:
    void OnUpdate() override;

private:
    std::int64_t PlayerId() const;

    std::shared_ptr<Core::DataRef<Core::Data::IGameData>> m_gameData;
    std::shared_ptr<ModelBinding::SessionData> m_sessionData;
    std::shared_ptr<Core::Calendar::ICalendarService> m_calendarService;
    std::shared_ptr<Core::IUserManager> m_userManager;
    std::shared_ptr<Core::IConnectionManager> m_connectionManager;
    std::shared_ptr<Core::ILeaderboardManager> m_leaderboardManager;
    float targetUpdateTime = NEVER;
    Core::Delegate<void(const Participations&)> m_listener{this, &LeaderboardDisplayScreen::OnParticipationUpdated};
};

} // namespace Scripts
