// The include table of NamedResource: each direct kind of definition under its tag, in the
// ascending order in which the writer tests them. A kind derived from a listed kind travels
// one level further in, inside the listed kind's own message.

#include "TypeModel/Authoring/BuildProfileDefinition.h"
#include "TypeModel/Buildings/BuildingDefinition.h"
#include "TypeModel/Definitions/AbilityAutoChoiceDefinition.h"
#include "TypeModel/Definitions/AbilityDefinition.h"
#include "TypeModel/Definitions/CalendarData.h"
#include "TypeModel/Definitions/Condition.h"
#include "TypeModel/Definitions/ConditionData.h"
#include "TypeModel/Definitions/CriticalDefinition.h"
#include "TypeModel/Definitions/DisplayPackageData.h"
#include "TypeModel/Definitions/EntityDefinition.h"
#include "TypeModel/Definitions/EntityLevelDefinition.h"
#include "TypeModel/Definitions/EntityLoadoutDefinition.h"
#include "TypeModel/Definitions/EntityResourceDefinition.h"
#include "TypeModel/Definitions/GlobalData.h"
#include "TypeModel/Definitions/NamedResource.h"
#include "TypeModel/Definitions/PlayerVariable.h"
#include "TypeModel/Definitions/RuleDefinition.h"
#include "TypeModel/Definitions/SlotsDefinition.h"
#include "TypeModel/Definitions/StackDefinition.h"
#include "TypeModel/Definitions/StatusDefinition.h"
#include "TypeModel/Definitions/TargetDefinition.h"
#include "TypeModel/Dungeons/DungeonDefinition.h"
#include "TypeModel/Dungeons/RoomDefinition.h"
#include "TypeModel/Economy/ChoiceBoxDefinition.h"
#include "TypeModel/Economy/DynamicInventoryDefinition.h"
#include "TypeModel/Economy/RealMoneyDefinition.h"
#include "TypeModel/Economy/RealMoneyPushDefinition.h"
#include "TypeModel/Economy/RecipeDefinition.h"
#include "TypeModel/Economy/SalvagerDefinition.h"
#include "TypeModel/Economy/StoreDefinition.h"
#include "TypeModel/Localisation/DeviceScalerDataDefinition.h"
#include "TypeModel/Localisation/LanguageData.h"
#include "TypeModel/Localisation/TextData.h"
#include "TypeModel/Probability/ProbabilityTreeData.h"
#include "TypeModel/Progression/AchievementDefinition.h"
#include "TypeModel/Progression/DifficultyData.h"
#include "TypeModel/Progression/LeaderboardDefinition.h"
#include "TypeModel/Progression/ObjectiveDefinition.h"
#include "TypeModel/Progression/QuestDefinition.h"

namespace Core::Data::Detail
{
namespace
{
// T needs its own PROTO_INCLUDE_ID and StaticType. Both are found by ordinary member lookup, so a
// kind derived from another kind that declares neither would still compile here and yield its
// base's tag and type. Include<GlobalData>() gives the row of tag 110.
template <typename T>
Core::Fields::IncludeInfo Include()
{
    // StaticType is stored as a function address and not called. The kinds name NamedResource as
    // their base, and this list is an argument of NamedResource's own table, so calling it here
    // would ask for a table that is still being built.
    return Core::Fields::IncludeInfo{static_cast<std::uint32_t>(T::PROTO_INCLUDE_ID), &T::StaticType};
}
} // namespace

// Builds a new vector on each call. Only direct children of NamedResource belong here: a new one
// needs its header above, a tag no other row uses and a row below. Keeping the list out of
// NamedResource.cpp spares that file the headers of all the kinds.
std::vector<Core::Fields::IncludeInfo> NamedResourceIncludes()
{
    // Rows follow the value of PROTO_INCLUDE_ID, not the alphabet or ROOT_DATA_ID, and nothing in
    // this function sorts them. PlayerVariable (109) comes before GlobalData (110), and
    // EntityLevelDefinition (123), EntityLoadoutDefinition (124) and EntityResourceDefinition
    // (125) stand in a run; gaps between tags are fine. Changing a tag changes how stored data is
    // read. ObtainablesDefinition has no include of its own above and arrives through
    // EntityLevelDefinition.h.
    return {
        Include<RuleDefinition>(),
        Include<BuildProfileDefinition>(),
        Include<DeviceScalerDataDefinition>(),
        Include<CalendarData>(),
        Include<ConditionData>(),
        Include<Condition>(),
        Include<TextData>(),
        Include<LanguageData>(),
        Include<PlayerVariable>(),
        Include<GlobalData>(),
        Include<ObtainablesDefinition>(),
        Include<CriticalDefinition>(),
        Include<EntityDefinition>(),
        Include<EntityLevelDefinition>(),
        Include<EntityLoadoutDefinition>(),
        Include<EntityResourceDefinition>(),
        Include<DisplayPackageData>(),
        Include<SlotsDefinition>(),
        Include<ObjectiveDefinition>(),
        Include<QuestDefinition>(),
        Include<Boost>(),
        Include<LeaderboardDefinition>(),
        Include<RealMoneyDefinition>(),
        Include<PricingPolicyDefinition>(),
        Include<SalvagerDefinition>(),
        Include<DifficultyData>(),
        Include<AchievementDefinition>(),
        Include<StackDefinition>(),
        Include<AbilityDefinition>(),
        Include<AbilityAutoChoiceDefinition>(),
        Include<RealMoneyPushDefinition>(),
        Include<BuildingDefinition>(),
        Include<BuildingCollectionDefinition>(),
        Include<BuildingUpgradeDefinition>(),
        Include<ChoiceBoxDefinition>(),
        Include<RecipeDefinition>(),
        Include<ProbabilityTreeData>(),
        Include<StatusDefinition>(),
        Include<TargetDefinition>(),
        Include<DungeonDefinition>(),
        Include<RoomDefinition>(),
        Include<StoreDefinition>(),
        Include<DynamicInventoryDefinition>(),
    };
}

} // namespace Core::Data::Detail
