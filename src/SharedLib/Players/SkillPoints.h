#pragma once
/// The points a player wins or loses in a PvP fight, and the per-player ids
/// made from a name. Both are repeated by the server, so every conversion
/// below is part of the result.

#include <cstdint>
#include <string_view>

namespace Core
{

/// The factor of the points formula.
inline constexpr float BASE_SKILL_VALUE = 50.0f;

/// Positive for a victory, negative otherwise, at least 1 either way. Beating a stronger player wins more; the
/// more points the two hold together, the fewer change hands. Two totals that add up to zero or less move the
/// least, 1 point.
std::int64_t GetSkillBasedPoints(std::int64_t sourcePoints, std::int64_t opponentPoints, bool victory);

/// The player id in the high 32 bits and the absolute string id of `keyToHash` in the low ones.
std::int64_t GetHashedIdForUser(std::int64_t playerId, std::string_view keyToHash);

} // namespace Core
