#pragma once
/// The shared leaderboard manager: point deltas, the end of a participation and
/// the seeded reward claim. The server runs the same claim with the same seed,
/// so the draws of a claim are exactly those of its one tree draw.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "CoreLib/Data/DataCenter.h"
#include "CoreLib/Data/DataRef.h"
#include "CoreLib/Systems/GameSystem.h"
#include "SharedLib/Calendar/ICalendarService.h"
#include "SharedLib/Data/IGameData.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "SharedLib/Leaderboards/ILeaderboardManager.h"
#include "SharedLib/Leaderboards/LeaderboardSessionData.h"
#include "SharedLib/Probability/IProbability.h"
#include "TypeModel/Progression/LeaderboardDefinition.h"

namespace Core
{

class LeaderboardManager final : public ILeaderboardManager, public Systems::GameSystem
{
public:
    QUARRIN_SYSTEM(LeaderboardManager, "Core.LeaderboardManager")

    /// What the manager works with; normally injected, given here for a manager made outside a registry.
    struct Services
    {
        DataRef<Data::IGameData>* gameDataRef = nullptr;
        IInventoryManager* inventory = nullptr;
        Calendar::ICalendarService* calendarService = nullptr;
        IProbability* probability = nullptr;
    };

    /// Publishes the session data through `dataCenter` when there is one.
    explicit LeaderboardManager(IDataCenter* dataCenter = nullptr);
    LeaderboardManager(IDataCenter* dataCenter, const Services& services);

    bool TryGetDeltas(std::shared_ptr<LeaderboardPointDeltas>& deltas) override;
    void AddPoints(std::int32_t leaderboardId, std::int32_t participantId, std::int64_t points) override;
    std::optional<std::vector<Data::Obtainable>> ClaimRewards(const LeaderboardParticipant& participant,
                                                              ContextContainer& context) override;
    bool IsFinished(const LeaderboardParticipant& participant) override;

    /// The delta key of a participation: the participant id widened with its sign, or-ed with the leaderboard id
    /// in the upper 32 bits.
    static std::int64_t DeltaKey(std::int32_t leaderboardId, std::int32_t participantId)
    {
        return static_cast<std::int64_t>(participantId) |
               static_cast<std::int64_t>(static_cast<std::uint64_t>(static_cast<std::int64_t>(leaderboardId)) << 32);
    }

private:
    Data::DefinitionPtr<Data::LeaderboardDefinition> DefinitionOf(const LeaderboardParticipant& participant) const;
    Data::DefinitionPtr<Data::CalendarData> CalendarOf(const Data::LeaderboardDefinition& leaderboard) const;

    std::shared_ptr<DataRef<LeaderboardSessionData>> m_sessionData;
    DataRef<Data::IGameData>* m_gameDataRef = nullptr;
    IInventoryManager* m_inventory = nullptr;
    Calendar::ICalendarService* m_calendarService = nullptr;
    IProbability* m_probability = nullptr;
};

} // namespace Core
