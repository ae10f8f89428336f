#include "CoreLib/Text/StringUtil.h"

#include <vector>

#include "CoreLib/Log/Debug.h"

namespace Core::StringUtil
{
namespace
{
constexpr std::string_view LOC_ID_PREFIX = "LocId;";
constexpr std::size_t SPARE_BUILDERS = 32;
constexpr std::size_t BUILDER_CAPACITY = 128;

std::vector<std::string>& SpareBuilders()
{
    thread_local std::vector<std::string> spares;
    return spares;
}

/// The key map that the pair-taking overloads fill; one per thread.
SubstitutionMap& ThreadKeyMap()
{
    thread_local SubstitutionMap pairs;
    return pairs;
}

bool IsWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

char FoldAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Text ids are ASCII in practice; bytes of non-ASCII characters count as
// letters so that an id in another script is not cut in the middle.
bool IsIdCharacter(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || u >= 0x80;
}

std::string SubstituteWithThreadMap(std::string text, const IGameTextProvider* provider)
{
    return SubstituteString(std::move(text), ThreadKeyMap(), provider, MAX_SUBSTITUTION_CYCLES);
}
} // namespace

PooledBuilder::PooledBuilder()
{
    std::vector<std::string>& spares = SpareBuilders();
    if (spares.empty())
    {
        m_builder.reserve(BUILDER_CAPACITY);
        return;
    }
    m_builder = std::move(spares.back());
    spares.pop_back();
    m_builder.clear();
}

PooledBuilder::~PooledBuilder()
{
    std::vector<std::string>& spares = SpareBuilders();
    if (spares.size() < SPARE_BUILDERS)
    {
        spares.push_back(std::move(m_builder));
    }
}

StringId GetStringHash(std::string_view text)
{
    return GetID(text);
}

StringId GetStringHash(std::string_view text, int start, int end)
{
    const int size = static_cast<int>(text.size());
    start = start < 0 ? 0 : (start > size ? size : start);
    end = end < start ? start : (end > size ? size : end);
    return GetID(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
}

std::string SubstituteString(std::string text, const IGameTextProvider* provider)
{
    thread_local SubstitutionMap noPairs;
    noPairs.clear();
    return SubstituteString(std::move(text), noPairs, provider, MAX_SUBSTITUTION_CYCLES);
}

std::string SubstituteString(std::string text, std::span<const std::string> keys, std::span<const std::string> values,
                             const IGameTextProvider* provider)
{
    if (values.size() < keys.size())
    {
        throw std::invalid_argument("SubstituteString needs as many values as keys");
    }
    SubstitutionMap& pairs = ThreadKeyMap();
    pairs.clear();
    for (std::size_t i = 0; i < keys.size(); ++i)
    {
        AddKeyValueToMap(pairs, keys[i], values[i]);
    }
    return SubstituteWithThreadMap(std::move(text), provider);
}

std::string SubstituteString(std::string text, std::string_view key1, std::string_view value1,
                             const IGameTextProvider* provider)
{
    SubstitutionMap& pairs = ThreadKeyMap();
    pairs.clear();
    AddKeyValueToMap(pairs, key1, std::string(value1));
    return SubstituteWithThreadMap(std::move(text), provider);
}

std::string SubstituteString(std::string text, std::string_view key1, std::string_view value1, std::string_view key2,
                             std::string_view value2, const IGameTextProvider* provider)
{
    SubstitutionMap& pairs = ThreadKeyMap();
    pairs.clear();
    AddKeyValueToMap(pairs, key1, std::string(value1));
    AddKeyValueToMap(pairs, key2, std::string(value2));
    return SubstituteWithThreadMap(std::move(text), provider);
}

std::string SubstituteString(std::string text, const tsl::ordered_map<std::string, std::string>& pairsToAdd,
                             const IGameTextProvider* provider)
{
    SubstitutionMap& pairs = ThreadKeyMap();
    pairs.clear();
    for (const auto& [key, value] : pairsToAdd)
    {
        AddKeyValueToMap(pairs, key, value);
    }
    return SubstituteWithThreadMap(std::move(text), provider);
}

std::string SubstituteString(std::string text, SubstitutionMap& pairs, const IGameTextProvider* provider, int maxCycles)
{
    if (maxCycles <= 0)
    {
        Debug::LogErrorF("{} attempted to substitute too many times", text);
        return {};
    }
    if (text.find(SUBSTITUTION_START) == std::string::npos)
    {
        return text;
    }

    PooledBuilder output;
    PooledBuilder placeholder;
    bool inside = false;
    int closed = 0;
    for (const char c : text)
    {
        if (!inside)
        {
            if (c == SUBSTITUTION_START)
            {
                placeholder->assign(1, c);
                inside = true;
            }
            else
            {
                *output += c;
            }
            continue;
        }
        *placeholder += c;
        if (c != SUBSTITUTION_END)
        {
            continue;
        }
        inside = false;
        ++closed;
        const auto found = pairs.find(GetID(*placeholder));
        if (found != pairs.end())
        {
            *output += found->second;
            pairs.erase(found);
        }
        else if (!SubstituteLocIdString(*output, *placeholder, provider, maxCycles - 1))
        {
            *output += *placeholder;
        }
    }
    if (inside || closed == 0)
    {
        return text;
    }
    return std::string(*output);
}

int GetLocIdStartIndex(std::string_view placeholder)
{
    std::size_t at = 0;
    while (at < placeholder.size() && (placeholder[at] == SUBSTITUTION_START || IsWhiteSpace(placeholder[at])))
    {
        ++at;
    }
    if (at >= placeholder.size() || placeholder.size() - at < LOC_ID_PREFIX.size())
    {
        return -1;
    }
    for (std::size_t i = 0; i < LOC_ID_PREFIX.size(); ++i)
    {
        if (FoldAscii(placeholder[at + i]) != FoldAscii(LOC_ID_PREFIX[i]))
        {
            return -1;
        }
    }
    return static_cast<int>(at + LOC_ID_PREFIX.size());
}

bool SubstituteLocIdString(std::string& output, std::string_view placeholder, const IGameTextProvider* provider,
                           int maxCycles)
{
    const int start = GetLocIdStartIndex(placeholder);
    if (start < 0)
    {
        return false;
    }
    std::size_t end = static_cast<std::size_t>(start);
    while (end < placeholder.size() && IsIdCharacter(placeholder[end]))
    {
        ++end;
    }
    const std::string_view id = placeholder.substr(static_cast<std::size_t>(start), end - start);
    if (id.empty() || provider == nullptr || !provider->HasText(id))
    {
        return false;
    }
    thread_local SubstitutionMap noPairs;
    noPairs.clear();
    output += SubstituteString(provider->GetText(id), noPairs, provider, maxCycles);
    return true;
}

void AddKeyValueToMap(SubstitutionMap& pairs, std::string_view key, std::string value)
{
    HashedString hashed(key);
    auto found = pairs.find(hashed.hash);
    if (found != pairs.end())
    {
        found.value() = std::move(value);
        return;
    }
    pairs.emplace(std::move(hashed), std::move(value));
}

std::string GenerateInformedKeysString(const SubstitutionMap& pairs)
{
    std::string text = "[";
    bool first = true;
    for (const auto& [key, value] : pairs)
    {
        if (!first)
        {
            text += ", ";
        }
        text += key.original;
        first = false;
    }
    text += "]";
    return text;
}

} // namespace Core::StringUtil
