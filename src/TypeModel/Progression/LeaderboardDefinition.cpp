/*
 * Describes a leaderboard and its two nested parts, the reward tiers and the scoring objectives,
 * to the record system, and supplies the constructors that build them in code. Only the
 * leaderboard is a NamedResource; the parts are plain records held by value in its lists.
 */
#include "TypeModel/Progression/LeaderboardDefinition.h"

#include <utility>

namespace Core::Data
{

QUARRIN_DEFINE_RECORD(LeaderboardReward, "Core.Data.LeaderboardReward", void,
                      {Field<&LeaderboardReward::rankThreshold>("rankThreshold", 1),
                       Field<&LeaderboardReward::rankPercentThreshold>("rankPercentThreshold", 2),
                       Field<&LeaderboardReward::rewardTree>("rewardTree", 3)})

QUARRIN_DEFINE_RECORD(ObjectivePoints, "Core.Data.ObjectivePoints", void,
                      {Field<&ObjectivePoints::objective>("objective", 1),
                       Field<&ObjectivePoints::points>("points", 2)})

QUARRIN_DEFINE_RECORD(LeaderboardDefinition, "Core.Data.LeaderboardDefinition", NamedResource,
                      {Field<&LeaderboardDefinition::calendar>("calendar", 1),
                       Field<&LeaderboardDefinition::rewards>("rewards", 2),
                       Field<&LeaderboardDefinition::condition>("condition", 3),
                       Field<&LeaderboardDefinition::objectives>("objectives", 4)})

ObjectivePoints::ObjectivePoints(Core::RecordText pObjective, std::optional<BoostableNumber> pPoints)
    : objective(std::move(pObjective)), points(std::move(pPoints))
{
}

// The parameters follow neither the member order nor the field numbers: objectives come third here
// but are field 4. `pCalendar` and `pCondition` share one type, so the compiler does not notice
// when a caller swaps them.
LeaderboardDefinition::LeaderboardDefinition(std::string reference, Core::RecordText pCalendar,
                                             std::vector<ObjectivePoints> pObjectives,
                                             std::vector<LeaderboardReward> pRewards, Core::RecordText pCondition)
    : calendar(std::move(pCalendar)), rewards(std::move(pRewards)), condition(std::move(pCondition)),
      objectives(std::move(pObjectives))
{
    // The name belongs to the NamedResource base, so it is set in the body and not in the
    // initializer list.
    SetName(std::move(reference));
}

} // namespace Core::Data
