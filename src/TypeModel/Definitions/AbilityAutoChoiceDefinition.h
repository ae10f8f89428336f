#pragma once
/// The weight automatic play gives an ability: a base weight, plus the weight
/// of each target-weight entry whose condition holds for a candidate (or for
/// each child of the candidate in the group `subTarget` names). An entry
/// without a weight counts nothing; `replaceRange` is carried and kept.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TypeModel/Containers/DataList.h"
#include "TypeModel/Definitions/ConditionData.h"
#include "TypeModel/Definitions/NamedResource.h"

namespace Core::Data
{

/// A weight counted for a candidate when its condition holds, or when it has none.
struct AutoChoiceTargetWeight : Core::Record
{
    QUARRIN_RECORD(AutoChoiceTargetWeight)

    std::optional<std::int32_t> weight;
    DefinitionPtr<ConditionData> condition;
};

struct AbilityAutoChoiceDefinition : NamedResource
{
    QUARRIN_RECORD(AbilityAutoChoiceDefinition)

    static constexpr std::int32_t PROTO_INCLUDE_ID = 143;

    std::optional<std::int32_t> weight;
    std::optional<std::int32_t> replaceRange;
    DataList<AutoChoiceTargetWeight> targetWeights;
    Core::RecordText subTarget;
};

} // namespace Core::Data
