#pragma once
/// A named set of conditions: it holds when any of them holds (`SucceedOnAny`)
/// or when all of them hold. A set without conditions always holds.
///
/// The set has no field 1 on the wire; `SucceedOnAny` false travels.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TypeModel/Definitions/Condition.h"
#include "TypeModel/Definitions/NamedResource.h"

namespace Core::Data
{

struct ConditionData : NamedResource
{
    QUARRIN_RECORD(ConditionData)

    static constexpr std::int32_t PROTO_INCLUDE_ID = 105;
    static constexpr std::int32_t ROOT_DATA_ID = 8;

    ConditionData() = default;
    ConditionData(std::string reference, std::vector<DefinitionPtr<Condition>> pConditions,
                  std::optional<bool> succeedOnAny);

    std::optional<bool> SucceedOnAny;
    DefinitionList<Condition> conditions;
};

} // namespace Core::Data
