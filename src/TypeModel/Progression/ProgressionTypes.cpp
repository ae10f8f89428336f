/*
 * Collects the type getters of the progression records, nested leaderboard parts included, into
 * one list.
 */
#include "TypeModel/Progression/ProgressionTypes.h"

#include <array>

#include "TypeModel/Progression/AchievementDefinition.h"
#include "TypeModel/Progression/DifficultyData.h"
#include "TypeModel/Progression/LeaderboardDefinition.h"
#include "TypeModel/Progression/ObjectiveDefinition.h"
#include "TypeModel/Progression/QuestDefinition.h"

namespace Core::Data
{

// The span refers to the static array, so it stays valid after the return. The array takes its
// size from the list, here 7, so a new type needs only its entry.
std::span<const Core::Fields::TypeGetter> ProgressionTypes()
{
    static const std::array TYPES = {
        &ObjectiveDefinition::StaticType,   &QuestDefinition::StaticType, &LeaderboardDefinition::StaticType,
        &LeaderboardReward::StaticType,     &ObjectivePoints::StaticType, &DifficultyData::StaticType,
        &AchievementDefinition::StaticType,
    };
    return TYPES;
}

} // namespace Core::Data
