#pragma once
/// Tags that a class carries, such as "ExposeToUI" on the named actions that
/// the interface may offer.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace Core
{

struct Tag
{
    std::vector<std::string> tags;

    Tag() = default;
    explicit Tag(std::vector<std::string> list) : tags(std::move(list)) {}

    /// Whether one of the tags equals `tag`, case-sensitively.
    bool HasTag(std::string_view tag) const { return std::find(tags.begin(), tags.end(), tag) != tags.end(); }
};

} // namespace Core
