#pragma once
/// A lasting effect on an entity: rules run on a named event, boosts held while
/// it lasts, its stacking rule, a cooldown and a duration counted in events,
/// events that remove it at once, and the ability it makes available (abilities
/// are held as statuses). The event "NaturalExpiry" runs the rules when the
/// duration runs out. `cooldown` and `duration` keep "no value" apart from 0.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TypeModel/Containers/DataList.h"
#include "TypeModel/Definitions/AbilityDefinition.h"
#include "TypeModel/Definitions/NamedResource.h"
#include "TypeModel/Definitions/RuleDefinition.h"
#include "TypeModel/Definitions/StackDefinition.h"
#include "TypeModel/Economy/Boost.h"

namespace Core::Data
{

struct StatusDefinition : NamedResource
{
    QUARRIN_RECORD(StatusDefinition)

    static constexpr std::int32_t PROTO_INCLUDE_ID = 300;
    static constexpr std::int32_t ROOT_DATA_ID = 30;
    static constexpr std::string_view ITEM_NAME = "status";

    Core::RecordText ruleEvent;
    DefinitionList<RuleDefinition> rules;
    DefinitionList<Boost> boosts;
    DefinitionPtr<StackDefinition> stackData;
    Core::RecordText cooldownEvent;
    std::optional<std::int64_t> cooldown;
    Core::RecordText removeEvent;
    std::optional<std::int64_t> duration;
    DataList<std::string> instantRemoveEvents;
    DefinitionPtr<AbilityDefinition> activeAbility;
};

} // namespace Core::Data
