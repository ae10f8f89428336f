/*
 * Gathers the type getters of the definition records into one fixed table and hands it out as a
 * read-only view. The table holds addresses of `StaticType` functions and calls none of them, so
 * asking for the list does not itself fetch a type description. Taking such an address needs the
 * full class, which is why the headers of the listed types are included here. A new record type
 * takes part in the list only once its getter is added by hand.
 */
#include "TypeModel/Definitions/DefinitionTypes.h"
#include "TypeModel/Containers/DataDictionary.h"
#include "TypeModel/Containers/NumberedDictionary.h"
#include "TypeModel/Definitions/AbilityAutoChoiceDefinition.h"
#include "TypeModel/Definitions/AbilityDefinition.h"
#include "TypeModel/Definitions/BoostableNumber.h"
#include "TypeModel/Definitions/BoostableObtainable.h"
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
#include "TypeModel/Definitions/InventoryItemPolicy.h"
#include "TypeModel/Definitions/NamedResource.h"
#include "TypeModel/Definitions/Obtainable.h"
#include "TypeModel/Definitions/PlayerVariable.h"
#include "TypeModel/Definitions/ProbabilityData.h"
#include "TypeModel/Definitions/RandomRange.h"
#include "TypeModel/Definitions/RewardLevelPolicy.h"
#include "TypeModel/Definitions/RuleDefinition.h"
#include "TypeModel/Definitions/SlotsDefinition.h"
#include "TypeModel/Definitions/StackDefinition.h"
#include "TypeModel/Definitions/StatusDefinition.h"
#include "TypeModel/Definitions/TargetDefinition.h"
#include "TypeModel/Definitions/TuningMap.h"
#include <array>

namespace Core::Data
{

// The view covers the same table on every call and copies nothing; callers can keep it for as long
// as the program runs, but cannot change the entries through it.
std::span<const Core::Fields::TypeGetter> DefinitionTypes()
{
    // The element type and the length are deduced from the entries, so adding a line needs no
    // count to be updated, and an entry whose getter has another signature fails to compile.
    // Container templates are listed once for each element type in use, together with their nested
    // pair record, because each instance is a record type of its own:
    // `DataDictionary<std::string>` serves the display packages and
    // `DataDictionary<BoostableNumber>` the default stats of entities.
    static const std::array TYPES = {
        &NamedResource::StaticType,
        &BoostableNumber::StaticType,
        &BoostableObtainable::StaticType,
        &Obtainable::StaticType,
        &RandomRange::StaticType,
        &ProbabilityData::StaticType,
        &RuleDefinition::StaticType,
        &ConditionData::StaticType,
        &Condition::StaticType,
        &CriticalDefinition::StaticType,
        &PlayerVariable::StaticType,
        &CalendarData::StaticType,
        &AbilityDefinition::StaticType,
        &AbilityAutoChoiceDefinition::StaticType,
        &AutoChoiceTargetWeight::StaticType,
        &TargetDefinition::StaticType,
        &TargetWeightPolicy::StaticType,
        &TargetFilterPolicy::StaticType,
        &StatusDefinition::StaticType,
        &EntityDefinition::StaticType,
        &EntityLevelBonus::StaticType,
        &EntityLevelDefinition::StaticType,
        &EntityProgression::StaticType,
        &EntityResourceDefinition::StaticType,
        &EntityLoadoutDefinition::StaticType,
        &StackDefinition::StaticType,
        &SlotsDefinition::StaticType,
        &SlotData::StaticType,
        &DisplayPackageData::StaticType,
        &DataDictionary<std::string>::StaticType,
        &DataDictionary<std::string>::KeyValuePair::StaticType,
        &DataDictionary<BoostableNumber>::StaticType,
        &DataDictionary<BoostableNumber>::KeyValuePair::StaticType,
        &NumberedDictionary<EntityProgression>::StaticType,
        &NumberedDictionary<EntityProgression>::KeyValuePair::StaticType,
        &GlobalData::StaticType,
        &InventoryItemPolicy::StaticType,
        &RewardLevelPolicy::StaticType,
        &RewardLevelMajorPolicy::StaticType,
        &ValueLookupLevel::StaticType,
        &ItemPolicyByTag::StaticType,
        &ItemPolicyBySubType::StaticType,
        &TextById::StaticType,
        &MistrustByTag::StaticType,
        &MistrustBySubType::StaticType,
        &ValueLookupPair::StaticType,
        &ValueLookupLevelPair::StaticType,
        &ValueLookupEntryPair::StaticType,
        &ItemPolicyByTagsPair::StaticType,
        &ItemPolicyByTagPair::StaticType,
        &ItemPolicyBySubTypesPair::StaticType,
        &ItemPolicyBySubTypePair::StaticType,
        &TextByIdsPair::StaticType,
        &TextByIdPair::StaticType,
        &OrderedNamesPair::StaticType,
        &MistrustByTagsPair::StaticType,
        &MistrustByTagPair::StaticType,
        &MistrustBySubTypesPair::StaticType,
        &MistrustBySubTypePair::StaticType,
    };
    // The array converts to a span, which owns nothing. This is valid after the return only
    // because the array is `static`; a plain local would leave the caller with a dangling view.
    return TYPES;
}

} // namespace Core::Data
