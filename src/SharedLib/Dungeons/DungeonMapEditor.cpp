/*
 * Edits a procedural map's tile bytes and its room table, two stores keyed by the same tile index.
 * One scratch set serves several operations: a scatter and a collection empty it first, while a
 * swap attempt reads it and adds to it. Tiles returned by a collection therefore count as already
 * swapped until the set is next emptied.
 */
#include "SharedLib/Dungeons/DungeonMapEditor.h"

#include <algorithm>

#include "SharedLib/Dungeons/DungeonGenerationFields.h"
#include "SharedLib/Dungeons/ProceduralDungeonMap.h"

namespace Core
{

using DungeonFields::Truncate;

void DungeonMapEditor::SwapTiles(ProceduralDungeonMap& map, std::int32_t index1, std::int32_t index2)
{
    std::vector<std::uint8_t>& tiles = map.Tiles();
    std::swap(tiles.at(static_cast<std::size_t>(index1)), tiles.at(static_cast<std::size_t>(index2)));
    auto& rooms = map.Record().dungeonRoomsByIndex;
    // Both entries are copied out before either is erased, so neither move can overwrite the
    // other. With a room at 3 and none at 7, the room ends at 7 and 3 holds none; equal indexes
    // leave the room in place.
    std::optional<std::shared_ptr<Data::SavedRoomInstance>> first;
    std::optional<std::shared_ptr<Data::SavedRoomInstance>> second;
    if (const auto found = rooms.find(index1); found != rooms.end())
    {
        first = found->second;
    }
    if (const auto found = rooms.find(index2); found != rooms.end())
    {
        second = found->second;
    }
    rooms.erase(index1);
    rooms.erase(index2);
    if (second.has_value())
    {
        rooms.insert_or_assign(index1, std::move(*second));
    }
    if (first.has_value())
    {
        rooms.insert_or_assign(index2, std::move(*first));
    }
}

bool DungeonMapEditor::TrySwapTiles(ProceduralDungeonMap& map, std::int32_t i, std::int32_t targetIndex)
{
    if (map.GetTileMask(targetIndex) == Data::Dungeon::EMPTY_TILE_MASK && !m_auxiliaryHashset.contains(i) &&
        !m_auxiliaryHashset.contains(targetIndex))
    {
        SwapTiles(map, i, targetIndex);
        m_auxiliaryHashset.insert(i);
        m_auxiliaryHashset.insert(targetIndex);
    }
    return false;
}

void DungeonMapEditor::SetRandomTiles(ProceduralDungeonMap& map, CoreRandom& random, std::int32_t tileCount,
                                      std::uint8_t data)
{
    m_auxiliaryHashset.clear();
    const std::int32_t tiles = map.TileCount();
    // Attempts are capped at the tile count and rejected draws use them up, so fewer than
    // `tileCount` tiles may be set: on four tiles, the draws 1, 1, 1, 1 set only one.
    for (std::int32_t attempt = 0; attempt < tiles; ++attempt)
    {
        if (static_cast<std::int64_t>(m_auxiliaryHashset.size()) == tileCount)
        {
            return;
        }
        const std::int32_t index = random.Range(0, tiles, "SetRandomTiles");
        if (map.GetTileMask(index) == Data::Dungeon::EMPTY_TILE_MASK && !m_auxiliaryHashset.contains(index))
        {
            m_auxiliaryHashset.insert(index);
            map.SetTile(index, data);
        }
    }
}

const std::set<std::int32_t>& DungeonMapEditor::GetTiles(const ProceduralDungeonMap& map, std::uint8_t m)
{
    m_auxiliaryHashset.clear();
    const std::span<const std::uint8_t> tiles = map.map();
    for (std::size_t i = 0; i < tiles.size(); ++i)
    {
        // One shared bit is enough: mask 6 takes tiles 2 and 4, mask 0 takes none.
        if ((tiles[i] & m) != 0)
        {
            m_auxiliaryHashset.insert(static_cast<std::int32_t>(i));
        }
    }
    // This is the scratch set itself, so copy it if it must survive another call on this editor.
    return m_auxiliaryHashset;
}

void DungeonMapEditor::SetDungeonRoom(ProceduralDungeonMap& map, std::int32_t index,
                                      const Data::RoomDefinition& definition, float levelModifier)
{
    const float scaled = static_cast<float>(map.level()) * levelModifier;
    auto room = std::make_shared<Data::SavedRoomInstance>();
    room->definitionName = definition.name;
    // Level 3 at modifier 1.5 gives 4.5, stored as 4; level 1 at 0.5 gives 0, raised to 1.
    room->level = std::max(1, Truncate(static_cast<double>(scaled)));
    map.Record().dungeonRoomsByIndex.insert_or_assign(index, std::move(room));
}

void DungeonMapEditor::ClearDungeonRoom(ProceduralDungeonMap& map, std::int32_t index)
{
    map.Record().dungeonRoomsByIndex.erase(index);
}

} // namespace Core
