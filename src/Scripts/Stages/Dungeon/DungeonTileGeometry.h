#pragma once
/// Where the tiles of the dungeon being shown lie, and what the map says of
/// each: the conversions between a tile's index, its coordinate and its place
/// in the stage's space, and whether a tile has a type or is an exit.
///
/// The stage's room and walkway maps sit half the map's size down and to the
/// left of the stage's origin (`offset`), so the map is centred on the stage;
/// a tile's place is the middle of its cell. Every query checks the index
/// against the map first: outside it, or with no map bound, a tile has no
/// type and no cell.

#include <cstdint>

#include <glm/glm.hpp>

#include "SharedLib/Dungeons/DungeonMap.h"

namespace Scripts
{

class DungeonTileGeometry
{
public:
    /// Lays out the tiles of `map`, which must outlive the binding (the walk keeps it).
    void Bind(const Core::DungeonMap& map);
    /// No map at all.
    void Clear();

    bool bound() const { return m_map != nullptr; }
    /// Where the cell of tile 0 starts in the stage's space.
    const glm::vec3& offset() const { return m_offset; }

    /// x + y × width, clamped to the map; 0 without one.
    std::int32_t IndexOf(glm::ivec2 coordinate) const;
    /// The middle of the tile's cell in the stage's space.
    glm::vec3 LocalPosition(std::int32_t index) const;
    /// The tile whose cell holds a point of the stage's space; -1 outside the map.
    std::int32_t TileAt(const glm::vec3& local) const;
    /// Whether the map gives the tile a type; false outside the map.
    bool HasType(std::int32_t index) const;
    /// Whether the tile's type shares a bit with the map's exit mask; false outside the map.
    bool IsExit(std::int32_t index) const;

private:
    const Core::DungeonMap* m_map = nullptr;
    glm::vec3 m_offset{0.0F};
};

} // namespace Scripts
