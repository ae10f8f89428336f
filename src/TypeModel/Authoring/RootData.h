#pragma once
/// The authored root document of the game data: one list per definition kind,
/// and the list of the documents the data is made of.
///
/// The authoring pipeline reads these documents and applies inheritance to
/// what they hold, so the definitions here are mutable, unlike loaded ones.
/// Each definition list's wire number is its kind's ROOT_DATA_ID, apart from
/// `files` and the two platform build-profile lists. The field table is in
/// number order, which is also the order of GetNamedResources.

#include <memory>
#include <vector>

#include "CoreLib/Fields/FieldTable.h"
#include "TypeModel/Containers/DataList.h"
#include "TypeModel/Definitions/NamedResource.h"

namespace Core::Data
{

struct AbilityDefinition;
struct AchievementDefinition;
struct AndroidBuildProfileDefinition;
struct BuildingDefinition;
struct BuildingUpgradeDefinition;
struct BuildProfileDefinition;
struct CalendarData;
struct ChoiceBoxDefinition;
struct Condition;
struct ConditionData;
struct DeviceScalerDataDefinition;
struct DisplayPackageData;
struct DungeonDefinition;
struct DynamicInventoryDefinition;
struct EntityDefinition;
struct EntityLoadoutDefinition;
struct EntityResourceDefinition;
struct GlobalData;
struct IOSBuildProfileDefinition;
struct ObjectiveDefinition;
struct ObtainablesDefinition;
struct PlayerVariable;
struct PricingPolicyDefinition;
struct ProbabilityTreeData;
struct QuestDefinition;
struct RealMoneyDefinition;
struct RealMoneyPushDefinition;
struct RoomDefinition;
struct RuleDefinition;
struct SalvagerDefinition;
struct StatusDefinition;
struct StoreDefinition;
struct TargetDefinition;

/// One document of the authored data, named relative to the folder of the file list.
struct FileDefinition : Core::Record
{
    QUARRIN_RECORD(FileDefinition)

    Core::RecordText name;
};

struct RootData : Core::Record
{
    QUARRIN_RECORD(RootData)

    template <typename T>
    using List = std::vector<std::shared_ptr<T>>;
    template <typename T>
    using AuthoredList = DataList<std::shared_ptr<T>>;

    std::vector<FileDefinition> files;
    List<RuleDefinition> rules;
    List<BuildProfileDefinition> buildProfiles;
    List<AndroidBuildProfileDefinition> androidBuildProfiles;
    List<IOSBuildProfileDefinition> iosBuildProfiles;
    List<DeviceScalerDataDefinition> deviceList;
    AuthoredList<ConditionData> conditionDataList;
    /// "conditions" in the documents.
    AuthoredList<Condition> conditionList;
    /// Spelt as the documents spell it.
    List<CalendarData> calandarDataList;
    List<PlayerVariable> playerVariableList;
    List<GlobalData> globalVariableList;
    List<ObtainablesDefinition> obtainables;
    List<ProbabilityTreeData> probabilityTreeData;
    AuthoredList<EntityDefinition> entities;
    AuthoredList<EntityLoadoutDefinition> entityLoadouts;
    AuthoredList<EntityResourceDefinition> entityResources;
    AuthoredList<DisplayPackageData> displayPackages;
    List<ObjectiveDefinition> objectives;
    List<QuestDefinition> quests;
    AuthoredList<StatusDefinition> statuses;
    AuthoredList<TargetDefinition> targetDefs;
    List<RealMoneyDefinition> realMonies;
    List<PricingPolicyDefinition> pricingPolicies;
    List<SalvagerDefinition> salvagers;
    List<AchievementDefinition> achievements;
    AuthoredList<AbilityDefinition> abilities;
    List<RealMoneyPushDefinition> realMoneyPushing;
    AuthoredList<DungeonDefinition> dungeons;
    AuthoredList<RoomDefinition> rooms;
    AuthoredList<BuildingDefinition> buildings;
    AuthoredList<BuildingUpgradeDefinition> buildingUpgrades;
    List<ChoiceBoxDefinition> choiceBoxes;
    List<StoreDefinition> stores;
    List<DynamicInventoryDefinition> dynamicInventories;

    /// Every definition the document holds, list by list in field-number order, each list in its order.
    std::vector<std::shared_ptr<NamedResource>> GetNamedResources() const;
};

} // namespace Core::Data
