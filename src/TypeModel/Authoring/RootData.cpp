/*
 * Describes the authored root document as a table of fields, each with a name and a wire number,
 * and gathers the named records held in its lists. The gathering walks that same table instead of
 * naming the lists, so a new list of shared records is picked up once it has an entry here. The
 * numbers identify the fields on the wire, so an existing one must keep its value; the gaps
 * between them are harmless. The number of buildProfiles, 4, equals ROOT_DATA_ID in
 * BuildProfileDefinition, and the two have to change together.
 */
#include "TypeModel/Authoring/RootData.h"

#include "TypeModel/Authoring/BuildProfileDefinition.h"
#include "TypeModel/Buildings/BuildingDefinition.h"
#include "TypeModel/Definitions/AbilityDefinition.h"
#include "TypeModel/Definitions/CalendarData.h"
#include "TypeModel/Definitions/Condition.h"
#include "TypeModel/Definitions/ConditionData.h"
#include "TypeModel/Definitions/DisplayPackageData.h"
#include "TypeModel/Definitions/EntityDefinition.h"
#include "TypeModel/Definitions/EntityLoadoutDefinition.h"
#include "TypeModel/Definitions/EntityResourceDefinition.h"
#include "TypeModel/Definitions/GlobalData.h"
#include "TypeModel/Definitions/PlayerVariable.h"
#include "TypeModel/Definitions/RuleDefinition.h"
#include "TypeModel/Definitions/StatusDefinition.h"
#include "TypeModel/Definitions/TargetDefinition.h"
#include "TypeModel/Dungeons/DungeonDefinition.h"
#include "TypeModel/Dungeons/RoomDefinition.h"
#include "TypeModel/Economy/ChoiceBoxDefinition.h"
#include "TypeModel/Economy/DynamicInventoryDefinition.h"
#include "TypeModel/Economy/ObtainablesDefinition.h"
#include "TypeModel/Economy/PricingPolicyDefinition.h"
#include "TypeModel/Economy/RealMoneyDefinition.h"
#include "TypeModel/Economy/RealMoneyPushDefinition.h"
#include "TypeModel/Economy/SalvagerDefinition.h"
#include "TypeModel/Economy/StoreDefinition.h"
#include "TypeModel/Localisation/DeviceScalerDataDefinition.h"
#include "TypeModel/Probability/ProbabilityTreeData.h"
#include "TypeModel/Progression/AchievementDefinition.h"
#include "TypeModel/Progression/ObjectiveDefinition.h"
#include "TypeModel/Progression/QuestDefinition.h"

namespace Core::Data
{

// The void stands where a derived record names its parent, as AndroidBuildProfileDefinition does
// with BuildProfileDefinition; neither record here inherits fields.
QUARRIN_DEFINE_RECORD(FileDefinition, "Core.Data.FileDefinition", void, {Field<&FileDefinition::name>("name", 1)})

QUARRIN_DEFINE_RECORD(RootData, "Core.Data.RootData", void,
                      {Field<&RootData::files>("files", 1),
                       Field<&RootData::rules>("rules", 3),
                       Field<&RootData::buildProfiles>("buildProfiles", 4),
                       Field<&RootData::androidBuildProfiles>("androidBuildProfiles", 5),
                       Field<&RootData::iosBuildProfiles>("iosBuildProfiles", 6),
                       Field<&RootData::deviceList>("deviceList", 7),
                       Field<&RootData::conditionDataList>("conditionDataList", 8),
                       Field<&RootData::conditionList>("conditions", 9),
                       Field<&RootData::calandarDataList>("calandarDataList", 10),
                       Field<&RootData::playerVariableList>("playerVariableList", 11),
                       Field<&RootData::globalVariableList>("globalVariableList", 12),
                       Field<&RootData::obtainables>("obtainables", 13),
                       Field<&RootData::probabilityTreeData>("probabilityTreeData", 20),
                       Field<&RootData::entities>("entities", 21),
                       Field<&RootData::entityLoadouts>("entityLoadouts", 24),
                       Field<&RootData::entityResources>("entityResources", 25),
                       Field<&RootData::displayPackages>("displayPackages", 26),
                       Field<&RootData::objectives>("objectives", 28),
                       Field<&RootData::quests>("quests", 29),
                       Field<&RootData::statuses>("statuses", 30),
                       Field<&RootData::targetDefs>("targetDefs", 33),
                       Field<&RootData::realMonies>("realMonies", 36),
                       Field<&RootData::pricingPolicies>("pricingPolicies", 37),
                       Field<&RootData::salvagers>("salvagers", 38),
                       Field<&RootData::achievements>("achievements", 40),
                       Field<&RootData::abilities>("abilities", 42),
                       Field<&RootData::realMoneyPushing>("realMoneyPushing", 44),
                       Field<&RootData::dungeons>("dungeons", 50),
                       Field<&RootData::rooms>("rooms", 51),
                       Field<&RootData::buildings>("buildings", 60),
                       Field<&RootData::buildingUpgrades>("buildingUpgrades", 61),
                       Field<&RootData::choiceBoxes>("choiceBoxes", 69),
                       Field<&RootData::stores>("stores", 70),
                       Field<&RootData::dynamicInventories>("dynamicInventories", 71)})

std::vector<std::shared_ptr<NamedResource>> RootData::GetNamedResources() const
{
    using namespace Core::Fields;
    // Results follow the order of the field table, then the order within each list. A record
    // listed twice appears twice, and records nested inside other records are not searched.
    std::vector<std::shared_ptr<NamedResource>> resources;
    // A starting capacity to spare repeated reallocation, not a limit: the vector still grows
    // beyond it.
    resources.reserve(2048);
    for (const FieldInfo& field : Type().fields)
    {
        const StorageType& list = *field.type;
        // The kind is tested first because element has a meaning for lists; the short circuit
        // keeps it from being read on other fields. Lists that hold plain values instead of shared
        // pointers are skipped too.
        if (list.kind != StorageKind::List || list.element->kind != StorageKind::Shared)
        {
            continue;
        }
        // The list operations take a mutable pointer although this method is const. The calls
        // below just read the size and the elements, so the document's lists stay unchanged.
        void* storage = const_cast<void*>(field.Address(*this));
        const std::size_t count = list.ops->size(storage);
        for (std::size_t i = 0; i < count; ++i)
        {
            // The element type is known only at run time, hence the cast through the type's
            // operations. The result shares ownership with the document, so a record outlives it
            // while a caller holds the pointer, and changes made through that pointer show in the
            // document as well.
            auto resource =
                std::dynamic_pointer_cast<NamedResource>(list.element->ops->getShared(list.ops->at(storage, i)));
            // Null for an empty list entry and for a record that does not derive from
            // NamedResource; both are left out, so callers get no null pointers.
            if (resource)
            {
                resources.push_back(std::move(resource));
            }
        }
    }
    return resources;
}

} // namespace Core::Data
