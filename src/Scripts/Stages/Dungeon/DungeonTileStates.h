#pragma once
/// The state bits of every tile of the dungeon being shown (see TileState),
/// one 32-bit integer per tile at index x + y × width.
///
/// Neighbours are taken by index arithmetic everywhere (index ± 1, index ±
/// width), so the last tile of a row counts the first tile of the next row as
/// its neighbour; the walkway links of the map decide whether that matters.
/// An index outside the map holds no bits and ignores writes.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "Scripts/Stages/Dungeon/TileState.h"
#include "SharedLib/Dungeons/IDungeon.h"

namespace Scripts
{

class DungeonTileStates
{
public:
    /// Every tile of a width × height map, all bits clear.
    void Reset(std::int32_t width, std::int32_t height);
    /// No map at all.
    void Clear();

    /// The first tile (ascending) that shares a bit with the map's entrance mask, marked `Visited` and
    /// `Traversable`; then the layout bits: `Path` on every tile with a type, and on the others `PathBorder`
    /// beside a `Path` tile or else `NonPath`. -1, logged, when the map has no entrance.
    std::int32_t Build(const Core::IDungeon& dungeon);

    bool Contains(std::int32_t index) const { return index >= 0 && index < static_cast<std::int32_t>(m_bits.size()); }
    /// Whether the tile holds any bit of `mask`; false outside the map.
    bool Is(std::int32_t index, std::int32_t mask) const;
    bool Is(std::int32_t index, TileState state) const { return Is(index, Bits(state)); }
    std::int32_t Get(std::int32_t index) const { return Contains(index) ? m_bits[static_cast<size_t>(index)] : 0; }
    void Add(std::int32_t index, std::int32_t mask);
    void Add(std::int32_t index, TileState state) { Add(index, Bits(state)); }

    std::int32_t width() const { return m_width; }
    /// The tile's coordinate (index mod width, index div width, 0).
    glm::ivec3 Coordinate(std::int32_t index) const
    {
        return m_width > 0 ? glm::ivec3(index % m_width, index / m_width, 0) : glm::ivec3(0);
    }
    std::int32_t height() const { return m_height; }
    std::int32_t size() const { return static_cast<std::int32_t>(m_bits.size()); }
    bool empty() const { return m_bits.empty(); }
    /// The array the layer generators write into.
    std::vector<std::int32_t>& bits() { return m_bits; }
    const std::vector<std::int32_t>& bits() const { return m_bits; }

private:
    std::vector<std::int32_t> m_bits;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
};

} // namespace Scripts
