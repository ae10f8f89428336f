#pragma once
/// How statuses of one stacking category combine: the most stacks one source
/// may apply, the most in all (no limit when absent), and what a new status
/// does at the limit ("SetDuration", "AddDuration", "SetDurationAddValue",
/// "AddDurationAddValue"). A limit of 0 is a limit and travels.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TypeModel/Definitions/NamedResource.h"

namespace Core::Data
{

struct StackDefinition : NamedResource
{
    QUARRIN_RECORD(StackDefinition)

    static constexpr std::int32_t PROTO_INCLUDE_ID = 141;
    static constexpr std::int32_t ROOT_DATA_ID = 41;
    static constexpr std::string_view ITEM_NAME = "stack";

    Core::RecordText category;
    std::optional<std::int32_t> sourceLimit;
    std::optional<std::int32_t> globalLimit;
    Core::RecordText limitAction;
};

} // namespace Core::Data
