#include "SharedLib/Combat/AbilityOrder.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

namespace Quarrin::Simulation
{

namespace
{

bool IsUpper(unsigned char c)
{
    return c >= 'A' && c <= 'Z';
}

bool IsLower(unsigned char c)
{
    return c >= 'a' && c <= 'z';
}

/// The key of one byte: its class in the high bits, its case-folded value in the low ones.
std::uint32_t PrimaryKey(unsigned char c)
{
    constexpr std::uint32_t SYMBOL = 0;
    constexpr std::uint32_t DIGIT = 1;
    constexpr std::uint32_t LETTER = 2;
    constexpr std::uint32_t BEYOND_ASCII = 3;
    if (c >= 0x80)
    {
        return (BEYOND_ASCII << 8) | c;
    }
    if (c >= '0' && c <= '9')
    {
        return (DIGIT << 8) | c;
    }
    if (IsUpper(c))
    {
        return (LETTER << 8) | static_cast<unsigned char>(c - 'A' + 'a');
    }
    if (IsLower(c))
    {
        return (LETTER << 8) | c;
    }
    return (SYMBOL << 8) | c;
}

} // namespace

int AbilityOrder::CompareNames(std::string_view a, std::string_view b)
{
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i)
    {
        const std::uint32_t left = PrimaryKey(static_cast<unsigned char>(a[i]));
        const std::uint32_t right = PrimaryKey(static_cast<unsigned char>(b[i]));
        if (left != right)
        {
            return left < right ? -1 : 1;
        }
    }
    if (a.size() != b.size())
    {
        return a.size() < b.size() ? -1 : 1;
    }
    for (std::size_t i = 0; i < common; ++i)
    {
        const auto left = static_cast<unsigned char>(a[i]);
        const auto right = static_cast<unsigned char>(b[i]);
        if (left != right)
        {
            return IsLower(left) ? -1 : 1;
        }
    }
    return 0;
}

void AbilityOrder::Sort(std::vector<Core::StatusPtr>& abilities)
{
    // Names are taken once, not per comparison: a status bound by name carries it, one bound by id looks it up.
    struct Keyed
    {
        std::string name;
        Core::StatusPtr ability;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(abilities.size());
    for (Core::StatusPtr& ability : abilities)
    {
        std::string name = ability->DefinitionName();
        if (name.empty())
        {
            name = ability->GetDataName().value_or(std::string());
        }
        keyed.push_back(Keyed{std::move(name), std::move(ability)});
    }
    // Insertion sort: stable, spelled out, and a unit has only a handful of abilities.
    for (std::size_t i = 1; i < keyed.size(); ++i)
    {
        Keyed moving = std::move(keyed[i]);
        std::size_t j = i;
        while (j > 0 && CompareNames(moving.name, keyed[j - 1].name) < 0)
        {
            keyed[j] = std::move(keyed[j - 1]);
            --j;
        }
        keyed[j] = std::move(moving);
    }
    for (std::size_t i = 0; i < keyed.size(); ++i)
    {
        abilities[i] = std::move(keyed[i].ability);
    }
}

} // namespace Quarrin::Simulation
