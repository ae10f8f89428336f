#pragma once
/// What an entity does on its turn: the rules it runs, how it picks targets,
/// the condition for it to be available, its cost (carried, not read), its
/// automatic-choice settings, and the rule run when the turn finishes.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TypeModel/Definitions/AbilityAutoChoiceDefinition.h"
#include "TypeModel/Definitions/BoostableNumber.h"
#include "TypeModel/Definitions/ConditionData.h"
#include "TypeModel/Definitions/EntityResourceDefinition.h"
#include "TypeModel/Definitions/NamedResource.h"
#include "TypeModel/Definitions/RuleDefinition.h"
#include "TypeModel/Definitions/TargetDefinition.h"

namespace Core::Data
{

struct AbilityDefinition : NamedResource
{
    QUARRIN_RECORD(AbilityDefinition)

    static constexpr std::int32_t PROTO_INCLUDE_ID = 142;
    static constexpr std::int32_t ROOT_DATA_ID = 42;
    static constexpr std::string_view ITEM_NAME = "ability";

    DefinitionList<RuleDefinition> rules;
    DefinitionPtr<TargetDefinition> target;
    DefinitionPtr<ConditionData> condition;
    DefinitionPtr<EntityResourceDefinition> costType;
    std::optional<BoostableNumber> costAmount;
    DefinitionPtr<AbilityAutoChoiceDefinition> autoChoice;
    DefinitionPtr<RuleDefinition> finishRule;
};

} // namespace Core::Data
