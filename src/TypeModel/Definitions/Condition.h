#pragma once
/// One test of the condition library: the kind by name, its argument, and how
/// the tested number compares with `Value` ("Equal", "GreaterThan",
/// "GreaterThanOrEqual", "LessThan", "LessThanOrEqual").

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TypeModel/Definitions/NamedResource.h"

namespace Core::Data
{

struct Condition : NamedResource
{
    QUARRIN_RECORD(Condition)

    static constexpr std::int32_t PROTO_INCLUDE_ID = 106;
    static constexpr std::int32_t ROOT_DATA_ID = 9;

    Condition() = default;
    Condition(std::string pType, std::string pSubType, std::string pValueOperation, std::optional<std::int32_t> pValue)
        : type(std::move(pType)), SubType(std::move(pSubType)), ValueOperation(std::move(pValueOperation)),
          Value(pValue)
    {
    }

    /// External name "Type"; the member cannot share its name with Record::Type().
    Core::RecordText type;
    /// Carried and kept; nothing reads it.
    std::optional<std::int32_t> TypeId;
    Core::RecordText SubType;
    Core::RecordText ValueOperation;
    std::optional<std::int32_t> Value;
};

} // namespace Core::Data
