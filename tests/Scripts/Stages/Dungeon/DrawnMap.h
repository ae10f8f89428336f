/*
 * Turns the drawing into a dungeon record in two passes and wraps it in a map. The first pass
 * fills in tiles and rooms, and the second links neighbours, which it can do only once every tile
 * is known.
 */
#pragma once
/// A dungeon map drawn as text, top row first, for the dungeon stage's tests:
/// "E" entrance, "X" exit, "o" walkway, "R" a room, "." empty. Orthogonal
/// neighbours with a type are linked both ways within a row and a column;
/// tests that need other links set them on the record.

#include <memory>
#include <string>
#include <vector>

#include "SharedLib/Dungeons/DungeonMap.h"

namespace Testing
{

// Needs at least one row, and rows all as wide as the first. For {"oX", "E."} the tiles are 1, 0,
// 4, 2: the entrance at index 0 links up, the walkway at 2 links right and down, and the exit at 3
// links left.
inline std::shared_ptr<Core::DungeonMap> DrawnMap(const std::vector<std::string>& rows)
{
    using Core::Data::DungeonPath;
    auto record = std::make_shared<Core::Data::Dungeon>();
    const auto height = static_cast<std::int32_t>(rows.size());
    const auto width = static_cast<std::int32_t>(rows.front().size());
    record->width = width;
    record->height = height;
    // These masks, the tile types below and the bits chosen per letter have to agree; change one
    // and the others must follow.
    record->entranceTileMask = 1;
    record->exitTileMask = 2;
    record->dungeonDefinitionName = Core::RecordText(std::string("Drawn"));
    record->tileTypes = {{Core::RecordText(std::string("Entrance")), 1},
                         {Core::RecordText(std::string("Exit")), 2},
                         {Core::RecordText(std::string("Walkway")), 4},
                         {Core::RecordText(std::string("Room")), 8}};
    std::vector<std::uint8_t> tiles(static_cast<size_t>(width * height), 0);
    for (std::int32_t y = 0; y < height; ++y)
    {
        // Row 0 of the record is the bottom one, so the drawing is read from its last row up.
        const std::string& row = rows[static_cast<size_t>(height - 1 - y)];
        for (std::int32_t x = 0; x < width; ++x)
        {
            const char c = row[static_cast<size_t>(x)];
            const std::uint8_t bit = c == 'E' ? 1 : c == 'X' ? 2 : c == 'o' ? 4 : c == 'R' ? 8 : 0;
            tiles[static_cast<size_t>(x + y * width)] = bit;
            if (bit == 8)
            {
                Core::Data::SavedRoomInstance room;
                // The name carries the tile's index: in a map 3 wide, the room at x 1, y 1 is
                // "Room4".
                room.definitionName = Core::RecordText(std::string("Room") + std::to_string(x + y * width));
                record->dungeonRoomsByIndex.insert_or_assign(x + y * width, std::make_shared<decltype(room)>(room));
            }
        }
    }
    record->pathMap.assign(tiles.size(), DungeonPath::None);
    // The bounds come first, so a neighbour beyond a row's end counts as empty and does not wrap
    // onto the next row.
    const auto typed = [&](std::int32_t x, std::int32_t y)
    { return x >= 0 && y >= 0 && x < width && y < height && tiles[static_cast<size_t>(x + y * width)] != 0; };
    for (std::int32_t y = 0; y < height; ++y)
    {
        for (std::int32_t x = 0; x < width; ++x)
        {
            if (!typed(x, y))
            {
                continue;
            }
            DungeonPath& links = record->pathMap[static_cast<size_t>(x + y * width)];
            links = (typed(x + 1, y) ? DungeonPath::Right : DungeonPath::None) |
                    (typed(x - 1, y) ? DungeonPath::Left : DungeonPath::None) |
                    (typed(x, y + 1) ? DungeonPath::Up : DungeonPath::None) |
                    (typed(x, y - 1) ? DungeonPath::Down : DungeonPath::None);
        }
    }
    // Moved only now, because the check for neighbours reads the tiles until the links are done.
    record->map = std::move(tiles);
    return std::make_shared<Core::DungeonMap>(record);
}

} // namespace Testing
