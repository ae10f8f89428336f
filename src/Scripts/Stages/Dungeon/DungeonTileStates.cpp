/*
 * Stores the tile bits row by row in one array that Reset sizes and Add only ORs into, so Add
 * never takes a bit away. Build resets the array and then makes three passes, for entrance, Path
 * and border. Is and Add check the index themselves, which lets Build probe neighbours past the
 * map's ends.
 */
#include "Scripts/Stages/Dungeon/DungeonTileStates.h"

#include "CoreLib/Log/Debug.h"

namespace Scripts
{

void DungeonTileStates::Reset(std::int32_t width, std::int32_t height)
{
    // Negative sizes become 0 here, as the casts below would turn them into huge counts.
    m_width = width > 0 ? width : 0;
    m_height = height > 0 ? height : 0;
    m_bits.assign(static_cast<size_t>(m_width) * static_cast<size_t>(m_height), 0);
}

void DungeonTileStates::Clear()
{
    m_bits.clear();
    m_width = 0;
    m_height = 0;
}

bool DungeonTileStates::Is(std::int32_t index, std::int32_t mask) const
{
    return Contains(index) && (m_bits[static_cast<size_t>(index)] & mask) != 0;
}

void DungeonTileStates::Add(std::int32_t index, std::int32_t mask)
{
    if (Contains(index))
    {
        m_bits[static_cast<size_t>(index)] |= mask;
    }
}

std::int32_t DungeonTileStates::Build(const Core::IDungeon& dungeon)
{
    Reset(dungeon.width(), dungeon.height());
    const std::span<const std::uint8_t> tiles = dungeon.map();
    // Tiles beyond a shorter type array count as untyped, and the last pass still gives them bits.
    const std::int32_t count = std::min(size(), static_cast<std::int32_t>(tiles.size()));
    const auto typed = [&](std::int32_t index) { return index >= 0 && index < count && tiles[index] != 0; };

    std::int32_t entrance = -1;
    for (std::int32_t index = 0; index < count; ++index)
    {
        if ((tiles[index] & dungeon.entranceTileMask()) != 0)
        {
            entrance = index;
            Add(index, TileState::Visited | TileState::Traversable);
            break;
        }
    }
    if (entrance < 0)
    {
        Core::Debug::LogError("The dungeon " + dungeon.dungeonDefinitionName() + " has no entrance tile");
    }

    for (std::int32_t index = 0; index < count; ++index)
    {
        if (typed(index))
        {
            Add(index, TileState::Path);
        }
    }
    // Needs every Path bit in place, because it looks ahead to index + 1 and index + width. At
    // width 5, an untyped tile 4 becomes PathBorder when tile 5 is typed.
    for (std::int32_t index = 0; index < size(); ++index)
    {
        if (typed(index))
        {
            continue;
        }
        const bool border = Is(index + 1, TileState::Path) || Is(index - 1, TileState::Path) ||
                            Is(index + m_width, TileState::Path) || Is(index - m_width, TileState::Path);
        Add(index, border ? TileState::PathBorder : TileState::NonPath);
    }
    return entrance;
}

} // namespace Scripts
