#pragma once
/// Predicates on team bit sets. A team is a set of bits; bit 0 alone (the
/// value 1) is the player's team.

#include <cstdint>

namespace Core::GameplayUtility
{

/// True when the two teams share any bit.
constexpr bool IsSameTeam(std::uint32_t leftTeam, std::uint32_t rightTeam)
{
    return (leftTeam & rightTeam) != 0;
}

/// True when the team includes the player's bit, among others or alone.
constexpr bool IsOnPlayerTeam(std::uint32_t team)
{
    return (team & 1U) != 0;
}

/// True only for the player's team itself.
constexpr bool IsPlayerTeam(std::uint32_t team)
{
    return team == 1U;
}

} // namespace Core::GameplayUtility
