#include "CoreLib/Random/CoreRandom.h"

#include <fmt/format.h>

#include "CoreLib/Math/Arithmetic.h"

namespace Core
{

namespace
{

constexpr std::size_t HISTORY_CAPACITY = 128;

} // namespace

CoreRandom::CoreRandom(std::string name, SyncManager* syncManager, std::uint64_t seed)
    : m_seed((seed ^ MULTIPLIER) & MASK), m_history(std::make_shared<ValueList>()), m_name(std::move(name)),
      m_syncManager(syncManager)
{
    m_history->reserve(HISTORY_CAPACITY);
}

std::uint32_t CoreRandom::Next(std::int32_t bits, std::string_view /*callerMember*/)
{
    Step();
    const auto shift = static_cast<std::uint32_t>(Math::WrappingSub<std::int32_t>(48, bits)) & 63u;
    return static_cast<std::uint32_t>(m_seed >> shift);
}

std::int32_t CoreRandom::NextInt(std::int32_t n, std::string_view /*callerMember*/)
{
    if (n <= 0)
    {
        throw RandomRangeError(fmt::format("n must be positive, was: [{0}]", n));
    }
    Step();
    const std::uint64_t r = m_seed >> 17;
    if ((n & -n) == n)
    {
        return static_cast<std::int32_t>((static_cast<std::uint64_t>(n) * r) >> 31);
    }
    // One step per draw, even though that favours low results for large n:
    // the server draws the same way, and a retry would put us out of step.
    return Track(static_cast<std::int32_t>(r % static_cast<std::uint64_t>(n)));
}

double CoreRandom::NextDouble(std::string_view /*callerMember*/)
{
    Step();
    const std::uint64_t high = m_seed >> 22;
    Step();
    const std::uint64_t low = m_seed >> 21;
    const double unrounded = static_cast<double>((high << 27) | low) * DOUBLE_UNIT;
    // Rounding to four places lifts everything from 0.99995 up to exactly 1.0; callers rely on the server's
    // numbers, so the closed interval stays.
    return Track(Math::RoundHalfEvenDigits(unrounded, ROUNDED_DIGITS));
}

std::int32_t CoreRandom::RangeInt(std::int32_t pStart, std::int32_t pEnd, std::string_view callerMember)
{
    return Math::WrappingAdd(pStart, NextInt(Math::WrappingSub(pEnd, pStart), callerMember));
}

float CoreRandom::RangeFloat(float pStart, float pEnd, std::string_view callerMember)
{
    const double draw = NextDouble(callerMember);
    const float width = pEnd - pStart;
    return static_cast<float>(draw * static_cast<double>(width) + static_cast<double>(pStart));
}

double CoreRandom::RangeDouble(double pStart, double pEnd, std::string_view callerMember)
{
    const double width = pEnd - pStart;
    return width * NextDouble(callerMember) + pStart;
}

ValueMap CoreRandom::ToDebugObject() const
{
    ValueMap snapshot;
    snapshot["RandomHistory"] = Value(m_history);
    return snapshot;
}

} // namespace Core
