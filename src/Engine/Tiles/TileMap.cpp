/*
 * Keeps a sparse grid of tiles in an ordered map, converts between cells and positions, and draws
 * one quad per tile that may show. OnCreate paints the template's rows through the palette, and
 * later edits go through the setters. Writers and readers of m_tiles share the key made by KeyOf,
 * whose order is also the order in which Draw emits tiles. Each completed write raises m_version,
 * and no null tile is ever stored, which Draw relies on.
 */
#include "Engine/Tiles/TileMap.h"

#include <cmath>
#include <stdexcept>

#include "CoreLib/Log/Debug.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Tiles/TileAsset.h"

namespace Engine
{

QUARRIN_DEFINE_COMPONENT(TileMap, "Engine.TileMap", Drawable,
                         QUARRIN_FIELDS(Field<&TileMap::palette>("palette", 0), Field<&TileMap::rows>("rows", 0),
                                        Field<&TileMap::cellSize>("cellSize", 0),
                                        Field<&TileMap::tileAnchor>("tileAnchor", 0),
                                        Field<&TileMap::color>("color", 0)),
                         QUARRIN_OPERATIONS(Operation<&TileMap::ClearAllTiles>("ClearAllTiles")))

namespace
{
// Negating y sorts the highest row first: cell (3, 2) becomes (-2, 3) and comes before cell (0,
// 0). Code that walks the map undoes this, with x as key.second and y as -key.first.
std::pair<int, int> KeyOf(glm::ivec2 cell)
{
    return {-cell.y, cell.x};
}
} // namespace

void TileMap::OnCreate()
{
    if (!rows.empty())
    {
        PaintRows();
    }
}

// Writes over the present tiles without clearing them first, so cells beyond the end of a short
// row, or outside the rows altogether, keep what they held.
void TileMap::PaintRows()
{
    const int height = static_cast<int>(rows.size());
    for (int line = 0; line < height; ++line)
    {
        const std::string& row = rows[static_cast<size_t>(line)];
        const int y = height - 1 - line;
        for (size_t x = 0; x < row.size(); ++x)
        {
            const char mark = row[x];
            // Stays -1 for '.' and a blank, which empties the cell further down.
            int index = -1;
            if (mark >= '0' && mark <= '9')
            {
                index = mark - '0';
            }
            else if (mark >= 'a' && mark <= 'z')
            {
                // Letters carry on after the digits: 'a' is 10, 'c' is 12 and 'z' is 35, so rows
                // can reach 36 palette entries at most.
                index = 10 + (mark - 'a');
            }
            else if (mark != '.' && mark != ' ')
            {
                Core::Debug::LogError(std::string("Tile rows use 0-9, a-z, '.' and blanks, not '") + mark + "'");
                continue;
            }
            // The size is cast to int so that -1 compares as less; compared unsigned it would
            // become a huge number and each empty mark would be reported. A null palette entry is
            // refused too, and a refused cell keeps its earlier tile.
            if (index >= static_cast<int>(palette.size()) ||
                (index >= 0 && palette[static_cast<size_t>(index)] == nullptr))
            {
                Core::Debug::LogError("A tile row names palette entry " + std::to_string(index) + " of " +
                                      std::to_string(palette.size()));
                continue;
            }
            const glm::ivec2 cell{static_cast<int>(x), y};
            if (index < 0)
            {
                m_tiles.erase(KeyOf(cell));
            }
            else
            {
                m_tiles[KeyOf(cell)] = palette[static_cast<size_t>(index)];
            }
        }
    }
    ++m_version;
}

void TileMap::SetTile(glm::ivec2 cell, std::shared_ptr<Tile> tile)
{
    if (tile == nullptr)
    {
        m_tiles.erase(KeyOf(cell));
    }
    else
    {
        m_tiles[KeyOf(cell)] = std::move(tile);
    }
    // Raised even when the cell already held this tile or was already empty.
    ++m_version;
}

void TileMap::SetTiles(std::span<const glm::ivec2> cells, std::span<const std::shared_ptr<Tile>> tiles)
{
    // Checked before the first write, so a mismatch leaves both the tiles and the version as they
    // were.
    if (cells.size() != tiles.size())
    {
        throw std::invalid_argument("a bulk tile write needs one tile per cell");
    }
    for (size_t i = 0; i < cells.size(); ++i)
    {
        if (tiles[i] == nullptr)
        {
            m_tiles.erase(KeyOf(cells[i]));
        }
        else
        {
            m_tiles[KeyOf(cells[i])] = tiles[i];
        }
    }
    // One step for the whole batch, so whoever watches the version sees a single change.
    ++m_version;
}

std::shared_ptr<Tile> TileMap::GetTile(glm::ivec2 cell) const
{
    auto found = m_tiles.find(KeyOf(cell));
    return found == m_tiles.end() ? nullptr : found->second;
}

void TileMap::ClearAllTiles()
{
    m_tiles.clear();
    ++m_version;
}

glm::ivec4 TileMap::CellBounds() const
{
    if (m_tiles.empty())
    {
        // A single tile in cell (0, 0) gives the same zero bounds; TileCount tells the two apart.
        return glm::ivec4(0);
    }
    // Starts from a real tile rather than zero, which would stretch the bounds to the origin.
    // Tiles at (2, 3) and (5, 1) give (2, 1, 5, 3); both ends are inclusive, so that is 5 - 2 + 1
    // = 4 cells wide.
    glm::ivec4 bounds{m_tiles.begin()->first.second, -m_tiles.begin()->first.first, m_tiles.begin()->first.second,
                      -m_tiles.begin()->first.first};
    for (const auto& [key, tile] : m_tiles)
    {
        bounds = {std::min(bounds.x, key.second), std::min(bounds.y, -key.first), std::max(bounds.z, key.second),
                  std::max(bounds.w, -key.first)};
    }
    return bounds;
}

glm::vec3 TileMap::CellToLocal(glm::ivec2 cell) const
{
    return {static_cast<float>(cell.x) * cellSize.x, static_cast<float>(cell.y) * cellSize.y, 0.0F};
}

glm::vec3 TileMap::CellToWorld(glm::ivec2 cell) const
{
    return glm::vec3(Object().GetTransform().WorldMatrix() * glm::vec4(CellToLocal(cell), 1.0F));
}

glm::vec3 TileMap::GetCellCenterWorld(glm::ivec2 cell) const
{
    // The centre is half a cell in from the corner, whatever tileAnchor says.
    const glm::vec3 local = CellToLocal(cell) + glm::vec3(cellSize * 0.5F, 0.0F);
    return glm::vec3(Object().GetTransform().WorldMatrix() * glm::vec4(local, 1.0F));
}

glm::ivec2 TileMap::LocalToCell(const glm::vec2& local) const
{
    // Rounds down rather than towards zero: with a cell size of 1, x = -0.25 belongs to cell -1,
    // where a plain cast would give 0. Both cell sizes are divisors and must not be zero.
    return {static_cast<int>(std::floor(local.x / cellSize.x)), static_cast<int>(std::floor(local.y / cellSize.y))};
}

glm::ivec2 TileMap::WorldToCell(const glm::vec3& world) const
{
    // Needs a world matrix that can be inverted, so the object's scale must not be zero on any
    // axis.
    const glm::vec4 local = glm::inverse(Object().GetTransform().WorldMatrix()) * glm::vec4(world, 1.0F);
    return LocalToCell({local.x, local.y});
}

void TileMap::Draw(DrawContext& context)
{
    // A map tinted fully transparent is a mask that others read (where critters may walk): it draws nothing.
    if (m_tiles.empty() || color.a <= 0.0F)
    {
        return;
    }
    const glm::mat4& world = Object().GetTransform().WorldMatrix();
    // One key, taken from the map's origin, serves all its tiles; their order among themselves
    // comes from the loop.
    const SortKey key = context.Key(sortingLayer, orderInLayer, glm::vec3(world[3]));
    for (const auto& [cellKey, tile] : m_tiles)
    {
        const Sprite* sprite = tile->sprite.get();
        if (sprite == nullptr || sprite->texture == nullptr)
        {
            continue;
        }
        // The point where the sprite's pivot lands: cell (3, 2) with unit cells and an anchor of
        // 0.5 gives (3.5, 2.5). The sprite keeps its own size around it and may reach past the
        // cell.
        const glm::vec2 anchor =
            glm::vec2(static_cast<float>(cellKey.second), static_cast<float>(-cellKey.first)) * cellSize +
            tileAnchor * cellSize;
        const glm::vec2 extent = sprite->SizeInUnits();
        const glm::vec2 low = anchor - sprite->pivot * extent;
        const glm::vec2 high = low + extent;
        const glm::vec3 corners[4] = {glm::vec3(world * glm::vec4(low.x, high.y, 0.0F, 1.0F)),
                                      glm::vec3(world * glm::vec4(high.x, high.y, 0.0F, 1.0F)),
                                      glm::vec3(world * glm::vec4(high.x, low.y, 0.0F, 1.0F)),
                                      glm::vec3(world * glm::vec4(low.x, low.y, 0.0F, 1.0F))};
        if (!context.MayShow(corners))
        {
            continue;
        }
        const auto width = static_cast<float>(sprite->texture->Width());
        const auto height = static_cast<float>(sprite->texture->Height());
        const glm::vec4 r = sprite->rect;
        // The rect holds x, y, width and height in texture pixels: (32, 0, 16, 16) on a 64 by 64
        // texture becomes (0.5, 0, 0.75, 0.25).
        EmitQuad(context, sprite->texture.get(), key, corners,
                 {r.x / width, r.y / height, (r.x + r.z) / width, (r.y + r.w) / height},
                 (tile->color * color).ToColor32(), BlendMode::Alpha);
    }
}

} // namespace Engine
