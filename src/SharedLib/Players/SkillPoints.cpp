#include "SharedLib/Players/SkillPoints.h"

#include <algorithm>
#include <cmath>

#include "CoreLib/Math/Arithmetic.h"
#include "CoreLib/Text/StringId.h"

namespace Core
{

std::int64_t GetSkillBasedPoints(std::int64_t sourcePoints, std::int64_t opponentPoints, bool victory)
{
    // The two totals pass through single precision first, as the server's do.
    const auto source = static_cast<double>(static_cast<float>(sourcePoints));
    const auto opponent = static_cast<double>(static_cast<float>(opponentPoints));
    const double total = static_cast<double>(sourcePoints) + static_cast<double>(opponentPoints);
    // With no points between them the quotient would be infinite; the fight moves the least instead.
    double k = total > 0.0 ? 1000.0 / total : 0.0;
    k = k + k;
    const double exponent = victory ? (source - opponent) / 100.0 : (opponent - source) / 100.0;
    const double expected = 1.0 / (std::pow(10.0, exponent) + 1.0);
    const double scale = static_cast<double>(BASE_SKILL_VALUE);
    const std::int64_t points = std::max<std::int64_t>(1, Math::Saturate<std::int64_t>(k * expected * scale));
    return victory ? points : -points;
}

std::int64_t GetHashedIdForUser(std::int64_t playerId, std::string_view keyToHash)
{
    const auto id = static_cast<std::int64_t>(GetID(keyToHash));
    const auto magnitude = static_cast<std::uint64_t>(id < 0 ? -id : id);
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(playerId) << 32) | magnitude);
}

} // namespace Core
