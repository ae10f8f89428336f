#pragma once
/// External names of the container instances, such as "Core.Data.DataDictionary<BoostableNumber>".

#include <string>
#include <string_view>
#include <type_traits>

#include "CoreLib/Fields/FieldTable.h"

namespace Core::Data::Detail
{

/// The short name of an element type: "string", or a record's class name without its namespace.
template <typename T>
std::string ElementName()
{
    if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, Core::RecordText>)
    {
        return "string";
    }
    else
    {
        const std::string_view full = T::StaticType().name;
        const auto point = full.rfind('.');
        return std::string(point == std::string_view::npos ? full : full.substr(point + 1));
    }
}

} // namespace Core::Data::Detail
