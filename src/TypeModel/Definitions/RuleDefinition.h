#pragma once
/// A rule: one step of game logic as data. It names an action of the action
/// library with its arguments, where its source and target come from in the
/// context, the condition set that gates it and the events raised around it.
///
/// `value` and `valueScale` keep "no value" apart from 0.0. Nested rules are
/// whole definitions, to any depth.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TypeModel/Definitions/ConditionData.h"
#include "TypeModel/Definitions/CriticalDefinition.h"
#include "TypeModel/Definitions/NamedResource.h"

namespace Core::Data
{

struct RuleDefinition : NamedResource
{
    QUARRIN_RECORD(RuleDefinition)

    static constexpr std::int32_t PROTO_INCLUDE_ID = 101;
    static constexpr std::int32_t ROOT_DATA_ID = 3;
    static constexpr std::string_view ITEM_NAME = "rule";

    /// The action to run; an empty name makes the rule do nothing.
    Core::RecordText function;
    Core::RecordText valueString;
    DefinitionList<RuleDefinition> rules;
    std::optional<double> value;
    std::optional<double> valueScale;
    Core::RecordText valueScaleType;
    Core::RecordText valueScaleKey;
    /// The context key of the target; empty or "Target" means the context's own.
    Core::RecordText target;
    /// The context key of the source; empty or "Source" means the context's own.
    Core::RecordText source;
    DefinitionPtr<ConditionData> condition;
    DataList<std::string> targetEvents;
    DataList<std::string> sourceEvents;
    Core::RecordText aestheticEvent;
    DataList<std::string> beforeTargetEvents;
    DataList<std::string> beforeSourceEvents;
    DefinitionPtr<CriticalDefinition> critical;
    DataList<std::string> objectiveEvents;
};

} // namespace Core::Data
