#pragma once
/// Leaderboards: time-limited competitions on a calendar. Players join, earn
/// points through objectives, are ranked by the server and, once their
/// period is over, claim a reward drawn from the tree their final rank picks.
///
/// The client keeps the points earned since they were last handed over, says
/// whether a participation is finished, and draws a claim's reward with a
/// generator seeded from the participation, so that the server, drawing with
/// the same seed, grants the same things.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <tsl/ordered_map.h>

#include "CoreLib/Context/ContextContainer.h"
#include "CoreLib/Systems/SystemName.h"
#include "TypeModel/Definitions/Obtainable.h"
#include "TypeModel/Messages/TransferRecords.h"

namespace Core
{

/// Points by participation key: the participant id widened with its sign, or-ed with the leaderboard id
/// shifted into the upper 32 bits.
using LeaderboardPointDeltas = tsl::ordered_map<std::int64_t, std::int64_t>;

class ILeaderboardSessionData
{
public:
    QUARRIN_SYSTEM_NAME(ILeaderboardSessionData, "Core.ILeaderboardSessionData")

    virtual ~ILeaderboardSessionData() = default;

    /// Hands over the points gathered so far and starts a new empty map; false, with nothing, when none were.
    virtual bool TryGetDeltas(std::shared_ptr<LeaderboardPointDeltas>& deltas) = 0;
    virtual void AddPoints(std::int64_t dbId, std::int64_t points) = 0;
    virtual void Reset() = 0;
};

class ILeaderboardManager
{
public:
    QUARRIN_SYSTEM_NAME(ILeaderboardManager, "Core.ILeaderboardManager")

    virtual ~ILeaderboardManager() = default;

    virtual bool TryGetDeltas(std::shared_ptr<LeaderboardPointDeltas>& deltas) = 0;
    virtual void AddPoints(std::int32_t leaderboardId, std::int32_t participantId, std::int64_t points) = 0;
    /// Draws and grants the reward of a finished participation; none when it is not finished, has no reward
    /// tier that its rank meets, or names no leaderboard.
    virtual std::optional<std::vector<Data::Obtainable>> ClaimRewards(const LeaderboardParticipant& participant,
                                                                      ContextContainer& context) = 0;
    /// Whether the server closed the participation, its calendar is not running, or the calendar has moved on
    /// to another period than the one the player joined in.
    virtual bool IsFinished(const LeaderboardParticipant& participant) = 0;
};

} // namespace Core
