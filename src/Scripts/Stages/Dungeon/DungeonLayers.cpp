/*
 * Marks map tiles with a state bit in two ways: by sampling the colour channels of a picture, and
 * by spreading out from randomly picked tiles. Both treat the map as one flat array of rows and or
 * the mask into unblocked tiles, leaving the other bits as they are, so several layers can work on
 * the same map in turn. The picture layer draws from a generator it is handed, so the number and
 * order of its draws are part of its result; the spreading layer has its own source and leaves
 * that sequence alone.
 */
#include "Scripts/Stages/Dungeon/DungeonLayers.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace Scripts
{

namespace
{
constexpr std::string_view BUILD = "Build";

std::int32_t NearestInteger(float value)
{
    return static_cast<std::int32_t>(std::nearbyint(value));
}
} // namespace

// Shifts first and then tests the lowest bit, so the lowest bit of a fresh draw is not used. A
// cached 6 (binary 110) becomes 3 and gives false, then 1 and false, then 0 and true; the 0 makes
// the next call draw again. The draw starts at 1 because 0 stands for an empty cache.
bool TexturePatternLayer::GenerateRandomBool()
{
    if (m_cachedBoolGenerator == 0)
    {
        m_cachedBoolGenerator = m_random->Range(1, 2147483647, "GenerateRandomBool");
    }
    m_cachedBoolGenerator >>= 1;
    return (m_cachedBoolGenerator & 1) == 0;
}

void TexturePatternLayer::Build(std::vector<std::int32_t>& map, std::int32_t width, std::int32_t height,
                                std::int32_t mask, std::int32_t blockedBy)
{
    if (m_textureMaps.empty())
    {
        return;
    }
    const PatternTexture& texture =
        m_textureMaps.size() == 1 ? m_textureMaps.front()
                                  : m_textureMaps.at(static_cast<size_t>(
                                        m_random->Range(0, static_cast<std::int32_t>(m_textureMaps.size()), BUILD)));
    std::int32_t offsetX = 0;
    std::int32_t offsetY = 0;
    if (m_randomOffsetRange.x > 0.0F || m_randomOffsetRange.y > 0.0F)
    {
        offsetX = NearestInteger(m_random->Range(-m_randomOffsetRange.x, m_randomOffsetRange.x, BUILD));
        offsetY = NearestInteger(m_random->Range(-m_randomOffsetRange.y, m_randomOffsetRange.y, BUILD));
    }
    // The draws above are taken whatever the map, so the layers after this one draw the same. A map or a
    // picture without tiles marks nothing.
    if (height < 1 || width < 1 || map.empty() || texture.width < 1 || texture.height < 1)
    {
        return;
    }
    const std::int64_t last = static_cast<std::int64_t>(map.size()) - 1;
    std::vector<float> candidates;
    candidates.reserve(3);
    for (std::int32_t y = 0; y < height; ++y)
    {
        for (std::int32_t x = 0; x < width; ++x)
        {
            // The 64-bit product keeps large maps from overflowing. A shift past a row's end lands
            // in the neighbouring row, and one past the map is clamped: with 10 by 10 tiles and a
            // y offset of 1, the whole last row lands on tile 99.
            const std::int64_t cell =
                std::clamp<std::int64_t>(static_cast<std::int64_t>(offsetY + y) * width + (offsetX + x), 0, last);
            std::int32_t& state = map[static_cast<size_t>(cell)];
            // Skipped before the channel and coin draws, so a blocked tile uses up no random
            // numbers.
            if ((state & blockedBy) != 0)
            {
                continue;
            }
            // The offset moves where a sample lands, never which pixel is sampled.
            const auto& pixel = texture.At(
                static_cast<std::int32_t>(static_cast<float>(x) / static_cast<float>(width) * texture.width),
                static_cast<std::int32_t>(static_cast<float>(y) / static_cast<float>(height) * texture.height));
            candidates.clear();
            for (const auto [channel, value] : {std::pair{R, pixel.r}, std::pair{G, pixel.g}, std::pair{B, pixel.b}})
            {
                if ((m_channels & channel) != 0 && value > m_cutoff)
                {
                    candidates.push_back(value);
                }
            }
            if (candidates.empty())
            {
                continue;
            }
            // Without the random choice the first passing channel in the order R, G, B is taken.
            const size_t pick =
                m_randomizeAvailableChannels
                    ? static_cast<size_t>(m_random->Range(0, static_cast<std::int32_t>(candidates.size()), BUILD))
                    : 0;
            if (candidates.at(pick) > m_cutoff && (!m_randomize || GenerateRandomBool()))
            {
                state |= mask;
            }
        }
    }
}

void ExpansionPatternLayer::Build(std::vector<std::int32_t>& map, std::int32_t width, std::int32_t height,
                                  std::int32_t mask, std::int32_t blockedBy)
{
    if (map.empty())
    {
        return;
    }
    if (!m_originSource)
    {
        // Made on first use and kept, so later builds continue the same sequence. The upper bound
        // count - 1 needs at least one tile, which the empty check above ensures.
        m_originSource = [engine = std::minstd_rand(std::random_device{}())](std::int32_t count) mutable
        { return std::uniform_int_distribution<std::int32_t>(0, count - 1)(engine); };
    }
    const FloodParameters parameters{map, width, height, blockedBy};
    for (std::int32_t origin = 0; origin < m_originCount; ++origin)
    {
        Flood(parameters, m_originSource(static_cast<std::int32_t>(map.size())), m_radius, mask);
    }
}

// Depth-first recursion that ends when the radius is used up; radius 1 marks a tile and its four
// neighbours. Tiles already marked are entered again, as a shorter way may reach further from
// them, so the work grows steeply with the radius. A blocked tile stops the spread through it.
void ExpansionPatternLayer::Flood(const FloodParameters& parameters, std::int32_t index, std::int32_t radius,
                                  std::int32_t mask)
{
    if (index < 0 || index >= static_cast<std::int32_t>(parameters.map.size()) ||
        (parameters.map[static_cast<size_t>(index)] & parameters.blockedBy) != 0)
    {
        return;
    }
    parameters.map[static_cast<size_t>(index)] |= mask;
    if (radius <= 0)
    {
        return;
    }
    for (const std::int32_t next : {index + 1, index - 1, index + parameters.width, index - parameters.width})
    {
        Flood(parameters, next, radius - 1, mask);
    }
}

} // namespace Scripts
