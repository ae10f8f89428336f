#pragma once
// A generated map drawn as text, row by row with the highest row on top (so "Up" points up): '.' empty,
// 'E' entrance, 'X' exit, 'o' walkway, 'R' room; '-' and '|' are two-way links, '>' '<' 'v' '^' one-way ones.
// Below the grid: the rooms by tile and any link that leads off the grid.

#include <string>
#include <vector>

#include "SharedLib/Dungeons/ProceduralDungeonMap.h"

namespace Testing
{

std::string DrawMap(Core::ProceduralDungeonMap& map, const Core::DungeonGenerationReport& report);

/// The lines of `text`, without their line ends.
std::vector<std::string> Lines(const std::string& text);

} // namespace Testing
