#pragma once
/// Text substitution: fills key placeholders ("{scrollName}") from pairs that
/// the caller gives, and localisation references ("{LocId;TEXT_ID}") from the
/// localised text table.
///
/// A placeholder runs from a "{" to the next "}"; a further "{" inside it is
/// just a character of it. A key is looked up by its string id, braces
/// included, and fills its first occurrence only. A reference resolves to the
/// referenced text, itself substituted for references only, at most
/// MAX_SUBSTITUTION_CYCLES levels deep. Anything that resolves to nothing
/// stays as written. A text with no closed placeholder, or one that ends
/// inside a placeholder, comes back unchanged.
///
/// Each thread has its own key map and its own spare builders, so calls on
/// different threads never meet.

#include <span>
#include <string>
#include <string_view>

#include <tsl/ordered_map.h>

#include "CoreLib/Text/HashedString.h"

namespace Core::StringUtil
{

constexpr char SUBSTITUTION_START = '{';
constexpr char SUBSTITUTION_END = '}';
/// The depth of references that the public overloads allow.
constexpr int MAX_SUBSTITUTION_CYCLES = 15;

/// The localised texts that references are resolved from.
class IGameTextProvider
{
public:
    virtual ~IGameTextProvider() = default;
    /// The text of a localisation id. Never substitutes by itself.
    virtual std::string GetText(std::string_view key) const = 0;
    virtual bool HasText(std::string_view key) const = 0;
};

/// Hashing and equality of hashed strings by id, also against a bare id.
struct HashedStringHash
{
    using is_transparent = void;
    std::size_t operator()(const HashedString& value) const noexcept { return std::hash<StringId>{}(value.hash); }
    std::size_t operator()(StringId id) const noexcept { return std::hash<StringId>{}(id); }
};
struct HashedStringEqual
{
    using is_transparent = void;
    bool operator()(const HashedString& a, const HashedString& b) const noexcept { return a.hash == b.hash; }
    bool operator()(StringId a, const HashedString& b) const noexcept { return a == b.hash; }
    bool operator()(const HashedString& a, StringId b) const noexcept { return a.hash == b; }
};

/// Key placeholders and their values, in the order they were added.
using SubstitutionMap = tsl::ordered_map<HashedString, std::string, HashedStringHash, HashedStringEqual>;

using Core::HashBody;
using Core::HashEnd;

/// The string id of a text, not remembered.
StringId GetStringHash(std::string_view text);
/// The id of the characters [start, end), start first clamped into 0..size and end into start..size.
StringId GetStringHash(std::string_view text, int start, int end);

/// Resolves localisation references only.
std::string SubstituteString(std::string text, const IGameTextProvider* provider);
/// Fills key i with value i (a later equal key replaces the earlier value). Needs as many values as keys.
std::string SubstituteString(std::string text, std::span<const std::string> keys, std::span<const std::string> values,
                             const IGameTextProvider* provider);
std::string SubstituteString(std::string text, std::string_view key1, std::string_view value1,
                             const IGameTextProvider* provider);
std::string SubstituteString(std::string text, std::string_view key1, std::string_view value1, std::string_view key2,
                             std::string_view value2, const IGameTextProvider* provider);
/// The map's pairs, in its enumeration order.
std::string SubstituteString(std::string text, const tsl::ordered_map<std::string, std::string>& pairs,
                             const IGameTextProvider* provider);
/// The engine itself: every key it fills is removed from `pairs`. At `maxCycles` 0 it logs the
/// text as substituted too many times and gives the empty text.
std::string SubstituteString(std::string text, SubstitutionMap& pairs, const IGameTextProvider* provider,
                             int maxCycles);

/// Appends the resolution of one reference placeholder to `output`; false, writing nothing,
/// when the placeholder is no reference, has no id, or names an id the provider lacks.
bool SubstituteLocIdString(std::string& output, std::string_view placeholder, const IGameTextProvider* provider,
                           int maxCycles);
/// The index of the first id character of a reference placeholder, or -1.
int GetLocIdStartIndex(std::string_view placeholder);

void AddKeyValueToMap(SubstitutionMap& pairs, std::string_view key, std::string value);
/// "[" + the keys' texts joined by ", " + "]", for messages about missing keys.
std::string GenerateInformedKeysString(const SubstitutionMap& pairs);

/// A spare builder of this thread, emptied; it goes back to the thread's pool when the lease ends.
class PooledBuilder
{
public:
    PooledBuilder();
    ~PooledBuilder();
    PooledBuilder(const PooledBuilder&) = delete;
    PooledBuilder& operator=(const PooledBuilder&) = delete;

    std::string& operator*() { return m_builder; }
    std::string* operator->() { return &m_builder; }

private:
    std::string m_builder;
};

inline PooledBuilder GetPooledStringBuilder()
{
    return PooledBuilder();
}

} // namespace Core::StringUtil
