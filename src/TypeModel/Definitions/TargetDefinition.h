#pragma once
/// How an ability or rule picks its targets: the candidate set ("Ally",
/// "Enemy", "All", "Target", "Source", "TargetParent", "SourceParent"), a tag
/// the candidates must carry, how many to take, and the weight and filter
/// policies run over them. The three area sizes are carried and kept.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TypeModel/Containers/DataList.h"
#include "TypeModel/Definitions/BoostableNumber.h"
#include "TypeModel/Definitions/ConditionData.h"
#include "TypeModel/Definitions/NamedResource.h"

namespace Core::Data
{

/// A named weight policy, the condition under which it applies, and its weight.
struct TargetWeightPolicy : Core::Record
{
    QUARRIN_RECORD(TargetWeightPolicy)

    Core::RecordText type;
    DefinitionPtr<ConditionData> condition;
    double weight = 0.0;
};

/// A named filter policy, the condition it tests and its argument.
struct TargetFilterPolicy : Core::Record
{
    QUARRIN_RECORD(TargetFilterPolicy)

    Core::RecordText type;
    DefinitionPtr<ConditionData> condition;
    Core::RecordText filter;
};

struct TargetDefinition : NamedResource
{
    QUARRIN_RECORD(TargetDefinition)

    static constexpr std::int32_t PROTO_INCLUDE_ID = 333;
    static constexpr std::int32_t ROOT_DATA_ID = 33;
    static constexpr std::string_view ITEM_NAME = "target";

    Core::RecordText type;
    Core::RecordText tag;
    std::optional<BoostableNumber> amount;
    DataList<TargetWeightPolicy> weightPolicies;
    std::optional<BoostableNumber> width;
    std::optional<BoostableNumber> height;
    std::optional<BoostableNumber> radius;
    DataList<TargetFilterPolicy> filterPolicies;
};

} // namespace Core::Data
