#pragma once
/// An objective: a counter of one named game event.
///
/// An event counts when it is of `type`, concerns `subType` (a string id) when
/// that is set, and meets `condition` when that is not empty. The objective is
/// complete at `targetNumber`, scaled with the level of its inventory row by the
/// rule `targetScaleType` with the factor `targetScaleValue` (1 when absent).

#include <cstdint>
#include <optional>
#include <string_view>

#include "TypeModel/Definitions/NamedResource.h"

namespace Core::Data
{

struct ObjectiveDefinition : NamedResource
{
    QUARRIN_RECORD(ObjectiveDefinition)

    static constexpr std::int32_t PROTO_INCLUDE_ID = 128;
    static constexpr std::int32_t ROOT_DATA_ID = 28;
    static constexpr std::string_view ITEM_NAME = "objective";

    Core::RecordText type;
    std::optional<std::int32_t> subType;
    Core::RecordText condition;
    std::optional<std::int64_t> targetNumber;
    Core::RecordText targetScaleType;
    std::optional<double> targetScaleValue;
};

} // namespace Core::Data
