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

    bool HasKey(std::string_view pKey) const { return Find(pKey) != nullptr; }
    /// The value of the key, or none when it is missing.
    std::optional<std::string> operator[](std::string_view pKey) const { return Get(pKey); }
    bool TryGet(std::string_view key, std::string& output) const;
    /// The value of the key, or `defaultValue` when it is missing.
    std::optional<std::string> Get(std::string_view key, std::optional<std::string> defaultValue = std::nullopt) const;

private:
    const std::string* Find(std::string_view key) const { return contents.has_value() ? contents->Find(key) : nullptr; }
};

} // namespace Core::Data
