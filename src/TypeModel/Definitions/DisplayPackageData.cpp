/*
 * Describes the display-string package and answers look-ups by key. TryGet and Get both go through
 * Find, which gives null for absent `contents` as well as for a missing key.
 */
#include "TypeModel/Definitions/DisplayPackageData.h"

namespace Core::Data
{

QUARRIN_DEFINE_RECORD(DisplayPackageData, "Core.Data.DisplayPackageData", NamedResource,
                      {Field<&DisplayPackageData::contents>("contents", 1)})

DisplayPackageData::DisplayPackageData() : contents(DataDictionary<std::string>()) {}

bool DisplayPackageData::TryGet(std::string_view key, std::string& output) const
{
    const std::string* found = Find(key);
    // A miss overwrites `output` with empty text, so no earlier value survives.
    output = found != nullptr ? *found : std::string();
    return found != nullptr;
}

std::optional<std::string> DisplayPackageData::Get(std::string_view key, std::optional<std::string> defaultValue) const
{
    const std::string* found = Find(key);
    return found != nullptr ? std::optional<std::string>(*found) : std::move(defaultValue);
}

} // namespace Core::Data
