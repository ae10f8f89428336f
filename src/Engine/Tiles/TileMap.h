#pragma once
/// A grid of tiles drawn as one renderer: the village ground, dungeon rooms,
/// fog and path layers.
///
/// Cells are whole-number (x, y) pairs; cell (0, 0) starts at the object's
/// origin and cells grow right and up by `cellSize`. Only cells holding a tile
/// are kept. Rows draw from the top down, so a tall tile overlaps the row above
/// it as a viewer expects. Every change bumps `Version`, which colliders of the
/// map watch.
///
/// A template paints a map with `palette` (tiles by address) and `rows`, the
/// top row first: each character is a palette index, "0" to "9" then "a" to
/// "z", and "." or a blank leaves its cell empty. Cell (0, 0) is the first
/// character of the bottom row.

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "Engine/Render/Color.h"
#include "Engine/Render/Drawable.h"
#include "Engine/Render/Texture.h"

namespace Engine
{

/// A tile asset: what one cell shows and whether it blocks.
struct Tile
{
    enum class Collider
    {
        None,
        /// The whole cell.
        Grid,
    };

    std::string name;
    std::shared_ptr<Sprite> sprite;
    Color color;
    Collider collider = Collider::None;
};

class TileMap : public Drawable
{
    QUARRIN_COMPONENT(TileMap)

public:
    glm::vec2 cellSize{1.0F, 1.0F};
    /// Where in its cell a tile's sprite pivot sits, 0..1 from the cell's bottom-left.
    glm::vec2 tileAnchor{0.5F, 0.5F};
    /// Tints every tile.
    Color color;
    std::vector<std::shared_ptr<Tile>> palette;
    std::vector<std::string> rows;

    void SetTile(glm::ivec2 cell, std::shared_ptr<Tile> tile);
    /// Writes many cells in one change; a null tile empties its cell.
    void SetTiles(std::span<const glm::ivec2> cells, std::span<const std::shared_ptr<Tile>> tiles);
    std::shared_ptr<Tile> GetTile(glm::ivec2 cell) const;
    bool HasTile(glm::ivec2 cell) const { return GetTile(cell) != nullptr; }
    void ClearAllTiles();
    size_t TileCount() const { return m_tiles.size(); }
    /// The smallest and largest cells holding a tile (x, y, x, y); zero when empty.
    glm::ivec4 CellBounds() const;

    /// The bottom-left corner of a cell in the object's own space.
    glm::vec3 CellToLocal(glm::ivec2 cell) const;
    /// The bottom-left corner of a cell in the world.
    glm::vec3 CellToWorld(glm::ivec2 cell) const;
    glm::vec3 GetCellCenterWorld(glm::ivec2 cell) const;
    /// The cell whose area holds a world point (projected on the map's plane).
    glm::ivec2 WorldToCell(const glm::vec3& world) const;
    glm::ivec2 LocalToCell(const glm::vec2& local) const;

    uint64_t Version() const { return m_version; }

    /// Writes `rows` through `palette` (every cell of the rows, emptied where they say so).
    void PaintRows();

    void Draw(DrawContext& context) override;

protected:
    void OnCreate() override;

private:
    // Keyed by (-y, x): the map's order is the drawing order, top row first.
    std::map<std::pair<int, int>, std::shared_ptr<Tile>> m_tiles;
    uint64_t m_version = 0;
};

} // namespace Engine
