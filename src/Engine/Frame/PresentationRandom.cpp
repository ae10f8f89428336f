/*
 * Draws from one generator shared by the process, seeded from the random device on first use, with
 * a mutex held over every draw and reseed.
 */
#include "Engine/Frame/PresentationRandom.h"

#include <mutex>
#include <random>

namespace Engine::PresentationRandom
{

namespace
{
std::mutex g_mutex;
std::mt19937& Generator()
{
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}
} // namespace

int Range(int minimum, int maximumExclusive)
{
    if (maximumExclusive <= minimum)
    {
        return minimum;
    }
    const std::lock_guard lock(g_mutex);
    // The distribution includes both ends, hence the minus one: Range(0, 3) yields 0, 1 or 2.
    return std::uniform_int_distribution<int>(minimum, maximumExclusive - 1)(Generator());
}

float Range(float minimum, float maximum)
{
    if (maximum <= minimum)
    {
        return minimum;
    }
    const std::lock_guard lock(g_mutex);
    return std::uniform_real_distribution<float>(minimum, maximum)(Generator());
}

void Seed(uint32_t seed)
{
    const std::lock_guard lock(g_mutex);
    Generator().seed(seed);
}

} // namespace Engine::PresentationRandom
