#pragma once
/// Generators that mark tiles with a custom state bit before the tiling rules
/// draw decoration from those bits (moss, rubble, puddles: whatever a
/// dungeon's tiling controller lists).
///
/// A generator only ever ors its own bit into tiles, and never touches a tile
/// holding any of its `blockedBy` bits. Generators that draw from the dungeon's
/// seeded generator (`IRandomControl`) share one, in layer order, so the same
/// dungeon always gets the same marks provided the draws stay in the order
/// documented on each generator.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "CoreLib/Random/CoreRandom.h"

namespace Scripts
{

class DungeonLayer
{
public:
    virtual ~DungeonLayer() = default;
    virtual void Build(std::vector<std::int32_t>& map, std::int32_t width, std::int32_t height, std::int32_t mask,
                       std::int32_t blockedBy) = 0;
};

class IRandomControl
{
public:
    virtual ~IRandomControl() = default;
    virtual void SetRandom(std::shared_ptr<Core::CoreRandom> random) = 0;
};

/// A small picture whose colour channels say where a pattern lies; rows bottom first.
struct PatternTexture
{
    struct Pixel
    {
        float r = 0.0F;
        float g = 0.0F;
        float b = 0.0F;
    };
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<Pixel> pixels;

    const Pixel& At(std::int32_t x, std::int32_t y) const { return pixels.at(static_cast<size_t>(x + y * width)); }
};

/// Stamps the channels of a pattern picture onto the map. Draws, in order: the picture (only when there are
/// several), the offset x and y (only with a range above 0), then per tile the channel (only with
/// `m_randomizeAvailableChannels` and a candidate) and the coin flip (only with `m_randomize`).
class TexturePatternLayer final : public DungeonLayer, public IRandomControl
{
public:
    enum Channel : std::uint8_t
    {
        Nothing = 0,
        R = 2,
        G = 4,
        B = 8,
        Everything = 14,
    };

    std::vector<PatternTexture> m_textureMaps;
    float m_cutoff = 0.2F;
    bool m_randomize = false;
    std::uint8_t m_channels = Nothing;
    bool m_randomizeAvailableChannels = false;
    /// How far, in tiles, the pattern may be shifted over the map on each axis.
    glm::vec2 m_randomOffsetRange{0.0F, 0.0F};

    void Build(std::vector<std::int32_t>& map, std::int32_t width, std::int32_t height, std::int32_t mask,
               std::int32_t blockedBy) override;
    void SetRandom(std::shared_ptr<Core::CoreRandom> random) override { m_random = std::move(random); }
    /// One draw serves about thirty flips: the bits of a cached draw, lowest first after a shift.
    bool GenerateRandomBool();

private:
    std::shared_ptr<Core::CoreRandom> m_random = std::make_shared<Core::CoreRandom>(0);
    std::int32_t m_cachedBoolGenerator = 0;
};

/// Grows blobs of `m_radius` steps around `m_originCount` random tiles. Its origins come from an unseeded
/// source, so the blobs differ from one showing of a dungeon to the next.
class ExpansionPatternLayer final : public DungeonLayer
{
public:
    struct FloodParameters
    {
        std::vector<std::int32_t>& map;
        std::int32_t width;
        std::int32_t height;
        std::int32_t blockedBy;
    };

    std::int32_t m_originCount = 1;
    std::int32_t m_radius = 1;
    /// A tile index in [0, count); unseeded by default.
    std::function<std::int32_t(std::int32_t count)> m_originSource;

    void Build(std::vector<std::int32_t>& map, std::int32_t width, std::int32_t height, std::int32_t mask,
               std::int32_t blockedBy) override;
    /// Marks the tile and its unblocked neighbours (index arithmetic) within `radius` steps.
    static void Flood(const FloodParameters& parameters, std::int32_t index, std::int32_t radius, std::int32_t mask);
};

} // namespace Scripts
