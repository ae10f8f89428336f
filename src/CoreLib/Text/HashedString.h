#pragma once
/// A name together with its string id, for maps keyed by id.
///
/// Two hashed strings are equal when their ids are equal; the texts are not
/// compared, so two names that collide count as the same key. A hashed string
/// made from a builder's characters keeps no text, only the id.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "CoreLib/Text/StringId.h"

namespace Core
{

struct HashedString
{
    /// The text that stands in for the original when the id was made without one.
    static constexpr std::string_view NO_ORIGINAL = "available only in debug mode";

    StringId hash = 0;
    std::string original;

    HashedString() = default;
    explicit HashedString(std::string_view text) : hash(GetID(text)), original(text) {}

    /// The id of a builder's current characters; the text itself is not kept.
    static HashedString FromBuilder(std::string_view characters)
    {
        HashedString hashed;
        hashed.hash = GetID(characters);
        hashed.original = NO_ORIGINAL;
        return hashed;
    }

    friend bool operator==(const HashedString& a, const HashedString& b) { return a.hash == b.hash; }
};

} // namespace Core

template <>
struct std::hash<Core::HashedString>
{
    std::size_t operator()(const Core::HashedString& value) const noexcept
    {
        return std::hash<Core::StringId>{}(value.hash);
    }
};
