#pragma once
/// The tiles from which the next room path may start: a start list, drawn from first, and a fallback list
/// used only once the start list is empty. A tile is in at most one of them, and a taken tile leaves both.

#include <cstdint>
#include <vector>

#include "CoreLib/Boosts/BoostMap.h"
#include "CoreLib/Random/CoreRandom.h"
#include "TypeModel/Dungeons/DungeonDefinition.h"

namespace Core
{

class ProceduralDungeonMap;

class PathStartLists
{
public:
    /// Empties both lists for a map of `tileCount` tiles and puts the entrance alone in the start list.
    void Reset(std::int64_t tileCount, std::int32_t entrance);
    bool Empty() const;
    /// Removes and returns a candidate of the list in use; only a choice among several costs a draw.
    std::int32_t Take(CoreRandom& rng);
    /// Offers the tiles of a path just laid as new starts, as the definition's new-start fields decide.
    void ChooseNewStarts(const ProceduralDungeonMap& map, const Data::DungeonDefinition& dungeonDefinition,
                         CoreRandom& random, const BoostMap& boostMap, const std::vector<std::int32_t>& path);

private:
    std::vector<std::int32_t> m_startList;
    std::vector<std::int32_t> m_fallbackList;
    // Which list each tile is in (0 none, 1 start, 2 fallback).
    std::vector<std::uint8_t> m_listOfTile;
};

} // namespace Core
