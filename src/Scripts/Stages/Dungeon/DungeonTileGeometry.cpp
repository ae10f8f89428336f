/*
 * Keeps one borrowed map pointer and the offset derived from it, which Bind and Clear change
 * together. LocalPosition and TileAt undo each other for tiles inside the map. IsExit goes through
 * HasType first, so the type array is read only at a checked index.
 */
#include "Scripts/Stages/Dungeon/DungeonTileGeometry.h"

#include <algorithm>
#include <cmath>

namespace Scripts
{

void DungeonTileGeometry::Bind(const Core::DungeonMap& map)
{
    m_map = &map;
    // A 5 × 4 map gives (-2.5, -2, 0); tile 7, in cell (2, 1), then has its middle at (0, -0.5).
    m_offset = {static_cast<float>(map.width()) * -0.5F, static_cast<float>(map.height()) * -0.5F, 0.0F};
}

void DungeonTileGeometry::Clear()
{
    m_map = nullptr;
    m_offset = glm::vec3(0.0F);
}

std::int32_t DungeonTileGeometry::IndexOf(glm::ivec2 coordinate) const
{
    return m_map != nullptr ? m_map->ToIndex(coordinate.x, coordinate.y) : 0;
}

glm::vec3 DungeonTileGeometry::LocalPosition(std::int32_t index) const
{
    const std::int32_t width = m_map != nullptr ? std::max(1, m_map->width()) : 1;
    const glm::vec3 cell{static_cast<float>(index % width), static_cast<float>(index / width), 0.0F};
    return cell + m_offset + glm::vec3(0.5F, 0.5F, 0.0F);
}

std::int32_t DungeonTileGeometry::TileAt(const glm::vec3& local) const
{
    if (m_map == nullptr)
    {
        return -1;
    }
    const glm::vec3 cell = local - m_offset;
    // Rounding down matters left of the map: -0.3 becomes -1 and is rejected, where a bare cast
    // would give column 0.
    const auto x = static_cast<std::int32_t>(std::floor(cell.x));
    const auto y = static_cast<std::int32_t>(std::floor(cell.y));
    if (x < 0 || y < 0 || x >= m_map->width() || y >= m_map->height())
    {
        return -1;
    }
    return x + y * m_map->width();
}

bool DungeonTileGeometry::HasType(std::int32_t index) const
{
    return m_map != nullptr && index >= 0 && index < static_cast<std::int32_t>(m_map->map().size()) &&
           m_map->map()[static_cast<size_t>(index)] != 0;
}

bool DungeonTileGeometry::IsExit(std::int32_t index) const
{
    return HasType(index) && (m_map->map()[static_cast<size_t>(index)] & m_map->exitTileMask()) != 0;
}

} // namespace Scripts
