#pragma once
/// Named display strings (such as "locNameId") of the thing whose name it
/// shares. A new package holds an empty `contents`, which travels as an empty
/// dictionary.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TypeModel/Containers/DataDictionary.h"
#include "TypeModel/Definitions/NamedResource.h"

namespace Core::Data
{

struct DisplayPackageData : NamedResource
{
    QUARRIN_RECORD(DisplayPackageData)

    static constexpr std::int32_t PROTO_INCLUDE_ID = 126;
    static constexpr std::int32_t ROOT_DATA_ID = 26;
    static constexpr std::string_view ITEM_NAME = "displayPackage";

    DisplayPackageData();

    std::optional<DataDictionary<std::string>> contents;
};

} // namespace Core::Data
