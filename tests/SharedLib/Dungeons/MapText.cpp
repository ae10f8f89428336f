/*
 * Turns a generated map and its report into stable text that tests can compare and people can
 * read. DrawMap writes two header lines, then the grid from the highest row down with link rows
 * between, then the rooms, then the links that the grid can't show. Lines splits such text again
 * for comparison.
 */
#include "SharedLib/Dungeons/MapText.h"

#include <sstream>

#include <fmt/format.h>

namespace Testing
{

namespace
{

using Core::Data::DungeonPath;

bool Has(DungeonPath links, DungeonPath direction)
{
    // Links are bit flags, so a tile with several links answers true for each of them and None for
    // no direction.
    return (static_cast<unsigned>(links) & static_cast<unsigned>(direction)) != 0;
}

char TileChar(std::uint8_t tile)
{
    // Whole values are matched, not bits: a tile holding two types, such as 1 + 4 = 5, shows as
    // '?'.
    switch (tile)
    {
    case 0:
        return '.';
    case 1:
        return 'E';
    case 2:
        return 'X';
    case 4:
        return 'o';
    case 8:
        return 'R';
    default:
        return '?';
    }
}

char Between(bool forward, bool backward, char both, char onlyForward, char onlyBackward)
{
    if (forward && backward)
    {
        return both;
    }
    if (forward)
    {
        return onlyForward;
    }
    return backward ? onlyBackward : ' ';
}

} // namespace

std::string DrawMap(Core::ProceduralDungeonMap& map, const Core::DungeonGenerationReport& report)
{
    const std::int32_t w = map.width();
    const std::int32_t h = map.height();
    const auto tiles = map.map();
    const auto links = map.pathMap();
    // Row-major index: in a map 8 wide, (3,2) is 3 + 2 * 8 = 19.
    const auto at = [w](std::int32_t x, std::int32_t y) { return static_cast<std::size_t>(x + y * w); };

    std::ostringstream out;
    out << fmt::format("{} seed {} size {}x{}\n", report.definition, report.randomSeed, w, h);
    out << fmt::format("paths {} attempts {} rooms {} generator {:012x}\n", report.pathCount,
                       report.pathCreationAttempts, report.roomCount, map.random().Seed());
    for (std::int32_t y = h - 1; y >= 0; --y)
    {
        std::string row = fmt::format("{:>3} ", y);
        for (std::int32_t x = 0; x < w; ++x)
        {
            row += TileChar(tiles[at(x, y)]);
            if (x + 1 < w)
            {
                row += Between(Has(links[at(x, y)], DungeonPath::Right), Has(links[at(x + 1, y)], DungeonPath::Left),
                               '-', '>', '<');
            }
        }
        out << row << '\n';
        // Row 0 has nothing below it, and the gap code would read row -1.
        if (y == 0)
        {
            break;
        }
        // Four blanks match the width of the row label, so vertical links stand under their tiles.
        std::string gap = "    ";
        for (std::int32_t x = 0; x < w; ++x)
        {
            gap += Between(Has(links[at(x, y)], DungeonPath::Down), Has(links[at(x, y - 1)], DungeonPath::Up), '|', 'v',
                           '^');
            if (x + 1 < w)
            {
                gap += ' ';
            }
        }
        while (!gap.empty() && gap.back() == ' ')
        {
            gap.pop_back();
        }
        out << gap << '\n';
    }
    for (const auto& [index, room] : map.Record().dungeonRoomsByIndex)
    {
        if (room == nullptr)
        {
            out << fmt::format("room {} ({},{}) none\n", index, index % w, index / w);
            continue;
        }
        out << fmt::format("room {} ({},{}) {} level {}\n", index, index % w, index / w, room->definitionName.str(),
                           room->level);
    }
    // The grid reads links between neighbours inside the map, so one across an edge would go
    // unseen. With width 8, a Right link on tile 15, at (7,1), is listed here.
    for (std::int32_t i = 0; i < w * h; ++i)
    {
        const std::int32_t x = i % w;
        const std::int32_t y = i / w;
        const DungeonPath l = links[static_cast<std::size_t>(i)];
        if ((Has(l, DungeonPath::Right) && x == w - 1) || (Has(l, DungeonPath::Left) && x == 0) ||
            (Has(l, DungeonPath::Up) && y == h - 1) || (Has(l, DungeonPath::Down) && y == 0))
        {
            out << fmt::format("link off the grid at {}: {}\n", i, static_cast<unsigned>(l));
        }
    }
    return out.str();
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
    {
        // Files with CRLF line ends then compare equal to freshly drawn text.
        if (!line.empty() && line.back() == '\r')
        {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

} // namespace Testing
