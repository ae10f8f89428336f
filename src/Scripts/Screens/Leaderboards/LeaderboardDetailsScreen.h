#pragma once
/// One leaderboard: its rewards, objectives and timer, and a page of ranks
/// around the player.
///
/// Whoever opens the screen writes the board's id under "LeaderboardId". The
/// last page of every board is kept with the rank it was asked around and the
/// calendar's tick count, so reopening an unchanged board in the same period
/// asks the server nothing; the screen is pooled, so the cache outlives a pop.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "CoreLib/Tasks/Task.h"
#include "EngineLib/Model/BlackboardValueEventData.h"
#include "ModelBinding/Conversions/DisplayDictionary.h"
#include "Scripts/UI/Screens/UIScreen.h"
#include "TypeModel/Messages/TransferRecords.h"

namespace Core
{
class IConnectionManager;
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

namespace Quarrin
{
class UtilityFunctions;
}

namespace Scripts
{

class LeaderboardDetailsScreen final : public UIScreen
{
    QUARRIN_COMPONENT(LeaderboardDetailsScreen)

public:
    using Participants = std::vector<std::shared_ptr<Core::LeaderboardParticipant>>;

    static inline const char* const LEADERBOARD_ID_KEY = "LeaderboardId";
    static inline const char* const RANKS_KEY = "Ranks";
    /// Asks for the page at the top of the board.
    static constexpr std::int32_t TOP_RANK = 2147483647;
    /// The text the player's own row is named by, in bold.
    static constexpr const char* PLAYER_NAME_ID = "LeaderboardPlayerName";

    /// The range of each page request; the template may set it.
    std::int32_t rankRequestRange = 5;

    void Initialize() override;
    void OnPush() override;

    Core::Task<> Setup(std::int32_t leaderboardId, bool buildRootContext);
    void HandleLeaderboardIdUpdatedAsync(const EngineLib::BlackboardValueEventData& eventData);
    /// The rows the offline server's pages show: the player as "You" in the player's language, everyone else under a
    /// name drawn from their id, so that a name stays the same from one opening to the next.
    ModelBinding::DisplayList FromRanksToModelContext(const Participants& participants) const;

private:
    Core::Task<> SetupFromValue(EngineLib::BlackboardValueEventData eventData);
    Core::Task<ModelBinding::DisplayList> Rows(Participants participants) const;
    std::int64_t PlayerId() const;

    std::shared_ptr<Core::DataRef<Core::Data::IGameData>> gameData;
    std::shared_ptr<ModelBinding::SessionData> sessionData;
    std::shared_ptr<Core::IConnectionManager> connectionManager;
    std::shared_ptr<Quarrin::UtilityFunctions> utilityFunctions;
    std::shared_ptr<Core::Calendar::ICalendarService> calendarService;
    bool registered = false;
    std::map<std::int32_t, std::int64_t> ticksByLeaderboardId;
    std::map<std::int64_t, std::int32_t> rankByParticipantId;
    std::map<std::int64_t, Participants> participantsById;
};

} // namespace Scripts
