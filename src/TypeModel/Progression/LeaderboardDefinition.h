#pragma once
/// A time-limited leaderboard: the calendar that sets its periods, its reward
/// tiers in order, the condition for taking part (when not empty), and the
/// objectives that score on it.
///
/// The client only shows the tiers; rewards come from the server's results.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "TypeModel/Definitions/BoostableNumber.h"
#include "TypeModel/Definitions/NamedResource.h"

namespace Core::Data
{

/// One reward tier: a rank bound or, when that is absent, a bound as a share of
/// the participants, and the tree drawn as the reward. The first tier in order
/// whose bound the final placing meets gives the reward.
struct LeaderboardReward : Core::Record
{
    QUARRIN_RECORD(LeaderboardReward)

    std::optional<std::int64_t> rankThreshold;
    std::optional<float> rankPercentThreshold;
    Core::RecordText rewardTree;
};

/// An objective that scores on a leaderboard, and the points (boosted) that
/// each completion of it is worth.
struct ObjectivePoints : Core::Record
{
    QUARRIN_RECORD(ObjectivePoints)

    ObjectivePoints() = default;
    ObjectivePoints(Core::RecordText pObjective, std::optional<BoostableNumber> pPoints);

    Core::RecordText objective;
    std::optional<BoostableNumber> points;
};

struct LeaderboardDefinition : NamedResource
{
    QUARRIN_RECORD(LeaderboardDefinition)

    /// No list of leaderboards stands in the authored root document, and no item name is used.
    static constexpr std::int32_t PROTO_INCLUDE_ID = 135;
    static constexpr std::int32_t ROOT_DATA_ID = 35;

    LeaderboardDefinition() = default;
    LeaderboardDefinition(std::string reference, Core::RecordText pCalendar, std::vector<ObjectivePoints> pObjectives,
                          std::vector<LeaderboardReward> pRewards, Core::RecordText pCondition);

    Core::RecordText calendar;
    std::vector<LeaderboardReward> rewards;
    Core::RecordText condition;
    std::vector<ObjectivePoints> objectives;
};

} // namespace Core::Data
