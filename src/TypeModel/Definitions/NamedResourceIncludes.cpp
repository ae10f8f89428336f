// The include table of NamedResource: each direct kind of definition under its tag, in the
// ascending order in which the writer tests them. A kind derived from a listed kind travels
// one level further in, inside the listed kind's own message.

#include "TypeModel/Definitions/AbilityAutoChoiceDefinition.h"
#include "TypeModel/Definitions/AbilityDefinition.h"
#include "TypeModel/Definitions/CalendarData.h"
#include "TypeModel/Definitions/Condition.h"
#include "TypeModel/Definitions/ConditionData.h"
#include "TypeModel/Definitions/CriticalDefinition.h"
#include "TypeModel/Definitions/DisplayPackageData.h"
#include "TypeModel/Definitions/EntityLoadoutDefinition.h"
#include "TypeModel/Definitions/EntityResourceDefinition.h"
#include "TypeModel/Definitions/NamedResource.h"
#include "TypeModel/Definitions/PlayerVariable.h"
#include "TypeModel/Definitions/RuleDefinition.h"
#include "TypeModel/Definitions/SlotsDefinition.h"
#include "TypeModel/Definitions/StackDefinition.h"
#include "TypeModel/Definitions/TargetDefinition.h"

namespace Core::Data::Detail
{
namespace
{
template <typename T>
Core::Fields::IncludeInfo Include()
{
    return Core::Fields::IncludeInfo{static_cast<std::uint32_t>(T::PROTO_INCLUDE_ID), &T::StaticType};
}
} // namespace

std::vector<Core::Fields::IncludeInfo> NamedResourceIncludes()
{
    return {
        Include<RuleDefinition>(),
        Include<CalendarData>(),
        Include<ConditionData>(),
        Include<Condition>(),
        Include<PlayerVariable>(),
        Include<CriticalDefinition>(),
        Include<EntityLoadoutDefinition>(),
        Include<EntityResourceDefinition>(),
        Include<DisplayPackageData>(),
        Include<SlotsDefinition>(),
        Include<StackDefinition>(),
        Include<AbilityDefinition>(),
        Include<AbilityAutoChoiceDefinition>(),
        Include<TargetDefinition>(),
    };
}

} // namespace Core::Data::Detail
